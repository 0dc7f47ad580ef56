#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The open-item picker of one account: its current-account items (TBL_Business) grouped by
// business number with a running balance, a 小计 row closing each group and one 总计 row ending
// the list, and the choice of a whole group.
namespace OpenItems {

// What a list row is; the numbers are the ones the picker's hidden kind column shows.
enum class RowKind { Item = 0, Subtotal = 1, Total = 2 };

struct Row {
  RowKind kind = RowKind::Item;
  bool verified = false;  // DTL_Status: shown as "*"
  QString number;         // DTL_No as stored ("" when null); empty on 小计/总计 rows
  QString customerName;
  QString departmentName;
  QString clerkName;
  QString projectName;
  QString date;         // 'yyyy-MM-dd'
  QString explanation;  // the item's text, "小计" or "总计"
  QString debit;        // amount texts: "" for a null amount, "0.00" for zero, else "1,234.00"
  QString credit;
  QString side;     // "借", "贷" or "平": of the running, group or total balance
  QString balance;  // that balance's absolute value as amount text
  QString normalSide;  // ACC_JD of the account, carried along on item rows only
  QString accountCode;
  QString accountName;
};

// Narrows the list: to one auxiliary item when `dimension` is 1-4, and to unverified items
// unless `includeVerified`.
struct Filter {
  int dimension = 0;
  QString itemId;
  bool includeVerified = false;
};

// What the picker shows above its list.
struct AccountHeader {
  QString name;        // ACC_Name; empty when there is no such account
  QString currency;    // RAT_Type of the account's currency; empty when it has no rate row
  std::vector<int> dimensions;  // the account's auxiliary dimensions, 1-4, in flag order
  QStringList categories;       // their labels: "往来", "部门", "职员", "项目"
  QString Caption() const;      // "核算明细：" and the name
};

// Reads the account's name, currency and categories; nothing when the query fails.
std::optional<AccountHeader> LoadAccount(const QString& accountCode);

// The list rows in display order, from one query; no rows at all (no 小计, no 总计) when the
// account has no item that passes the filter. Nothing when the query fails.
std::optional<std::vector<Row>> LoadRows(const QString& accountCode, const Filter& filter = {});

// The amount text of the list: "" for a null amount, "0.00" for zero, else "###,###.00".
QString AmountText(const std::optional<double>& amount);

struct Choice {
  enum class Outcome {
    Chosen,      // a group was chosen
    NotAChoice,  // the row is a 小计 or the 总计 row: "请选择一条记录"
    Nothing,     // no row there, or no group below it
  };
  Outcome outcome = Outcome::Nothing;
  QString number;   // the group's business number ("" for the items without one)
  QString balance;  // its 小计 row's balance text
  QString side;     // and side
};

// The group that an item row belongs to: whichever of its rows is chosen, the result is the
// group's number, balance and side.
Choice ChooseAt(const std::vector<Row>& rows, int index);

}  // namespace OpenItems
