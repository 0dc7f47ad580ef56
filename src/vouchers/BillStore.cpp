/*
 * Turns vouchers into parameterised statements on TBL_BillMaster and TBL_BillDetail and runs them
 * through Database. The builders that return a DbStatement, or a list of them, write nothing
 * themselves, so the same SQL serves a direct call here and a caller's larger batch. New ids and
 * numbers are read as the highest stored value plus one, so they hold only until the next insert.
 * Apart from the statements themselves there is no shared state: each call asks the database
 * again.
 */
#include "vouchers/BillStore.h"

#include "accountsets/AccountWrap.h"
#include "data/BusyText.h"
#include "data/DamagedSet.h"
#include "data/Database.h"
#include "vouchers/BillMonth.h"
#include "vouchers/ClsBillMaster.h"

namespace ModBill {
namespace {

// Bound directly, an empty text would be stored as '', which an IS NULL test does not find.
DbValue TextOrNull(const QString& text) { return text.isEmpty() ? DbValue::Null() : DbValue(text); }

// A count query's answer: above 0, and false when it could not be read.
bool CountsAny(const QString& sql, const DbParams& params) {
  const std::optional<DbValue> count = Database::GetValue(sql, params);
  // A failed read and a count of 0 both end as false here, so a caller cannot tell them apart from
  // the answer.
  return count && count->ToInt64() > 0;
}

// Runs a "highest plus one" query. The queries wrap max in ifnull, so an empty selection answers 1
// and not null. -1 stands for a read without a usable answer; ids and numbers start at 1, so a
// caller can test for it, and must before storing the result.
qint32 NextOf(const QString& sql, const DbParams& params) {
  const std::optional<DbValue> next = Database::GetValue(sql, params);
  if (!next || !next->HasValue()) return -1;
  return static_cast<qint32>(next->ToInt64());
}

// Values are bound by position: the column list, the nineteen placeholders and the value list must
// keep the same order and change together. A RelatedID of 0 means no related voucher and becomes
// null, which IsRedBill treats like 0.
DbStatement HeaderStatement(const ClsBillMaster& bill) {
  return DbStatement(
      QStringLiteral("INSERT INTO TBL_BillMaster (VCH_MasterId, VCH_BillType, VCH_No, VCH_Attachment, VCH_Remark, "
                     "VCH_Enter, VCH_EnterDate, VCH_Approved, VCH_ApprovedDate, VCH_Checked, VCH_CheckedDate, VCH_Post, "
                     "VCH_PostDate, VCH_Cashier, VCH_CashDate, VCH_Status, VCH_RedBlue, VCH_RelatedID, VCH_AutoBillID) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
      {bill.MasterId, bill.BillType, bill.no, bill.Attachment, TextOrNull(bill.Remark), TextOrNull(bill.Enter),
       DbValue(bill.EnterDate), TextOrNull(bill.Approved), DbValue(bill.ApprovedDate), TextOrNull(bill.Checked),
       DbValue(bill.CheckedDate), TextOrNull(bill.Post), DbValue(bill.PostDate), TextOrNull(bill.Cashier),
       DbValue(bill.CashDate), bill.Status, bill.RedBlue,
       bill.RelatedID == 0 ? DbValue::Null() : DbValue(bill.RelatedID), bill.AutoBillID});
}

// The master id comes from the line itself, not from the header beside it, so each line must
// already carry its voucher's id or it is filed under another one. The line's DetailID is not in
// the column list and is not written.
DbStatement LineStatement(const ClsBillDetail& line) {
  return DbStatement(
      QStringLiteral("INSERT INTO TBL_BillDetail (DTL_MasterId, DTL_Explanation, DTL_AccountCode, DTL_DebitAmount, "
                     "DTL_CreditAmount, DTL_CurrencyDebit, DTL_CurrencyCredit, DTL_QuantityDebit, DTL_QuantityCredit, "
                     "DTL_DepartmentID, DTL_ClerkID, DTL_BankBillCode, DTL_CheckNo, DTL_ProjectID, DTL_CustomerID) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
      {line.MasterId(), line.Explanation(), line.AccountCode(),
       line.DebitAmount(), line.CreditAmount(), line.CurrencyDebit(), line.CurrencyCredit(), line.QuantityDebit(),
       line.QuantityCredit(), TextOrNull(line.DepartmentID()), TextOrNull(line.ClerkID()),
       TextOrNull(line.BankBillCode()), TextOrNull(line.CheckNo()), TextOrNull(line.ProjectID()),
       TextOrNull(line.CustomerID())});
}

// Adds to the caller's list instead of returning a new one, so that InsertBills can gather many
// vouchers into one batch. The header goes first so that no line is written before the voucher it
// points to.
void AppendVoucher(std::vector<DbStatement>& statements, const ClsBillMaster& bill) {
  statements.push_back(HeaderStatement(bill));
  for (const ClsBillMaster::Line& line : bill.BillDetail()) statements.push_back(LineStatement(*line));
}

}  // namespace

qint32 GetNewMasterId() {
  // With ids 1, 2 and 5 stored this gives 6; gaps are not filled. Once voucher 5 is deleted it
  // gives 3, so the id of a deleted last voucher can be handed out again.
  return NextOf(QStringLiteral("SELECT ifnull(max(VCH_MasterId), 0) + 1 FROM TBL_BillMaster"), {});
}

std::optional<qint32> ProposedMasterId() {
  const qint32 id = GetNewMasterId();
  if (id > 0) return id;
  const QString where = QStringLiteral("ModBill.ProposedMasterId");
  // At most one of the two messages comes from here: TellStatementFailure is reached only when
  // ToldDamage answers false.
  if (!ModCommon::ToldDamage(where)) ModCommon::TellStatementFailure(where);
  return std::nullopt;
}

// Each type counts separately in each month: if the type's highest number in April is 12, the next
// April voucher gets 13, while the first one in May gets 1.
qint32 GetNewBillNo(qint16 billType, const QDate& enterDate) {
  const BillMonth month(enterDate);
  // Found by the month and type in the list's index, the highest number is its type's last entry
  // of the month: one look, however many vouchers the month holds. By the date's range the engine
  // would read every number of the month's type to find it. The range still decides which
  // vouchers count; the unary plus keeps it from choosing the index.
  return NextOf(QStringLiteral("SELECT ifnull(max(VCH_No), 0) + 1 FROM TBL_BillMaster "
                               "WHERE substr(VCH_EnterDate, 1, 7) = ? AND VCH_BillType = ? "
                               "AND +VCH_EnterDate >= ? AND +VCH_EnterDate < ?"),
                {month.key, billType, month.first, month.next});
}

// Type, month and number must all match; the same number under another type or in another month is
// no clash.
bool IsBillNoExist(qint16 billType, const QDate& enterDate, qint32 no) {
  const BillMonth month(enterDate);
  return CountsAny(QStringLiteral("SELECT count(*) FROM TBL_BillMaster WHERE VCH_BillType = ? "
                                  "AND VCH_EnterDate >= ? AND VCH_EnterDate < ? AND VCH_No = ?"),
                   {billType, month.first, month.next, no});
}

std::optional<bool> IsBillExistChecked(qint32 masterId) {
  const std::optional<DbValue> count =
      Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_BillMaster WHERE VCH_MasterId = ?"), {masterId});
  if (!count) return std::nullopt;
  return count->ToInt64() > 0;
}

// An unreadable table looks like a missing voucher here. Code that acts on a voucher being absent
// should ask IsBillExistChecked instead.
bool IsBillExist(qint32 masterId) { return IsBillExistChecked(masterId).value_or(false); }

bool IsRedBill(qint32 masterId) {
  return CountsAny(QStringLiteral("SELECT count(*) FROM TBL_BillMaster WHERE VCH_RelatedID <> 0 "
                                  "AND VCH_RelatedID IS NOT NULL AND VCH_MasterId = ?"),
                   {masterId});
}

// The whole text must equal one of the tags, so a reviewer's name, an empty text or the
// depreciation tag answers false.
bool IsMachineBillTag(const QString& checked) { return checked == kCarryForwardTag || checked == kExchangeAdjustTag; }

bool IsMachineBill(qint32 masterId) {
  const std::optional<DbValue> checked =
      Database::GetValue(QStringLiteral("SELECT VCH_Checked FROM TBL_BillMaster WHERE VCH_MasterId = ?"), {masterId});
  return checked && IsMachineBillTag(checked->ToString());
}

std::vector<DbStatement> InsertBillStatements(const ClsBillMaster& bill) {
  std::vector<DbStatement> statements;
  AppendVoucher(statements, bill);
  return statements;
}

// The card's update joins the voucher's own batch, so a card never points to a voucher whose
// insert was rolled back. With any other mode, the default empty one included, cardId is ignored
// and only the voucher is written.
bool InsertBill(const ClsBillMaster& bill, const QString& mode, const QString& cardId) {
  std::vector<DbStatement> statements = InsertBillStatements(bill);
  if (mode == kAssetAddMode) {
    statements.emplace_back(QStringLiteral("UPDATE TBL_GLInfo SET GLI_GDZCAddBillId = ? WHERE GLI_GDZCId = ?"),
                            DbParams{bill.MasterId, cardId});
  } else if (mode == kAssetCutMode) {
    statements.emplace_back(QStringLiteral("UPDATE TBL_GLInfo SET GLI_GDZCCutBillId = ? WHERE GLI_GDZCId = ?"),
                            DbParams{bill.MasterId, cardId});
  }
  return Database::ExecuteBatch(statements);
}

bool InsertBills(const std::vector<ClsBillMaster>& bills) {
  std::vector<DbStatement> statements;
  for (const ClsBillMaster& bill : bills) {
    // Tested before AppendVoucher, which would write the header even without lines. InsertBill has
    // no such test and does write the header of an empty voucher.
    if (!bill.BillDetail().empty()) AppendVoucher(statements, bill);
  }
  return Database::ExecuteBatch(statements);
}

DbStatement DeleteBillStatement(qint32 masterId) {
  return DbStatement(QStringLiteral("DELETE FROM TBL_BillMaster WHERE VCH_MasterId = ?"), {masterId});
}

bool DeleteBill(qint32 masterId) {
  const DbStatement statement = DeleteBillStatement(masterId);
  // Above 0, not from 0 on: a statement that ran but found no such id counts as false here, unlike
  // in DeleteMachineBills, where nothing to delete is a success.
  return Database::ExecuteSql(statement.sql, statement.params) > 0;
}

bool DeleteMachineBills(const QString& tag) {
  // A year file holds one fiscal year: the current period's month of the set's year.
  const int period = ModAccountWrap::AccountWrap().GetCurrentRange(true);
  // Year 2009 and period 4 give 2009-04-01, from which BillMonth makes the range up to, but not
  // including, 2009-05-01.
  const BillMonth month(QDate(ModAccountWrap::AccountWrap().GetYear().toInt(), period, 1));
  return Database::ExecuteSql(QStringLiteral("DELETE FROM TBL_BillMaster WHERE VCH_Checked = ? "
                                             "AND VCH_EnterDate >= ? AND VCH_EnterDate < ?"),
                              {tag, month.first, month.next}) >= 0;
}

// `no` is bound twice, for the guard and for the comparison. With numbers 1 to 4, moving up from 3
// gives 1, 2, 4, 5 and leaves 3 free. After voucher 3 is deleted, moving down from 3 turns 4 into
// 3. Run before the delete, the same call would turn 3 into 2 and duplicate that number.
DbStatement ShiftBillNoStatement(qint32 no, qint16 billType, const QDate& enterDate, bool up) {
  const BillMonth month(enterDate);
  // Numbers count from 1: "from 0 on" would move the whole month, so below 1 nothing moves.
  return DbStatement(QStringLiteral("UPDATE TBL_BillMaster SET VCH_No = VCH_No + ? WHERE ? >= 1 AND VCH_No >= ? "
                                    "AND VCH_BillType = ? AND VCH_EnterDate >= ? AND VCH_EnterDate < ?"),
                     {up ? 1 : -1, no, no, billType, month.first, month.next});
}

bool ShiftBillNo(qint32 no, qint16 billType, const QDate& enterDate, bool up) {
  const DbStatement statement = ShiftBillNoStatement(no, billType, enterDate, up);
  // Moving no row is a success, as when the deleted voucher was the last of its month.
  return Database::ExecuteSql(statement.sql, statement.params) >= 0;
}

}  // namespace ModBill
