#pragma once

#include "statements/StatementLayouts.h"

class GridModel;

// A statement layout on a grid: the heading row, captions, line numbers and number cells, and
// the look every statement shares (even rows tinted, vertical lines, every cell locked).
namespace Statements {

// The empty sheet of the layout.
void SetupStatementGrid(const Layout& layout, GridModel& grid);
// The figures into the number cells; zero and unfilled figures stay empty. Drawing is on after.
void FillStatementGrid(const Layout& layout, const SheetFigures& figures, GridModel& grid);
// The figure columns of a layout emptied after a failed load; drawing is on after.
void ClearStatementGrid(const Layout& layout, GridModel& grid);

// A computed statement's figures into its layout, or, when there is none (the user has been
// told), the figure columns emptied; drawing is on after. Hands the statement on.
template <typename Sheet>
std::optional<Sheet> ShowStatement(const Layout& layout, std::optional<Sheet> sheet, GridModel& grid) {
  if (sheet) {
    FillStatementGrid(layout, sheet->Figures, grid);
  } else {
    ClearStatementGrid(layout, grid);
  }
  return sheet;
}

// Every figure of a layout line, both columns, from one term evaluator: `figure(term, k)` gives
// the term's figure for column k (0 the first figure column, 1 the second); the totals follow.
template <typename FigureOf>
SheetFigures ComputeSheet(const Layout& layout, FigureOf&& figure) {
  SheetFigures sheet(layout.Rows, layout.Columns);
  for (const Half& half : layout.Halves) {
    for (const Line& line : half.Lines) {
      if (line.Kind == LineKind::Text || line.Kind == LineKind::NeverFilled || line.Kind == LineKind::Total) continue;
      for (int k = 0; k < 2; ++k) {
        double sum = 0;
        for (const Term& t : line.Terms) sum += t.Sign * figure(t, k);
        const int col = half.FirstFigureColumn + k;
        if (line.Kind == LineKind::DeferredCredit) {
          if (sum > 0) sheet.Set(line.Row, col, sum);
        } else if (line.Kind == LineKind::DeferredDebit) {
          if (sum < 0) sheet.Set(line.Row, col, -sum);
        } else {
          sheet.Set(line.Row, col, sum);
        }
      }
    }
  }
  ComputeTotals(layout, sheet);
  return sheet;
}

}  // namespace Statements
