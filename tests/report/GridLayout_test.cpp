/*
 * Loads JSON page layouts into a GridModel and checks what the grid then holds: texts, spans,
 * borders, hidden columns, cell formats and print margins. Layouts come in by file path, by
 * resource path or as JSON text, and failure is told by a false return with the reason in an error
 * string. Loading is all or nothing: a good layout replaces what the grid held before, a faulty
 * one leaves the grid unchanged.
 */
#include <QFile>
#include <gtest/gtest.h>

#include "report/GridLayout.h"
#include "report/GridModel.h"
#include "report/PrintPagination.h"
#include "support/ShippedResources.h"

namespace {

// Points at the JSON file on disk, so the tests that use it also run in a build without
// compiled-in layouts.
QString LayoutFile(const QString& name) {
  return ShippedResourcesDir() + QStringLiteral("/layouts/") + name + QStringLiteral(".json");
}

TEST(GridLayoutTest, EveryShippedLayoutLoads) {
  for (const char* name : {"voucher_page", "ledger_print", "open_items_print"}) {
    GridModel grid;
    QString error;
    EXPECT_TRUE(GridLayout::Load(LayoutFile(QLatin1String(name)), grid, &error)) << name << ": " << error.toStdString();
  }
}

TEST(GridLayoutTest, TheBuiltInLayoutsLoadFromTheProgramsResources) {
  // One layout stands for all three here: once voucher_page is found, a missing ledger_print or
  // open_items_print fails the test instead of skipping it.
  if (!QFile::exists(GridLayout::Builtin(QStringLiteral("voucher_page")))) {
    GTEST_SKIP() << "the layouts are not compiled into this build";
  }
  for (const char* name : {"voucher_page", "ledger_print", "open_items_print"}) {
    GridModel grid;
    QString error;
    EXPECT_TRUE(GridLayout::Load(GridLayout::Builtin(QLatin1String(name)), grid, &error)) << error.toStdString();
  }
}

TEST(GridLayoutTest, TheVoucherPageHoldsTheCellsTheVoucherPrintWrites) {
  GridModel grid;
  ASSERT_TRUE(GridLayout::Load(LayoutFile(QStringLiteral("voucher_page")), grid));
  EXPECT_EQ(grid.RowCount(), 24);
  EXPECT_GE(grid.ColumnCount(), 13);
  // Each written cell is the top-left cell of its span, so the text shows over the whole field.
  for (auto [row, col] : {std::pair{1, 5}, {5, 4}, {5, 10}, {8, 1}, {8, 3}, {8, 9}, {8, 11}, {16, 11}, {18, 9},
                          {18, 11}, {20, 1}}) {
    // SpanAt answers for every cell a span covers, so finding a span is not enough; its first row
    // and column must be the cell itself. Text written to another cell of the span would not show.
    const auto span = grid.SpanAt(row, col);
    ASSERT_TRUE(span.has_value()) << row << "," << col;
    EXPECT_EQ(span->row1, row);
    EXPECT_EQ(span->col1, col);
  }
  EXPECT_EQ(grid.Text(7, 9), QStringLiteral("借方金额"));
  EXPECT_EQ(grid.Style(18, 12).borders.right.style, Grid::LineStyle::Thick);
  EXPECT_FALSE(grid.Print().columnHeaders);
  EXPECT_DOUBLE_EQ(grid.Print().marginTop, 864);
  EXPECT_DOUBLE_EQ(grid.Print().marginLeft, 576);
  EXPECT_DOUBLE_EQ(grid.Print().marginRight, 144);
  EXPECT_DOUBLE_EQ(grid.Print().marginBottom, 576);

  // Two voucher pages fit on one portrait A4 sheet within those margins.
  grid.CopyRange(Grid::CellRange::Rows(1, 24), 25, 1);
  // The copy fills rows 25 to 48, so 48 rows have to fit. The frame repeats the layout's margins
  // in a unit twenty times larger: 864 / 20 = 43.2 = 0.6 * 72. Changing a margin in the layout
  // means changing it here too.
  PrintPagination::PageFrame frame;
  frame.marginTop = 0.6 * 72;
  frame.marginLeft = 0.4 * 72;
  frame.marginRight = 0.1 * 72;
  frame.marginBottom = 0.4 * 72;
  const auto pages = PrintPagination::Paginate(grid, frame);
  ASSERT_EQ(pages.size(), 1u);
  // One page alone could still have cut off columns; ending at the last column shows that the
  // width fits as well.
  EXPECT_EQ(pages[0].lastColumn, grid.ColumnCount());
}

TEST(GridLayoutTest, TheLedgerPrintHasTheLedgerColumns) {
  GridModel grid;
  ASSERT_TRUE(GridLayout::Load(LayoutFile(QStringLiteral("ledger_print")), grid));
  // The count includes the two hidden columns, so hiding a column does not renumber the others.
  EXPECT_EQ(grid.ColumnCount(), 10);
  EXPECT_TRUE(grid.IsColumnHidden(9));
  EXPECT_TRUE(grid.IsColumnHidden(10));
  EXPECT_DOUBLE_EQ(grid.ColumnWidth(4), 47.25);
  grid.SetRowCount(1);  // rows appended later take the column formats
  EXPECT_EQ(grid.CellTypeOf(1, 8), Grid::CellType::Number);
  EXPECT_EQ(grid.HeaderText(1, 7), QStringLiteral("余额"));
}

TEST(GridLayoutTest, AFaultyLayoutLeavesTheGridAsItWas) {
  struct Case {
    const char* json;
    const char* reason;
  };
  // Most faults come after a valid row and column count, so a loader that applied keys as it read
  // them would already have resized the grid. The span case starts inside the 2 by 2 grid at its
  // last cell and reaches past the edge.
  const Case cases[] = {
      {R"({"rowCount": 2, "columnCount": 2, "colour": true})", "unknown key"},
      {R"({"rowCount": 2, "columnCount": 2, "cells": [{"at": [3, 1], "text": "x"}]})", "outside"},
      {R"({"rowCount": 2, "columnCount": 2, "cells": [{"at": [1, 1], "type": "date"}]})", "unknown cell type"},
      {R"({"rowCount": 2, "columnCount": 2, "cells": [{"at": [1, 1], "back": "red"}]})", "colour"},
      {R"({"rowCount": 2, "columnCount": 2, "cells": [{"at": [2, 2], "span": [2, 1]}]})", "span"},
      {R"({"rowCount": "2"})", "number"},
      {R"([1, 2])", "object"},
      {R"({"rowCount": 2,)", "JSON"},
  };
  for (const Case& c : cases) {
    GridModel grid(1, 1);
    grid.SetText(1, 1, QStringLiteral("kept"));
    QString error;
    EXPECT_FALSE(GridLayout::LoadFromJson(QByteArray(c.json), grid, &error)) << c.json;
    // The reason is only a fragment of the message, so the wording around it may change, but these
    // words must stay.
    EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << c.json << " -> " << error.toStdString();
    EXPECT_EQ(grid.Text(1, 1), QStringLiteral("kept"));
    EXPECT_EQ(grid.RowCount(), 1);
  }
  GridModel grid;
  QString error;
  EXPECT_FALSE(GridLayout::Load(QStringLiteral("/no/such/layout.json"), grid, &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST(GridLayoutTest, ALayoutReplacesEverythingTheGridHeld) {
  GridModel grid(5, 5);
  grid.SetText(3, 3, QStringLiteral("old"));
  grid.AddSpan(1, 1, 2, 2);
  // Red is set on the whole grid, so it would also reach cells the new layout does not mention,
  // such as (2,2), if old styles survived.
  grid.SetBackColor(Grid::CellRange::All(), Grid::MakeRgb(255, 0, 0));
  grid.Print().header = QStringLiteral("/c旧");
  ASSERT_TRUE(GridLayout::LoadFromJson(R"({"rowCount": 2, "columnCount": 2,
      "cells": [{"at": [1, 1], "text": "新", "font": {"bold": true}, "border": {"outline": "double", "color": "#0000FF"}}]})",
                                       grid));
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_TRUE(grid.Spans().empty());
  EXPECT_FALSE(grid.Style(2, 2).hasBackColor);
  // The JSON has no print settings, so an absent key has to mean the default and not the previous
  // value.
  EXPECT_EQ(grid.Print().header, QString());
  EXPECT_EQ(grid.Text(1, 1), QStringLiteral("新"));
  // On a single cell the outline is all four of its edges, so the top one is doubled too, in the
  // given colour.
  EXPECT_EQ(grid.Style(1, 1).borders.top, (Grid::BorderLine{Grid::LineStyle::Double, 0x0000FF}));
}

TEST(GridLayoutTest, SavedLayoutFilesMapToTheBuiltInLayouts) {
  EXPECT_EQ(GridLayout::ForSavedLayout(QStringLiteral("\\bill\\test2.ss6")), QStringLiteral(":/layouts/voucher_page.json"));
  EXPECT_EQ(GridLayout::ForSavedLayout(QStringLiteral("/p/Dat/Number.ss6")), QStringLiteral(":/layouts/ledger_print.json"));
  EXPECT_EQ(GridLayout::ForSavedLayout(QStringLiteral("\\Bill\\new.ss6")), QStringLiteral(":/layouts/open_items_print.json"));
  // A file with no built-in layout gives an empty string, even in the same folder as one that has
  // one.
  EXPECT_EQ(GridLayout::ForSavedLayout(QStringLiteral("\\bill\\bill.ss6")), QString());
}

}  // namespace
