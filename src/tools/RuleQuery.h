#pragma once

#include <QString>
#include <QStringList>

#include "data/DbConnection.h"

// What the rules worked out in plain SQL over the open year file share.
namespace RuleQuery {

// The first column of every row the query gives, each a line under the rule's name
// ("固定资产: X ..."); a query that cannot run is a fault of its own, never a rule that holds.
QStringList Faults(const QString& rule, const QString& sql, const DbParams& params = {});

}  // namespace RuleQuery
