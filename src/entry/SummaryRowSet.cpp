/*
 * Holds a template's account rows between loading and saving, with a status on each that tells the
 * save whether to insert, update or skip it. Read builds a new list from the database; Load puts
 * it in place of the old one, while Reload first merges the unsaved rows into it. DeleteStored and
 * StoreAtOnce write to the database directly and then call Reload. Other edits stay in rows_ until
 * RowsToSave hands them to SaveSummary.
 */
#include "entry/SummaryRowSet.h"

#include <algorithm>
#include <cmath>

#include "accounts/AccountLookups.h"
#include "widgets/NumberBox.h"
#include "data/Amount.h"
#include "data/Database.h"
#include "data/VbFormat.h"

namespace {

using Status = SummaryAccountRow::Status;

// The largest amount a grid number cell holds.
constexpr double kLargestAmount = 99999999999.99;

// NULL stays "no amount" and does not become 0, so the grid can show an empty cell.
std::optional<double> StoredAmount(const DbValue& value) {
  if (!value.HasValue()) return std::nullopt;
  return value.ToDouble();
}

// Two missing amounts are equal, but a missing one and 0 are not, so typing 0 into an empty cell
// counts as a change.
bool SameAmount(const std::optional<double>& a, const std::optional<double>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || Amount::Equal(*a, *b);
}

}  // namespace

SummaryRowSet::SummaryRowSet() { Clear(); }

// New with an empty account code is what marks the blank row; WriteRow skips that pair when the
// template is saved.
SummaryRowSet::Row SummaryRowSet::BlankRow() {
  Row row;
  row.RowStatus = Status::New;
  return row;
}

void SummaryRowSet::Clear() {
  rows_.assign(1, BlankRow());
  changed_ = false;
}

std::optional<std::vector<SummaryRowSet::Row>> SummaryRowSet::Read(const QString& templateId) const {
  // Rows whose account has left the chart are not shown, and so never written either.
  const auto stored = Database::GetRecordset(
      QStringLiteral("SELECT ts.ID, ts.SMR_AccountCode, ts.SMR_AccountName, ts.SMR_DebitAmount, "
                     "ts.SMR_CreditAmount, acct.ACC_Name FROM tbl_SummaryAccount ts "
                     "JOIN TBL_Account acct ON acct.ACC_Code = ts.SMR_AccountCode "
                     "WHERE ts.SMR_ID = ? ORDER BY ts.ID"),
      {templateId});
  if (!stored) return std::nullopt;
  std::vector<Row> rows;
  // The extra place is for the blank row added after the loop.
  rows.reserve(static_cast<std::size_t>(stored->RecordCount()) + 1);
  for (int r = 0; r < stored->RecordCount(); ++r) {
    Row row;
    row.ID = stored->Value(r, 0).ToInt64();
    row.AccountCode = stored->Value(r, 1).ToString();
    row.AccountName = stored->Value(r, 2).ToString();
    row.DebitAmount = StoredAmount(stored->Value(r, 3));
    row.CreditAmount = StoredAmount(stored->Value(r, 4));
    row.ChartName = stored->Value(r, 5).ToString();
    row.RowStatus = Status::Unchanged;
    rows.push_back(std::move(row));
  }
  rows.push_back(BlankRow());
  return rows;
}

bool SummaryRowSet::Load(const QString& templateId) {
  // Read into a local list first, so that a failed read leaves rows_ and changed_ untouched.
  std::optional<std::vector<Row>> rows = Read(templateId);
  if (!rows) return false;
  rows_ = std::move(*rows);
  changed_ = false;
  return true;
}

