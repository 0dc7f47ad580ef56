// Pictures of the statement chooser and the three statements over a month with sales, tax and
// expenses, saved when QUORVANE_SCREENSHOTS names a folder. They are for looking at, not
// assertions.

#include <QComboBox>

#include "app/ui/AppWindows.h"
#include "books/ui/BookWindowFixture.h"
#include "statements/frmFinanceReport.h"

namespace {

class StatementScreenshots : public BookWindowFixture {};

TEST_F(StatementScreenshots, ChooserAndStatements) {
  // A sale with its output tax, the tax paid and the office costs of January.
  Store(4, QDate(2009, 1, 25), {{"1002", 11700, 0}, {"5101", 0, 10000}, {"21710105", 0, 1700}});
  Store(5, QDate(2009, 1, 28), {{"21710102", 1200, 0}, {"1002", 0, 1200}});
  main->resize(1280, 800);
  QApplication::processEvents();
  const struct {
    const char* menu;
    const char* window;
  } statements[] = {{"MenuAsset", "frmAsset"}, {"MenuProfit", "frmprofit"}, {"MenuTax", "frmShouldTax"}};
  bool first = true;
  for (const auto& s : statements) {
    WhenModal([&](QWidget* modal) {
      QApplication::processEvents();
      if (first) AppWindows::Screenshot(modal, QStringLiteral("frmFinanceReport"));
      first = false;
      static_cast<frmFinanceReport*>(modal)->Confirm();
    });
    main->MenuAction(QString::fromLatin1(s.menu))->trigger();
    QApplication::processEvents();
    ASSERT_NE(ModWindows::FindLoaded(QString::fromLatin1(s.window)), nullptr) << s.window;
    AppWindows::Screenshot(main, QString::fromLatin1(s.window));
  }
  SUCCEED();
}

}  // namespace
