#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "entry/SummaryStore.h"

// The account rows of one voucher template as its editor holds them: the stored rows whose
// account is still in the chart, in the order they were stored, each with what the user did to
// it, and always one blank row at the end into which the next picked account goes. Edits stay
// here until the template is saved; a row deleted or added "at once" is written at once, and the
// reload that follows keeps every other row's unsaved edits.
class SummaryRowSet {
 public:
  enum class Side { Debit, Credit };

  struct Row : SummaryAccountRow {
    QString ChartName;  // the chart's current name of the account (what the grid shows)
  };

  SummaryRowSet();

  // The rows of the template from the year file, and the blank row; every edit is forgotten.
  // False when they could not be read: the set then keeps what it held.
  bool Load(const QString& templateId);
  // The same, keeping the unsaved edits: a changed row still stored keeps its change, rows not
  // yet stored follow the stored ones.
  bool Reload(const QString& templateId);
  // Only the blank row.
  void Clear();

  int Count() const { return static_cast<int>(rows_.size()); }
  // Rows count from 0; the last one is the blank row.
  const Row& At(int index) const { return rows_.at(static_cast<std::size_t>(index)); }
  bool IsValid(int index) const { return index >= 0 && index < Count(); }
  // The row holds no account.
  bool IsBlank(int index) const;
  // The row is in the year file (it has a key).
  bool IsStored(int index) const;

  // Some row holds an account.
  bool HasAccounts() const;
  // Some row holds an account that is not stored yet.
  bool HasUnsavedAccounts() const;
  // Some stored row is shown.
  bool HasStoredRows() const;
  // A cell was changed or an account placed since the last Load.
  bool HasChanges() const { return changed_; }

  // What an amount cell takes: a number (thousands separators allowed), rounded to the cent.
  // Nothing for an empty cell or a text that is no number, or a number beyond the grid's cells.
  static std::optional<double> ReadAmount(const QString& text);
  // Takes a typed amount into the row; false when the text is refused (the row keeps its old
  // amount). A new value marks a stored row modified.
  bool SetAmount(int index, Side side, const QString& text);
  // The amount as the grid shows it ("#,##0.00"); "" when there is none.
  QString AmountText(int index, Side side) const;
  std::optional<double> AmountOf(int index, Side side) const;

  // Whether the account may go into this template: a leaf of the chart not yet in any row.
  enum class AccountCheck { Allowed, AlreadyThere, NotLeaf, ChartUnreadable };
  AccountCheck CheckAccount(const QString& code) const;
  // The message that refuses an account; "" for Allowed and ChartUnreadable (an internal error).
  static QString RefusalText(AccountCheck check, const QString& code);
  // The account into the blank last row, then a new blank row. The caller has checked it.
  void PlaceAccount(const QString& code, const QString& name);

  // Deletes the stored row from the year file at once, then reloads. False when no record was
  // deleted (a failing statement has been reported by the database layer).
  bool DeleteStored(int index, const QString& templateId);
  // Stores the account as a row of the template at once, then reloads. False when it could not
  // be written (reported by the database layer).
  bool StoreAtOnce(const QString& templateId, const QString& code, const QString& name);

  // The rows as ModSummary::SaveSummary takes them.
  std::vector<SummaryAccountRow> RowsToSave() const;

 private:
  static Row BlankRow();
  std::optional<std::vector<Row>> Read(const QString& templateId) const;

  std::vector<Row> rows_;
  bool changed_ = false;
};