// Stored rows come first in database order, then the unsaved ones, then the blank row. With stored
// rows 1, 2 and 3, an edit in 2 and a placed account X, the result is 1, edited 2, 3, X, blank.
// Unchanged rows are taken from the fresh list, so one that has gone from the database disappears
// here too. changed_ is left alone because the edits are still unsaved.
bool SummaryRowSet::Reload(const QString& templateId) {
  std::optional<std::vector<Row>> fresh = Read(templateId);
  if (!fresh) return false;
  // Read always ends its list with a blank row; it is taken off so that the unsaved rows can
  // follow the stored ones directly.
  fresh->pop_back();
  std::vector<Row> unsaved;
  for (const Row& row : rows_) {
    if (row.RowStatus == Status::Modified) {
      // Matched by database key, since positions shift when a row is added or deleted.
      const auto it = std::find_if(fresh->begin(), fresh->end(), [&row](const Row& f) { return f.ID == row.ID; });
      if (it != fresh->end()) {
        *it = row;
        continue;
      }
      // The stored row is gone; what the user made of it is kept as a row to store.
      Row kept = row;
      // The old key no longer leads to a record and an update would change nothing, so the row is
      // turned into one that is inserted.
      kept.ID = 0;
      kept.RowStatus = Status::New;
      unsaved.push_back(std::move(kept));
    } else if (row.RowStatus == Status::New && !row.AccountCode.isEmpty()) {
      unsaved.push_back(row);
    }
  }
  fresh->insert(fresh->end(), unsaved.begin(), unsaved.end());
  // Amounts typed into the blank row wait there for their account.
  fresh->push_back(!rows_.empty() && IsBlank(Count() - 1) ? rows_.back() : BlankRow());
  rows_ = std::move(*fresh);
  return true;
}

bool SummaryRowSet::IsBlank(int index) const { return !IsValid(index) || At(index).AccountCode.isEmpty(); }

// A modified row counts as stored too: its record exists, only the edit is not written yet.
bool SummaryRowSet::IsStored(int index) const { return IsValid(index) && At(index).RowStatus != Status::New; }

bool SummaryRowSet::HasAccounts() const {
  return std::any_of(rows_.begin(), rows_.end(), [](const Row& row) { return !row.AccountCode.isEmpty(); });
}

bool SummaryRowSet::HasUnsavedAccounts() const {
  return std::any_of(rows_.begin(), rows_.end(),
                     [](const Row& row) { return row.RowStatus == Status::New && !row.AccountCode.isEmpty(); });
}

bool SummaryRowSet::HasStoredRows() const {
  return std::any_of(rows_.begin(), rows_.end(), [](const Row& row) { return row.RowStatus != Status::New; });
}

std::optional<double> SummaryRowSet::ReadAmount(const QString& text) {
  if (text.trimmed().isEmpty()) return std::nullopt;
  const std::optional<double> value = ModCommon::BoxValue(text);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  // Rounded before the limit is tested: "1,234.567" becomes 1234.57, while 99999999999.996 rounds
  // up to 100000000000.00 and is refused.
  const double amount = Amount::Round(*value, 2);
  if (std::abs(amount) > kLargestAmount) return std::nullopt;
  return amount;
}

bool SummaryRowSet::SetAmount(int index, Side side, const QString& text) {
  if (!IsValid(index)) return false;
  // Empty text is refused as well. Typing 0 is what removes an amount, since SaveSummary stores 0
  // as NULL.
  const std::optional<double> amount = ReadAmount(text);
  if (!amount) return false;
  Row& row = rows_[static_cast<std::size_t>(index)];
  std::optional<double>& cell = side == Side::Debit ? row.DebitAmount : row.CreditAmount;
  // Retyping the same value, such as "1,234.50" over 1234.5, is accepted without marking the row
  // or the set as changed.
  if (SameAmount(cell, amount)) return true;
  cell = amount;
  // A New row keeps its status, because it still has to be inserted and has no record to update.
  if (row.RowStatus == Status::Unchanged) row.RowStatus = Status::Modified;
  changed_ = true;
  return true;
}

