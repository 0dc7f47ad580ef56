#include "vouchers/BillLoad.h"

#include <limits>

#include "data/Amount.h"
#include "data/BusyText.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/VbFormat.h"
#include "vouchers/ClsBillMaster.h"
#include "vouchers/RecordValue.h"

namespace ModBill {
namespace {

// A header column that must hold a whole number within the field's range.
template <typename T>
bool TakeWhole(T& field, const DbValue& value) {
  const std::optional<qint32> whole = ModRecordValue::Whole(value);
  if (!whole || *whole < std::numeric_limits<T>::min() || *whole > std::numeric_limits<T>::max()) return false;
  field = static_cast<T>(*whole);
  return true;
}

// A column whose null leaves the field as it is.
template <typename T>
bool TakeWholeOrKeep(T& field, const DbValue& value) {
  return !value.HasValue() || TakeWhole(field, value);
}

bool TakeText(QString& field, const DbValue& value) {
  if (!value.HasValue()) return true;
  const std::optional<QString> text = ModRecordValue::Text(value);
  if (!text) return false;
  field = *text;
  return true;
}

// A null date is the zero date; a stored text that is no date cannot be taken.
bool TakeDate(QDate& field, const DbValue& value) {
  if (!value.HasValue()) return true;
  const QDate date = value.ToDate();
  if (!date.isValid()) return false;
  field = date;
  return true;
}

bool ReadHeader(const Recordset& rs, ClsBillMaster& bill) {
  return TakeWhole(bill.MasterId, rs.Field(QStringLiteral("VCH_MasterId"))) &&
         TakeWhole(bill.BillType, rs.Field(QStringLiteral("VCH_BillType"))) &&
         TakeWhole(bill.no, rs.Field(QStringLiteral("VCH_No"))) &&
         // Writers that know no count of attached documents leave it null; it shows as 0.
         TakeWholeOrKeep(bill.Attachment, rs.Field(QStringLiteral("VCH_Attachment"))) &&
         TakeText(bill.Remark, rs.Field(QStringLiteral("VCH_Remark"))) &&
         TakeText(bill.Enter, rs.Field(QStringLiteral("VCH_Enter"))) &&
         TakeDate(bill.EnterDate, rs.Field(QStringLiteral("VCH_EnterDate"))) &&
         TakeText(bill.Approved, rs.Field(QStringLiteral("VCH_Approved"))) &&
         TakeDate(bill.ApprovedDate, rs.Field(QStringLiteral("VCH_ApprovedDate"))) &&
         TakeText(bill.Checked, rs.Field(QStringLiteral("VCH_Checked"))) &&
         TakeDate(bill.CheckedDate, rs.Field(QStringLiteral("VCH_CheckedDate"))) &&
         TakeText(bill.Post, rs.Field(QStringLiteral("VCH_Post"))) &&
         TakeDate(bill.PostDate, rs.Field(QStringLiteral("VCH_PostDate"))) &&
         TakeText(bill.Cashier, rs.Field(QStringLiteral("VCH_Cashier"))) &&
         TakeDate(bill.CashDate, rs.Field(QStringLiteral("VCH_CashDate"))) &&
         TakeWhole(bill.Status, rs.Field(QStringLiteral("VCH_Status"))) &&
         TakeWhole(bill.RedBlue, rs.Field(QStringLiteral("VCH_RedBlue"))) &&
         TakeWholeOrKeep(bill.RelatedID, rs.Field(QStringLiteral("VCH_RelatedID")));
}

DbValue ZeroForNull(const DbValue& value) { return value.IsNull() ? DbValue(0) : value; }

// Rate and unit price are derived, never read: amount over foreign amount, amount over quantity.
double Derived(double debit, double debitBase, double credit, double creditBase, int digits,
               bool (*isNothing)(double)) {
  if (!isNothing(debitBase)) return ModFormat::VbRound(debit / debitBase, digits);
  if (!isNothing(creditBase)) return ModFormat::VbRound(credit / creditBase, digits);
  return 0;
}

bool IsNoAmount(double amount) { return Amount::Equal(amount, 0); }

std::optional<ClsBillMaster::Line> ReadLine(const Recordset& rs) {
  auto line = std::make_shared<ClsBillDetail>();
  const auto field = [&rs](const char* name) { return rs.Field(QString::fromLatin1(name)); };
  const bool amounts = line->SetDetailID(field("DTL_DetailId")) && line->SetMasterId(field("DTL_MasterId")) &&
                       line->SetExplanation(field("DTL_Explanation")) &&
                       line->SetAccountCode(field("DTL_AccountCode")) &&
                       line->SetDebitAmount(field("DTL_DebitAmount")) &&
                       line->SetCreditAmount(field("DTL_CreditAmount")) &&
                       line->SetCurrencyDebit(ZeroForNull(field("DTL_CurrencyDebit"))) &&
                       line->SetCurrencyCredit(ZeroForNull(field("DTL_CurrencyCredit"))) &&
                       line->SetQuantityDebit(field("DTL_QuantityDebit")) &&
                       line->SetQuantityCredit(field("DTL_QuantityCredit"));
  if (!amounts) return std::nullopt;
  line->SetRate(Derived(line->DebitAmount(), line->CurrencyDebit(), line->CreditAmount(), line->CurrencyCredit(), 4,
                        IsNoAmount));
  line->SetUnitPrice(Derived(line->DebitAmount(), line->QuantityDebit(), line->CreditAmount(),
                             line->QuantityCredit(), 2, Amount::IsZero));

  const auto takeIfStored = [&field](const char* name, bool (ClsBillDetail::*set)(const DbValue&), ClsBillDetail& l) {
    const DbValue value = field(name);
    return value.IsNull() || (l.*set)(value);
  };
  const bool items = takeIfStored("DTL_DepartmentID", &ClsBillDetail::SetDepartmentID, *line) &&
                     takeIfStored("DTL_ClerkID", &ClsBillDetail::SetClerkID, *line) &&
                     takeIfStored("DTL_BankBillCode", &ClsBillDetail::SetBankBillCode, *line) &&
                     takeIfStored("DTL_CheckNo", &ClsBillDetail::SetCheckNo, *line) &&
                     takeIfStored("DTL_ProjectID", &ClsBillDetail::SetProjectID, *line) &&
                     takeIfStored("DTL_CustomerID", &ClsBillDetail::SetCustomerID, *line);
  if (!items) return std::nullopt;
  const DbValue businessNo = field("DTL_No");
  if (!businessNo.IsNull()) line->SetMasterNewNo(businessNo);
  return line;
}

}  // namespace

std::optional<ClsBillMaster> GetBill(qint32 masterId) { return ReadBill(masterId).value_or(std::nullopt); }

std::optional<std::optional<ClsBillMaster>> ReadBill(qint32 masterId) {
  const std::optional<Recordset> header = Database::GetRecordset(
      QStringLiteral("SELECT VCH_MasterId, VCH_BillType, VCH_No, VCH_Attachment, VCH_Remark, VCH_Enter, "
                     "VCH_EnterDate, VCH_Approved, VCH_ApprovedDate, VCH_Checked, VCH_CheckedDate, VCH_Post, "
                     "VCH_PostDate, VCH_Cashier, VCH_CashDate, VCH_Status, VCH_RedBlue, VCH_RelatedID "
                     "FROM TBL_BillMaster WHERE VCH_MasterId = ?"),
      {masterId});
  if (!header) return std::nullopt;
  const std::optional<ClsBillMaster> none;
  if (header->RecordCount() == 0) return none;
  ClsBillMaster bill;
  if (!ReadHeader(*header, bill)) return none;

  std::optional<Recordset> lines = Database::GetRecordset(
      QStringLiteral("SELECT DTL_DetailId, DTL_MasterId, DTL_Explanation, DTL_AccountCode, DTL_DebitAmount, "
                     "DTL_CreditAmount, DTL_CurrencyDebit, DTL_CurrencyCredit, DTL_QuantityDebit, DTL_QuantityCredit, "
                     "DTL_DepartmentID, DTL_ClerkID, DTL_BankBillCode, DTL_CheckNo, DTL_ProjectID, DTL_CustomerID, "
                     "DTL_No FROM TBL_BillDetail WHERE DTL_MasterId = ? "
                     "ORDER BY DTL_DebitAmount DESC, DTL_CreditAmount DESC, DTL_DetailId"),
      {masterId});
  if (!lines) return std::nullopt;
  for (lines->MoveFirst(); !lines->Eof(); lines->MoveNext()) {
    std::optional<ClsBillMaster::Line> line = ReadLine(*lines);
    if (!line) return none;
    bill.AddBillDetail(std::move(*line));
  }
  return std::optional<ClsBillMaster>(std::move(bill));
}

std::optional<std::optional<ClsBillMaster>> OpenBill(qint32 masterId) {
  std::optional<std::optional<ClsBillMaster>> read = ReadBill(masterId);
  if (!read) {
    ModCommon::ShowMsg(ModCommon::ReadFailureText(QStringLiteral("凭证无法打开。"), QStringLiteral("ModBill.OpenBill")),
                       Msg::OKOnly + Msg::Exclamation);
  }
  return read;
}

}  // namespace ModBill
