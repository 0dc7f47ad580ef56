/*
 * Reads one voucher by its id, header first and then its lines, into a ClsBillMaster. Each stored
 * column goes through a small take function that says whether the value could be taken; Untaken
 * runs these in order and stops at the first refusal, and NoteUntaken turns that column into a
 * message for the user. One refused value gives up the whole voucher, so a caller gets no
 * half-read one. ReadBill's result has two layers: the outer one is empty when the read failed,
 * the inner one when there is no such voucher. GetBill folds the two together, while OpenBill
 * tells the user about a failure.
 */
#include "vouchers/BillLoad.h"

#include <functional>
#include <limits>

#include "data/Amount.h"
#include "data/BusyText.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/VbFormat.h"
#include "vouchers/BillText.h"
#include "vouchers/ClsBillMaster.h"
#include "vouchers/RecordValue.h"

namespace ModBill {
namespace {

// A header column that must hold a whole number within the field's range.
template <typename T>
bool TakeWhole(T& field, const DbValue& value) {
  // The range is checked before the cast, which would otherwise change the number silently: for a
  // 16-bit field, 40000 is refused instead of becoming -25536. A refused value leaves the field
  // untouched.
  const std::optional<qint32> whole = ModRecordValue::Whole(value);
  if (!whole || *whole < std::numeric_limits<T>::min() || *whole > std::numeric_limits<T>::max()) return false;
  field = static_cast<T>(*whole);
  return true;
}

// A column whose null leaves the field as it is.
template <typename T>
bool TakeWholeOrKeep(T& field, const DbValue& value) {
  // Only a missing value is let through; one that is present but not whole, or out of range, is
  // still refused.
  return !value.HasValue() || TakeWhole(field, value);
}

// A null counts as taken and leaves the field as it was; only a value that ModRecordValue::Text
// cannot give as text is refused.
bool TakeText(QString& field, const DbValue& value) {
  if (!value.HasValue()) return true;
  const std::optional<QString> text = ModRecordValue::Text(value);
  if (!text) return false;
  field = *text;
  return true;
}

// A null date is the zero date; a stored text that is no date cannot be taken.
bool TakeDate(QDate& field, const DbValue& value) {
  // Nothing is written for a null, so the field keeps the date the bill was constructed with. This
  // relies on ReadBill filling a new bill each time: a reused one would keep its earlier date.
  if (!value.HasValue()) return true;
  const QDate date = value.ToDate();
  if (!date.isValid()) return false;
  field = date;
  return true;
}

// The column whose stored value cannot be taken, in the order the fields are taken; nullptr when
// every one was.
using Take = std::function<bool(const DbValue&)>;
// The takes write as they go: after a refusal the columns before it are already in the target and
// those after it are not. The returned pointer is the caller's own string literal, so it stays
// valid once the list is gone.
const char* Untaken(const Recordset& rs, std::initializer_list<std::pair<const char*, Take>> takes) {
  for (const auto& [column, take] : takes) {
    if (!take(rs.Field(QLatin1String(column)))) return column;
  }
  return nullptr;
}

// The order matters to ReadBill: id, type and number come first, so a refusal at a later column
// means all three were taken and can name the voucher. A refusal at VCH_Remark, for one, comes
// after them but before VCH_EnterDate is reached.
const char* ReadHeader(const Recordset& rs, ClsBillMaster& bill) {
  return Untaken(
      rs, {{"VCH_MasterId", [&bill](const DbValue& v) { return TakeWhole(bill.MasterId, v); }},
           {"VCH_BillType", [&bill](const DbValue& v) { return TakeWhole(bill.BillType, v); }},
           {"VCH_No", [&bill](const DbValue& v) { return TakeWhole(bill.no, v); }},
           // Writers that know no count of attached documents leave it null; it shows as 0.
           {"VCH_Attachment", [&bill](const DbValue& v) { return TakeWholeOrKeep(bill.Attachment, v); }},
           {"VCH_Remark", [&bill](const DbValue& v) { return TakeText(bill.Remark, v); }},
           {"VCH_Enter", [&bill](const DbValue& v) { return TakeText(bill.Enter, v); }},
           {"VCH_EnterDate", [&bill](const DbValue& v) { return TakeDate(bill.EnterDate, v); }},
           {"VCH_Approved", [&bill](const DbValue& v) { return TakeText(bill.Approved, v); }},
           {"VCH_ApprovedDate", [&bill](const DbValue& v) { return TakeDate(bill.ApprovedDate, v); }},
           {"VCH_Checked", [&bill](const DbValue& v) { return TakeText(bill.Checked, v); }},
           {"VCH_CheckedDate", [&bill](const DbValue& v) { return TakeDate(bill.CheckedDate, v); }},
           {"VCH_Post", [&bill](const DbValue& v) { return TakeText(bill.Post, v); }},
           {"VCH_PostDate", [&bill](const DbValue& v) { return TakeDate(bill.PostDate, v); }},
           {"VCH_Cashier", [&bill](const DbValue& v) { return TakeText(bill.Cashier, v); }},
           {"VCH_CashDate", [&bill](const DbValue& v) { return TakeDate(bill.CashDate, v); }},
           {"VCH_Status", [&bill](const DbValue& v) { return TakeWhole(bill.Status, v); }},
           {"VCH_RedBlue", [&bill](const DbValue& v) { return TakeWhole(bill.RedBlue, v); }},
           {"VCH_RelatedID", [&bill](const DbValue& v) { return TakeWholeOrKeep(bill.RelatedID, v); }}});
}

// What the user calls a stored column of a voucher.
QString ColumnName(const char* column) {
  static const std::pair<const char*, const char*> kNames[] = {
      {"VCH_MasterId", "凭证编号"},  {"VCH_BillType", "凭证类型"},   {"VCH_No", "凭证号"},
      {"VCH_Attachment", "附件数"},  {"VCH_Remark", "备注"},         {"VCH_Enter", "制单人"},
      {"VCH_EnterDate", "日期"},     {"VCH_Approved", "审批人"},     {"VCH_ApprovedDate", "审批日期"},
      {"VCH_Checked", "审核人"},     {"VCH_CheckedDate", "审核日期"}, {"VCH_Post", "记账人"},
      {"VCH_PostDate", "记账日期"},  {"VCH_Cashier", "出纳"},        {"VCH_CashDate", "出纳日期"},
      {"VCH_Status", "状态"},        {"VCH_RedBlue", "红蓝字"},      {"VCH_RelatedID", "冲销凭证"},
      {"DTL_DetailId", "分录编号"},  {"DTL_MasterId", "所属凭证"},   {"DTL_Explanation", "摘要"},
      {"DTL_AccountCode", "科目"},   {"DTL_DebitAmount", "借方金额"}, {"DTL_CreditAmount", "贷方金额"},
      {"DTL_CurrencyDebit", "外币借方金额"}, {"DTL_CurrencyCredit", "外币贷方金额"},
      {"DTL_QuantityDebit", "借方数量"}, {"DTL_QuantityCredit", "贷方数量"}, {"DTL_DepartmentID", "部门"},
      {"DTL_ClerkID", "职员"},       {"DTL_BankBillCode", "结算方式"}, {"DTL_CheckNo", "票号"},
      {"DTL_ProjectID", "项目"},     {"DTL_CustomerID", "往来单位"},   {"DTL_No", "业务编号"}};
  for (const auto& [stored, name] : kNames) {
    if (qstrcmp(stored, column) == 0) return QString::fromUtf8(name);
  }
  // A column missing from the table is shown under its stored name, so the message still points at
  // something.
  return QString::fromLatin1(column);
}

// Another tool may have written what this program never does: a voucher holding it is no voucher
// missing, and the reader that stops on it says what cannot be read, and in which voucher.
void NoteUntaken(qint32 masterId, const ClsBillMaster* header, int line, const char* column) {
  const QString voucher = header ? VoucherName(*header) : QStringLiteral("编号为%1的凭证").arg(masterId);
  const QString where = line > 0 ? QStringLiteral("第%1行分录").arg(line) : QString();
  Database::NoteUnreadValue(voucher + where + QStringLiteral("的") + ColumnName(column) + QStringLiteral("无法识别"));
}

// For the foreign amounts, where a null stands for none: the setter is given 0 in its place, and
// anything else passes unchanged.
DbValue ZeroForNull(const DbValue& value) { return value.IsNull() ? DbValue(0) : value; }

// Rate and unit price are derived, never read: amount over foreign amount, amount over quantity.
double Derived(double debit, double debitBase, double credit, double creditBase, int digits,
               bool (*isNothing)(double)) {
  // The debit side wins when it has a base, and the credit side is tried only when it has none.
  // The test also keeps a zero out of the divisor. A debit of 700 over 100 in foreign currency
  // gives a rate of 7; a credit of 250 over a quantity of 3 gives, at 2 digits, 83.33; with
  // neither base the result is 0.
  if (!isNothing(debitBase)) return ModFormat::VbRound(debit / debitBase, digits);
  if (!isNothing(creditBase)) return ModFormat::VbRound(credit / creditBase, digits);
  return 0;
}

// Wraps the two-argument comparison, as Derived takes a plain function of one amount.
bool IsNoAmount(double amount) { return Amount::Equal(amount, 0); }

// The line, or nothing with the column whose value cannot be taken in *untaken.
std::optional<ClsBillMaster::Line> ReadLine(const Recordset& rs, const char** untaken) {
  auto line = std::make_shared<ClsBillDetail>();
  const auto field = [&rs](const char* name) { return rs.Field(QString::fromLatin1(name)); };
  using Set = bool (ClsBillDetail::*)(const DbValue&);
  // The setter is captured by value because it is a parameter that ends with this call; the line
  // is captured by reference and outlives both Untaken calls below.
  const auto set = [&line](Set setter) { return [&line, setter](const DbValue& v) { return (*line.*setter)(v); }; };
  const auto setZeroForNull = [&line](Set setter) {
    return [&line, setter](const DbValue& v) { return (*line.*setter)(ZeroForNull(v)); };
  };
  *untaken = Untaken(rs, {{"DTL_DetailId", set(&ClsBillDetail::SetDetailID)},
                          {"DTL_MasterId", set(&ClsBillDetail::SetMasterId)},
                          {"DTL_Explanation", set(&ClsBillDetail::SetExplanation)},
                          {"DTL_AccountCode", set(&ClsBillDetail::SetAccountCode)},
                          {"DTL_DebitAmount", set(&ClsBillDetail::SetDebitAmount)},
                          {"DTL_CreditAmount", set(&ClsBillDetail::SetCreditAmount)},
                          {"DTL_CurrencyDebit", setZeroForNull(&ClsBillDetail::SetCurrencyDebit)},
                          {"DTL_CurrencyCredit", setZeroForNull(&ClsBillDetail::SetCurrencyCredit)},
                          {"DTL_QuantityDebit", set(&ClsBillDetail::SetQuantityDebit)},
                          {"DTL_QuantityCredit", set(&ClsBillDetail::SetQuantityCredit)}});
  if (*untaken) return std::nullopt;
  // The amounts and quantities must already be set here, as both results are worked out from the
  // line itself and not from the recordset.
  line->SetRate(Derived(line->DebitAmount(), line->CurrencyDebit(), line->CreditAmount(), line->CurrencyCredit(), 4,
                        IsNoAmount));
  line->SetUnitPrice(Derived(line->DebitAmount(), line->QuantityDebit(), line->CreditAmount(),
                             line->QuantityCredit(), 2, Amount::IsZero));

  // A null skips the setter altogether, so the field stays as the line was constructed. The debit,
  // credit and quantity columns above differ: there the setter receives the null and decides.
  const auto ifStored = [&line](Set setter) {
    return [&line, setter](const DbValue& v) { return v.IsNull() || (*line.*setter)(v); };
  };
  *untaken = Untaken(rs, {{"DTL_DepartmentID", ifStored(&ClsBillDetail::SetDepartmentID)},
                          {"DTL_ClerkID", ifStored(&ClsBillDetail::SetClerkID)},
                          {"DTL_BankBillCode", ifStored(&ClsBillDetail::SetBankBillCode)},
                          {"DTL_CheckNo", ifStored(&ClsBillDetail::SetCheckNo)},
                          {"DTL_ProjectID", ifStored(&ClsBillDetail::SetProjectID)},
                          {"DTL_CustomerID", ifStored(&ClsBillDetail::SetCustomerID)}});
  if (*untaken) return std::nullopt;
  const DbValue businessNo = field("DTL_No");
  if (!businessNo.IsNull()) line->SetMasterNewNo(businessNo);
  return line;
}

}  // namespace

// A failed read and a voucher that does not exist both come back empty here; a caller that must
// tell them apart needs ReadBill.
std::optional<ClsBillMaster> GetBill(qint32 masterId) { return ReadBill(masterId).value_or(std::nullopt); }

std::optional<std::optional<ClsBillMaster>> ReadBill(qint32 masterId) {
  const std::optional<Recordset> header = Database::GetRecordset(
      QStringLiteral("SELECT VCH_MasterId, VCH_BillType, VCH_No, VCH_Attachment, VCH_Remark, VCH_Enter, "
                     "VCH_EnterDate, VCH_Approved, VCH_ApprovedDate, VCH_Checked, VCH_CheckedDate, VCH_Post, "
                     "VCH_PostDate, VCH_Cashier, VCH_CashDate, VCH_Status, VCH_RedBlue, VCH_RelatedID "
                     "FROM TBL_BillMaster WHERE VCH_MasterId = ?"),
      {masterId});
  // A failed query leaves without NoteUntaken, which is for values that were read and then
  // refused.
  if (!header) return std::nullopt;
  // Returning this typed empty value fills the outer layer and leaves the inner one empty, meaning
  // no such voucher. A bare std::nullopt in its place would report a failed read.
  const std::optional<ClsBillMaster> none;
  if (header->RecordCount() == 0) return none;
  ClsBillMaster bill;
  if (const char* untaken = ReadHeader(*header, bill)) {
    // Named by its period, type and number where those were taken.
    const bool named = qstrcmp(untaken, "VCH_MasterId") != 0 && qstrcmp(untaken, "VCH_BillType") != 0 &&
                       qstrcmp(untaken, "VCH_No") != 0 && bill.EnterDate.isValid();
    NoteUntaken(masterId, named ? &bill : nullptr, 0, untaken);
    return std::nullopt;
  }

  // Largest debit first, then largest credit, then the line's id, so that equal amounts keep a
  // fixed order. Debits of 0, 500 and 300 are read as 500, 300, 0.
  std::optional<Recordset> lines = Database::GetRecordset(
      QStringLiteral("SELECT DTL_DetailId, DTL_MasterId, DTL_Explanation, DTL_AccountCode, DTL_DebitAmount, "
                     "DTL_CreditAmount, DTL_CurrencyDebit, DTL_CurrencyCredit, DTL_QuantityDebit, DTL_QuantityCredit, "
                     "DTL_DepartmentID, DTL_ClerkID, DTL_BankBillCode, DTL_CheckNo, DTL_ProjectID, DTL_CustomerID, "
                     "DTL_No FROM TBL_BillDetail WHERE DTL_MasterId = ? "
                     "ORDER BY DTL_DebitAmount DESC, DTL_CreditAmount DESC, DTL_DetailId"),
      {masterId});
  if (!lines) return std::nullopt;
  int shown = 0;
  for (lines->MoveFirst(); !lines->Eof(); lines->MoveNext()) {
    // Counted before the line is read, so the first is 1, since NoteUntaken takes 0 for the
    // header. It is the place in the query's order, not the stored DTL_DetailId.
    ++shown;
    const char* untaken = nullptr;
    std::optional<ClsBillMaster::Line> line = ReadLine(*lines, &untaken);
    if (!line) {
      // The header was taken in full by now, so the bill can always give the name. The lines added
      // so far are dropped with it.
      NoteUntaken(masterId, &bill, shown, untaken);
      return std::nullopt;
    }
    bill.AddBillDetail(std::move(*line));
  }
  // A voucher without lines is returned as well, with its header alone.
  return std::optional<ClsBillMaster>(std::move(bill));
}

std::optional<std::optional<ClsBillMaster>> OpenBill(qint32 masterId) {
  std::optional<std::optional<ClsBillMaster>> read = ReadBill(masterId);
  // Only a failed read is announced. A voucher that does not exist passes without a message, as a
  // filled outer layer around an empty inner one, so the caller has to check both.
  if (!read) {
    ModCommon::ShowMsg(ModCommon::ReadFailureText(QStringLiteral("凭证无法打开。"), QStringLiteral("ModBill.OpenBill")),
                       Msg::OKOnly + Msg::Exclamation);
  }
  return read;
}

}  // namespace ModBill
