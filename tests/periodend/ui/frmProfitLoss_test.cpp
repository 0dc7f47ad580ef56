// The carry-forward window opened from the menu: it shows the scheme and the leaf profit-and-loss
// accounts, carries the month's balances forward and posts only its own vouchers, and closes.

#include <QCheckBox>
#include <QLabel>
#include <QSet>

#include "app/ui/frmBook.h"

#include "platform/Clock.h"
#include "support/DamagedFiles.h"
#include "support/PristineYear.h"
#include "vouchers/ui/BillEditorFixture.h"

namespace {

// The tests drive the window through the main window's menu action or the panel's label, with a
// callback that works on it while it is modal. They seed vouchers by direct SQL, so the ledger
// holds known amounts before the window opens. What the window did is then read back from three
// places: the prompter's texts, the voucher tables and the list of loaded windows. The callback
// has to be set before the action is triggered, and it has to leave the window closed.
class ProfitLossWindow : public BillEditorFixture {
 protected:
  // Opens the window from the menu and runs `step` on it while it is shown.
  void OnDialog(const std::function<void(QWidget*)>& step) {
    // Set inside the callback, so a window that never opened fails the test instead of skipping
    // the checks in the callback.
    bool seen = false;
    WhenModal([&](QWidget* dialog) {
      seen = true;
      EXPECT_EQ(dialog->objectName(), QStringLiteral("frmProfitLoss"));
      EXPECT_EQ(dialog->windowTitle(), QStringLiteral("结转损益"));
      step(dialog);
    });
    QAction* action = main->MenuAction(QStringLiteral("MenuLossProfit"));
    ASSERT_TRUE(action && action->isEnabled());
    action->trigger();
    EXPECT_TRUE(seen);
    // The step must end with the window gone, by a successful carry-forward or by Esc; one left
    // loaded fails here.
    EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmProfitLoss")), nullptr);
  }

  // Writes a balanced voucher dated in January: the expense account is debited and 1001 credited
  // with the same amount. The id links both detail lines to the master row, so each call in a test
  // needs its own id.
  static void Voucher(int id, int no, int status, const char* expense, double amount) {
    Exec(QStringLiteral("INSERT INTO TBL_BillMaster (VCH_MasterId, VCH_BillType, VCH_No, VCH_EnterDate, VCH_Status) "
                        "VALUES (?, 4, ?, '2009-01-15', ?)"),
         {id, no, status});
    Exec(QStringLiteral("INSERT INTO TBL_BillDetail (DTL_MasterId, DTL_AccountCode, DTL_DebitAmount) VALUES (?, ?, ?)"),
         {id, QString::fromLatin1(expense), amount});
    Exec(QStringLiteral("INSERT INTO TBL_BillDetail (DTL_MasterId, DTL_AccountCode, DTL_CreditAmount) "
                        "VALUES (?, '1001', ?)"),
         {id, amount});
  }
};

// Two vouchers of status 1 give expenses of 300 and 120.5, so 3131 must take 420.5.
TEST_F(ProfitLossWindow, CarriesForwardPostsItsOwnVouchersAndCloses) {
  Voucher(1, 1, 1, "550201", 300);
  Voucher(2, 2, 1, "550205", 120.5);
  OnDialog([](QWidget* dialog) {
    EXPECT_EQ(Child<QLabel>(dialog, "Label1")->text(), QStringLiteral("记账"));
    EXPECT_EQ(Child<QLabel>(dialog, "Label2")->text(), QStringLiteral("(3131)本年利润"));
    EXPECT_EQ(Child<QLineEdit>(dialog, "txtBillSummary")->text(), QStringLiteral("结转本期损益"));
    EXPECT_TRUE(Child<QCheckBox>(dialog, "chkProfitLoss")->isChecked());
    EXPECT_EQ(Child<QCheckBox>(dialog, "chkProfitLoss")->text(), QStringLiteral("将结转本期损益产生的凭证立即登账"));
    const GridModel& list = Child<SpreadGrid>(dialog, "fpSpreadProfitLoss")->Model();
    QStringList codes;
    for (int row = 1; row <= list.RowCount(); ++row) codes << list.Text(row, 1);
    EXPECT_TRUE(codes.contains(QStringLiteral("550201")));
    EXPECT_FALSE(codes.contains(QStringLiteral("5502"))) << "only leaves";
    // The side in words: income accounts on the credit side, expenses on the debit side.
    QSet<QString> sides;
    // The set drops repeats, so the comparison needs both words to occur and no third value, not
    // even a blank.
    for (int row = 1; row <= list.RowCount(); ++row) sides.insert(list.Text(row, 3));
    EXPECT_EQ(sides, (QSet<QString>{QStringLiteral("借"), QStringLiteral("贷")}));
    dialog->resize(dialog->size());
    QApplication::processEvents();
    AppWindows::Screenshot(dialog, QStringLiteral("frmProfitLoss"));

    // The text differs from the default checked above, so finding it in the detail lines shows
    // that the typed summary was used.
    Child<QLineEdit>(dialog, "txtBillSummary")->setText(QStringLiteral("结转一月损益"));
    auto* carry = Child<QPushButton>(dialog, "cmdCarryForward");
    EXPECT_EQ(carry->text(), QStringLiteral("结转(&K)"));
    carry->click();
  });
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("2009年1期结转损益成功。")});
  // Number 3 follows the seeded 1 and 2, status 2 is posted, and the date is the month's last day.
  // A second generated voucher would lengthen the joined string and fail the comparison.
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(VCH_No || ':' || VCH_Status || ':' || VCH_EnterDate, ' ') "
                                 "FROM TBL_BillMaster WHERE VCH_Checked = '机制 结转损益'")),
            QStringLiteral("3:2:2009-01-31"));
  // Each expense is credited with its debit balance and 3131 is debited with the sum. The query
  // has no ORDER BY, so the expected text also relies on the order in which the rows are read,
  // 550205 first.
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(DTL_AccountCode || ' ' || DTL_DebitAmount || '/' || "
                                 "DTL_CreditAmount || ' ' || DTL_Explanation, '; ') FROM TBL_BillDetail "
                                 "WHERE DTL_MasterId = 3")),
            QStringLiteral("550205 0.0/120.5 结转一月损益; 550201 0.0/300.0 结转一月损益; 3131 420.5/0.0 结转一月损益"));
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(VCH_Status) FROM TBL_BillMaster WHERE VCH_MasterId < 3")),
            QStringLiteral("1,1"))
      << "the other reviewed vouchers are not posted with them";
}

