#pragma once

#include <QString>
#include <vector>

#include "entry/SmartVoucher.h"
#include "report/GridTypes.h"

class GridModel;

// The rows of smart voucher entry as its seven-column grid shows them: the row's text (hidden),
// the account list, the amount, the input-tools button, the side (hidden), the calculator's entry
// count (hidden, row 1) and the account codes parallel to the list (hidden). The rows stay the
// truth; the grid is written from them and what the user changes in it is read back.
namespace SmartVoucherSheet {

namespace Col {
inline constexpr int kFrontDes = 1;
inline constexpr int kAccount = 2;
inline constexpr int kAmount = 3;
inline constexpr int kTools = 4;
inline constexpr int kSide = 5;
inline constexpr int kEntries = 6;
inline constexpr int kCodes = 7;
inline constexpr int kCount = 7;
}  // namespace Col

// The cells of the balancing row that take no input.
inline constexpr Grid::Rgb kButtonFace = Grid::MakeRgb(240, 240, 240);

// Columns, widths and hidden columns; no rows.
void Prepare(GridModel& grid);
// One grid row per row, in order; the entry count in row 1.
void Write(const std::vector<SmartVoucher::Row>& rows, int entries, GridModel& grid);
// Takes what the user put into a cell of the grid back into the rows: a chosen account (its code
// follows in the hidden list) or an amount. Other cells change nothing.
void ReadCell(GridModel& grid, int row, int col, std::vector<SmartVoucher::Row>& rows);
// The plain-language description under the grid: the texts of columns 1 to 3 of every row, each
// followed by a blank. While a cell is being edited its editor's text stands for the cell's.
QString Description(const GridModel& grid, int editRow = 0, int editCol = 0, const QString& editText = QString());

}  // namespace SmartVoucherSheet
