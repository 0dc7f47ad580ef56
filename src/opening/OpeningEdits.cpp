#include "opening/OpeningEdits.h"

#include "accounts/AccountCode.h"
#include "data/Amount.h"
#include "report/GridModel.h"

namespace Opening {
namespace {

const QString kDebit = QStringLiteral("借");

// A hidden cumulative column (a January start) holds no movement, whatever its cell keeps.
double OpeningEditsFigure(const GridModel& grid, int row, int col) {
  return grid.IsColumnHidden(col) ? 0 : Amount::Round(grid.Value(row, col), 8);
}

// Writes a computed figure with two decimals; nothing at the cent leaves the cell empty, as the
// fills show it.
void PutFigure(GridModel& grid, int row, int col, double value) {
  const double rounded = Amount::Round(value, 2);
  if (rounded == 0) {
    grid.SetText(row, col, QString());
  } else {
    grid.SetNumber(row, col, rounded);
  }
}

QString CodeAt(const GridModel& grid, int row, int codeCol) { return grid.Text(row, codeCol).trimmed(); }

}  // namespace

double YearOpening(bool debitSide, double opening, double debitMovement, double creditMovement) {
  return Amount::Round(debitSide ? opening - debitMovement + creditMovement : opening + debitMovement - creditMovement,
                       2);
}

bool IsProfitAndLossCode(const QString& code) { return code.trimmed().startsWith(QLatin1Char('5')); }

double ToBaseCurrency(double foreign, double rate) { return Amount::Round(foreign * rate, 2); }

void ResumAncestors(GridModel& grid, int row, int codeCol, const std::vector<int>& figureCols,
                    const std::vector<int>& levelLengths) {
  if (row < 1 || row > grid.RowCount() || levelLengths.empty()) return;
  QString code = CodeAt(grid, row, codeCol);
  // Parents stand above their children: the search for each ancestor goes upwards from the row.
  int searchFrom = row;
  for (;;) {
    const QString parent = ModAccount::GetParentCode(code, levelLengths);
    if (parent.isEmpty() || parent == code) return;
    int parentRow = searchFrom - 1;
    while (parentRow >= 1 && CodeAt(grid, parentRow, codeCol) != parent) {
      if (!CodeAt(grid, parentRow, codeCol).startsWith(parent)) parentRow = 0;  // left the parent's block
      else --parentRow;
    }
    if (parentRow < 1) return;
    std::vector<double> sums(figureCols.size(), 0.0);
    for (int r = parentRow + 1; r <= grid.RowCount(); ++r) {
      const QString child = CodeAt(grid, r, codeCol);
      if (!child.startsWith(parent)) break;
      if (ModAccount::GetParentCode(child, levelLengths) != parent) continue;
      for (size_t i = 0; i < figureCols.size(); ++i) sums[i] += grid.Value(r, figureCols[i]);
    }
    for (size_t i = 0; i < figureCols.size(); ++i) {
      if (!grid.IsColumnHidden(figureCols[i])) PutFigure(grid, parentRow, figureCols[i], sums[i]);
    }
    code = parent;
    searchFrom = parentRow;
  }
}

void ApplyAmountEdit(GridModel& grid, int row, int col, const std::vector<int>& levelLengths) {
  if (row < 1 || row > grid.RowCount()) return;
  const QString code = CodeAt(grid, row, AmountCol::Code);
  if (IsProfitAndLossCode(code)) {
    if (col == AmountCol::DebitMove) PutFigure(grid, row, AmountCol::CreditMove, OpeningEditsFigure(grid, row, col));
    if (col == AmountCol::CreditMove) PutFigure(grid, row, AmountCol::DebitMove, OpeningEditsFigure(grid, row, col));
  } else {
    const bool side = grid.Text(row, AmountCol::Side).trimmed() == kDebit;
    PutFigure(grid, row, AmountCol::YearOpening,
              YearOpening(side, OpeningEditsFigure(grid, row, AmountCol::Opening),
                          OpeningEditsFigure(grid, row, AmountCol::DebitMove),
                          OpeningEditsFigure(grid, row, AmountCol::CreditMove)));
  }
  ResumAncestors(grid, row, AmountCol::Code,
                 {AmountCol::YearOpening, AmountCol::DebitMove, AmountCol::CreditMove, AmountCol::Opening},
                 levelLengths);
}

void ApplyForeignEdit(GridModel& grid, int row, int col, double rate) {
  if (row < 1 || row > grid.RowCount()) return;
  namespace F = ForeignCol;
  if (col == F::CurDebitMove || col == F::CurCreditMove || col == F::CurOpening) {
    PutFigure(grid, row, col + 1, ToBaseCurrency(OpeningEditsFigure(grid, row, col), rate));
  }
  const auto v = [&](int c) { return OpeningEditsFigure(grid, row, c); };
  if (IsProfitAndLossCode(CodeAt(grid, row, F::Code))) {
    if (col == F::CurDebitMove || col == F::DebitMove) {
      PutFigure(grid, row, F::CurCreditMove, v(F::CurDebitMove));
      PutFigure(grid, row, F::CreditMove, v(F::DebitMove));
    } else if (col == F::CurCreditMove || col == F::CreditMove) {
      PutFigure(grid, row, F::CurDebitMove, v(F::CurCreditMove));
      PutFigure(grid, row, F::DebitMove, v(F::CreditMove));
    }
    return;
  }
  const bool side = grid.Text(row, F::Side).trimmed() == kDebit;
  PutFigure(grid, row, F::CurYearOpening, YearOpening(side, v(F::CurOpening), v(F::CurDebitMove), v(F::CurCreditMove)));
  PutFigure(grid, row, F::YearOpening, YearOpening(side, v(F::Opening), v(F::DebitMove), v(F::CreditMove)));
}

void ApplyQuantityEdit(GridModel& grid, int row, int col) {
  if (row < 1 || row > grid.RowCount()) return;
  namespace Q = QuantityCol;
  if (IsProfitAndLossCode(CodeAt(grid, row, Q::Code))) {
    if (col == Q::QtyDebitMove) PutFigure(grid, row, Q::QtyCreditMove, OpeningEditsFigure(grid, row, col));
    if (col == Q::QtyCreditMove) PutFigure(grid, row, Q::QtyDebitMove, OpeningEditsFigure(grid, row, col));
    return;
  }
  const bool side = grid.Text(row, Q::Side).trimmed() == kDebit;
  PutFigure(
      grid, row, Q::QtyYearOpening,
      YearOpening(side, OpeningEditsFigure(grid, row, Q::QtyOpening), OpeningEditsFigure(grid, row, Q::QtyDebitMove),
                  OpeningEditsFigure(grid, row, Q::QtyCreditMove)));
}

void ApplyEdit(GridModel& grid, SheetKind kind, int row, int col, double rate, const std::vector<int>& levelLengths) {
  switch (kind) {
    case SheetKind::Amount: ApplyAmountEdit(grid, row, col, levelLengths); break;
    case SheetKind::Foreign: ApplyForeignEdit(grid, row, col, rate); break;
    case SheetKind::Quantity: ApplyQuantityEdit(grid, row, col); break;
    case SheetKind::Combined:
    case SheetKind::TrialBalance:
    case SheetKind::Assets:
    case SheetKind::CurrentItems: break;
  }
}

}  // namespace Opening
