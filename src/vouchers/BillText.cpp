/*
 * Builds the short texts that name a voucher, its amounts and the items of its lines. VoucherName,
 * FormatAmount and PadBillNo work only on what they are given, while GetBillNo and
 * GetDetailAssistantText run a query on every call, which counts when they are used in a loop.
 */
#include "vouchers/BillText.h"

#include "data/Database.h"
#include "data/VbFormat.h"
#include "vouchers/ClsBillMaster.h"
#include "vouchers/ModBillType.h"

namespace ModBill {

QString VoucherName(const ClsBillMaster& bill) {
  return bill.EnterDate.toString(QStringLiteral("yyyy-MM")) + QStringLiteral("期间的") + ModBillType::GetBillTypeName(bill.BillType) +
         QLatin1Char('-') + QString::number(bill.no);
}

QString FormatAmount(double amount) {
  if (amount == 0) return QStringLiteral("0.00");
  // The pattern forces no digit before the point, so 0.5 comes back as ".50" and gets its zero
  // below. "-.50" begins with the minus sign and passes unchanged.
  const QString text = ModFormat::FormatNumber(amount, QStringLiteral("###,###,###,###,###.00"));
  return text.startsWith(QLatin1Char('.')) ? QLatin1Char('0') + text : text;
}

QString PadBillNo(const QString& no) { return no.rightJustified(3, QLatin1Char('0')); }

QString GetBillNo(qint32 masterId) {
  const std::optional<DbValue> no =
      Database::GetValue(QStringLiteral("SELECT VCH_No FROM TBL_BillMaster WHERE VCH_MasterId = ?"), {masterId});
  return no ? no->ToString() : QString();
}

QString GetDetailAssistantText(qint32 detailId) {
  // Each name is its own subquery, so a missing item gives a null column and the line's row still
  // comes back. The order of the columns is the order of the names in the text.
  const std::optional<Recordset> rs = Database::GetRecordset(
      QStringLiteral("SELECT (SELECT PRJ_Name FROM TBL_Project WHERE PRJ_Id = D.DTL_ProjectID), "
                     "(SELECT CTM_Name FROM TBL_Customer WHERE CTM_Id = D.DTL_CustomerID), "
                     "(SELECT Dpt_Name FROM TBL_Department WHERE Dpt_Id = D.DTL_DepartmentID), "
                     "(SELECT CLK_Name FROM TBL_Clerk WHERE CLK_Id = D.DTL_ClerkID) "
                     "FROM TBL_BillDetail D WHERE D.DTL_DetailId = ?"),
      {detailId});
  QString text;
  if (!rs || rs->RecordCount() == 0) return text;
  for (int column = 0; column < rs->FieldCount(); ++column) {
    const QString name = rs->Value(0, column).ToString();
    if (!name.isEmpty()) text += QStringLiteral(" ---") + name;
  }
  return text;
}

}  // namespace ModBill
