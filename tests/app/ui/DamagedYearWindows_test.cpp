// Windows of the month on a year damaged while the program has it open, where the window itself
// decides what a failed read means: the damage is told once with its remedy, never as a chart
// without accounts, a broken tree, an account that does not exist or a list read in silence.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "accounts/ui/frmAccountSelect.h"
#include "accountsets/ui/frmAccountWrapInfo.h"
#include "auxiliary/ui/frmCurrentAccountReportSel.h"
#include "masterdata/ui/frmRateShow.h"
#include "support/DamagedBooks.h"

namespace {

class DamagedYearWindows : public DamagedBooks {
 protected:
  // A new act of the user: the damage may be told again.
  void NextAct() {
    QApplication::processEvents();
    prompter.Clear();
  }
};

TEST_F(DamagedYearWindows, TheAccountPickerTellsAnUnreadChartNotABrokenTreeOrNoAccounts) {
  Damage(QStringLiteral("TBL_Account"));
  frmAccountSelect picker(0);
  EXPECT_EQ(picker.findChild<QTreeWidget*>(QStringLiteral("TreeView1"))->topLevelItemCount(), 0);
  ExpectToldOnce();
  NextAct();
  picker.Submit();
  EXPECT_FALSE(picker.Chosen().has_value());
  ExpectToldOnce();
}

TEST_F(DamagedYearWindows, TheCurrencyListTellsARateQueryThatFails) {
  frmRateShow list;
  auto* grid = list.findChild<QTableWidget*>(QStringLiteral("dgRate"));
  ASSERT_EQ(grid->rowCount(), 2);
  Damage(QStringLiteral("TBL_Rate"));
  list.findChild<QPushButton*>(QStringLiteral("cmdSearch"))->click();
  ExpectToldOnce();
  NextAct();
  frmRateShow opened;
  ExpectToldOnce();
}

TEST_F(DamagedYearWindows, TheStatementDialogTellsAnUnreadChartNotAnAccountThatDoesNotExist) {
  frmCurrentAccountReportSel dialog;
  Damage(QStringLiteral("TBL_Account"));
  dialog.findChild<QLineEdit*>(QStringLiteral("txtAccCode"))->setText(QStringLiteral("1131"));
  NextAct();
  EXPECT_FALSE(dialog.Confirm());
  ExpectToldOnce();
}

TEST_F(DamagedYearWindows, TheSetsFactsPageShowsNoFactsOfAnUnreadYear) {
  Damage(QStringLiteral("TBL_AccountWrapInfo"));
  frmAccountWrapInfo page;
  ExpectToldOnce();
  for (const char* fact : {"lblCmpName", "lblCmpWrapStartDate", "lblCmpNatualMoney"}) {
    SCOPED_TRACE(fact);
    EXPECT_EQ(page.findChild<QLabel*>(QString::fromLatin1(fact))->text(), QString());
  }
}

}  // namespace
