/*
 * Keeps each voucher template as a header in tbl_Summary and account rows in tbl_SummaryAccount,
 * joined by SMR_ID. SaveSummary and DeleteSummary run their statements inside a SharedTransaction
 * and reach Commit only when every step before it has succeeded. A save inserts or updates rows by
 * their status and deletes none, so a row missing from the list it is given stays stored. The
 * reads report a failed query separately from a template that does not exist.
 */
#include "entry/SummaryStore.h"

#include "data/Database.h"
#include "platform/StepPoints.h"
#include "data/SharedTransaction.h"

namespace ModSummary {
namespace {

// The callers take a result below 0 as a failure and otherwise as the number of rows written.
int Execute(const QString& sql, const DbParams& params) {
  return Database::ExecuteOn(sql, Database::Connection(), params);
}

// The table name is joined into the SQL text and must be one of this code's fixed names; the id is
// bound.
std::optional<bool> Any(const QString& table, const QString& id) {
  const auto count =
      Database::GetValue(QStringLiteral("SELECT count(*) FROM ") + table + QStringLiteral(" WHERE SMR_ID = ?"), {id});
  if (!count) return std::nullopt;
  return count->ToInt64() > 0;
}

// A missing amount and 0 are both stored as NULL, so a typed 0 comes back as an empty cell after
// the next load.
DbValue Amount(const std::optional<double>& amount) {
  if (!amount || *amount == 0) return DbValue::Null();
  return *amount;
}

// Chooses between update and insert by looking the id up within the caller's transaction. If the
// lookup fails, the save ends here and does not guess which one applies.
bool WriteHeader(const clsSummary& summary) {
  const std::optional<bool> exists = SummaryExists(summary.SummaryID);
  if (!exists) return false;
  if (*exists) {
    return Execute(QStringLiteral("UPDATE tbl_Summary SET SMR_Content = ? WHERE SMR_ID = ?"),
                   {summary.SummaryContent, summary.SummaryID}) >= 0;
  }
  return Execute(QStringLiteral("INSERT INTO tbl_Summary (SMR_ID, SMR_Content) VALUES (?, ?)"),
                 {summary.SummaryID, summary.SummaryContent}) == 1;
}

bool WriteRow(const QString& id, const SummaryAccountRow& row) {
  using Status = SummaryAccountRow::Status;
  // A null text is replaced by the empty one, so that code and name are stored as text.
  const DbValue code = row.AccountCode.isNull() ? QStringLiteral("") : row.AccountCode;
  const DbValue name = row.AccountName.isNull() ? QStringLiteral("") : row.AccountName;
  switch (row.RowStatus) {
    case Status::Unchanged:
      return true;
    case Status::Modified:
      // Found by the row's own key, so a changed row is rewritten in place and keeps its position
      // in the ORDER BY ID reads.
      return Execute(QStringLiteral("UPDATE tbl_SummaryAccount SET SMR_AccountCode = ?, SMR_AccountName = ?, "
                                    "SMR_DebitAmount = ?, SMR_CreditAmount = ? WHERE ID = ?"),
                     {code, name, Amount(row.DebitAmount), Amount(row.CreditAmount), row.ID}) >= 0;
    case Status::New:
      // The editor keeps a blank row at the end of its grid; it is no account row.
      if (row.AccountCode.isEmpty()) return true;
      return Execute(QStringLiteral("INSERT INTO tbl_SummaryAccount (SMR_ID, SMR_AccountCode, SMR_AccountName, "
                                    "SMR_DebitAmount, SMR_CreditAmount) VALUES (?, ?, ?, ?, ?)"),
                     {id, code, name, Amount(row.DebitAmount), Amount(row.CreditAmount)}) == 1;
  }
  // A status outside the enum makes the save fail.
  return false;
}

}  // namespace

std::optional<bool> SummaryExists(const QString& id) { return Any(QStringLiteral("tbl_Summary"), id); }

std::optional<bool> SummaryHasAccounts(const QString& id) { return Any(QStringLiteral("tbl_SummaryAccount"), id); }

StoreLookup<clsSummary> GetSummary(const QString& id) {
  const auto header =
      Database::GetRecordset(QStringLiteral("SELECT SMR_ID, SMR_Content FROM tbl_Summary WHERE SMR_ID = ?"), {id});
  if (!header) return {true, std::nullopt};
  // The default answer means "not failed, nothing found", unlike the failed answer above.
  if (header->RecordCount() == 0) return {};
  const auto rows = Database::GetRecordset(
      QStringLiteral("SELECT SMR_AccountCode, SMR_DebitAmount, SMR_CreditAmount FROM tbl_SummaryAccount "
                     "WHERE SMR_ID = ? ORDER BY ID"),
      {id});
  if (!rows) return {true, std::nullopt};
  clsSummary summary;
  summary.SummaryID = header->Value(0, 0).ToString();
  summary.SummaryContent = header->Value(0, 1).ToString();
  for (int row = 0; row < rows->RecordCount(); ++row) {
    // Each account row becomes one bill line, and the template's content serves as the explanation
    // of every line.
    ClsBillDetail detail;
    detail.SetExplanation(summary.SummaryContent);
    // A null amount is ignored by the line, which keeps its 0.
    detail.SetAccountCode(rows->Value(row, 0));
    detail.SetDebitAmount(rows->Value(row, 1));
    detail.SetCreditAmount(rows->Value(row, 2));
    summary.AddAccount(detail);
  }
  return {false, std::move(summary)};
}

bool DeleteSummary(const QString& id) {
  // Both deletes belong to one transaction: if the second fails, Commit is not reached and the
  // header's delete is not committed on its own.
  SharedTransaction transaction;
  if (!transaction.IsOpen() ||
      Execute(QStringLiteral("DELETE FROM tbl_Summary WHERE SMR_ID = ?"), {id}) < 0) {
    return false;
  }
  Platform::StepDone("voucher template: header deleted");
  // The rows would go with the header; deleting them by name also clears rows left without one.
  return Execute(QStringLiteral("DELETE FROM tbl_SummaryAccount WHERE SMR_ID = ?"), {id}) >= 0 &&
         transaction.Commit();
}

bool SaveSummary(const clsSummary& summary, const std::vector<SummaryAccountRow>& rows) {
  SharedTransaction transaction;
  if (!transaction.IsOpen() || !WriteHeader(summary)) return false;
  Platform::StepDone("voucher template: header written");
  for (const SummaryAccountRow& row : rows) {
    // Returning here skips Commit, so neither the header nor the rows written before this one are
    // committed. The rows come after the header because they refer to its id.
    if (!WriteRow(summary.SummaryID, row)) return false;
  }
  return transaction.Commit();
}

}  // namespace ModSummary
