#include "vouchers/BillDate.h"

#include "accountsets/AccountWrap.h"
#include "data/DateText.h"
#include "data/Messages.h"

namespace ModBill {
namespace {

bool Refuse(const QString& message) {
  ModCommon::ShowMsg(message, Msg::OKOnly + Msg::Exclamation);
  return false;
}

}  // namespace

// A question about the set that failed has been told: the date is refused without a word more,
// never let through on an answer the file did not give.
bool CheckBillDate(const QDate& enterDate) {
  const ClsAccountWrap& wrap = ModAccountWrap::AccountWrap();
  const std::optional<int> year = wrap.ReadYear();
  if (!year) return false;
  if (enterDate.year() != *year) return Refuse(QStringLiteral("只能输入当前会计年度的日期。"));
  const std::optional<QDate> start = wrap.ReadStartedFrom();
  if (!start) return false;
  if (start->isValid() && enterDate < *start) {
    return Refuse(QStringLiteral("已经结束初始化，不能输入开账日期(") + DateText::Iso(*start) +
                  QStringLiteral(")之前的数据。"));
  }
  return CheckBillMonthOpen(enterDate);
}

bool CheckBillMonthOpen(const QDate& enterDate) {
  const std::optional<bool> closed = ModAccountWrap::AccountWrap().ReadRangeClosed(enterDate.month());
  if (!closed) return false;
  if (!*closed) return true;
  return Refuse(QStringLiteral("期间") + QString::number(enterDate.month()) +
                QStringLiteral("已经结账，不能输入此期间的数据。"));
}

}  // namespace ModBill
