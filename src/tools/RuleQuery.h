#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "data/DbConnection.h"

// What the rules worked out in plain SQL over the open year file share.
namespace RuleQuery {

// The first column of every row the query gives, each a line under the rule's name
// ("固定资产: X ..."); a query that cannot run is a fault of its own, never a rule that holds.
QStringList Faults(const QString& rule, const QString& sql, const DbParams& params = {});

// The year's opening period as a scalar subquery of SQL: the balance rows of the month before the
// set's start month hold the position the books start from, in the year the set started; a later
// year opens at period 0. The months up to it are no books of the year, closed or not.
QString OpeningPeriodSql();
// The same read; nothing when it cannot be.
std::optional<int> OpeningPeriod();

}  // namespace RuleQuery
