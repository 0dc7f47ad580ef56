/*
 * Draws a statement layout on a grid and writes or empties its figures. SetupStatementGrid lays
 * down the fixed part and leaves drawing off; FillStatementGrid or ClearStatementGrid then touches
 * just the two figure columns of each half and turns drawing back on. All three take rows and
 * columns from the Layout they are given, so a grid has to be filled from the same layout it was
 * set up with.
 */
#include "statements/StatementGrid.h"

#include "data/Amount.h"
#include "report/GridModel.h"

namespace Statements {
namespace {

constexpr Grid::Rgb kEvenRow = Grid::Rgb(0xC0FFC0);
// Any amount a voucher can carry.
const Grid::NumberFormat kAmounts{2, -999999999999.99, 999999999999.99, true};

}  // namespace

void SetupStatementGrid(const Layout& layout, GridModel& grid) {
  grid.SetRedraw(false);
  grid.SetRowCount(0);
  grid.SetColumnCount(layout.Columns);
  grid.SetColumnHeaderRows(0);
  grid.SetRowCount(layout.Rows);
  if (layout.FontSize > 0) {
    Grid::FontSpec font;
    font.family = QStringLiteral("MS Sans Serif");
    font.pointSize = layout.FontSize;
    grid.SetGridFont(font);
  }
  // Grid columns count from 1 and the width list from 0. A list shorter than the column count
  // leaves the remaining columns without a width set here.
  for (int c = 1; c <= layout.Columns && c <= int(layout.ColumnWidths.size()); ++c)
    grid.SetColumnWidth(c, layout.ColumnWidths[std::size_t(c - 1)]);
  Grid::FontSpec bold;
  bold.bold = true;
  for (int c = 1; c <= layout.Columns; ++c) grid.SetText(1, c, layout.Headings.value(c - 1));
  grid.SetAlignment(Grid::CellRange::Row(1), Grid::HAlign::Center);
  grid.SetFont(Grid::CellRange::Row(1), bold);
  for (const Half& half : layout.Halves) {
    const int captionCol = half.CaptionColumn;
    const int first = half.FirstFigureColumn;
    grid.SetAlignment(Grid::CellRange::Block(2, captionCol, layout.Rows, captionCol), Grid::HAlign::Left);
    grid.SetAlignment(Grid::CellRange::Block(2, captionCol + 1, layout.Rows, captionCol + 1), Grid::HAlign::Center);
    grid.SetNumberCells(Grid::CellRange::Block(2, first, layout.Rows, first + 1), kAmounts);
    grid.SetAlignment(Grid::CellRange::Block(2, first, layout.Rows, first + 1), Grid::HAlign::Right);
    // Has to follow the block settings above: a centred caption overrides the left alignment just
    // given to its whole column.
    for (const Line& line : half.Lines) {
      grid.SetText(line.Row, captionCol, line.Caption);
      grid.SetText(line.Row, captionCol + 1, line.LineNo);
      if (line.Centred) grid.SetAlignment(Grid::CellRange::Cell(line.Row, captionCol), Grid::HAlign::Center);
      if (line.Bold) grid.SetFont(Grid::CellRange::Cell(line.Row, captionCol), bold);
    }
  }
  for (int r = 2; r <= layout.Rows; r += 2) grid.SetBackColor(Grid::CellRange::Block(r, 1, r, layout.Columns), kEvenRow);
  grid.SetBorder(Grid::CellRange::Block(1, 1, layout.Rows, layout.Columns - 1), Grid::Edge::Left | Grid::Edge::Right,
                 Grid::BorderLine{Grid::LineStyle::Solid, 0});
  grid.SetLocked(Grid::CellRange::Block(1, 1, layout.Rows, layout.Columns), true);
}

void FillStatementGrid(const Layout& layout, const SheetFigures& figures, GridModel& grid) {
  grid.SetRedraw(false);
  for (const Half& half : layout.Halves) {
    // Goes over every row below the heading, not just the layout's lines, and writes empty text
    // where the figure is missing or zero. An amount from the previous load therefore cannot stay
    // behind when the new figure is empty.
    for (int r = 2; r <= layout.Rows; ++r) {
      for (int k = 0; k < 2; ++k) {
        const int col = half.FirstFigureColumn + k;
        const auto value = figures.At(r, col);
        if (value && !Amount::Equal(*value, 0)) grid.SetNumber(r, col, Amount::Round(*value));
        else grid.SetText(r, col, QString());
      }
    }
  }
  grid.SetRedraw(true);
}

void ClearStatementGrid(const Layout& layout, GridModel& grid) {
  grid.SetRedraw(false);
  for (const Half& half : layout.Halves)
    grid.ClearText(Grid::CellRange::Block(2, half.FirstFigureColumn, layout.Rows, half.FirstFigureColumn + 1));
  grid.SetRedraw(true);
}

}  // namespace Statements
