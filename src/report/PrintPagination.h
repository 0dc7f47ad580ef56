#pragma once

#include <algorithm>
#include <vector>

class GridModel;

// How a grid falls onto printed pages. Everything is in points (72 to the inch); the window layer
// measures the header and footer texts and hands their heights in.
namespace PrintPagination {

struct PageFrame {
  double paperWidth = 595;   // in the print orientation
  double paperHeight = 842;
  double marginTop = 36;
  double marginLeft = 36;
  double marginRight = 36;
  double marginBottom = 36;
  double headerHeight = 0;   // the page header text, with its gap to the cells
  double footerHeight = 0;
  double columnHeaderHeight = 0;  // the repeated column headers, 0 when not printed
  double rowHeaderWidth = 0;      // the row-number column, 0 when not printed
  // What the cells, their column headers and row numbers are drawn at: below 1 when a grid a
  // little wider than the room is shrunk to fit it (FitScale). Header and footer keep their size.
  double scale = 1;
  // The sizes the cells are drawn at where the window layer measured that their text needs more
  // than the grid's own, in the grid's points: a column widened into room the page has to spare
  // so that its figures keep their font, a row grown to all the lines of its wrapping text.
  // Indexed by column or row less one; empty: the grid's own sizes.
  std::vector<double> columnWidths;
  std::vector<double> rowHeights;

  // The room between the side margins, on paper.
  double RoomWidth() const { return paperWidth - marginLeft - marginRight; }
  // The room for columns and rows, in the grid's own points (before the scale).
  double CellsWidth() const { return RoomWidth() / scale - rowHeaderWidth; }
  double CellsHeight() const {
    return (paperHeight - marginTop - marginBottom - headerHeight - footerHeight) / scale - columnHeaderHeight;
  }
  // Where a band of cells `width` points wide on paper (row numbers included) begins: in the
  // middle of the room between the side margins, so that a narrow grid does not hug the left
  // margin and leave the paper's right side empty; at the left margin when it fills the room.
  double BandLeft(double width) const { return marginLeft + std::max(0.0, (RoomWidth() - width) / 2); }
};

// A grid shrinks to the room's width when that takes no more than a quarter off its size (the
// grid's 9 points become 6.75); a wider one prints at its own size in bands of columns, since
// smaller print would be hard to read.
inline constexpr double kSmallestFitScale = 0.75;

// The scale that fits all of the grid's visible columns (row numbers included) into the room
// between the side margins: 1 when they fit as they are or would have to shrink below
// kSmallestFitScale. Without it a report only a little too wide would leave its last column to
// pages of its own.
double FitScale(const GridModel& grid, const PageFrame& frame);

// A band of rows and a band of columns; hidden rows and columns inside a band are skipped when
// drawing. Rows and columns count from 1.
struct Page {
  int firstRow = 1;
  int lastRow = 0;  // below firstRow: a page of column headers only (a grid without rows)
  int firstColumn = 1;
  int lastColumn = 0;
};

// Row bands break where a page is full and before every row that carries a page break; a row
// taller than a page gets a page of its own. Column bands break where the width is used up. Pages
// run down the rows of the first column band, then of the next. A grid without visible columns
// prints no page; one with columns but no rows prints its headers on one page.
std::vector<Page> Paginate(const GridModel& grid, const PageFrame& frame);

// The pages the print range selects, as indexes into the paginated pages.
std::vector<int> PagesToPrint(const GridModel& grid, int pageCount);

// The width of a page's cells, row numbers included, in the grid's own points.
double BandWidth(const GridModel& grid, const PageFrame& frame, const Page& page);

// The grid's own sizes of a column and a row (0 when hidden), and the sizes they are drawn at.
double ColumnWidthPoints(const GridModel& grid, int col);
double RowHeightPoints(const GridModel& grid, int row);
double ColumnWidthPoints(const GridModel& grid, const PageFrame& frame, int col);
double RowHeightPoints(const GridModel& grid, const PageFrame& frame, int row);

}  // namespace PrintPagination
