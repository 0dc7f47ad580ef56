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

bool CheckBillDate(const QDate& enterDate) {
  const ClsAccountWrap& wrap = ModAccountWrap::AccountWrap();
  if (enterDate.year() != wrap.GetYear().trimmed().toInt()) {
    return Refuse(QStringLiteral("只能输入当前会计年度的日期。"));
  }
  if (wrap.IsStartStatusTrue()) {
    const QString startText = wrap.GetStartDate();
    const std::optional<QDate> start = DateText::ParseDate(startText);
    if (start && enterDate < *start) {
      return Refuse(QStringLiteral("已经结束初始化，不能输入开账日期(") + startText + QStringLiteral(")之前的数据。"));
    }
  }
  return CheckBillMonthOpen(enterDate);
}

bool CheckBillMonthOpen(const QDate& enterDate) {
  if (!ModAccountWrap::AccountWrap().IsRangeClosed(enterDate.month())) return true;
  return Refuse(QStringLiteral("期间") + QString::number(enterDate.month()) +
                QStringLiteral("已经结账，不能输入此期间的数据。"));
}

}  // namespace ModBill
