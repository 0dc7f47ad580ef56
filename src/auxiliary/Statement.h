#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The current-account statement (往来对帐单) of one account: its items up to a cut-off day, one
// page per party (project, party, department and clerk ids), within a page runs of one business
// number each closed by a 小计 row with a running balance per run, and each page closed by a 合计
// row. The whole statement is built by one query; a window pages through what was built.
namespace ModItemLedger {

struct StatementQuery {
  QString accountCode;
  int dimension = 0;         // 1-4 limits the items to an id range of that dimension; 0 all items
  QString firstId;           // the range, both ends included, compared as the id columns compare
  QString lastId;            // (letter case aside)
  bool includeVerified = false;  // Disp: verified items too
  QDate cutOff;              // items dated on this day are listed, later ones are not
};

enum class StatementRowKind { Item, Subtotal, Total };

struct StatementRow {
  StatementRowKind kind = StatementRowKind::Item;
  QString number;       // "业务编号": on the first item row of a run only; "无" for a null number
  QString date;         // 'yyyy-MM-dd'; empty on sum rows
  QString voucher;      // "凭证字号": type name, "-", the voucher's number in three digits
  QString explanation;  // the item's text, "小计" or "合计"
  QString debit;        // two decimals with digit grouping; empty when it rounds to zero
  QString credit;
  QString side;     // "借", "贷" or "平", of the value rounded to the cent
  QString balance;  // the absolute balance; empty when it rounds to zero
  int page = 0;     // 1-based
  QString projectId;  // the item's ids; empty on sum rows
  QString customerId;
  QString departmentId;
  QString clerkId;
  QString masterId;  // the source voucher's id; empty for initial items and on sum rows
  QString projectName;
  QString customerName;
  QString departmentName;
  QString clerkName;
};

struct StatementPage {
  std::vector<StatementRow> rows;
  // "（项目）" name "-（单位）" name "-（部门）" name "-（人员）" name, from the page's first row.
  QString title;
};

struct Statement {
  std::vector<StatementPage> pages;  // never empty: no item still gives a page of 小计 and 合计

  int PageCount() const { return int(pages.size()); }
  // Page n (1-based); nullptr outside 1..PageCount().
  const StatementPage* Page(int n) const;
};

// Builds every page of the statement; nothing when the query fails.
std::optional<Statement> BuildStatement(const StatementQuery& query);

// The type list's entries: "(全部)" and then the account's dimensions in flag order
// ("往来单位", "部门", "职员", "项目"); empty when the flags name none of the four.
QStringList StatementTypeList(const QString& flags);
// The dimension (1-4) of a type-list entry; 0 for "(全部)" or any other text.
int StatementDimensionOf(const QString& typeText);
QString StatementTypeText(int dimension);

// Whether `first` .. `last` is a range the statement can list: ids compare as the id columns do,
// as text character by character, letter case aside ("9" comes after "10").
bool IdRangeInOrder(const QString& first, const QString& last);

// The days the cut-off may take in a fiscal year whose current period is `currentPeriod` (13 when
// every period is closed): from the set's start to the first day after the current period, but
// never past the year's last day.
QDate LatestCutOff(int fiscalYear, int currentPeriod);

// The type list of an account: StatementTypeList of its flags; nothing when no account has the
// code or the chart cannot be read, `read` (when given) telling which.
std::optional<QStringList> StatementTypesOf(const QString& accountCode, bool* read = nullptr);

// What the query dialog holds when it is confirmed.
struct StatementConditions {
  QString accountCode;
  QString typeText;   // the type list's text; empty while nothing is chosen
  int typeCount = 0;  // entries in the type list
  bool idsEnabled = false;
  QString firstId;
  QString lastId;
};

// Told: a failure kept the conditions from being judged, and has been told.
enum class StatementFault { None, NoAccount, NoType, UnknownAccount, NoId, IdOrder, Told };

// The first refusal of the conditions, in the dialog's order.
StatementFault CheckStatementConditions(const StatementConditions& conditions);
// The same on the open set: an account without a type list is looked up again, and a chart that
// cannot be read is told (Told), never said to lack the account.
StatementFault CheckStatementChoice(const StatementConditions& conditions);
// Its message; empty for None and Told.
QString StatementFaultMessage(StatementFault fault);

// "币种：" text: the account's currency name, cut to its first four characters; empty when the
// account or its currency is unknown. Nothing when the query fails.
std::optional<QString> StatementCurrency(const QString& accountCode);

}  // namespace ModItemLedger
