/*
 * Lays out the smart entry grid and paints it from the sheet. Data flows one way, from sheet to
 * cells, and nothing here reads a cell back. SetUp comes first, as it makes the columns the others
 * write to; Fill then sizes the grid to the sheet and paints every row through ShowRow, which can
 * also repaint a single row after an edit.
 */
#include "entry/ServiceEntryGrid.h"

#include "entry/ServiceEntry.h"
#include "report/GridModel.h"

namespace ServiceEntryGrid {
namespace {

using Grid::CellRange;
using ServiceEntry::Role;

// The grey of a button's face: the balancing row's amount is not the user's to type.
constexpr Grid::Rgb kButtonFace = Grid::MakeRgb(240, 240, 240);

}  // namespace

void SetUp(GridModel& grid) {
  grid.SetRedraw(false);
  grid.SetColumnCount(Col::kCount);
  grid.SetColumnHeaderRows(1);
  grid.SetHeaderTexts(1, {QStringLiteral("业务说明"), QStringLiteral("会计科目"), QStringLiteral("后描述"),
                          QStringLiteral("金额"), QStringLiteral("AccCode"), QStringLiteral("SelectAccCode"),
                          QStringLiteral("AccJD"), QStringLiteral("IsDisplay"), QStringLiteral("AllowDelete")});
  // One width per column, in the order of Col: a new column needs an entry here and a header text
  // above, or the loop reads past the end.
  const double widths[] = {22, 28, 16, 18, 10, 10, 6, 6, 8};
  for (int col = 1; col <= Col::kCount; ++col) grid.SetColumnWidth(col, widths[col - 1]);
  // Relies on the hidden columns being the last ones and adjacent, kAccCode to kAllowDelete.
  for (int col = Col::kAccCode; col <= Col::kAllowDelete; ++col) grid.SetColumnHidden(col, true);
  grid.SetLocked(CellRange::Column(Col::kFrontDes), true);
  grid.SetLocked(CellRange::Column(Col::kAfterDes), true);
  grid.SetLocked(CellRange::Columns(Col::kAccCode, Col::kAllowDelete), true);
  grid.SetCellType(CellRange::Column(Col::kAccount), Grid::CellType::Combo);
  grid.SetNumberCells(CellRange::Column(Col::kAmount), Grid::NumberFormat{});
  grid.SetRowCount(0);
  grid.SetRedraw(true);
}

void Fill(GridModel& grid, const ServiceEntry::Sheet& sheet) {
  grid.SetRedraw(false);
  grid.SetRowCount(sheet.Count());
  for (int row = 1; row <= sheet.Count(); ++row) ShowRow(grid, sheet, row);
  grid.SetRedraw(true);
}

void ShowRow(GridModel& grid, const ServiceEntry::Sheet& sheet, int row) {
  const int index = row - 1;
  // A row the grid does not have yet is skipped, so after rows are added or removed Fill has to
  // set the count.
  if (!sheet.IsValid(index) || row > grid.RowCount()) return;
  const ServiceEntry::Row& data = sheet.At(index);
  const QStringList choices = sheet.ChoiceTexts(index);
  grid.SetText(row, Col::kFrontDes, data.frontDes);
  grid.SetComboItems(CellRange::Cell(row, Col::kAccount), choices);
  // ChoiceTexts keeps the order of the choices, so chosen indexes both. The cell shows the very
  // text ChooseText would match.
  grid.SetText(row, Col::kAccount, data.chosen >= 0 ? choices.value(data.chosen) : QString());
  grid.SetText(row, Col::kAfterDes, data.afterDes);

  const CellRange amount = CellRange::Cell(row, Col::kAmount);
  const bool balancing = data.role == Role::Balancing;
  // Lock and colour are set both ways, as a grid row can change its role: a row inserted above the
  // balancing row moves that from grid row 3 to 4, and row 3 must become white and typeable again.
  grid.SetLocked(amount, balancing);
  if (balancing) {
    grid.SetBackColor(amount, kButtonFace);
    grid.SetText(row, Col::kAmount, QString());
  } else {
    grid.ClearBackColor(amount);
    // An amount of 0 is shown as a number; only a missing one leaves the cell blank.
    if (data.amount) {
      grid.SetNumber(row, Col::kAmount, *data.amount);
    } else {
      grid.SetText(row, Col::kAmount, QString());
    }
  }

  grid.SetText(row, Col::kAccCode, data.ChosenCode());
  grid.SetText(row, Col::kSelectAccCode, data.selectAccCode);
  grid.SetText(row, Col::kAccJD, QString::number(data.side));
  grid.SetText(row, Col::kIsDisplay,
               QString::number(balancing ? ServiceEntry::kBalancingLine : ServiceEntry::kTypedLine));
  grid.SetText(row, Col::kAllowDelete, data.role == Role::Added ? ServiceEntry::kAllowDelete : QString());
}

}  // namespace ServiceEntryGrid
