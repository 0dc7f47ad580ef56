// A list that lets its empty columns give way: a column that holds nothing is drawn as narrow as
// its header, a text column as wide as its widest text (to half the view at most), and the grid's
// own widths, which the printed page follows, stay. Rows written on demand count once written.

#include <QApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <gtest/gtest.h>

#include "grid/ui/GridDelegate.h"
#include "grid/ui/GridQt.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"

namespace {

constexpr int kName = 1;    // text
constexpr int kAmount = 2;  // numbers, blanked where zero
constexpr int kCode = 3;    // text, empty but on the last row

int TextPixels(const SpreadGrid& view, const GridModel& grid, int row, int col) {
  const QFontMetricsF metrics(GridQt::ToFont(grid.Style(row, col).font, grid.Font()), view.viewport());
  return int(std::ceil(metrics.horizontalAdvance(grid.Text(row, col)))) + 2 * GridDelegate::kTextMargin;
}

TEST(EmptyColumnsGiveWay, EmptyColumnsNarrowToTheirHeadersAndTextColumnsHoldTheirTextsAsRowsAreWritten) {
  const QString longName = QStringLiteral("应交税金 - 应交增值税 - 出口抵减内销产品应纳税额");
  const int rows = 3000;
  struct Case {
    bool giveWay;
    bool narrowed;
  };
  for (const Case c : {Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(c.giveWay ? "giving way" : "not giving way");
    GridModel list(0, 3);
    list.SetColumnHeaderRows(1);
    list.SetHeaderTexts(1, {QStringLiteral("科目名称"), QStringLiteral("外币借方金额"), QStringLiteral("往来编号")});
    for (int col = 1; col <= 3; ++col) list.SetColumnWidth(col, 14);
    list.SetNumberCells(Grid::CellRange::Column(kAmount));
    list.SetRowsOnDemand(rows, [&](GridModel& into, int row) {
      into.SetText(row, kName, row == 1 ? longName : QStringLiteral("现金"));
      into.SetText(row, kAmount, QStringLiteral(" "));  // a zero amount, blanked
      if (row == rows) into.SetText(row, kCode, QStringLiteral("01"));
    });
    SpreadGrid view;
    view.SetModel(&list);
    view.SetEmptyColumnsGiveWay(c.giveWay);
    view.resize(900, 300);
    view.show();
    QApplication::processEvents();
    view.viewport()->repaint();
    QApplication::processEvents();
    const int own = view.ColumnPixels(14);
    const int header = QFontMetrics(view.horizontalHeader()->font()).horizontalAdvance(QStringLiteral("外币借方金额"));
    EXPECT_EQ(view.columnWidth(kName - 1) >= TextPixels(view, list, 1, kName), c.giveWay) << view.columnWidth(kName - 1);
    EXPECT_EQ(view.columnWidth(kAmount - 1) < own, c.narrowed);
    EXPECT_GE(view.columnWidth(kAmount - 1), header) << "the header of an empty column is cut short";
    EXPECT_EQ(view.columnWidth(kCode - 1) < own, c.narrowed);
    EXPECT_EQ(list.ColumnWidth(kName), 14) << "the printed page's widths changed";
    EXPECT_GT(list.UnwrittenRowCount(), rows - 100) << "fitting the columns wrote the list";

    // The last row fills the code column: written as it comes into sight, the column widens again.
    view.scrollToBottom();
    QApplication::processEvents();
    view.viewport()->repaint();
    QApplication::processEvents();
    EXPECT_EQ(view.columnWidth(kCode - 1), own);
    EXPECT_EQ(view.columnWidth(kAmount - 1) < own, c.narrowed);
    view.scrollToTop();
    QApplication::processEvents();
  }
}

}  // namespace
