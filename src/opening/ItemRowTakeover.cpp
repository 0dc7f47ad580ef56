/*
 * Decides whether an account's row on an opening sheet takes its items' sums, and writes them
 * there. RowFigures lifts the row out of the grid, ItemsIntoRow judges it against the window's
 * outcome without touching the grid, and PutItemSums stores the sums and recomputes what depends
 * on them.
 */
#include "opening/ItemRowTakeover.h"

#include "data/Amount.h"
#include "opening/OpeningEdits.h"
#include "opening/SheetFigures.h"
#include "report/GridModel.h"

namespace Opening {
namespace {

// The figures the items give the row; the year opening follows from them.
bool SameTotals(const ItemFigures& a, const ItemFigures& b) {
  return Amount::Equal(a.debitMove, b.debitMove) && Amount::Equal(a.creditMove, b.creditMove) &&
         Amount::Equal(a.opening, b.opening) && Amount::Equal(a.currencyOpening, b.currencyOpening);
}

bool SameFigures(const ItemFigures& a, const ItemFigures& b) {
  return SameTotals(a, b) && Amount::Equal(a.yearOpening, b.yearOpening);
}

}  // namespace

RowTakeover ItemsIntoRow(const ItemFigures& row, const ItemsOutcome& outcome) {
  if (outcome.state != ItemsOutcome::State::Balanced) return RowTakeover::Keep;
  // Equality is tested before emptiness, so an empty row with zero sums stays Keep. A row opening
  // of 100.00 against items of 120.00 gives Ask if the items changed, else Keep.
  if (SameTotals(row, outcome.subtotal)) return RowTakeover::Keep;
  if (SameTotals(row, ItemFigures{})) return RowTakeover::Take;
  return outcome.changed ? RowTakeover::Ask : RowTakeover::Keep;
}

bool SameItems(const std::vector<ItemLine>& a, const std::vector<ItemLine>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Lines are matched by position: the same items in another order count as different.
    if (a[i].dimension != b[i].dimension || a[i].id != b[i].id || a[i].subtotal != b[i].subtotal ||
        !SameFigures(a[i].figures, b[i].figures)) {
      return false;
    }
  }
  return true;
}

QString ReplaceRowQuestion(const QString& accCode) {
  return QStringLiteral("科目") + accCode + QStringLiteral("的期初余额与下设核算项目的合计不同，是否以核算项目合计替换？");
}

ItemFigures RowFigures(const GridModel& grid, SheetKind kind, int row) {
  const auto v = [&grid, row](int col) { return CellFigure(grid, row, col); };
  if (kind == SheetKind::Foreign) {
    namespace F = ForeignCol;
    // Positional: the order must follow ItemFigures' fields.
    return {v(F::YearOpening), v(F::DebitMove), v(F::CreditMove), v(F::Opening), v(F::CurOpening)};
  }
  namespace A = AmountCol;
  return {v(A::YearOpening), v(A::DebitMove), v(A::CreditMove), v(A::Opening), 0};
}

// `rate` serves only the foreign sheet, `levelLengths` only the first one.
void PutItemSums(GridModel& grid, SheetKind kind, int row, const ItemFigures& sums, double rate,
                 const std::vector<int>& levelLengths) {
  if (kind == SheetKind::Foreign) {
    namespace F = ForeignCol;
    // These four go in before ApplyForeignEdit, which works on the row as it then stands.
    PutFigure(grid, row, F::DebitMove, sums.debitMove);
    PutFigure(grid, row, F::CreditMove, sums.creditMove);
    PutFigure(grid, row, F::Opening, sums.opening);
    PutFigure(grid, row, F::CurOpening, sums.currencyOpening);
    // Both year openings follow; the base opening stays the items' (its cell is locked).
    ApplyForeignEdit(grid, row, F::CurOpening, rate);
    return;
  }
  namespace A = AmountCol;
  PutFigure(grid, row, A::YearOpening, sums.yearOpening);
  PutFigure(grid, row, A::DebitMove, sums.debitMove);
  PutFigure(grid, row, A::CreditMove, sums.creditMove);
  PutFigure(grid, row, A::Opening, sums.opening);
  // Comes last, so the parents are summed from the new figures.
  ResumAncestors(grid, row, levelLengths);
}

}  // namespace Opening
