/*
 * Drives GridModel through its public calls and checks what it stores, what it shows and which Qt
 * signals it sends. Rows and columns count from 1 in the grid's own calls, but from 0 in the Qt
 * indexes used for flags and setData. Styles belong to cells, blocks or whole columns, while
 * spans, page breaks and heights have to follow their rows when rows are inserted, deleted or
 * copied. Notices can be held back during bulk changes, and a saved state can be put back later.
 */
#include <functional>
#include <gtest/gtest.h>

#include "report/BlankZeroCells.h"
#include "report/GridModel.h"

using Grid::CellRange;
using Grid::CellType;

namespace {

TEST(GridModelTest, NumberCellsStoreTheirValueAndShowItWithTheirFormat) {
  GridModel grid(3, 2);
  grid.SetNumberCells(CellRange::Column(2));
  // The typed grouping comma is dropped on storing: the raw text is 1234.5, and the comma and
  // second decimal come back only in the shown text.
  grid.SetText(1, 2, QStringLiteral("1,234.5"));
  grid.SetNumber(2, 2, -0.005);
  grid.SetText(3, 2, QStringLiteral("十二"));
  EXPECT_EQ(grid.Text(1, 2), QStringLiteral("1,234.50"));
  EXPECT_EQ(grid.RawText(1, 2), QStringLiteral("1234.5"));
  EXPECT_DOUBLE_EQ(grid.Value(1, 2), 1234.5);
  EXPECT_EQ(grid.Text(2, 2), QStringLiteral("-0.01"));  // half away from zero
  EXPECT_EQ(grid.Text(3, 2), QString());                // no number, no value
  grid.SetNumberCells(CellRange::Cell(1, 2), {0, -1e9, 1e9, false});
  // Only the format changed, and the stored 1234.5 is formatted afresh without decimals or
  // grouping. Rounding half to even would give 1234 here.
  EXPECT_EQ(grid.Text(1, 2), QStringLiteral("1235"));
}

TEST(GridModelTest, ColumnStylesReachRowsAddedLater) {
  GridModel grid(1, 3);
  grid.SetNumberCells(CellRange::Column(3));
  grid.SetBackColor(CellRange::Column(2), Grid::MakeRgb(192, 255, 192));
  grid.SetRowCount(5);
  // One row goes in between existing ones, making six. Both ways of adding rows must take the
  // column styles, so the loop covers appended and inserted rows alike.
  grid.InsertRows(2);
  for (int r = 1; r <= 6; ++r) {
    EXPECT_EQ(grid.CellTypeOf(r, 3), CellType::Number) << r;
    EXPECT_TRUE(grid.Style(r, 2).hasBackColor) << r;
    EXPECT_EQ(grid.CellTypeOf(r, 1), CellType::Edit) << r;
  }
  // A style set on a block stays on the block.
  grid.SetLocked(CellRange::Block(1, 1, 2, 1), true);
  // Rows 7 and 8 are new. The lock named rows 1 and 2 only, so it must not become the column's
  // style as a Column range would.
  grid.SetRowCount(8);
  EXPECT_TRUE(grid.Style(2, 1).locked);
  EXPECT_FALSE(grid.Style(8, 1).locked);
}

// A change over a block keeps everything else of each cell's own style, however many distinct
// styles the block holds; text cells turned to numbers keep only what reads as a number.
TEST(GridModelTest, AStyleChangeOverABlockKeepsEachCellsOwnStyle) {
  // Each row gets a colour of its own, so the row count is also the number of distinct styles in
  // the block: 17 rows bring 17.
  for (const int rows : {3, 16, 17, 60}) {
    SCOPED_TRACE(rows);
    GridModel grid(rows, 2);
    for (int r = 1; r <= rows; ++r) {
      // Row 10 gets (10, 245, 70). The red part alone already makes every row's colour different.
      grid.SetBackColor(CellRange::Block(r, 1, r, 2), Grid::MakeRgb(r, 255 - r, 7 * r % 256));
      grid.SetText(r, 1, r % 2 == 0 ? QString::number(r) : QStringLiteral("x%1").arg(r));
    }
    grid.SetLocked(CellRange::Block(1, 1, rows, 2), true);
    // Only column 1 becomes numbers; column 2 stays Edit to show that the change keeps to its
    // block. Row 4 keeps its text "4", while row 3 loses "x3".
    grid.SetNumberCells(CellRange::Block(1, 1, rows, 1));
    for (int r = 1; r <= rows; ++r) {
      for (int c = 1; c <= 2; ++c) {
        EXPECT_TRUE(grid.Style(r, c).locked) << r << ',' << c;
        EXPECT_EQ(grid.Style(r, c).backColor, Grid::MakeRgb(r, 255 - r, 7 * r % 256)) << r << ',' << c;
      }
      EXPECT_EQ(grid.CellTypeOf(r, 1), CellType::Number) << r;
      EXPECT_EQ(grid.CellTypeOf(r, 2), CellType::Edit) << r;
      EXPECT_EQ(grid.RawText(r, 1), r % 2 == 0 ? QString::number(r) : QString()) << r;
    }
  }
}

TEST(GridModelTest, BlankZeroCellsBlanksZeroAndEmptyNumberCellsOnly) {
  struct Case {
    CellType type;
    QString text;
    bool blanked;
  };
  // What counts is the value as shown with two decimals, not the stored one: 0.004 shows 0.00 and
  // is blanked, 0.01 is not. A zero in an Edit or Check cell stays.
  const Case cases[] = {
      {CellType::Number, QStringLiteral("0"), true},    {CellType::Number, QString(), true},
      {CellType::Number, QStringLiteral("0.004"), true},  // shows 0.00
      {CellType::Number, QStringLiteral("0.01"), false}, {CellType::Number, QStringLiteral("-3"), false},
      {CellType::Number, QStringLiteral("1e-08"), true},  // a leading 1 that shows 0.00
      {CellType::Number, QStringLiteral("-0.001"), true}, {CellType::Number, QStringLiteral("1.5e3"), false},
      {CellType::Number, QStringLiteral("12"), false},
      {CellType::Edit, QStringLiteral("0"), false},      {CellType::Check, QStringLiteral("0"), false},
  };
  GridModel grid(int(std::size(cases)), 1);
  for (int i = 0; i < int(std::size(cases)); ++i) {
    // The type goes first, so that the text is taken in by a cell that already has it.
    grid.SetCellType(CellRange::Cell(i + 1, 1), cases[i].type);
    grid.SetText(i + 1, 1, cases[i].text);
  }
  EXPECT_TRUE(ModCommon::BlankZeroCells(grid));
  for (int i = 0; i < int(std::size(cases)); ++i) {
    SCOPED_TRACE(i);
    if (cases[i].blanked) {
      // A blanked cell stops being a number cell and holds one space, not an empty string. Code
      // that later looks for number cells will pass it over.
      EXPECT_EQ(grid.CellTypeOf(i + 1, 1), CellType::Edit);
      EXPECT_EQ(grid.Text(i + 1, 1), QStringLiteral(" "));
    } else {
      EXPECT_EQ(grid.CellTypeOf(i + 1, 1), cases[i].type);
    }
  }
}

TEST(GridModelTest, InsertedAndDeletedRowsCarrySpansPageBreaksAndHeights) {
  GridModel grid(10, 4);
  // AddSpan takes a start cell and then a count of rows and columns, whereas CellRange::Block
  // takes the first and last cell. Here 3, 1, 2, 4 means rows 3 to 4, columns 1 to 4.
  grid.AddSpan(3, 1, 2, 4);  // rows 3-4
  grid.AddSpan(8, 2, 1, 2);
  grid.SetPageBreakBefore(8, true);
  grid.SetRowHeight(8, 30);
  grid.SetText(8, 2, QStringLiteral("合计"));

  grid.InsertRows(4, 2);  // inside the first span, before the second
  ASSERT_EQ(grid.Spans().size(), 2u);
  // Inserting inside a span stretches it, so rows 3-4 become 3-6. The span on row 8 lies below and
  // moves whole to row 10, with its page break, height and text.
  EXPECT_EQ(grid.SpanAt(3, 1), CellRange::Block(3, 1, 6, 4));
  EXPECT_EQ(grid.SpanAt(10, 3), CellRange::Block(10, 2, 10, 3));
  EXPECT_TRUE(grid.PageBreakBefore(10));
  EXPECT_DOUBLE_EQ(grid.RowHeight(10), 30);
  EXPECT_EQ(grid.Text(10, 2), QStringLiteral("合计"));

  // Rows 3 to 6 go, which is exactly the stretched span. What stood on row 10 moves up four rows
  // to row 6.
  grid.DeleteRows(3, 4);  // the whole first span goes
  ASSERT_EQ(grid.Spans().size(), 1u);
  EXPECT_EQ(grid.SpanAt(6, 2), CellRange::Block(6, 2, 6, 3));
  EXPECT_TRUE(grid.PageBreakBefore(6));
  EXPECT_FALSE(grid.SpanAt(3, 1).has_value());

  grid.DeleteColumns(3);  // the second span shrinks to one cell and is no span any more
  EXPECT_TRUE(grid.Spans().empty());
}

TEST(GridModelTest, OverlappingSpanReplacesTheOldOne) {
  GridModel grid(5, 5);
  grid.AddSpan(1, 1, 2, 2);
  // The two spans share only cell (2,2), yet the older one is removed whole and not trimmed, so
  // spans never overlap.
  grid.AddSpan(2, 2, 2, 2);
  ASSERT_EQ(grid.Spans().size(), 1u);
  EXPECT_EQ(grid.Spans().front(), CellRange::Block(2, 2, 3, 3));
}

TEST(GridModelTest, CopyRangeRepeatsAPageWithItsStylesSpansAndHeights) {
  GridModel grid(3, 3);
  grid.SetText(1, 1, QStringLiteral("凭证"));
  grid.SetFont(CellRange::Cell(1, 1), {QString(), 18, true});
  grid.AddSpan(1, 1, 1, 3);
  grid.SetRowHeight(1, 26);
  grid.SetBorder(CellRange::Block(2, 1, 3, 3), Grid::Edge::All, {Grid::LineStyle::Solid, 0});

  // The target starts just below the last row, and the copy itself grows the grid from three rows
  // to six. Row 1 lands on row 4, row 3 on row 6.
  grid.CopyRange(CellRange::Rows(1, 3), 4, 1);
  ASSERT_EQ(grid.RowCount(), 6);
  EXPECT_EQ(grid.Text(4, 1), QStringLiteral("凭证"));
  EXPECT_TRUE(grid.Style(4, 1).font.bold);
  EXPECT_EQ(grid.SpanAt(4, 3), CellRange::Block(4, 1, 4, 3));
  // Heights come along because whole rows are copied; a block of some columns leaves them alone.
  EXPECT_DOUBLE_EQ(grid.RowHeight(4), 26);
  EXPECT_EQ(grid.Style(6, 2).borders.bottom.style, Grid::LineStyle::Solid);
  // The original stays as it was.
  EXPECT_EQ(grid.Spans().size(), 2u);
  EXPECT_EQ(grid.Text(1, 1), QStringLiteral("凭证"));
}

TEST(GridModelTest, CopyRangeFromAnotherGridBringsItsOwnStylesIntoThisGrid) {
  // The target's style table differs from the source's, so a copied style index would point at
  // the wrong style; the styles must arrive as they were.
  GridModel source(2, 4);
  source.SetNumberCells(CellRange::Column(3), {2});
  source.SetBackColor(CellRange::Row(2), 0xC0FFC0);
  source.SetText(1, 1, QStringLiteral("2009-01-10"));
  source.SetNumber(1, 3, 1234.5);
  source.SetText(2, 4, QStringLiteral("hidden id"));
  source.AddSpan(2, 1, 1, 2);
  source.SetRowHeight(2, 24);

  GridModel target(1, 5);
  // This gives the target a style of its own before the copy, so that the two style tables do not
  // line up by chance.
  target.SetFont(CellRange::All(), {QStringLiteral("Times"), 20, true});
  target.SetText(1, 1, QStringLiteral("title"));
  // Source rows 1 and 2 land on target rows 2 and 3, and the target grows from one row to three.
  // Column 4 with its text is left out.
  target.CopyRange(source, CellRange::Block(1, 1, 2, 3), 2, 1);

  ASSERT_EQ(target.RowCount(), 3);
  EXPECT_EQ(target.Text(1, 1), QStringLiteral("title"));
  EXPECT_EQ(target.Text(2, 1), QStringLiteral("2009-01-10"));
  EXPECT_EQ(target.CellTypeOf(2, 3), CellType::Number);
  EXPECT_EQ(target.Text(2, 3), QStringLiteral("1,234.50"));
  EXPECT_FALSE(target.Style(2, 1).font.bold) << "the source's plain style, not the target's first";
  EXPECT_TRUE(target.Style(3, 2).hasBackColor);
  EXPECT_EQ(target.Style(3, 2).backColor, Grid::Rgb(0xC0FFC0));
  EXPECT_EQ(target.SpanAt(3, 2), CellRange::Block(3, 1, 3, 2));
  EXPECT_EQ(target.Text(3, 4), QString()) << "column 4 was outside the block";
  EXPECT_DOUBLE_EQ(target.RowHeight(3), GridModel::kDefaultRowHeight) << "a block of some columns leaves the heights";
  EXPECT_EQ(source.Spans().size(), 1u);
}

TEST(GridModelTest, BlockTextPastesBackIntoTheSameCells) {
  GridModel source(2, 3);
  source.SetNumberCells(CellRange::Column(3));
  source.SetText(1, 1, QStringLiteral("1001"));
  source.SetText(1, 2, QStringLiteral("库存现金"));
  source.SetNumber(1, 3, 1234.5);
  source.SetText(2, 2, QStringLiteral("银行存款"));
  const QString text = source.BlockText(CellRange::All());
  // Cells are separated by tabs and each row ends with a newline. Empty cells still get their tab,
  // which keeps later columns in place, and numbers go out as shown, not as stored.
  EXPECT_EQ(text, QStringLiteral("1001\t库存现金\t1,234.50\n\t银行存款\t\n"));

  GridModel target(2, 3);
  // The column must hold numbers before the paste, so that "1,234.50" with its comma is read back
  // as 1234.5.
  target.SetNumberCells(CellRange::Column(3));
  target.PasteText(1, 1, text);
  EXPECT_DOUBLE_EQ(target.Value(1, 3), 1234.5);
  EXPECT_EQ(target.Text(2, 2), QStringLiteral("银行存款"));
}

TEST(GridModelTest, OutlineBorderSetsOnlyTheOuterEdges) {
  GridModel grid(3, 3);
  grid.SetBorder(CellRange::Block(1, 1, 3, 3), Grid::Edge::Outline, {Grid::LineStyle::Thick, 0});
  EXPECT_EQ(grid.Style(1, 1).borders.left.style, Grid::LineStyle::Thick);
  EXPECT_EQ(grid.Style(1, 1).borders.top.style, Grid::LineStyle::Thick);
  EXPECT_EQ(grid.Style(3, 3).borders.right.style, Grid::LineStyle::Thick);
  EXPECT_EQ(grid.Style(3, 3).borders.bottom.style, Grid::LineStyle::Thick);
  EXPECT_TRUE(grid.Style(2, 2).borders.IsEmpty());
  // This cell is on the outline's top edge, but its left side lies inside the block, so position
  // in an outer row must not bring every edge.
  EXPECT_EQ(grid.Style(1, 2).borders.left.style, Grid::LineStyle::None);
}

TEST(GridModelTest, SuspendedRedrawSendsOneNoticeAtTheEnd) {
  GridModel grid(0, 4);
  int dataNotices = 0;
  int rowNotices = 0;
  QObject::connect(&grid, &GridModel::dataChanged, [&] { ++dataNotices; });
  QObject::connect(&grid, &GridModel::rowFormatChanged, [&] { ++rowNotices; });
  // The handlers are connected before redraw is switched off, so any notice slipping out during
  // the 500 text and 500 height changes would be counted.
  grid.SetRedraw(false);
  grid.SetRowCount(500);
  for (int r = 1; r <= 500; ++r) {
    grid.SetText(r, 1, QString::number(r));
    grid.SetRowHeight(r, 20);
  }
  EXPECT_EQ(dataNotices, 0);
  EXPECT_EQ(rowNotices, 0);
  grid.SetRedraw(true);
  // Held-back changes are merged by kind: one notice for all the texts, one for all the heights.
  // After that each change sends its own again.
  EXPECT_EQ(dataNotices, 1);
  EXPECT_EQ(rowNotices, 1);
  grid.SetText(1, 1, QStringLiteral("x"));
  EXPECT_EQ(dataNotices, 2);
}

TEST(GridModelTest, LockedAndStaticCellsAreNotEditable) {
  GridModel grid(1, 4);
  grid.SetCellType(CellRange::Cell(1, 2), CellType::StaticText);
  grid.SetCellType(CellRange::Cell(1, 3), CellType::Check);
  grid.SetLocked(CellRange::Cell(1, 4), true);
  // Qt indexes count from 0, so index(0, 0) is cell (1,1) and index(0, 3) is the locked cell
  // (1,4).
  EXPECT_TRUE(grid.flags(grid.index(0, 0)) & Qt::ItemIsEditable);
  EXPECT_FALSE(grid.flags(grid.index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_TRUE(grid.flags(grid.index(0, 2)) & Qt::ItemIsUserCheckable);
  EXPECT_FALSE(grid.flags(grid.index(0, 3)) & Qt::ItemIsEditable);
  // This is the way a Qt view reports a click on a check box, and the result must be readable
  // through the grid's own IsChecked.
  grid.setData(grid.index(0, 2), Qt::Checked, Qt::CheckStateRole);
  EXPECT_TRUE(grid.IsChecked(1, 3));
}

TEST(GridModelTest, LastDataRowAndColumnIgnoreEmptyCells) {
  GridModel grid(10, 10);
  EXPECT_EQ(grid.LastDataRow(), 0);
  // The two texts are placed so that the last row and the last column come from different cells:
  // row 6 from "y", column 7 from "x". An empty grid gives 0.
  grid.SetText(4, 7, QStringLiteral("x"));
  grid.SetText(6, 2, QStringLiteral("y"));
  EXPECT_EQ(grid.LastDataRow(), 6);
  EXPECT_EQ(grid.LastDataColumn(), 7);
}

// An edit taken back puts back everything the window changed while the user typed: texts, styles,
// rows added with their spans; only the cells that differ are redrawn.
TEST(GridModelTest, RestoredContentIsWhatWasSavedWithNoticesForWhatDiffered) {
  GridModel grid(3, 3);
  grid.SetNumberCells(CellRange::Column(2));
  grid.SetText(1, 1, QStringLiteral("现金"));
  grid.SetNumber(1, 2, 200);
  grid.SetNumber(3, 2, 500);
  grid.AddSpan(3, 1, 1, 3);
  // All the cases share this one saved state and one grid, so each restore also sets the starting
  // point for the next case.
  const GridModel::Content saved = grid.SavedContent();

  struct Case {
    const char* name;
    std::function<void(GridModel&)> change;
    int notices;  // dataChanged notices, or -1 for a reset of the whole grid
  } cases[] = {
      {"one figure and what followed from it", [](GridModel& g) { g.SetNumber(1, 2, 9); g.SetNumber(3, 2, 309); }, 1},
      {"a colour", [](GridModel& g) { g.SetBackColor(CellRange::Row(2), Grid::MakeRgb(204, 204, 255)); }, 1},
      {"a row added with a span",
       [](GridModel& g) {
         // The new row pushes the saved span from row 3 to row 4. With a different row count,
         // single cells cannot be compared in place, so a reset is expected.
         g.InsertRows(3);
         g.AddSpan(3, 1, 1, 2);
       },
       -1},
      {"nothing", [](GridModel&) {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change(grid);
    int notices = 0;
    int resets = 0;
    // Connected only after the change, so that the change's own notices are not counted. The first
    // case alters two cells, yet the restore sends one notice covering both.
    const auto data = QObject::connect(&grid, &GridModel::dataChanged, [&] { ++notices; });
    const auto reset = QObject::connect(&grid, &GridModel::modelReset, [&] { ++resets; });
    ASSERT_TRUE(grid.RestoreContent(saved));
    // The handlers hold references to counters that end with this pass, while the grid lives on.
    // Left connected, they would write to dead variables during the next case.
    QObject::disconnect(data);
    QObject::disconnect(reset);
    // For -1 the number of resets is compared with 1; otherwise the number of dataChanged notices
    // is compared with the case's figure.
    EXPECT_EQ(c.notices < 0 ? resets : notices, c.notices < 0 ? 1 : c.notices);
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.Text(1, 1), QStringLiteral("现金"));
    EXPECT_EQ(grid.Text(1, 2), QStringLiteral("200.00"));
    EXPECT_EQ(grid.Text(3, 2), QStringLiteral("500.00"));
    EXPECT_FALSE(grid.Style(2, 1).hasBackColor);
    EXPECT_EQ(grid.Spans(), std::vector<CellRange>{CellRange::Block(3, 1, 3, 3)});
  }
  // Columns added since leave nothing to put back.
  grid.SetColumnCount(4);
  grid.SetText(1, 1, QStringLiteral("x"));
  // The saved state has three columns and the grid now has four, so the restore is refused, and a
  // refusal must change nothing: the "x" stays.
  EXPECT_FALSE(grid.RestoreContent(saved));
  EXPECT_EQ(grid.Text(1, 1), QStringLiteral("x"));
}

}  // namespace