TEST_F(ProfitLossWindow, EscClosesWithoutCarryingAnything) {
  Voucher(1, 1, 1, "550201", 300);
  OnDialog([](QWidget* dialog) {
    // The key goes to the summary box, not the window, so Esc must work while the user is typing.
    Child<QLineEdit>(dialog, "txtBillSummary")->setFocus();
    QTest::keyClick(Child<QLineEdit>(dialog, "txtBillSummary"), Qt::Key_Escape);
  });
  EXPECT_TRUE(prompter.Messages().empty());
  // The one row is the seeded voucher.
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillMaster")), QStringLiteral("1"));
}

TEST_F(ProfitLossWindow, ThePanelsLabelOpensItToo) {
  frmBook page;
  page.SetMenu();
  auto* label = page.findChild<QLabel*>(QStringLiteral("lblProfit"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text().trimmed(), QStringLiteral("结转损益"));
  EXPECT_TRUE(label->isEnabled());
  bool seen = false;
  WhenModal([&](QWidget* dialog) {
    seen = dialog->objectName() == QStringLiteral("frmProfitLoss");
    // Esc ends the modal window, so that the mouse click below can return.
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  QTest::mouseClick(label, Qt::LeftButton);
  EXPECT_TRUE(seen);
}

TEST_F(ProfitLossWindow, AClosedYearIsRefusedBeforeTheWindowOpens) {
  // With all periods closed the menu entry stays enabled, so the refusal comes from the triggered
  // action and names period 12.
  Exec(QStringLiteral("UPDATE TBL_Range SET Flag = 1"));
  QAction* action = main->MenuAction(QStringLiteral("MenuLossProfit"));
  ASSERT_TRUE(action && action->isEnabled());
  action->trigger();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("12期已结账不能再结转损益！")});
  EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmProfitLoss")), nullptr);
}

// Over a chart it cannot read the window is not shown with no accounts to carry forward, as a
// year without profit-and-loss accounts: the damage is told once, and nothing is written.
TEST_F(ProfitLossWindow, AChartItCannotReadIsToldOnceAndNoWindowShowsNoAccounts) {
  PristineYear year(PathOf(QStringLiteral("DB/星光/星光_2009.qzr")));
  for (const char* object : {"TBL_Account"}) {
    SCOPED_TRACE(object);
    year.Damage(QString::fromLatin1(object));
    prompter.Clear();
    // Taken after the damage is done, so a later difference can only come from the attempt to open
    // the window.
    const QByteArray before = FileDigest(year.Path());
    bool shown = false;
    WhenModal([&](QWidget* dialog) {
      shown = dialog->objectName() == QStringLiteral("frmProfitLoss");
      // A window that does appear is closed, so the test fails on the flag instead of waiting in
      // the modal loop.
      dialog->close();
    });
    QAction* action = main->MenuAction(QStringLiteral("MenuLossProfit"));
    ASSERT_TRUE(action && action->isEnabled());
    action->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(shown) << "an empty list of accounts";
    ::ExpectDamageToldOnce(prompter.Texts(), QStringLiteral("星光"), year.Path());
    EXPECT_EQ(FileDigest(year.Path()), before);
    EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmProfitLoss")), nullptr);
  }
}

}  // namespace
