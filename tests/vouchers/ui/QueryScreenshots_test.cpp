// Pictures of the voucher query, saved when QUORVANE_SCREENSHOTS names a folder: the dialog with
// its advanced panel, the result list in review mode and at the end of a long list, and the
// posting dialog. They are for looking at; the end of the long list also asserts what its picture
// shows.

#include "BillQueryFixture.h"

namespace {

class QueryScreenshots : public BillQueryFixture {
 protected:
  static void Shoot(QWidget* window, const QString& name) {
    QApplication::processEvents();
    AppWindows::Screenshot(window, name);
  }
};

TEST_F(QueryScreenshots, TheDialogWithItsAdvancedPanel) {
  frmBillSearch* search = SearchFromMenu();
  ASSERT_NE(search, nullptr);
  Click(search, "btnHightSelect");
  Child<QLineEdit>(search, "txtAccountCode")->setText(QStringLiteral("1002"));
  Child<QLineEdit>(search, "txtEnter")->setText(QStringLiteral("admin"));
  Shoot(search, QStringLiteral("frmBillSearch-advanced"));
  Click(search, "btnBack");
  Shoot(search, QStringLiteral("frmBillSearch"));
}

TEST_F(QueryScreenshots, TheListInReviewMode) {
  ASSERT_TRUE(AppWindows::Resize(main, QSize(1200, 720)));
  // A line with a foreign amount and a quantity, and a large amount.
  Store(4, QDate(2009, 1, 25), {{"1002", 123456789012.35, 0}, {"4101", 0, 123456789012.35}});
  frmBillCheck* list = ListOf(QStringLiteral("CHECK"), QStringLiteral("2009-01-01"), QStringLiteral("2009-01-31"));
  ASSERT_NE(list, nullptr);
  Shoot(main, QStringLiteral("frmBillCheck"));
}

// The end of a long list, whose rows are written as they come into view: after Ctrl+End and Home
// the last row is the current one, shown whole at the foot of the list from its first column, and
// the rows above it are painted as their vouchers are (记账-120, a red voucher, in red).
TEST_F(QueryScreenshots, TheEndOfALongListShowsItsLastRowWholeAndInItsVouchersColour) {
  ASSERT_TRUE(AppWindows::Resize(main, QSize(1200, 720)));
  for (qint32 no = 4; no <= 120; ++no) {
    Store(no, QDate(2009, 1, 25), {{"1001", double(no), 0}, {"1002", 0, double(no)}}, 0, no % 10 == 0 ? 1 : 0);
  }
  frmBillCheck* list = ListOf(QStringLiteral("SEARCH"), QStringLiteral("2009-01-01"), QStringLiteral("2009-01-31"));
  ASSERT_NE(list, nullptr);
  SpreadGrid* grid = list->Grid();
  const int last = list->List().RowCount();
  ASSERT_GT(grid->rowViewportPosition(last - 1), grid->viewport()->height()) << "the list is longer than the window";
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClick(grid, Qt::Key_Home);
  Shoot(main, QStringLiteral("frmBillCheck-end"));

  // The last row is current, from the first column shown (the list hides its check column).
  EXPECT_EQ(grid->CurrentRow(), last);
  EXPECT_EQ(grid->columnViewportPosition(grid->CurrentColumn() - 1), 0);
  const QRect shown = grid->viewport()->rect();
  const auto rowRect = [grid, &shown](int row) {
    return QRect(0, grid->rowViewportPosition(row - 1), shown.width(), grid->rowHeight(row - 1));
  };
  EXPECT_TRUE(shown.contains(rowRect(last))) << "the last row is cut off or out of view";
  // The head row of 记账-120 above it: its number in the number column, and red ink in the row.
  EXPECT_EQ(list->List().Text(last - 1, BillResultGrid::kColNo).trimmed(), QStringLiteral("120"));
  const QRect headRow = rowRect(last - 1);
  ASSERT_TRUE(shown.contains(headRow));
  const QImage picture = grid->viewport()->grab().toImage();
  int red = 0;
  for (int y = headRow.top(); y <= headRow.bottom(); ++y) {
    for (int x = headRow.left(); x <= headRow.right(); ++x) red += picture.pixelColor(x, y) == QColor(255, 0, 0);
  }
  EXPECT_GT(red, 0) << "the red voucher's row shows no red text";
}

TEST_F(QueryScreenshots, ThePostingDialog) {
  WhenModal([](QWidget* dialog) {
    Shoot(dialog, QStringLiteral("frmCertificatePosting"));
    dialog->close();
  });
  main->MenuAction(QStringLiteral("MenuPostBill"))->trigger();
}

}  // namespace
