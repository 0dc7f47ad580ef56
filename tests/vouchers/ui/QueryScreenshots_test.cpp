// Pictures of the voucher query, saved when QUORVANE_SCREENSHOTS names a folder: the dialog with
// its advanced panel, the result list in review mode and at the end of a long list, and the
// posting dialog. They are for looking at, not assertions.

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
  main->resize(1200, 720);
  // A line with a foreign amount and a quantity, and a large amount.
  Store(4, QDate(2009, 1, 25), {{"1002", 123456789012.35, 0}, {"4101", 0, 123456789012.35}});
  frmBillCheck* list = ListOf(QStringLiteral("CHECK"), QStringLiteral("2009-01-01"), QStringLiteral("2009-01-31"));
  ASSERT_NE(list, nullptr);
  Shoot(main, QStringLiteral("frmBillCheck"));
}

// The end of a long list, whose rows are written as they come into view.
TEST_F(QueryScreenshots, TheEndOfALongList) {
  main->resize(1200, 720);
  for (qint32 no = 4; no <= 120; ++no) {
    Store(no, QDate(2009, 1, 25), {{"1001", double(no), 0}, {"1002", 0, double(no)}}, 0, no % 10 == 0 ? 1 : 0);
  }
  frmBillCheck* list = ListOf(QStringLiteral("SEARCH"), QStringLiteral("2009-01-01"), QStringLiteral("2009-01-31"));
  ASSERT_NE(list, nullptr);
  list->Grid()->setFocus();
  QTest::keyClick(list->Grid(), Qt::Key_End, Qt::ControlModifier);
  QTest::keyClick(list->Grid(), Qt::Key_Home);
  Shoot(main, QStringLiteral("frmBillCheck-end"));
}

TEST_F(QueryScreenshots, ThePostingDialog) {
  WhenModal([](QWidget* dialog) {
    Shoot(dialog, QStringLiteral("frmCertificatePosting"));
    dialog->close();
  });
  main->MenuAction(QStringLiteral("MenuPostBill"))->trigger();
}

}  // namespace
