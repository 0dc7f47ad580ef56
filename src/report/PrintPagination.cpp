/*
 * Cuts a grid's columns and rows into bands that fit the room a PageFrame leaves and pairs them
 * into pages. The sizes come from the overloads that take the frame, so its scale and measured
 * sizes must be set before Paginate runs. FitScale does not read the frame's scale, so its result
 * can be stored there afterwards.
 */
#include "report/PrintPagination.h"

#include <algorithm>

#include "report/GridModel.h"

namespace PrintPagination {
namespace {

struct Band {
  int first;
  int last;
};

// Splits 1..count into bands no longer than `room`, also breaking before every index for which
// breakBefore answers true. Zero-sized items ride along in the band they fall into.
template <typename SizeOf, typename BreakBefore>
std::vector<Band> Bands(int count, double room, SizeOf sizeOf, BreakBefore breakBefore) {
  std::vector<Band> bands;
  int first = 1;
  double used = 0;
  bool hasVisible = false;
  for (int i = 1; i <= count; ++i) {
    const double size = sizeOf(i);
    // An item taller or wider than the room stays in its band when nothing visible precedes it,
    // and the tiny slack keeps rounding from pushing out an exact fit. With room 100 and sizes 60,
    // 0, 50, the third item starts a new band (110 > 100).
    const bool full = hasVisible && size > 0 && used + size > room + 1e-6;
    // The first test prevents an empty band when a break is asked for before index 1.
    if (i > first && (breakBefore(i) || full)) {
      bands.push_back({first, i - 1});
      first = i;
      used = 0;
      hasVisible = false;
    }
    used += size;
    if (size > 0) hasVisible = true;
  }
  if (count >= first) bands.push_back({first, count});
  return bands;
}

}  // namespace

double ColumnWidthPoints(const GridModel& grid, int col) {
  return grid.IsColumnHidden(col) ? 0 : grid.ColumnWidth(col) * GridModel::kPointsPerCharacter;
}

double ColumnWidthPoints(const GridModel& grid, const PageFrame& frame, int col) {
  const double own = ColumnWidthPoints(grid, col);
  // A measured size can only enlarge; a hidden column stays at 0, and one past the end of the
  // vector keeps its own width.
  return own > 0 && size_t(col - 1) < frame.columnWidths.size() ? std::max(own, frame.columnWidths[size_t(col - 1)]) : own;
}

double BandWidth(const GridModel& grid, const PageFrame& frame, const Page& page) {
  double width = frame.rowHeaderWidth;
  for (int c = page.firstColumn; c <= page.lastColumn; ++c) width += ColumnWidthPoints(grid, frame, c);
  return width;
}

double FitScale(const GridModel& grid, const PageFrame& frame) {
  const double width = BandWidth(grid, frame, Page{1, 0, 1, grid.ColumnCount()});
  const double room = frame.RoomWidth();
  if (width <= room || room <= 0) return 1;
  // With 523 points of room, a width of 600 gives about 0.87, while 800 gives about 0.65 and so
  // returns 1.
  const double fit = room / width;
  return fit >= kSmallestFitScale ? fit : 1;
}

double RowHeightPoints(const GridModel& grid, int row) { return grid.IsRowHidden(row) ? 0 : grid.RowHeight(row); }

double RowHeightPoints(const GridModel& grid, const PageFrame& frame, int row) {
  const double own = RowHeightPoints(grid, row);
  return own > 0 && size_t(row - 1) < frame.rowHeights.size() ? std::max(own, frame.rowHeights[size_t(row - 1)]) : own;
}

std::vector<Page> Paginate(const GridModel& grid, const PageFrame& frame) {
  std::vector<Page> pages;
  const auto columnBands = Bands(
      grid.ColumnCount(), frame.CellsWidth(), [&](int col) { return ColumnWidthPoints(grid, frame, col); },
      [](int) { return false; });
  for (const Band& columns : columnBands) {
    bool visible = false;
    // Width breaks fall only at visible columns, so a band without one means that every column is
    // hidden.
    for (int c = columns.first; c <= columns.last && !visible; ++c) visible = ColumnWidthPoints(grid, frame, c) > 0;
    if (!visible) continue;
    if (grid.RowCount() == 0) {
      pages.push_back({1, 0, columns.first, columns.last});
      continue;
    }
    const auto rowBands = Bands(
        grid.RowCount(), frame.CellsHeight(), [&](int row) { return RowHeightPoints(grid, frame, row); },
        [&](int row) { return grid.PageBreakBefore(row); });
    for (const Band& rows : rowBands) pages.push_back({rows.first, rows.last, columns.first, columns.last});
  }
  return pages;
}

std::vector<int> PagesToPrint(const GridModel& grid, int pageCount) {
  const Grid::PrintSettings& print = grid.Print();
  int first = 1;
  int last = pageCount;
  if (print.range == Grid::PrintSettings::Range::Pages) {
    // Pages 2 to 9 of 5 give indexes 1 to 4; a first page beyond the last gives none.
    first = std::max(1, print.firstPage);
    last = std::min(pageCount, print.lastPage);
  }
  std::vector<int> pages;
  for (int p = first; p <= last; ++p) pages.push_back(p - 1);
  return pages;
}

}  // namespace PrintPagination
