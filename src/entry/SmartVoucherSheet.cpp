/*
 * Sets up the smart voucher grid, fills it from the rows and carries cell edits back into them.
 * Prepare gives whole columns their kinds of cell and has to run before Write, which recreates the
 * grid rows and then adds each row's own lists and locks. Grid rows count from 1 and the vector
 * from 0, so Write adds one and ReadCell takes it off again; ReadCell therefore needs the vector
 * that Write last showed.
 */
#include "entry/SmartVoucherSheet.h"

#include <QStringList>

#include "report/GridModel.h"

namespace SmartVoucherSheet {

namespace {

using Grid::CellRange;
using SmartVoucher::Row;

const QString kTools = QStringLiteral("...");

}  // namespace

void Prepare(GridModel& grid) {
  grid.SetRedraw(false);
  grid.SetRowCount(0);
  grid.SetColumnCount(Col::kCount);
  grid.SetColumnHeaderRows(0);
  grid.SetColumnWidth(Col::kAccount, 22.5);
  grid.SetColumnWidth(Col::kAmount, 10.5);
  grid.SetColumnWidth(Col::kTools, 2.25);
  for (const int col : {Col::kFrontDes, Col::kSide, Col::kEntries, Col::kCodes}) grid.SetColumnHidden(col, true);
  grid.SetCellType(CellRange::Column(Col::kAccount), Grid::CellType::Combo);
  grid.SetNumberCells(CellRange::Column(Col::kAmount),
                      Grid::NumberFormat{.decimals = 2, .min = -999999999999.0, .max = 9999999999999.99});
  grid.SetCellType(CellRange::Column(Col::kTools), Grid::CellType::Button);
  grid.SetCellType(CellRange::Column(Col::kCodes), Grid::CellType::Combo);
  grid.SetRedraw(true);
}

void Write(const std::vector<Row>& rows, int entries, GridModel& grid) {
  grid.SetRedraw(false);
  // Fresh rows take the columns' kinds of cell; each row then gets its own lists and locks.
  grid.SetRowCount(0);
  grid.SetRowCount(int(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& data = rows[i];
    const int row = int(i) + 1;
    // Both lists are filled in the same pass, so entry n of the hidden code list belongs to entry
    // n of the name list.
    QStringList names;
    QStringList codes;
    for (const SmartVoucher::Choice& choice : data.choices) {
      names << choice.name;
      codes << choice.code;
    }
    grid.SetText(row, Col::kFrontDes, data.frontDes);
    grid.SetComboItems(CellRange::Cell(row, Col::kAccount), names);
    grid.SetComboItems(CellRange::Cell(row, Col::kCodes), codes);
    grid.SetText(row, Col::kAccount, data.AccountName());
    grid.SetText(row, Col::kCodes, data.AccountCode());
    grid.SetText(row, Col::kSide, data.debit ? QStringLiteral("1") : QStringLiteral("2"));
    if (data.IsBalancing()) {
      // Amount and tools button are locked together, and the button becomes plain text. No amount
      // is written here, and ReadCell skips the amount of such a row as well.
      const CellRange locked = CellRange::Block(row, Col::kAmount, row, Col::kTools);
      grid.SetCellType(CellRange::Cell(row, Col::kTools), Grid::CellType::StaticText);
      grid.SetLocked(locked, true);
      grid.SetBackColor(locked, kButtonFace);
    } else {
      grid.SetText(row, Col::kAmount, data.amount);
      grid.SetText(row, Col::kTools, kTools);
    }
  }
  // The count has its place in row 1, so without rows there is nowhere to put it; a count of 0 is
  // shown as blank.
  if (!rows.empty()) grid.SetText(1, Col::kEntries, entries > 0 ? QString::number(entries) : QString());
  grid.SetRedraw(true);
}

void ReadCell(GridModel& grid, int row, int col, std::vector<Row>& rows) {
  // With three rows, grid row 3 reads rows[2], while 0 and 4 are ignored.
  if (row < 1 || size_t(row) > rows.size()) return;
  Row& data = rows[size_t(row) - 1];
  if (col == Col::kAccount) {
    data.chosen = data.ChoiceNamed(grid.Text(row, Col::kAccount));
    // Written after the choice is taken, because AccountCode is asked of the updated row.
    grid.SetText(row, Col::kCodes, data.AccountCode());
  } else if (col == Col::kAmount && !data.IsBalancing()) {
    data.amount = grid.RawText(row, Col::kAmount);
  }
}

// Column 1 is hidden but still read, so its text leads each row's part: "a", "b" and "5" give "a b
// 5 ". The default edit position 0, 0 matches no cell, so every text then comes from the grid.
QString Description(const GridModel& grid, int editRow, int editCol, const QString& editText) {
  QString text;
  for (int row = 1; row <= grid.RowCount(); ++row) {
    for (int col = Col::kFrontDes; col <= Col::kAmount; ++col) {
      text += (row == editRow && col == editCol ? editText : grid.Text(row, col)) + QLatin1Char(' ');
    }
  }
  return text;
}

}  // namespace SmartVoucherSheet
