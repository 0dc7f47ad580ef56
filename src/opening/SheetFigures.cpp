/*
 * Rounds figures on their way out of and into grid cells, and estimates how wide a text is.
 */
#include "opening/SheetFigures.h"

#include "data/Amount.h"
#include "report/GridModel.h"

namespace Opening {

double CellFigure(const GridModel& grid, int row, int col) {
  return grid.IsColumnHidden(col) ? 0 : Amount::Round(grid.Value(row, col), 8);
}

void PutFigure(GridModel& grid, int row, int col, double value) {
  const double rounded = Amount::Round(value, 2);
  if (rounded == 0) {
    grid.SetText(row, col, QString());
  } else {
    grid.SetNumber(row, col, rounded);
  }
}

double TextWidth(const QString& text) {
  double needed = 1;
  // Counts UTF-16 units, two for those from 0x2E80 up: "借abc" needs 1 + 2 + 3 = 6.
  for (const QChar ch : text) needed += ch.unicode() >= 0x2E80 ? 2 : 1;
  return needed;
}

}  // namespace Opening
