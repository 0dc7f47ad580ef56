#pragma once

#include <QString>
#include <map>
#include <optional>
#include <vector>

class DbConnection;

// The foreign balances of the auxiliary items of foreign-currency accounts at the year's opening.
// The item opening rows (TBL_FZHSRest) keep base amounts only; each item's foreign balance is kept
// beside them (TBL_FZHSCurrency): entered with the item openings of a set's first year, written by
// the new year for the next. Where a year has none stored (a file of an older program) it is
// worked out from the account's own opening only when that tells it without guessing.
namespace ItemCurrency {

// A leaf: no other code of the chart begins with the account's code (of TBL_Account aliased a).
inline constexpr const char* kIsLeaf =
    "NOT EXISTS (SELECT 1 FROM TBL_Account c WHERE c.ACC_Code <> a.ACC_Code "
    "AND substr(c.ACC_Code, 1, length(a.ACC_Code)) = a.ACC_Code)";

// Where the open set's year begins: the lines that count from `from` ("yyyy-MM-dd", the later of
// the set's start and 1 January) and the period whose rows are the openings.
struct Year {
  QString from;
  int openingRange = 0;
  QString baseCurrency;
};
// The open set's; nothing when its year, start date or base currency cannot be read (the failure
// has been shown): the base currency read as "" would count every currency as foreign.
std::optional<Year> OfOpenSet();

// One item's opening on an account, nets with debit positive.
struct Opening {
  int dimension = 0;  // 1 party, 2 department, 3 clerk, 4 project
  QString id;
  double base = 0;
  std::optional<double> currency;  // nothing: not known
};

// One account kept by items, as it opens the year.
struct AccountOpening {
  QString flags;  // ACC_FZHS
  double currency = 0;
  double base = 0;
  std::vector<Opening> items;
};

// Fills in the foreign openings of one dimension's items that none was stored for. They can be
// told only when a single item is left without one and the items hold the account's whole base
// balance: that item then holds whatever foreign balance the others leave (where none was stored,
// the one item holding the account's whole opening). Any other case stays unknown: neither a base
// balance of nothing nor bases that happen to divide by one rate tell an item's dollars.
void Infer(double accountCurrency, double accountBase, std::vector<Opening>& items);

// The openings of the foreign-currency leaf accounts kept by items, by account code: every item
// with an opening row or a stored foreign balance, the foreign balance stored or inferred.
std::optional<std::map<QString, AccountOpening>> ReadOpenings(DbConnection& db, const Year& year);

// One item's foreign balance, net with debit positive.
struct ItemBalance {
  QString accountCode;
  int dimension = 0;
  QString id;
  double currency = 0;
};

// Each item's foreign balance at the end of the year: its opening and the year's lines naming it;
// nothing for every other item the year's item rows name. Items whose foreign opening is not known
// are left out, and so are their lines.
std::optional<std::vector<ItemBalance>> YearEnd(DbConnection& db, const Year& year);

// Replaces the stored foreign openings with `balances`, all of them or none: false, with nothing
// changed, when a statement fails.
bool Store(DbConnection& db, const std::vector<ItemBalance>& balances);

}  // namespace ItemCurrency
