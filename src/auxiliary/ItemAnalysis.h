#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace Auxiliary {

struct Dimension;

// What the item analysis sums: one account's voucher lines dated from `first` to `last` (both days
// counted), for one dimension ("WL", "BM", "ZY", "XM").
struct ItemAnalysisQuery {
  QString fzhsType;
  QString accCode;  // exactly this code: lines of its sub-accounts are not counted
  QDate first;
  QDate last;
  int billStatus = 0;  // 2 = posted vouchers only; anything else = vouchers in every state
};

// One item with movement in the range. Totals are rounded to the cent; the name is empty when
// the item's master row is gone (the list still shows the item).
struct ItemTotal {
  QString id;
  QString name;
  double debit = 0;
  double credit = 0;
};

// Whether the query counts posted vouchers only.
bool PostedOnly(int billStatus);

// Every item of the dimension on the account's lines in the range, by item id, with its debit
// and credit totals. Lines without an item id give no row. An unknown dimension code gives no
// rows and runs no query; nothing when the database could not be read.
std::optional<std::vector<ItemTotal>> ReadItemTotals(const ItemAnalysisQuery& query);

// "会计期间：2009-01-01—2009-03-31", the range as the report heads it.
QString RangeCaption(const QDate& first, const QDate& last);

// The export's one-row header for the dimension: its own code and name headings, then the two
// amount headings ("1:部门编号,1:部门名称,1:借方金额,1:贷方金额").
QStringList ExportHeader(const Dimension& dimension);

}  // namespace Auxiliary
