#pragma once

#include <QDate>

// The entry-date rule: whether a voucher may carry a date.
namespace ModBill {

// Tested in this order, stopping at the first refusal, which shows its message (exclamation
// icon, OK, "提示信息") and gives false: the date's year must be the open file's fiscal year
// ("只能输入当前会计年度的日期。"); once the set's initialisation is finished the date must not lie
// before its start date ("已经结束初始化，不能输入开账日期(2009-03-01)之前的数据。"); its month must
// not be a closed period ("期间4已经结账，不能输入此期间的数据。"). An open period after the current
// one passes: the editor tests the current period itself. Moves no focus.
bool CheckBillDate(const QDate& enterDate);

// The last of those tests alone, for saving a voucher whose date was already taken: false with
// "期间4已经结账，不能输入此期间的数据。" shown when the date's month is a closed period.
bool CheckBillMonthOpen(const QDate& enterDate);

}  // namespace ModBill
