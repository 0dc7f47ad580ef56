#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "data/DbConnection.h"
#include "vouchers/BillListRows.h"

// The voucher query of the query list: which vouchers the user asked for, the statement that
// finds them and running it. The list shows whole vouchers, one row per line, in book order.
namespace BillQuery {

// Positions of the query dialog's state list; a voucher's state is the position minus one.
inline constexpr int kStatusNone = -1;     // nothing chosen: every state
inline constexpr int kStatusAll = 0;       // "所有状态"
inline constexpr int kStatusEntered = 1;   // "初始", state 0
inline constexpr int kStatusReviewed = 2;  // "审核", state 1
inline constexpr int kStatusPosted = 3;    // "记账", state 2

// The list's modes, as the dialog and the list name them.
inline const QString kModeSearch = QStringLiteral("SEARCH");
inline const QString kModeCheck = QStringLiteral("CHECK");
inline const QString kModeUnpost = QStringLiteral("UNPOST");
inline const QString kModePrint = QStringLiteral("PRINT");

// The query dialog's caption and the list's title for a mode: "查询修改", "凭证审核", "凭证冲销",
// "凭证打印"; "" for a mode it does not know.
QString ModeCaption(const QString& mode);

// The conditions as the user typed them. Texts are plain (trimmed, nothing doubled or escaped:
// a quote, %, _ or [ is meant literally); an empty text sets no condition. The dialog fills it,
// the list keeps it and hands it back to the dialog unchanged.
struct BillFilter {
  QString mode{};              // one of the modes above; empty reads as "CHECK" (ModeOrDefault)
  int billTypeIndex = -1;    // the dialog's type list position (0 "全部类型", -1 none); restores the dialog only
  QString billType{};          // a type name of the set's scheme, or "" for every type
  QString dateFrom{};          // "yyyy-MM-dd", both ends included
  QString dateTo{};
  QString accountCode{};       // a code prefix: sub-accounts match
  QString accName{};           // part of an account's name
  QString projectId{};         // parts of the line's ids
  QString departmentId{};
  QString customerId{};
  QString clerkId{};
  QString no{};                // a voucher number (digits)
  QString enter{};             // part of the preparer's name
  QString post{};              // part of the poster's name
  int status = kStatusNone;  // a state-list position, see above

  QString ModeOrDefault() const { return mode.isEmpty() ? kModeCheck : mode; }
  // True when any condition is set: a text other than mode, or a state position other than -1
  // (position 0 counts as set, though it narrows nothing).
  bool Check() const;
  // Every text trimmed, as the list keeps them.
  BillFilter Trimmed() const;
};

// The statement of a filter with its bound values.
//
// Header conditions (type, dates, number, preparer, poster, state) narrow the vouchers; line
// conditions (account prefix, account name, the four ids) pick a voucher when some ONE of its
// lines meets all of them together, and the voucher is then listed with every line. Dates are
// compared as 'yyyy-MM-dd' texts; the number as a whole number (a text that is none matches no
// voucher); name and id parts are "contains" patterns (ModCommon::LikeContains), the account code
// a prefix pattern, both with the escape clause. A type the set's scheme does not know has the
// code -1 and matches nothing.
//
// The statement gives one row per voucher line with its voucher's fields and the line's id, the
// vouchers ordered by the voucher date's month, type, number and id; Run joins each line's
// account and orders the lines within each voucher.
DbStatement BuildStatement(const BillFilter& filter);

// What running the query gave: the rows, or why there are none. A query that failed is not an
// empty list.
struct QueryResult {
  std::optional<BillListRows> rows;  // nothing when the query failed
  QString error;                     // what the user is told when it failed (ModCommon::ReadFailureText)

  bool Failed() const { return !rows.has_value(); }
  int RecordCount() const { return rows ? rows->RecordCount() : 0; }
};

// Runs the filter's statement on the open year file. Rows come one per voucher line of an account
// of the chart, with the fields the result grid reads (BillResultGrid) and the account's full name
// (BillListRows::FieldNames), ordered by the voucher date's month, type, number and id, and within
// a voucher by debit then credit, largest first, then as the lines were entered. Silent: the
// caller shows the outcome.
QueryResult Run(const BillFilter& filter);

// The query dialog's dates when it opens: the current period of the set's year (period 12 once
// every period is closed) when the set is started, else its start date to that month's end.
struct DateRange {
  QDate from;
  QDate to;
};
DateRange DefaultDates();

// The query dialog's two date checks against the open set: empty when the range may be queried,
// else the message to show (exclamation icon, "提示信息"): a from date before the set's start
// date, "您输入的开始日期小于本账套的启用日期，请确认后重新输入。账套启用日期：<yyyy-MM-dd>"; a to date
// before the from date, "您输入的开始日期大于结束日期，请确认后重新输入。". Equal dates pass.
QString DateRangeError(const QDate& from, const QDate& to);

// The list's empty message when a query found nothing: "没有可以操作的凭证。".
QString EmptyListMessage();

}  // namespace BillQuery
