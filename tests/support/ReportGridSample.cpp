/*
 * Fills a grid with figures computed from row and column, so that a test can work out any expected
 * cell through Code, Name and Amount instead of reading it from the grid. ExportHeader describes
 * the same two header rows as Fill sets and must change along with them.
 */
#include "support/ReportGridSample.h"

#include "report/BlankZeroCells.h"
#include "report/GridModel.h"

namespace ReportGridSample {

QString Code(int row) { return QString::number(1000 + row); }

QString Name(int row) { return QStringLiteral("测试科目%1").arg(row); }

// The fraction tells even columns from odd: row 1 gives 103.25 in column 3 and 104.5 in column 4.
// Row 10 gives 0 in column 3 but 1004.5 in column 4.
double Amount(int row, int col) {
  if (col == 3 && row % 10 == 0) return 0;
  return row * 100 + col + (col % 2 == 0 ? 0.5 : 0.25);
}

void Fill(GridModel& grid) {
  grid.SetRedraw(false);
  grid.SetColumnCount(kColumns);
  grid.SetColumnHeaderRows(2);
  grid.SetHeaderTexts(1, {QStringLiteral("科目代码"), QStringLiteral("科目名称"), QStringLiteral("期初余额"), QString(),
                          QStringLiteral("本期发生额"), QString(), QStringLiteral("期末余额"), QString()});
  grid.SetHeaderTexts(2, {QString(), QString(), QStringLiteral("借方"), QStringLiteral("贷方"), QStringLiteral("借方"),
                          QStringLiteral("贷方"), QStringLiteral("借方"), QStringLiteral("贷方")});
  // The arguments are row, column, rows and columns: the first two spans run down both header
  // rows, the other three across a debit and credit pair.
  grid.AddHeaderSpan(1, 1, 2, 1);
  grid.AddHeaderSpan(1, 2, 2, 1);
  grid.AddHeaderSpan(1, 3, 1, 2);
  grid.AddHeaderSpan(1, 5, 1, 2);
  grid.AddHeaderSpan(1, 7, 1, 2);
  grid.SetColumnWidth(1, 10);
  grid.SetColumnWidth(2, 20);
  for (int c = 3; c <= kColumns; ++c) grid.SetColumnWidth(c, 13);
  grid.SetNumberCells(Grid::CellRange::Columns(3, kColumns));
  grid.SetRowCount(kRows);
  for (int r = 1; r <= kRows; ++r) {
    grid.SetText(r, 1, Code(r));
    grid.SetText(r, 2, Name(r));
    for (int c = 3; c <= kColumns; ++c) grid.SetNumber(r, c, Amount(r, c));
  }
  grid.SetLocked(Grid::CellRange::All(), true);
  // Runs after the numbers are in, since it has zeros to find only then: column 3 of rows 10, 20
  // and so on.
  ModCommon::BlankZeroCells(grid);
  grid.SetRedraw(true);
}

// One string per header row with eight comma-separated fields; a field is left empty where a span
// from the left or above covers it.
QStringList ExportHeader() {
  return {QStringLiteral("R1:科目代码,R1:科目名称,C1:期初余额,,C1:本期发生额,,C1:期末余额,"),
          QStringLiteral(",,1:借方,1:贷方,1:借方,1:贷方,1:借方,1:贷方")};
}

}  // namespace ReportGridSample
