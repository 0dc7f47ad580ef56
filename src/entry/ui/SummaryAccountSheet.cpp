/*
 * Lays out the template editor's account grid and copies a SummaryRowSet into it. SetUp comes
 * first, as it makes the columns, locks and number cells that the others write to. Fill then
 * rewrites all rows, while ShowAmounts refreshes the two amounts of a single row. Data goes only
 * from the set to the grid here.
 */
#include "entry/ui/SummaryAccountSheet.h"

#include "entry/SummaryRowSet.h"
#include "report/GridModel.h"

namespace SummaryAccountSheet {
namespace {

using Grid::CellRange;
using SummaryAccountSheetSide = SummaryRowSet::Side;

void ShowAmount(GridModel& grid, int row, int col, const std::optional<double>& amount) {
  if (amount) {
    grid.SetNumber(row, col, *amount);
  } else {
    // An amount that is not there shows as an empty cell, which keeps it apart from a 0.
    grid.SetText(row, col, QString());
  }
}

}  // namespace

void SetUp(GridModel& grid) {
  grid.SetRedraw(false);
  grid.SetColumnCount(Col::kCount);
  grid.SetColumnHeaderRows(1);
  grid.SetHeaderTexts(1, {QStringLiteral("编号"), QStringLiteral("科目代码"), QStringLiteral("科目名称"),
                          QStringLiteral("借方金额"), QStringLiteral("贷方金额")});
  const double widths[] = {6, 12, 20, 15, 15};
  for (int col = 1; col <= Col::kCount; ++col) grid.SetColumnWidth(col, widths[col - 1]);
  grid.SetColumnHidden(Col::kId, true);
  grid.SetLocked(CellRange::Columns(Col::kId, Col::kName), true);
  grid.SetNumberCells(CellRange::Columns(Col::kDebit, Col::kCredit), Grid::NumberFormat{});
  grid.SetRowCount(1);
  grid.SetRedraw(true);
}

void Fill(GridModel& grid, const SummaryRowSet& rows) {
  grid.SetRedraw(false);
  grid.SetRowCount(rows.Count());
  for (int index = 0; index < rows.Count(); ++index) {
    // Set rows count from 0 and grid rows from 1, so index 0 fills row 1; ShowAmounts takes the
    // grid row and subtracts the 1 again.
    const int row = index + 1;
    const SummaryRowSet::Row& data = rows.At(index);
    grid.SetText(row, Col::kId, rows.IsStored(index) ? QString::number(data.ID) : QString());
    grid.SetText(row, Col::kCode, data.AccountCode);
    grid.SetText(row, Col::kName, data.ChartName);
    ShowAmounts(grid, rows, row);
  }
  grid.SetRedraw(true);
}

void ShowAmounts(GridModel& grid, const SummaryRowSet& rows, int row) {
  ShowAmount(grid, row, Col::kDebit, rows.AmountOf(row - 1, SummaryAccountSheetSide::Debit));
  ShowAmount(grid, row, Col::kCredit, rows.AmountOf(row - 1, SummaryAccountSheetSide::Credit));
}

}  // namespace SummaryAccountSheet
