/*
 * Lays out, fills and reads back a grid of one account's items, and keeps its worked-out cells in
 * step with what is typed. The layout goes first: it empties the rows and sets the formats and
 * hidden columns that the other steps rely on. Each row carries its subtotal mark and dimension
 * number in two hidden columns, so the grid alone holds the state between calls. An edit finds its
 * subtotal through those marks, and reading back returns the rows in grid order, subtotals
 * included.
 */
#include "opening/ItemSheet.h"

#include "data/Amount.h"
#include "opening/OpeningEdits.h"
#include "opening/SheetFigures.h"
#include "report/GridModel.h"

namespace Opening {
namespace {

using Grid::CellRange;

constexpr Grid::Rgb kSubtotalBack = Grid::MakeRgb(255, 255, 223);
constexpr int kFigureCols[] = {ItemCol::YearOpening, ItemCol::DebitMove, ItemCol::CreditMove, ItemCol::Opening,
                               ItemCol::CurOpening};

// The mark is the text FillItemSheet writes; a cell with other text, or none, counts as an
// ordinary item row.
bool IsSubtotal(const GridModel& grid, int row) { return grid.Text(row, ItemCol::Subtotal) == QLatin1String("1"); }

// Hiding a column changes results, not only looks: with the movements hidden they read as 0 here,
// so the year opening equals the opening.
double Figure(const GridModel& grid, int row, int col) {
  return grid.IsColumnHidden(col) ? 0 : Amount::Round(grid.Value(row, col), 2);
}

// The subtotal row of the dimension takes the column's sum over its items.
void Resum(GridModel& grid, int dimension, int col) {
  // Rows count from 1, so 0 means that no subtotal row was found, and the sum is then dropped.
  int subtotalRow = 0;
  double sum = 0;
  for (int r = 1; r <= grid.RowCount(); ++r) {
    if (grid.Text(r, ItemCol::Dimension).toInt() != dimension) continue;
    if (IsSubtotal(grid, r)) {
      subtotalRow = r;
    } else {
      // The subtotal's own old figure stays out, or each edit would add it again: items of 10.50
      // and 4.25 give 14.75.
      sum += Figure(grid, r, col);
    }
  }
  if (subtotalRow > 0) grid.SetNumber(subtotalRow, col, Amount::Round(sum, 2));
}

}  // namespace

void LayOutItemSheet(GridModel& grid, bool januaryStart, bool foreign) {
  grid.SetRowCount(0);
  grid.SetColumnCount(ItemCol::Count);
  grid.SetColumnHeaderRows(1);
  // The foreign sheet's headings: each base figure said to be one beside the foreign opening.
  const QString base = foreign ? QStringLiteral("本位币") : QString();
  // The texts follow the order of ItemCol; the two empty ones head the marker columns.
  grid.SetHeaderTexts(1, {QStringLiteral("核算项目代码"), QStringLiteral("核算项目名称"), base + QStringLiteral("年初余额"),
                          base + QStringLiteral("累计借方"), base + QStringLiteral("累计贷方"),
                          base + QStringLiteral("期初余额"), QString(), QString(), QStringLiteral("原币期初余额")});
  // Column c takes widths[c - 1], so a column added to ItemCol needs its entry here, or the loop
  // reads past the end of the array.
  const double widths[] = {10, 16, 12, 12, 12, 12, 0, 0, 12};
  for (int c = 1; c <= ItemCol::Count; ++c) grid.SetColumnWidth(c, widths[c - 1]);
  Grid::NumberFormat numbers;
  numbers.decimals = 2;
  numbers.min = -99999999.99;
  numbers.max = 99999999.99;
  for (int c : kFigureCols) grid.SetNumberCells(CellRange::Column(c), numbers);
  // The year opening is locked because ApplyItemEdit works it out; the movements and the two
  // openings stay open to typing.
  for (int c : {ItemCol::Id, ItemCol::Name, ItemCol::YearOpening, ItemCol::Subtotal, ItemCol::Dimension}) {
    grid.SetLocked(CellRange::Column(c), true);
  }
  grid.SetColumnHidden(ItemCol::Subtotal, true);
  grid.SetColumnHidden(ItemCol::Dimension, true);
  grid.SetColumnHidden(ItemCol::DebitMove, januaryStart);
  grid.SetColumnHidden(ItemCol::CreditMove, januaryStart);
  grid.SetColumnHidden(ItemCol::CurOpening, !foreign);
}

void FillItemSheet(GridModel& grid, const std::vector<ItemLine>& lines) {
  grid.SetRowCount(int(lines.size()));
  int row = 0;
  for (const ItemLine& line : lines) {
    ++row;
    grid.SetText(row, ItemCol::Id, line.id);
    grid.SetText(row, ItemCol::Name, line.name);
    PutFigure(grid, row, ItemCol::YearOpening, line.figures.yearOpening);
    PutFigure(grid, row, ItemCol::DebitMove, line.figures.debitMove);
    PutFigure(grid, row, ItemCol::CreditMove, line.figures.creditMove);
    PutFigure(grid, row, ItemCol::Opening, line.figures.opening);
    PutFigure(grid, row, ItemCol::CurOpening, line.figures.currencyOpening);
    grid.SetText(row, ItemCol::Subtotal, line.subtotal ? QStringLiteral("1") : QStringLiteral("0"));
    grid.SetText(row, ItemCol::Dimension, QString::number(line.dimension));
    if (line.subtotal) {
      grid.SetBackColor(CellRange::Row(row), kSubtotalBack);
      // Locks the columns the layout left open as well, since a subtotal's figures come from
      // Resum.
      grid.SetLocked(CellRange::Row(row), true);
    }
  }
}

// Expects the typed figure to be in its cell already: the subtotals and the year opening are both
// read from the grid.
void ApplyItemEdit(GridModel& grid, int row, int col, bool debitSide) {
  if (row < 1 || row > grid.RowCount() || IsSubtotal(grid, row)) return;
  const int dimension = grid.Text(row, ItemCol::Dimension).toInt();
  // The foreign opening is typed as it stands: its base amount is the item's own, booked at the
  // rates of its own invoices, not the foreign amount at today's rate.
  if (col == ItemCol::CurOpening) {
    Resum(grid, dimension, col);
    return;
  }
  if (col != ItemCol::DebitMove && col != ItemCol::CreditMove && col != ItemCol::Opening) return;
  Resum(grid, dimension, col);
  const double yearOpening = YearOpening(debitSide, Figure(grid, row, ItemCol::Opening),
                                         Figure(grid, row, ItemCol::DebitMove), Figure(grid, row, ItemCol::CreditMove));
  grid.SetNumber(row, ItemCol::YearOpening, yearOpening);
  // Must follow the write above, as the sum is taken from the cells.
  Resum(grid, dimension, ItemCol::YearOpening);
}

std::vector<ItemLine> ItemLinesOf(const GridModel& grid) {
  std::vector<ItemLine> lines;
  lines.reserve(size_t(grid.RowCount()));
  for (int r = 1; r <= grid.RowCount(); ++r) {
    // The values go in by position, so a change in the member order of ItemLine or its figures has
    // to be matched here.
    lines.push_back({grid.Text(r, ItemCol::Dimension).toInt(), grid.Text(r, ItemCol::Id), grid.Text(r, ItemCol::Name),
                     IsSubtotal(grid, r),
                     {Figure(grid, r, ItemCol::YearOpening), Figure(grid, r, ItemCol::DebitMove),
                      Figure(grid, r, ItemCol::CreditMove), Figure(grid, r, ItemCol::Opening),
                      Figure(grid, r, ItemCol::CurOpening)}});
  }
  return lines;
}

}  // namespace Opening
