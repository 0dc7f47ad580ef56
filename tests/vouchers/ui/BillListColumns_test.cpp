// The query list at 1000 x 667 with vouchers that use neither foreign amounts nor quantities: the
// columns kept for those give way, and the explanation and the account's full name are drawn whole.
// The picture is saved when QUORVANE_SCREENSHOTS names a folder.

#include <QFontMetricsF>
#include <QHeaderView>
#include <QScrollBar>

#include "BillQueryFixture.h"
#include "grid/ui/GridDelegate.h"
#include "grid/ui/GridQt.h"

namespace {

class BillListColumns : public BillQueryFixture {
 protected:
  // The pixels the cell's text needs in the font it is drawn in, with the delegate's margins.
  static int TextPixels(const SpreadGrid& view, int row, int col) {
    const GridModel& grid = *qobject_cast<const GridModel*>(view.model());
    const QFontMetricsF metrics(GridQt::ToFont(grid.Style(row, col).font, grid.Font()), view.viewport());
    return int(std::ceil(metrics.horizontalAdvance(grid.Text(row, col)))) + 2 * GridDelegate::kTextMargin;
  }
};

TEST_F(BillListColumns, TheEmptyColumnsGiveWayAndTheTextColumnsHoldTheirTexts) {
  ASSERT_TRUE(AppWindows::Resize(main, QSize(1000, 667)));
  Store(4, QDate(2009, 1, 25),
        {{"21710108", 1000, 0, "", "冲减上月多计提的出口抵减内销产品应纳税额及附加"}, {"1002", 0, 1000}});
  for (const char* mode : {"CHECK", "SEARCH"}) {
    SCOPED_TRACE(mode);
    frmBillCheck* list = ListOf(QString::fromLatin1(mode), QStringLiteral("2009-01-01"), QStringLiteral("2009-01-31"));
    ASSERT_NE(list, nullptr);
    // The list writes its rows as they are first drawn, and fits its columns to them after.
    AppWindows::Screenshot(main, QStringLiteral("BillListColumns-") + QString::fromLatin1(mode));
    QApplication::processEvents();
    const SpreadGrid& view = *list->Grid();
    const GridModel& grid = list->List();
    ASSERT_GT(grid.RowCount(), 0);
    using namespace BillResultGrid;
    for (int row = 1; row <= grid.RowCount(); ++row) {
      for (const int col : {kColExplanation, kColAccountName}) {
        EXPECT_GE(view.columnWidth(col - 1), TextPixels(view, row, col))
            << "row " << row << " cuts short " << grid.Text(row, col).toStdString();
      }
    }
    // Nothing foreign and no quantity in these vouchers: those columns are as narrow as their headers.
    for (const int col : {kColCurrencyDebit, kColCurrencyCredit, kColRate, kColQuantityDebit, kColQuantityCredit,
                          kColUnitPrice}) {
      EXPECT_LT(view.columnWidth(col - 1), view.ColumnPixels(grid.ColumnWidth(col))) << HeaderTexts()[col - 1].toStdString();
      const int header = QFontMetrics(view.horizontalHeader()->font()).horizontalAdvance(HeaderTexts()[col - 1]);
      EXPECT_GE(view.columnWidth(col - 1), header) << "the header of an empty column is cut short";
    }
    // The rest of the list, scrolled to its right end: the emptied columns and the names in full.
    list->Grid()->horizontalScrollBar()->setValue(list->Grid()->horizontalScrollBar()->maximum());
    AppWindows::Screenshot(main, QStringLiteral("BillListColumns-") + QString::fromLatin1(mode) +
                                     QStringLiteral("-right"));
    list->close();
    QApplication::processEvents();
  }
}

}  // namespace
