#pragma once

#include <QString>
#include <map>
#include <optional>
#include <vector>

struct DbStatement;

// The opening row of an account: the TBL_Rest row keyed by (RST_AccId, RST_Range = opening
// period). Rows of other periods are never read, written or counted by the opening code.
namespace Opening {

// One debit/credit pair.
struct Pair {
  double debit = 0;
  double credit = 0;
  bool operator==(const Pair&) const = default;
};

// The three pairs of one family of columns: year opening (QC), movement before the start (BQ)
// and balance at the start (QM).
struct Figures {
  Pair qc;
  Pair bq;
  Pair qm;
  bool operator==(const Figures&) const = default;
};

// The families of TBL_Rest columns: base-currency amounts, the account's own currency, quantities.
enum class Family { Amount, Currency, Quantity };

struct OpeningRow {
  QString accId;
  Figures amount;
  Figures currency;
  Figures quantity;

  Figures& Of(Family family);
  const Figures& Of(Family family) const;
  bool operator==(const OpeningRow&) const = default;
};

// The side rule of the sheets: a balance shown on the account's normal side goes into the debit
// column of its pair for a debit account ("借") and into the credit column otherwise, the other
// column 0, sign kept as typed; movements go into their own columns whatever the side.
Figures PlaceBySide(bool debitSide, double yearOpening, double debitMovement, double creditMovement,
                    double opening);
// The balance of a pair as the sheets show it: debit − credit for a debit account, else the reverse.
double NetOnSide(const Pair& pair, bool debitSide);
// A signed net as a pair holding a non-negative amount on one side (both 0 for a zero net).
Pair OneSide(double net);

// An auxiliary item's row of the opening period (TBL_FZHSRest) as the books read it. A year that
// starts in January moved nothing before its start: the row opens with what it closes with and
// has no movement, whatever its opening and movement columns keep (the new year's copy of the item
// rows keeps December's there, which are the old year's). A later start reads the row as stored.
Figures OpeningItemRow(const Figures& stored, int openingPeriod);

// What one sheet row writes: the families it names, the others left as stored (or the schema's
// 0 on a new row).
struct RowWrite {
  QString accId;
  std::optional<Figures> amount;
  std::optional<Figures> currency;
  std::optional<Figures> quantity;
};

// The statement that writes the row at the period: inserts it when missing, else updates only
// the named families of that period's row. Codes and figures are bound.
DbStatement UpsertStatement(const RowWrite& row, int period);

// Writes one row in its own transaction; false when the database refused it (nothing changed).
bool SaveRow(const RowWrite& row, int period);

// Every row of the period, by account code; nothing when the table could not be read.
std::optional<std::map<QString, OpeningRow>> ReadOpeningRows(int period);

// Whether the period holds any row at all; nothing when the table could not be read.
std::optional<bool> AnyOpeningRow(int period);

}  // namespace Opening
