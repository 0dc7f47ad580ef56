// Pictures of the three query dialogs, the two bank-statement windows and the three books, saved
// when QUORVANE_SCREENSHOTS names a folder. They are for looking at, not assertions.

#include "BookWindowFixture.h"
#include "app/ui/AppWindows.h"

namespace {

class BookScreenshots : public BookWindowFixture {};

TEST_F(BookScreenshots, DialogsAndBooks) {
  ASSERT_TRUE(AppWindows::Resize(main, QSize(1280, 800)));
  for (const Book& book : {kRest, kTrial, kLedger}) {
    // Level 2 with every account, so the indented names and the blank figures show.
    BookWindow* window = OpenFromMenu(book, [&](BookQueryDialog* d) {
      QApplication::processEvents();
      AppWindows::Screenshot(d, QString::fromLatin1(book.dialog));
      Child<QComboBox>(d, "ComboJC")->setCurrentIndex(1);
      Child<QCheckBox>(d, "CheckDisplay")->setChecked(false);
    });
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    AppWindows::Screenshot(main, QString::fromLatin1(book.window));
    // The dialog's defaults: the accounts with figures and the totals row in sight.
    ASSERT_NE(OpenFromMenu(book), nullptr);
    QApplication::processEvents();
    AppWindows::Screenshot(main, QString::fromLatin1(book.window) + QStringLiteral("Figures"));
  }
  for (const char* name : {"frmBankBill", "frmBankBillInit"}) {
    QWidget* window = ModWindows::Create(QString::fromLatin1(name), main);
    ASSERT_NE(window, nullptr);
    window->show();
    QApplication::processEvents();
    AppWindows::Screenshot(window, QString::fromLatin1(name));
    ModWindows::Unregister(window);
    delete window;
  }
  SUCCEED();
}

// 科目余额表 of February with an eight-digit balance in its narrowest column, and its preview.
TEST_F(BookScreenshots, TheBalanceTableOfALargeBalanceAndItsPreview) {
  Store(5, QDate(2009, 1, 26), {{"1002", 23228695.59, 0}, {"3101", 0, 23228695.59}});
  CloseJanuary();
  BookWindow* window = OpenFromMenu(kRest, [](BookQueryDialog* d) {
    Child<QComboBox>(d, "ComboStartMonth")->setCurrentIndex(1);
    Child<QComboBox>(d, "ComboEndMonth")->setCurrentIndex(1);
  });
  ASSERT_NE(window, nullptr);
  PictureWithPreview(window, QStringLiteral("frmRest_large_balance"));
  SUCCEED();
}

// The trial balance's query dialog as it opens, and after a first digit.
TEST_F(BookScreenshots, TheTrialBalanceDialogAfterAFirstDigit) {
  OnMenuDialog<BookQueryDialog>(kTrial.menu, [](BookQueryDialog* dialog) {
    QApplication::processEvents();
    AppWindows::Screenshot(dialog, QStringLiteral("frmTrialBalanceSearch_opened"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
    AppWindows::Screenshot(dialog, QStringLiteral("frmTrialBalanceSearch_first_digit"));
  });
  SUCCEED();
}

}  // namespace
