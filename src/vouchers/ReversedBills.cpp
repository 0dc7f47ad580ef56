/*
 * Counts the vouchers whose VCH_RelatedID holds the given id and turns a count above zero into the
 * refusal text; the type and number serve that text, not the query.
 */
#include "vouchers/ReversedBills.h"

#include "data/Database.h"
#include "vouchers/BillText.h"
#include "vouchers/ModBillType.h"

namespace ModBill {

std::optional<QString> ReversedRefusal(qint32 masterId, qint16 billType, qint32 no) {
  const std::optional<DbValue> count = Database::GetValue(
      QStringLiteral("SELECT count(*) FROM TBL_BillMaster WHERE VCH_RelatedID = ?"), {masterId});
  if (!count || !count->HasValue()) return std::nullopt;
  if (count->ToInt64() == 0) return QString();
  return QStringLiteral("凭证[") + ModBillType::GetBillTypeName(billType) + QLatin1Char('-') +
         PadBillNo(QString::number(no)) + QStringLiteral("]已被冲销，请先删除冲销凭证。");
}

}  // namespace ModBill