std::optional<double> SummaryRowSet::AmountOf(int index, Side side) const {
  if (!IsValid(index)) return std::nullopt;
  return side == Side::Debit ? At(index).DebitAmount : At(index).CreditAmount;
}

QString SummaryRowSet::AmountText(int index, Side side) const {
  const std::optional<double> amount = AmountOf(index, side);
  return amount ? ModFormat::FormatNumber(*amount, QStringLiteral("#,##0.00")) : QString();
}

SummaryRowSet::AccountCheck SummaryRowSet::CheckAccount(const QString& code) const {
  // Must come before the search, where an empty code would match the blank row and be reported as
  // already there.
  if (code.isEmpty()) return AccountCheck::NotLeaf;
  // The codes are compared as they stand: the chart's codes are digits.
  const bool present =
      std::any_of(rows_.begin(), rows_.end(), [&code](const Row& row) { return row.AccountCode == code; });
  if (present) return AccountCheck::AlreadyThere;
  const std::optional<bool> leaf = ModAccount::IsLeafAccountChecked(code);
  if (!leaf) return AccountCheck::ChartUnreadable;
  // A code that only begins an account's code is no account of the chart.
  const std::optional<bool> exists = ModAccount::AccountExistsChecked(code);
  if (!exists) return AccountCheck::ChartUnreadable;
  return *leaf && *exists ? AccountCheck::Allowed : AccountCheck::NotLeaf;
}

QString SummaryRowSet::RefusalText(AccountCheck check, const QString& code) {
  switch (check) {
    case AccountCheck::AlreadyThere: return QStringLiteral("该科目已存在，请重新选择。");
    case AccountCheck::NotLeaf: return code + QStringLiteral("科目代码不是最子级科目，请重新输入。");
    case AccountCheck::Allowed:
    case AccountCheck::ChartUnreadable: break;
  }
  return QString();
}

void SummaryRowSet::PlaceAccount(const QString& code, const QString& name) {
  // The account goes into the existing blank row, so amounts typed there earlier become its
  // amounts.
  if (rows_.empty() || !IsBlank(Count() - 1)) rows_.push_back(BlankRow());
  Row& row = rows_.back();
  row.AccountCode = code;
  row.AccountName = name;
  row.ChartName = name;
  // Adding a row can move the vector's storage, so the reference above must not be used after
  // this.
  rows_.push_back(BlankRow());
  changed_ = true;
}

bool SummaryRowSet::DeleteStored(int index, const QString& templateId) {
  if (!IsStored(index)) return false;
  const qint64 id = At(index).ID;
  // Zero or less covers both a failed statement and a record that was already gone; the set is
  // left as it was in either case.
  if (Database::ExecuteSql(QStringLiteral("DELETE FROM tbl_SummaryAccount WHERE ID = ?"), {id}) <= 0) return false;
  // The deleted row goes with its edits; should the reload fail, the rest stays as it was.
  rows_.erase(rows_.begin() + index);
  // A failed reload does not change the answer, since the record has been deleted by then.
  Reload(templateId);
  return true;
}

// The row is inserted without amounts, and the reload brings it in with its new key as Unchanged.
// Amounts waiting in the blank row stay there for the next placed account.
bool SummaryRowSet::StoreAtOnce(const QString& templateId, const QString& code, const QString& name) {
  if (Database::ExecuteSql(QStringLiteral("INSERT INTO tbl_SummaryAccount (SMR_ID, SMR_AccountCode, SMR_AccountName) "
                                          "VALUES (?, ?, ?)"),
                           {templateId, code, name}) != 1) {
    return false;
  }
  Reload(templateId);
  return true;
}

std::vector<SummaryAccountRow> SummaryRowSet::RowsToSave() const {
  std::vector<SummaryAccountRow> rows;
  rows.reserve(rows_.size());
  // Copying into the base type leaves out ChartName, which is for display only. The blank row goes
  // along and is skipped by WriteRow.
  for (const Row& row : rows_) rows.push_back(row);
  return rows;
}
