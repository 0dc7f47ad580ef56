/*
 * Turns a voucher in memory into the ordered SQL that stores it, without running that SQL. Both
 * entry points share LineStatement for the lines and differ in the header: a new voucher gets the
 * store's own insert, a stored one HeaderUpdate. EditorSave appends the result to the numbering
 * statements and executes everything as one batch, so the order of the vector is the order of the
 * writes.
 */
#include "vouchers/EditorWriters.h"

#include "auxiliary/ItemLedger.h"
#include "vouchers/BillStore.h"
#include "vouchers/ClsBillMaster.h"

namespace EditorWriters {
namespace {

// Keeps an empty text box and a missing value the same in the table: both become NULL.
DbValue TextOrNull(const QString& text) { return text.isEmpty() ? DbValue::Null() : DbValue(text); }

// The values are bound by position, so a new column needs its place in the list, a placeholder and
// its value added together. The line's detail id is not written, so a line saved again does not
// carry its old id over.
DbStatement LineStatement(const ClsBillMaster& bill, const ClsBillDetail& line) {
  const DbValue businessNo =
      line.MasterNewNo().IsNull() ? DbValue::Null() : TextOrNull(line.MasterNewNo().ToString());
  return DbStatement(
      QStringLiteral("INSERT INTO TBL_BillDetail (DTL_MasterId, DTL_Explanation, DTL_AccountCode, DTL_DebitAmount, "
                     "DTL_CreditAmount, DTL_CurrencyDebit, DTL_CurrencyCredit, DTL_QuantityDebit, DTL_QuantityCredit, "
                     "DTL_DepartmentID, DTL_ClerkID, DTL_BankBillCode, DTL_CheckNo, DTL_ProjectID, DTL_CustomerID, "
                     "DTL_No, DTL_Date) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
      {bill.MasterId, line.Explanation(), line.AccountCode(), line.DebitAmount(), line.CreditAmount(),
       line.CurrencyDebit(), line.CurrencyCredit(), line.QuantityDebit(), line.QuantityCredit(),
       TextOrNull(line.DepartmentID()), TextOrNull(line.ClerkID()), TextOrNull(line.BankBillCode()),
       TextOrNull(line.CheckNo()), TextOrNull(line.ProjectID()), TextOrNull(line.CustomerID()), businessNo,
       DbValue(bill.EnterDate)});
}

void AppendLines(std::vector<DbStatement>& statements, const ClsBillMaster& bill) {
  for (const ClsBillMaster::Line& line : bill.BillDetail()) statements.push_back(LineStatement(bill, *line));
}

// Columns not named here keep their stored values, so a header field added to the table survives
// an edit until it is listed. MasterId is bound last, for the WHERE.
DbStatement HeaderUpdate(const ClsBillMaster& bill) {
  return DbStatement(
      QStringLiteral("UPDATE TBL_BillMaster SET VCH_BillType = ?, VCH_No = ?, VCH_Attachment = ?, VCH_Remark = ?, "
                     "VCH_Enter = ?, VCH_EnterDate = ?, VCH_Approved = ?, VCH_ApprovedDate = ?, VCH_Checked = ?, "
                     "VCH_CheckedDate = ?, VCH_Post = ?, VCH_PostDate = ?, VCH_Cashier = ?, VCH_CashDate = ? "
                     "WHERE VCH_MasterId = ?"),
      {bill.BillType, bill.no, bill.Attachment, TextOrNull(bill.Remark), TextOrNull(bill.Enter),
       DbValue(bill.EnterDate), TextOrNull(bill.Approved), DbValue(bill.ApprovedDate), TextOrNull(bill.Checked),
       DbValue(bill.CheckedDate), TextOrNull(bill.Post), DbValue(bill.PostDate), TextOrNull(bill.Cashier),
       DbValue(bill.CashDate), bill.MasterId});
}

}  // namespace

std::vector<DbStatement> InsertStatements(const ClsBillMaster& bill, const QString& gdzcMode, const QString& cardId,
                                          const ModDisposal::CardDisposal& disposal) {
  // The store's header insert, without its lines: the editor's lines carry two columns more.
  ClsBillMaster header = bill;
  // Cleared on the copy only: with its lines left in, each would be inserted twice, and `bill`
  // must keep them for AppendLines and the item rows.
  header.SetBillDetail({});
  std::vector<DbStatement> statements = ModBill::InsertBillStatements(header);
  AppendLines(statements, bill);
  if (gdzcMode == ModBill::kAssetAddMode) {
    statements.emplace_back(QStringLiteral("UPDATE TBL_GLInfo SET GLI_GDZCAddBillId = ? WHERE GLI_GDZCId = ?"),
                            DbParams{bill.MasterId, cardId});
  } else if (gdzcMode == ModBill::kAssetCutMode) {
    statements.push_back(ModDisposal::StoreStatement(cardId, bill.MasterId, disposal, bill.EnterDate));
  }
  for (DbStatement& s : ModItemLedger::AddVoucherItems(bill)) statements.push_back(std::move(s));
  return statements;
}

std::optional<std::vector<DbStatement>> UpdateStatements(const ClsBillMaster& bill) {
  // Asked for first, so that a failed read gives up before any statement is built.
  std::optional<std::vector<DbStatement>> items = ModItemLedger::ReplaceVoucherItems(bill);
  if (!items) return std::nullopt;
  std::vector<DbStatement> statements{HeaderUpdate(bill)};
  // Must come before AppendLines, or it would delete the new lines too. A voucher cut from three
  // lines to two gives one UPDATE, this DELETE and two INSERTs, then the item statements.
  statements.emplace_back(QStringLiteral("DELETE FROM TBL_BillDetail WHERE DTL_MasterId = ?"), DbParams{bill.MasterId});
  AppendLines(statements, bill);
  for (DbStatement& s : *items) statements.push_back(std::move(s));
  return statements;
}

}  // namespace EditorWriters
