/*
 * Carries a typed figure through to the cells that depend on it on the amount, foreign and
 * quantity sheets. The dispatcher picks the handler by sheet kind; the handler reads the row from
 * the grid, which must already hold the typed figure, and either mirrors the movement of a code
 * beginning with 5 or works out the year opening. Only the amount sheet goes on to re-sum the
 * parents, after the row's own cells are written. A row outside the grid changes nothing.
 */
#include "opening/OpeningEdits.h"

#include "accounts/AccountCode.h"
#include "data/Amount.h"
#include "opening/SheetFigures.h"
#include "report/GridModel.h"

namespace Opening {
namespace {

QString CodeAt(const GridModel& grid, int row, int codeCol) { return grid.Text(row, codeCol).trimmed(); }

}  // namespace

// Undoes the movement to get back to the start of the year: 100 after a debit of 30 and a credit
// of 10 was 80 on a debit account, and 120 on a credit account.
double YearOpening(bool debitSide, double opening, double debitMovement, double creditMovement) {
  return Amount::Round(debitSide ? opening - debitMovement + creditMovement : opening + debitMovement - creditMovement,
                       2);
}

bool IsProfitAndLossCode(const QString& code) { return code.trimmed().startsWith(QLatin1Char('5')); }

double ToBaseCurrency(double foreign, double rate) { return Amount::Round(foreign * rate, 2); }

void ResumAncestors(GridModel& grid, int row, const std::vector<int>& levelLengths) {
  namespace A = AmountCol;
  if (row < 1 || row > grid.RowCount() || levelLengths.empty()) return;
  const auto debitSide = [&grid](int r) { return grid.Text(r, A::Side).trimmed() == kDebitSide; };
  QString code = CodeAt(grid, row, A::Code);
  // Parents stand above their children: the search for each ancestor goes upwards from the row.
  int searchFrom = row;
  // Each turn writes one ancestor and then climbs from it, so the next one up sums figures that
  // are already renewed.
  for (;;) {
    const QString parent = ModAccount::GetParentCode(code, levelLengths);
    if (parent.isEmpty() || parent == code) return;
    int parentRow = searchFrom - 1;
    // Rows passed on the way must begin with the parent's code: from 100202 the walk passes 100201
    // and stops at 1002. A row outside that block sets 0, which ends the walk.
    while (parentRow >= 1 && CodeAt(grid, parentRow, A::Code) != parent) {
      if (!CodeAt(grid, parentRow, A::Code).startsWith(parent)) parentRow = 0;  // left the parent's block
      else --parentRow;
    }
    if (parentRow < 1) return;
    const bool parentDebit = debitSide(parentRow);
    double yearOpening = 0, debitMove = 0, creditMove = 0, opening = 0;
    for (int r = parentRow + 1; r <= grid.RowCount(); ++r) {
      const QString child = CodeAt(grid, r, A::Code);
      if (!child.startsWith(parent)) break;
      // Deeper descendants are already contained in their own parent's figures; adding them here
      // would count them twice.
      if (ModAccount::GetParentCode(child, levelLengths) != parent) continue;
      // A balance on the other side than the parent's takes from the parent's.
      const double sign = debitSide(r) == parentDebit ? 1 : -1;
      // Under a debit parent, a debit child of 300 and a credit child of 80 give 220. The
      // movements below take no sign, as debits and credits have a column each.
      yearOpening += sign * grid.Value(r, A::YearOpening);
      opening += sign * grid.Value(r, A::Opening);
      debitMove += grid.Value(r, A::DebitMove);
      creditMove += grid.Value(r, A::CreditMove);
    }
    const std::pair<int, double> sums[] = {
        {A::YearOpening, yearOpening}, {A::DebitMove, debitMove}, {A::CreditMove, creditMove}, {A::Opening, opening}};
    for (const auto& [col, sum] : sums) {
      // A hidden column's cells are left as they are.
      if (!grid.IsColumnHidden(col)) PutFigure(grid, parentRow, col, sum);
    }
    code = parent;
    searchFrom = parentRow;
  }
}

void ApplyAmountEdit(GridModel& grid, int row, int col, const std::vector<int>& levelLengths) {
  if (row < 1 || row > grid.RowCount()) return;
  const QString code = CodeAt(grid, row, AmountCol::Code);
  if (IsProfitAndLossCode(code)) {
    // Typing 1200 on one side puts 1200 on the other, so the movement nets to zero and the year
    // opening needs no change.
    if (col == AmountCol::DebitMove) PutFigure(grid, row, AmountCol::CreditMove, CellFigure(grid, row, col));
    if (col == AmountCol::CreditMove) PutFigure(grid, row, AmountCol::DebitMove, CellFigure(grid, row, col));
  } else {
    const bool side = grid.Text(row, AmountCol::Side).trimmed() == kDebitSide;
    PutFigure(grid, row, AmountCol::YearOpening,
              YearOpening(side, CellFigure(grid, row, AmountCol::Opening),
                          CellFigure(grid, row, AmountCol::DebitMove),
                          CellFigure(grid, row, AmountCol::CreditMove)));
  }
  // Comes last because the parents sum the cells just written.
  ResumAncestors(grid, row, levelLengths);
}

void ApplyForeignEdit(GridModel& grid, int row, int col, double rate) {
  if (row < 1 || row > grid.RowCount()) return;
  namespace F = ForeignCol;
  // A base figure the user cannot type comes from elsewhere (an account's items): the rate does not
  // make it.
  if ((col == F::CurDebitMove || col == F::CurCreditMove || col == F::CurOpening) && !grid.Style(row, col + 1).locked) {
    // Relies on each base column standing directly after its foreign one.
    PutFigure(grid, row, col + 1, ToBaseCurrency(CellFigure(grid, row, col), rate));
  }
  // Reads the cell at the time of each call, so the steps below see the base figure just
  // converted.
  const auto v = [&](int c) { return CellFigure(grid, row, c); };
  if (IsProfitAndLossCode(CodeAt(grid, row, F::Code))) {
    if (col == F::CurDebitMove || col == F::DebitMove) {
      // Both pairs are copied whichever was typed, since a typed foreign figure may have changed
      // the base one too.
      PutFigure(grid, row, F::CurCreditMove, v(F::CurDebitMove));
      PutFigure(grid, row, F::CreditMove, v(F::DebitMove));
    } else if (col == F::CurCreditMove || col == F::CreditMove) {
      PutFigure(grid, row, F::CurDebitMove, v(F::CurCreditMove));
      PutFigure(grid, row, F::DebitMove, v(F::CreditMove));
    }
    return;
  }
  const bool side = grid.Text(row, F::Side).trimmed() == kDebitSide;
  // Each year opening comes from the figures of its own currency; the base one is not the foreign
  // one converted, so base amounts typed by hand keep their effect.
  PutFigure(grid, row, F::CurYearOpening, YearOpening(side, v(F::CurOpening), v(F::CurDebitMove), v(F::CurCreditMove)));
  PutFigure(grid, row, F::YearOpening, YearOpening(side, v(F::Opening), v(F::DebitMove), v(F::CreditMove)));
}

void ApplyQuantityEdit(GridModel& grid, int row, int col) {
  if (row < 1 || row > grid.RowCount()) return;
  namespace Q = QuantityCol;
  if (IsProfitAndLossCode(CodeAt(grid, row, Q::Code))) {
    if (col == Q::QtyDebitMove) PutFigure(grid, row, Q::QtyCreditMove, CellFigure(grid, row, col));
    if (col == Q::QtyCreditMove) PutFigure(grid, row, Q::QtyDebitMove, CellFigure(grid, row, col));
    return;
  }
  const bool side = grid.Text(row, Q::Side).trimmed() == kDebitSide;
  // Quantities pass through the same identity and are therefore rounded to two decimals as well.
  PutFigure(
      grid, row, Q::QtyYearOpening,
      YearOpening(side, CellFigure(grid, row, Q::QtyOpening), CellFigure(grid, row, Q::QtyDebitMove),
                  CellFigure(grid, row, Q::QtyCreditMove)));
}

void ApplyEdit(GridModel& grid, SheetKind kind, int row, int col, double rate, const std::vector<int>& levelLengths) {
  switch (kind) {
    case SheetKind::Amount: ApplyAmountEdit(grid, row, col, levelLengths); break;
    case SheetKind::Foreign: ApplyForeignEdit(grid, row, col, rate); break;
    case SheetKind::Quantity: ApplyQuantityEdit(grid, row, col); break;
    // Listed by name without a default, so a compiler that checks enum switches can point out a
    // kind added later.
    case SheetKind::Combined:
    case SheetKind::TrialBalance:
    case SheetKind::Assets:
    case SheetKind::CurrentItems: break;
  }
}

}  // namespace Opening
