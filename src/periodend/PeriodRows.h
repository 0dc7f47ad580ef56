#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct DbStatement;

// One period's balance rows, per account and per auxiliary item, worked out in one pass: the
// chart, the previous closings and the month's lines are each read once, and every parent's
// movement is the sum of its subtree in memory. The month close writes these rows into TBL_Rest
// and TBL_FZHSRest; the provisional balances write the same rows into TBL_RestTemp.
namespace PeriodRows {

// A debit and a credit figure.
struct Pair {
  double Debit = 0;
  double Credit = 0;
};

// Opening (QC), movement (BQ) and closing (QM) of one measure.
struct Measure {
  Pair QC;
  Pair BQ;
  Pair QM;
};

// One row of TBL_Rest / TBL_RestTemp.
struct AccountRow {
  QString Code;
  int Jd = 1;  // the normal side: 1 debit, anything else credit
  Measure Amount;
  Measure Currency;
  Measure Quantity;
};

// One row of TBL_FZHSRest: base-currency amounts of one item on one account.
struct ItemRow {
  QString AccCode;
  int HSType = 0;  // 1 party, 2 department, 3 clerk, 4 project
  QString HSId;
  Measure Amount;
  QString Folded;  // HSId case-folded (FoldedId): the item it is, whatever the spelling
};

struct PeriodSet {
  int Range = 0;
  std::vector<AccountRow> Accounts;  // every account of the chart, in code order
  std::vector<ItemRow> Items;        // empty unless items were asked for
};

// Which item rows a set holds.
enum class ItemRows {
  None,
  Every,  // a row for every item of every account kept by items: what the close stores
  Held,   // only the items that open with a figure or move: what a reader of balances needs
};

// Which measures a set's account rows carry.
enum class Measures {
  All,         // amount, foreign currency and quantity: what the close and the provisional table store
  AmountOnly,  // the base-currency amount alone (the currency and quantity measures stay 0): what
               // the statements read
};

// An item id case-folded as the item tables compare ids (the engine's NOCASE): A-Z lowered, no
// other character touched.
QString FoldedId(const QString& id);
// The same of an id's UTF-8 bytes.
QString FoldedId(QByteArrayView utf8);

// Amounts and foreign amounts are kept to the cent, quantities to six decimals.
inline constexpr int AmountDigits = 2;
inline constexpr int QuantityDigits = 6;

// The closing pair of an opening and a movement, netted on the normal side and rounded to the
// given decimals; a net that rounds to nothing lies on neither side.
Pair NetClosing(int jd, const Pair& qc, const Pair& bq, int digits);

// The dates of month `range` of the fiscal year as 'yyyy-MM-dd' texts, From inclusive and To
// exclusive, so that a text compare on the indexed voucher date finds the month and no other
// year's. With a start date inside the month, From is the start date.
struct MonthDates {
  QString From;
  QString To;
};
MonthDates MonthOf(int range, int year, const QString& startDate = QString());

// Which vouchers' lines make the movement.
enum class States {
  All,         // provisional figures: entered, reviewed and posted alike
  PostedOnly,  // the close: the caller has made sure every voucher of the month is posted
};

// Where the openings come from.
struct Openings {
  // The previous period's rows; when empty, the closings of period range - 1 are read from
  // TBL_Rest and TBL_FZHSRest.
  const PeriodSet* Previous = nullptr;
};

// The rows of period `range` (1 to 12) of the open year file: opening = closing of range - 1,
// movement = the lines dated in month `range` of the fiscal year on or after the start date,
// closing netted by the account's side. With `partiesBelow` named, the item rows are only those of
// the parties (the first dimension) of the accounts at or below those codes; empty, of every item
// of every account kept by items. Nothing when a query fails (an error-log line says which);
// nothing is shown.
std::optional<PeriodSet> Compute(int range, ItemRows items, States states = States::All,
                                 const Openings& openings = {}, const QStringList& partiesBelow = {},
                                 Measures measures = Measures::All);

// Inserts of every account row of the set, values bound, into `restTable` (TBL_Rest or
// TBL_RestTemp).
std::vector<DbStatement> InsertStatements(const PeriodSet& rows, const QString& restTable);

// Writes every item row of the set into TBL_FZHSRest on the shared connection, in the set's order,
// all or none (inside the caller's transaction). False, silent, on failure.
bool WriteItemRows(const PeriodSet& rows);

}  // namespace PeriodRows
