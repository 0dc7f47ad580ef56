// Pictures of the statement chooser and the three statements over a month with sales, tax and
// expenses, saved when QUORVANE_SCREENSHOTS names a folder. They are for looking at, not
// assertions.

#include <QCheckBox>
#include <QComboBox>

#include "app/ui/AppWindows.h"
#include "books/ui/BookWindowFixture.h"
#include "periodend/MonthClose.h"
#include "statements/ui/frmAccountReceivableSearch.h"
#include "statements/ui/frmFinanceReport.h"

namespace {

// Seeds a small January ledger, triggers each report's menu item on the real main window, answers
// the query dialog that comes up and takes a picture of the window that results. The handler given
// to WhenModal is registered before trigger(), because the dialog comes up and is confirmed during
// that call. Assertions cover only the setup and the loading of each window; no picture is
// compared with another.
class StatementScreenshots : public BookWindowFixture {};

// Each voucher line is account, debit, credit, and each voucher balances: 11700 = 10000 + 1700 for
// the sale. The second takes 1200 out of 1002 again, leaving 10500 there.
TEST_F(StatementScreenshots, ChooserAndStatements) {
  // A sale with its output tax, the tax paid and the office costs of January.
  Store(4, QDate(2009, 1, 25), {{"1002", 11700, 0}, {"5101", 0, 10000}, {"21710105", 0, 1700}});
  Store(5, QDate(2009, 1, 28), {{"21710102", 1200, 0}, {"1002", 0, 1200}});
  ASSERT_TRUE(AppWindows::Resize(main, QSize(1280, 800)));
  const struct {
    const char* menu;
    const char* window;
  } statements[] = {{"MenuAsset", "frmAsset"}, {"MenuProfit", "frmprofit"}, {"MenuTax", "frmShouldTax"}};
  // The three menu items bring up the same dialog class, so it is pictured once. The flag lives
  // outside the loop and is captured by reference, so clearing it in the first handler holds for
  // the later ones.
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
    // Stops before the picture, which would otherwise show the main window without the statement
    // under that statement's name.
    ASSERT_NE(ModWindows::FindLoaded(QString::fromLatin1(s.window)), nullptr) << s.window;
    AppWindows::Screenshot(main, QString::fromLatin1(s.window));
  }
  SUCCEED();
}

TEST_F(StatementScreenshots, AnalysisDialogAndAnalyses) {
  // Sales to two customers and office, travel and bank costs of January, posted and closed.
  Exec(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC, ACC_JD) "
                      "VALUES ('113101', '华北客户', 2, 1), ('113102', '华南客户', 2, 1)"));
  Store(4, QDate(2009, 1, 25), {{"113101", 11700, 0}, {"5101", 0, 10000}, {"21710105", 0, 1700}});
  Store(5, QDate(2009, 1, 26), {{"113102", 5850, 0}, {"5101", 0, 5000}, {"21710105", 0, 850}});
  // A receipt against the first customer, so 113101 ends at 11700 - 2000 = 9700 beside 5850 on
  // 113102.
  Store(6, QDate(2009, 1, 27), {{"1002", 2000, 0}, {"113101", 0, 2000}});
  Store(7, QDate(2009, 1, 28), {{"550202", 800, 0}, {"550301", 35, 0}, {"1002", 0, 835}});
  // With no WHERE clause this marks all vouchers stored so far, so it stands after the last Store
  // and before the close.
  Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 2, VCH_Post = '李四'"));
  // The analyses need a closed period: without one their menu items answer with a message and no
  // dialog comes up for the handlers below.
  ASSERT_EQ(MonthClose::Close(1).Status, MonthClose::Outcome::Done);
  ASSERT_TRUE(AppWindows::Resize(main, QSize(1280, 800)));
  const struct {
    const char* menu;
    const char* window;
  } analyses[] = {{"MenuReceive", "frmAccountReceivable"}, {"MenuPay", "frmAccountPayable"},
                  {"MenuManageFee", "frmOverheadCharge"}, {"MenuBusinessFee", "frmBusinessExpense"},
                  {"MenuFinanceFee", "frmFinancialExpense"}};
  bool first = true;
  for (const auto& a : analyses) {
    WhenModal([&](QWidget* modal) {
      QApplication::processEvents();
      if (first) AppWindows::Screenshot(modal, QStringLiteral("frmAccountReceivableSearch"));
      first = false;
      Child<QCheckBox>(modal, "CheckDisplay")->setChecked(false);
      static_cast<frmAccountReceivableSearch*>(modal)->Confirm();
    });
    main->MenuAction(QString::fromLatin1(a.menu))->trigger();
    QApplication::processEvents();
    ASSERT_NE(ModWindows::FindLoaded(QString::fromLatin1(a.window)), nullptr) << a.window;
    AppWindows::Screenshot(main, QString::fromLatin1(a.window));
  }
  SUCCEED();
}

}  // namespace
