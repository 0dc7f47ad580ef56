// Pictures of the three query dialogs, the two bank-statement windows and the three books, saved
// when QUORVANE_SCREENSHOTS names a folder. They are for looking at, not assertions.

#include "BookWindowFixture.h"
#include "app/ui/AppWindows.h"

namespace {

class BookScreenshots : public BookWindowFixture {};

TEST_F(BookScreenshots, DialogsAndBooks) {
  main->resize(1280, 800);
  QApplication::processEvents();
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

}  // namespace
