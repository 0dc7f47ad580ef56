#include "periodend/DepreciationWarning.h"

#include "data/Database.h"
#include "data/Messages.h"
#include "periodend/PeriodRows.h"

namespace ModClose {

QString DepreciationWarning(int year, int period) {
  const PeriodRows::MonthDates month = PeriodRows::MonthOf(period, year);
  const DbValue from(month.From);
  const DbValue to(month.To);
  // Only the period's own month of the fiscal year counts: a voucher of that month in another
  // year (a file carried into a new year) says nothing about this one.
  const auto vouchers = Database::GetValue(
      QStringLiteral("SELECT count(*) FROM TBL_BillMaster WHERE VCH_Checked = ? AND VCH_EnterDate >= ? AND "
                     "VCH_EnterDate < ?"),
      {DbValue(QStringLiteral("机制 计提折旧")), from, to});
  if (!vouchers) {
    ModCommon::ShowInternalError();
    return QString();
  }
  if (vouchers->ToInt64() > 0) return QString();
  // Due: in use before the period's first day, its life ending after it, and not disposed, or
  // disposed within the period.
  const auto due = Database::GetValue(
      QStringLiteral("SELECT count(*) FROM TBL_GLInfo WHERE GLI_GDZCEndDate > ? AND GLI_GDZCInDate < ? AND "
                     "(GLI_IsClean = 0 OR (GLI_IsClean = 1 AND GLI_GDZCCutDate >= ? AND GLI_GDZCCutDate < ?))"),
      {from, from, from, to});
  if (!due) {
    ModCommon::ShowInternalError();
    return QString();
  }
  return due->ToInt64() > 0 ? QStringLiteral("本月未计提折旧") : QString();
}

}  // namespace ModClose
