#pragma once

#include <QString>

namespace ModAccount {

// The delete guard of the chart: true when anything still refers to the account, after telling
// the user why ("科目（code - name）有发生额，不能删除该科目。" and its kin). A count that cannot be
// read counts as a use, so a database error never lets an account go.
bool IsAccountInUse(const QString& code);

}  // namespace ModAccount
