#include <gtest/gtest.h>

#include "report/GridModel.h"
#include "report/PrintPagination.h"

using PrintPagination::Page;
using PrintPagination::PageFrame;
using PrintPagination::Paginate;

namespace {

// A frame with room for exactly `rows` rows of 15 points and `characters` characters of width.
PageFrame Frame(int rows, double characters) {
  PageFrame frame;
  frame.marginTop = frame.marginBottom = frame.marginLeft = frame.marginRight = 0;
  frame.paperHeight = rows * 15.0;
  frame.paperWidth = characters * GridModel::kPointsPerCharacter;
  return frame;
}

std::vector<std::pair<int, int>> RowBands(const std::vector<Page>& pages) {
  std::vector<std::pair<int, int>> bands;
  for (const Page& page : pages) bands.emplace_back(page.firstRow, page.lastRow);
  return bands;
}

using Bands = std::vector<std::pair<int, int>>;

TEST(PrintPaginationTest, RowsFillPagesAndHeadersAndFootersTakeTheirRoom) {
  GridModel grid(25, 2);
  EXPECT_EQ(RowBands(Paginate(grid, Frame(10, 100))), (Bands{{1, 10}, {11, 20}, {21, 25}}));

  PageFrame frame = Frame(10, 100);
  frame.headerHeight = 30;         // two rows' worth
  frame.columnHeaderHeight = 15;   // one more
  EXPECT_EQ(RowBands(Paginate(grid, frame)), (Bands{{1, 7}, {8, 14}, {15, 21}, {22, 25}}));
}

TEST(PrintPaginationTest, PageBreaksStartNewPages) {
  GridModel grid(12, 2);
  grid.SetPageBreakBefore(4, true);
  grid.SetPageBreakBefore(1, true);  // before the first row: nothing to break
  EXPECT_EQ(RowBands(Paginate(grid, Frame(10, 100))), (Bands{{1, 3}, {4, 12}}));
}

TEST(PrintPaginationTest, HiddenRowsTakeNoRoomAndATallRowGetsItsOwnPage) {
  GridModel grid(6, 1);
  grid.SetRowHidden(2, true);
  grid.SetRowHeight(3, 0);
  grid.SetRowHeight(5, 100);  // taller than a page of 60
  EXPECT_EQ(RowBands(Paginate(grid, Frame(4, 100))), (Bands{{1, 4}, {5, 5}, {6, 6}}));
}

TEST(PrintPaginationTest, WideGridsPrintDownThenOver) {
  GridModel grid(15, 4);
  for (int c = 1; c <= 4; ++c) grid.SetColumnWidth(c, 10);
  grid.SetColumnHidden(3, true);
  const std::vector<Page> pages = Paginate(grid, Frame(10, 25));  // two columns a page
  ASSERT_EQ(pages.size(), 4u);
  EXPECT_EQ(pages[0].firstColumn, 1);
  EXPECT_EQ(pages[0].lastColumn, 3);  // the hidden third rides along
  EXPECT_EQ(pages[1].firstRow, 11);
  EXPECT_EQ(pages[1].firstColumn, 1);
  EXPECT_EQ(pages[2].firstColumn, 4);
  EXPECT_EQ(pages[2].firstRow, 1);
}

TEST(PrintPaginationTest, AGridALittleTooWideShrinksToTheRoomAndPrintsInOneBandOfColumns) {
  // Columns of 10 characters (60 points) in a room of 600 points; row numbers of 24 points when
  // printed. Hidden columns take no room.
  struct Case {
    const char* what;
    int columns;
    int hidden;  // that many of the last columns hidden
    double rowHeaders;
    double scale;
  };
  const Case cases[] = {
      {"fitting as it is", 10, 0, 0, 1},
      {"one column too many", 11, 0, 0, 600.0 / 660},
      {"too wide only with its row numbers", 10, 0, 24, 600.0 / 624},
      {"too wide only with its hidden columns", 12, 2, 0, 1},
      {"as wide as the room allows to shrink", 13, 0, 0, 600.0 / 780},
      {"too wide to shrink", 14, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GridModel grid(60, c.columns);
    for (int col = 1; col <= c.columns; ++col) grid.SetColumnWidth(col, 10);
    for (int col = c.columns - c.hidden + 1; col <= c.columns; ++col) grid.SetColumnHidden(col, true);
    PageFrame frame = Frame(40, 100);
    frame.rowHeaderWidth = c.rowHeaders;
    frame.scale = PrintPagination::FitScale(grid, frame);
    EXPECT_NEAR(frame.scale, c.scale, 1e-9);
    const std::vector<Page> pages = Paginate(grid, frame);
    ASSERT_FALSE(pages.empty());
    const bool oneBand = c.scale < 1 || c.columns - c.hidden <= 10;
    EXPECT_EQ(pages.front().lastColumn == c.columns, oneBand);
    // Shrunk rows take less of the page: 40 rows of 15 points at full size, more when smaller.
    EXPECT_EQ(pages.front().lastRow, std::min(60, int(40 / c.scale + 1e-9)));
  }
}

TEST(PrintPaginationTest, EmptyGrids) {
  EXPECT_TRUE(Paginate(GridModel(5, 0), Frame(10, 100)).empty());
  const std::vector<Page> headersOnly = Paginate(GridModel(0, 3), Frame(10, 100));
  ASSERT_EQ(headersOnly.size(), 1u);
  EXPECT_LT(headersOnly[0].lastRow, headersOnly[0].firstRow);
}

TEST(PrintPaginationTest, PrintRangeSelectsPages) {
  GridModel grid;
  EXPECT_EQ(PrintPagination::PagesToPrint(grid, 3), (std::vector<int>{0, 1, 2}));
  grid.Print().range = Grid::PrintSettings::Range::Pages;
  grid.Print().firstPage = 2;
  grid.Print().lastPage = 9;
  EXPECT_EQ(PrintPagination::PagesToPrint(grid, 3), (std::vector<int>{1, 2}));
}

}  // namespace
