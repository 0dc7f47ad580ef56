// Rows written on demand: whatever reads or changes a grid first, it sees the rows exactly as if
// they had all been written at once, and rows nobody touches are never written.

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "report/GridModel.h"

using Grid::CellRange;
using Grid::CellType;

namespace {

constexpr int kRows = 8;
constexpr int kColumns = 4;

// Row r: text "r<r>" in column 1, a number in column 2 (zero on even rows, blanked), row 3 on
// yellow and with a line under it, row 5 red.
void WriteRow(GridModel& grid, int row) {
  grid.SetText(row, 1, QStringLiteral("r%1").arg(row));
  grid.SetNumber(row, 2, row % 2 == 0 ? 0.0 : row * 1.5);
  if (row == 3) {
    grid.SetBackColor(CellRange::Block(row, 1, row, 2), Grid::MakeRgb(255, 255, 0));
    grid.SetBorder(CellRange::Row(row), Grid::Edge::Bottom, {Grid::LineStyle::Solid, 0});
  }
  if (row == 5) grid.SetForeColor(CellRange::Row(row), Grid::MakeRgb(255, 0, 0));
  grid.BlankZeroNumberCells(CellRange::Row(row));
}

void Prepare(GridModel& grid) {
  grid.SetColumnCount(kColumns);
  grid.SetNumberCells(CellRange::Column(2));
}

// Every cell's raw text, shown text, type, colours and bottom line, one row a line.
std::string GridModelOnDemandDump(const GridModel& grid) {
  std::string out;
  for (int r = 1; r <= grid.RowCount(); ++r) {
    for (int c = 1; c <= grid.ColumnCount(); ++c) {
      const Grid::CellStyle& s = grid.Style(r, c);
      out += QStringLiteral("%1/%2/%3/%4%5/%6 ")
                 .arg(grid.RawText(r, c), grid.Text(r, c))
                 .arg(int(s.type))
                 .arg(s.hasBackColor ? s.backColor : 1u)
                 .arg(s.hasForeColor ? s.foreColor : 1u)
                 .arg(int(s.borders.bottom.style))
                 .toStdString();
    }
    out += '\n';
  }
  return out;
}

TEST(GridModelOnDemand, EveryRoadReadsTheRowsAsIfAllWereWrittenAtOnce) {
  const struct {
    const char* road;
    std::function<void(GridModel&)> act;
  } roads[] = {
      {"nothing", [](GridModel&) {}},
      {"a cell changed", [](GridModel& g) { g.SetText(4, 1, QStringLiteral("x")); }},
      {"a block styled", [](GridModel& g) { g.SetLocked(CellRange::Block(2, 1, 6, 4), true); }},
      {"a column styled", [](GridModel& g) { g.SetAlignment(CellRange::Column(1), Grid::HAlign::Right); }},
      {"texts cleared", [](GridModel& g) { g.ClearText(CellRange::Block(5, 1, 7, 1)); }},
      {"rows inserted", [](GridModel& g) { g.InsertRows(3, 2); }},
      {"rows deleted", [](GridModel& g) { g.DeleteRows(2, 3); }},
      {"rows appended", [](GridModel& g) { g.SetRowCount(kRows + 2); }},
      {"a column inserted", [](GridModel& g) { g.InsertColumns(1); }},
      {"a column deleted", [](GridModel& g) { g.DeleteColumns(1); }},
      {"rows copied", [](GridModel& g) { g.CopyRange(CellRange::Rows(1, 3), 6, 1); }},
      {"zeros blanked", [](GridModel& g) { g.BlankZeroNumberCells(); }},
      {"the last data row", [](GridModel& g) { g.SetText(1, 4, QString::number(g.LastDataRow())); }},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.road);
    GridModel atOnce;
    Prepare(atOnce);
    atOnce.SetRowCount(kRows);
    for (int r = 1; r <= kRows; ++r) WriteRow(atOnce, r);
    road.act(atOnce);

    GridModel onDemand;
    Prepare(onDemand);
    onDemand.SetRowsOnDemand(kRows, WriteRow);
    road.act(onDemand);
    EXPECT_EQ(GridModelOnDemandDump(onDemand), GridModelOnDemandDump(atOnce));

    // Copied into another grid, the rows come along written as well.
    GridModel copy;
    GridModel source;
    Prepare(source);
    source.SetRowsOnDemand(kRows, WriteRow);
    road.act(source);
    copy.CopyRange(source, CellRange::All(), 1, 1);
    EXPECT_EQ(GridModelOnDemandDump(copy), GridModelOnDemandDump(atOnce));
  }
}

TEST(GridModelOnDemand, OnlyTheRowsReadAreWrittenAndSendNoNotice) {
  std::multiset<int> written;
  GridModel grid;
  Prepare(grid);
  grid.SetRowsOnDemand(100000, [&written](GridModel& g, int row) {
    written.insert(row);
    WriteRow(g, row);
  });
  EXPECT_TRUE(written.empty());
  int changed = 0;
  QObject::connect(&grid, &QAbstractItemModel::dataChanged, [&changed] { ++changed; });

  EXPECT_EQ(grid.data(grid.index(99999, 0)).toString(), QStringLiteral("r100000"));
  EXPECT_EQ(grid.Text(3, 2), QStringLiteral("4.50"));
  EXPECT_EQ(grid.Text(3, 1), QStringLiteral("r3"));
  EXPECT_EQ(written, (std::multiset<int>{3, 100000}));
  EXPECT_EQ(changed, 0);

  // A change to an unwritten row lands on the row as written, and is told.
  grid.SetText(7, 1, QStringLiteral("x"));
  EXPECT_EQ(grid.Text(7, 1), QStringLiteral("x"));
  EXPECT_EQ(grid.Text(7, 2), QStringLiteral("10.50"));
  EXPECT_EQ(changed, 1);

  // Rows deleted unwritten are never written, and a new fill starts afresh.
  written.clear();
  grid.SetRowCount(0);
  grid.SetRowCount(2);
  EXPECT_EQ(grid.Text(2, 1), QString());
  EXPECT_TRUE(written.empty());
}

// A reader that holds a cell's style (the painter does, while it looks at the neighbours) keeps
// it whole while the rows it reads next are written with styles of their own.
TEST(GridModelOnDemand, AStyleHeldStaysWholeWhileOtherRowsAreWritten) {
  GridModel grid(0, 1);
  grid.SetRowsOnDemand(5000, [](GridModel& g, int row) {
    g.SetBackColor(CellRange::Cell(row, 1), Grid::Rgb(row));
  });
  const Grid::CellStyle& held = grid.Style(1, 1);
  for (int row = 2; row <= grid.RowCount(); ++row) ASSERT_EQ(grid.Style(row, 1).backColor, Grid::Rgb(row));
  EXPECT_TRUE(held.hasBackColor);
  EXPECT_EQ(held.backColor, Grid::Rgb(1));
}

}  // namespace
