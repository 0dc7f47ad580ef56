#pragma once

#include <QString>
#include <optional>
#include <vector>

// The opening balances of one account kept per auxiliary item: one row of TBL_FZHSRest per
// dimension and item at the opening period (start month − 1). Only that period's rows are read
// or written, so rows the month close adds for later periods are never touched.
namespace Opening {

// One item's (or one dimension's subtotal's) figures, signed on the account's normal side: a
// balance against the side is negative. Movements are plain debit and credit.
struct ItemFigures {
  double yearOpening = 0;
  double debitMove = 0;
  double creditMove = 0;
  double opening = 0;
  // An account kept in another currency than the set's: the item's opening in that currency,
  // beside its base amount (0 for the others).
  double currencyOpening = 0;
};

struct ItemLine {
  int dimension = 0;  // 1 party, 2 department, 3 clerk, 4 project
  QString id;         // "*" on a subtotal line
  QString name;
  bool subtotal = false;
  ItemFigures figures;
};

// "往来单位小计", "部门小计", "人员小计", "项目小计".
QString SubtotalLabel(int dimension);

// Whether the account is kept in another currency than the set's first: its items then have their
// foreign openings entered beside the base ones. Nothing when the tables cannot be read.
std::optional<bool> KeepsForeignOpenings(const QString& accCode);

// For each dimension the account flags, in number order, its subtotal line and one line per item
// of the dimension's master table (by id), with the figures of its row at the opening period
// `period` as OpeningItemRow reads them (and the foreign openings stored beside them, for an
// account kept in another currency); subtotals summed. One read per dimension. Nothing when a
// table cannot be read.
std::optional<std::vector<ItemLine>> ReadItemLines(const QString& accCode, bool debitSide, int period);

// Pure: each subtotal line takes the sums of its dimension's item lines.
void SumSubtotals(std::vector<ItemLine>& lines);

// Pure: whether every dimension's subtotal agrees with the first one's, by the end of
// initialisation's rule (net year opening, net movement, net opening and foreign opening, at the
// cent). One dimension or none agrees.
bool SubtotalsAgree(const std::vector<ItemLine>& lines, bool debitSide);

// The first subtotal line's figures (all 0 without one).
ItemFigures FirstSubtotal(const std::vector<ItemLine>& lines);

// Stores every item line (subtotals skipped) at the period, each balance split by the side, and for
// an account kept in another currency each item's foreign opening (the year's opening the
// exchange adjustment works from, TBL_FZHSCurrency), in one transaction: every row or none.
// False, silent, when it failed, and for a user of no role (ModRights).
bool SaveItemLines(const QString& accCode, bool debitSide, int period, const std::vector<ItemLine>& lines);

}  // namespace Opening

namespace Opening {

// What the per-item window hands back to the opening sheet when it closes, from the items as
// stored (figures left unsaved are not the items'): whether their dimensions agree, the first
// subtotal, and whether the items differ from those the window opened with; nothing (NotSaved)
// when the stored items could not be read.
struct ItemsOutcome {
  enum class State { NotSaved, Balanced, Unbalanced };
  State state = State::NotSaved;
  ItemFigures subtotal;
  bool changed = false;
};

}  // namespace Opening
