/*
 * Adds up, lays out and fills the eight-column grid for books with opening, movement and closing
 * pairs. SetupSummaryGrid must run first, since filling only sets rows and relies on the columns
 * and number cells already being there. LoadSummaryGrid then either passes a computed book to
 * FillSummaryGrid or empties the grid and reports the failure. The totals come ready in the book
 * and are not summed here.
 */
#include "books/BookRows.h"

#include <array>

#include "books/BookCells.h"
#include "data/Amount.h"
#include "data/Messages.h"
#include "report/GridModel.h"

namespace Books {
namespace {

constexpr Grid::Rgb kTotalsRow = Grid::MakeRgb(255, 255, 192);
constexpr int kColumns = 8;

// The order is that of grid columns 3 to 8: index c belongs in column c + 3, so a change here
// moves figures under other headings.
std::array<double, 6> Six(const Figures& f) {
  return {f.Opening.Debit, f.Opening.Credit, f.Movement.Debit, f.Movement.Credit, f.Closing.Debit, f.Closing.Credit};
}

}  // namespace

void Add(PeriodRows::Pair& sum, const PeriodRows::Pair& p) {
  sum.Debit += p.Debit;
  sum.Credit += p.Credit;
}

void AddFigures(Figures& sum, const Figures& f) {
  Add(sum.Opening, f.Opening);
  Add(sum.Movement, f.Movement);
  Add(sum.Closing, f.Closing);
}

bool AllZero(const Figures& figures) {
  for (const double v : Six(figures)) {
    // The tolerance absorbs the remainders that adding and subtracting doubles leaves, so a
    // balance that cancels out still counts as zero.
    if (!Amount::IsZero(v)) return false;
  }
  return true;
}

void SetupSummaryGrid(GridModel& grid, bool baseCurrencyHeads, const std::vector<double>& widths) {
  grid.SetRowCount(0);
  grid.SetColumnCount(kColumns);
  grid.SetColumnHeaderRows(2);
  grid.SetHeaderTexts(1, {QStringLiteral("科目代码"), QStringLiteral("科目名称"), QStringLiteral("期初余额"), QString(),
                          QStringLiteral("本期发生额"), QString(), QStringLiteral("期末余额"), QString()});
  const QString debit = baseCurrencyHeads ? QStringLiteral("本位币借方") : QStringLiteral("借方");
  const QString credit = baseCurrencyHeads ? QStringLiteral("本位币贷方") : QStringLiteral("贷方");
  grid.SetHeaderTexts(2, {QString(), QString(), debit, credit, debit, credit, debit, credit});
  grid.AddHeaderSpan(1, 1, 2, 1);
  grid.AddHeaderSpan(1, 2, 2, 1);
  grid.AddHeaderSpan(1, 3, 1, 2);
  grid.AddHeaderSpan(1, 5, 1, 2);
  grid.AddHeaderSpan(1, 7, 1, 2);
  // A width list shorter than eight leaves the remaining columns as they are, and surplus entries
  // are ignored.
  for (int c = 1; c <= kColumns && c <= static_cast<int>(widths.size()); ++c)
    grid.SetColumnWidth(c, widths[static_cast<size_t>(c - 1)]);
  grid.SetNumberCells(Grid::CellRange::Columns(3, kColumns),
                      Grid::NumberFormat{2, -99999999999.99, 99999999999.99, true});
}

void FillSummaryGrid(const SummaryBook& book, GridModel& grid) {
  grid.SetRedraw(false);
  grid.SetRowCount(0);
  // The extra row is the totals row, so an empty book still shows one row.
  const int rows = static_cast<int>(book.Rows.size()) + 1;
  grid.SetRowCount(rows);
  for (int r = 1; r <= static_cast<int>(book.Rows.size()); ++r) {
    const BookRow& row = book.Rows[static_cast<size_t>(r - 1)];
    grid.SetText(r, 1, row.Code);
    // Level 3 is indented by eight spaces; max keeps a level below 1 from giving a negative count.
    grid.SetText(r, 2, QString(4 * std::max(0, row.Level - 1), QLatin1Char(' ')) + row.Name);
    const auto six = Six(row.Values);
    for (int c = 0; c < 6; ++c) {
      if (!Amount::IsZero(six[static_cast<size_t>(c)])) grid.SetNumber(r, c + 3, six[static_cast<size_t>(c)]);
    }
    if (r % 2 == 0) grid.SetBackColor(Grid::CellRange::Block(r, 1, r, kColumns), kEvenRowBack);
  }
  const auto totals = Six(book.Totals);
  grid.SetText(rows, 2, QStringLiteral("合计"));
  // Totals are written even when zero; BlankZeroNumberCells below takes care of how those cells
  // look.
  for (int c = 0; c < 6; ++c) grid.SetNumber(rows, c + 3, totals[static_cast<size_t>(c)]);
  grid.SetBackColor(Grid::CellRange::Block(rows, 1, rows, kColumns), kTotalsRow);
  grid.SetLocked(Grid::CellRange::Block(1, 1, rows, kColumns), true);
  // Vertical lines between the columns; the last column has none of its own.
  grid.SetBorder(Grid::CellRange::Block(1, 1, rows, kColumns - 1), Grid::Edge::Left | Grid::Edge::Right,
                 Grid::BorderLine{Grid::LineStyle::Solid, 0});
  grid.BlankZeroNumberCells();
  grid.SetRedraw(true);
}

bool LoadSummaryGrid(const std::optional<SummaryBook>& book, const QString& title, GridModel& grid) {
  if (!book) {
    grid.SetRowCount(0);
    grid.SetRedraw(true);
    ModCommon::ShowInternalError(title);
    return false;
  }
  FillSummaryGrid(*book, grid);
  return true;
}

QStringList SummaryExportHeader() {
  // Each string holds eight comma-separated fields, one per grid column, so the empty fields must
  // stay.
  return {QStringLiteral("R1:科目代码,R1:科目名称,C1:期初余额,,C1:本期发生额,,C1:期末余额,"),
          QStringLiteral(",,1:借方,1:贷方,1:借方,1:贷方,1:借方,1:贷方")};
}

}  // namespace Books
