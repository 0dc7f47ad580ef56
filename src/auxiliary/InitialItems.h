#pragma once

#include <QString>
#include <array>
#include <optional>

class ClsWL;

// The opening current-account items: items of TBL_Business that belong to no voucher and state
// what was open before the set started. They are entered and changed one at a time, through the
// item dialog of the opening-balance window.
namespace ModItemLedger {

// The cells of the item dialog's one row, in the order its checks walk them.
namespace InitialCol {
inline constexpr int Account = 1, AccountName = 2, Number = 3, Customer = 4, Department = 5, Clerk = 6, Project = 7,
                     Date = 8, Explanation = 9, Debit = 10, Credit = 11, Id = 12, Count = 12;
// The cell of dimension 1-4 (party, department, clerk, project).
inline constexpr int OfDimension(int number) { return Customer + number - 1; }
}  // namespace InitialCol

// The longest business number an item keeps.
inline constexpr int kNumberLength = 25;

// What the chart says of an account for its items: whether it is followed by business number
// (TBL_Account.DTL_No) and which of the four dimensions it carries (ACC_FZHS positions 1-4).
struct AccountFlags {
  bool byNumber = false;
  std::array<bool, 4> dimensions{};
};

// The flags of the account with that code (trimmed); all off for no code or no such account.
// Nothing, after telling why, when the chart cannot be read: an account unread is never judged as
// one not followed by business number.
std::optional<AccountFlags> ReadAccountFlags(const QString& code);

// One opening item as the dialog holds it. The dimension texts are the cells' texts: an id
// alone, or an id, a hyphen and a name.
struct InitialItem {
  QString id;  // DTL_DetailId; empty for an item not stored yet
  QString accountCode;
  QString number;
  std::array<QString, 4> items;
  QString date;  // 'yyyy-MM-dd'
  QString explanation;
  double debit = 0;
  double credit = 0;
};

// The id a dimension cell stands for: the trimmed text before the first hyphen, the whole text
// trimmed when it has none.
QString ItemIdOf(const QString& cell);

// The item of a sheet row (the amounts blank for nought).
InitialItem ItemOf(const ClsWL& row);

// Why an item cannot be stored, and the cell the user should look at.
struct CheckFailure {
  QString message;
  int column = 0;
};

// The checks, in cell order: an account followed by business number, the business number, each
// dimension the account carries, a date no later than the set's start date (`startDate`,
// 'yyyy-MM-dd'; no limit when empty), the explanation, and an amount on one side.
std::optional<CheckFailure> CheckInitialItem(const InitialItem& item, const AccountFlags& flags,
                                             const QString& startDate);

// Stores the item: a new row when it has no id, else the opening item of that id, whose verified
// flag stays as it is while it stays the same item (only its date or explanation changed); an item
// that becomes another opens the group it was verified in (ModItemLedger::ReopenGroupOf). A
// dimension the account does not carry is stored as '' whatever its cell still holds. False, after "对辅助核算有初始余额的科目生成业务数据出错！", when nothing was
// stored (the database failed, or no opening item has that id); the table is then unchanged.
bool SaveInitialItem(const InitialItem& item, const AccountFlags& flags);

}  // namespace ModItemLedger
