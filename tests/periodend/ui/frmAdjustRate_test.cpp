// 期末调汇 from the menu: the dialog's defaults, the adjustment table it shows first, the voucher
// it makes and posts (and only that one), the table alone with an empty code box, a code that is
// no gain-and-loss code, and a set without voucher types. Screenshots of both windows land in /tmp.

#include <QCheckBox>
#include <QLabel>
#include <QTableWidget>

#include "data/Recordset.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"
#include "vouchers/BillStore.h"
#include "vouchers/ui/BillEditorFixture.h"

namespace {

class AdjustRateWindow : public BillEditorFixture {
 protected:
  void SetUp() override {
    BillEditorFixture::SetUp();
    Exec(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC, ACC_WBHS, ACC_BZ, ACC_JD) "
                        "VALUES ('100201', '美元户', 2, 2, 'USD', 1)"));
    Exec(QStringLiteral("INSERT INTO TBL_Rate (Rat_Code, RAT_Type, RAT_Date, RAT_Rate) "
                        "VALUES ('USD', '美元', '2009-01-01', 6.9)"));
    // 100 USD booked at 6.80 at the opening.
    Exec(QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_CurrencyDebitQM, RST_DebitAmountQM) "
                        "VALUES ('100201', 0, 100, 680)"));
  }

  // Opens 期末调汇 from the menu and runs `step` on the dialog while it is shown.
  void OnDialog(const std::function<void(QWidget*)>& step) {
    bool seen = false;
    WhenModal([&](QWidget* dialog) {
      seen = true;
      EXPECT_EQ(dialog->objectName(), QStringLiteral("frmAdjustRate"));
      EXPECT_EQ(dialog->windowTitle(), QStringLiteral("期末调汇"));
      step(dialog);
      if (dialog->isVisible()) QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QAction* action = main->MenuAction(QStringLiteral("MenuAdjustRate"));
    ASSERT_TRUE(action && action->isEnabled()) << "registered: the menu item is offered";
    action->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmAdjustRate")), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the normal pointer is back";
  }

  // Reads the adjustment table the next modal step shows, keeps a picture of it and closes it.
  void WhenReport(QStringList* rows) {
    WhenModal([rows](QWidget* report) {
      ASSERT_EQ(report->objectName(), QStringLiteral("frmPrintAdjustRate"));
      EXPECT_EQ(report->windowTitle(), QStringLiteral("汇率调整表"));
      EXPECT_EQ(Child<QLabel>(report, "lblPeriod")->text(), QStringLiteral("会计期间：2009年1期"));
      const GridModel& grid = Child<SpreadGrid>(report, "fpAdjustRate")->Model();
      for (int row = 1; row <= grid.RowCount(); ++row) {
        QStringList cells;
        for (int col = 1; col <= grid.ColumnCount(); ++col) cells << grid.Text(row, col);
        rows->append(cells.join(QLatin1Char('|')));
      }
      report->grab().save(QStringLiteral("/tmp/adjust19-frmPrintAdjustRate.png"));
      report->close();
    });
  }

  static QString States() {
    QStringList states;
    const std::optional<Recordset> rs = Database::GetRecordset(
        QStringLiteral("SELECT VCH_MasterId, VCH_Status, ifnull(VCH_Post, ''), ifnull(VCH_Checked, '') "
                       "FROM TBL_BillMaster ORDER BY VCH_MasterId"));
    for (int r = 0; rs && r < rs->RecordCount(); ++r) {
      states << QStringList{rs->Value(r, 0).ToString(), rs->Value(r, 1).ToString(), rs->Value(r, 2).ToString(),
                            rs->Value(r, 3).ToString()}
                    .join(QLatin1Char('/'));
    }
    return states.join(QLatin1Char(' '));
  }
};

TEST_F(AdjustRateWindow, ShowsTheTableThenBooksAndPostsOnlyItsOwnVoucher) {
  const qint32 reviewed = StoreVoucher(1, 1);
  QStringList report;
  OnDialog([&](QWidget* dialog) {
    EXPECT_EQ(Child<QLineEdit>(dialog, "txtAccCode")->text(), QStringLiteral("5503"));
    EXPECT_EQ(Child<QLineEdit>(dialog, "txtSummary")->text(), QStringLiteral("结转汇兑损益"));
    EXPECT_EQ(Child<QLabel>(dialog, "Label1")->text(), QStringLiteral("转"));
    for (const char* box : {"chkBill", "chkPrintRate", "chkAutoOPT"}) {
      EXPECT_TRUE(Child<QCheckBox>(dialog, box)->isChecked()) << box;
    }
    auto* rates = Child<QTableWidget>(dialog, "dgRate");
    ASSERT_EQ(rates->rowCount(), 2);  // the set's RMB and USD
    EXPECT_EQ(rates->item(1, 0)->text(), QStringLiteral("USD"));
    EXPECT_EQ(rates->item(1, 2)->text(), QStringLiteral("6.9000"));
    dialog->grab().save(QStringLiteral("/tmp/adjust19-frmAdjustRate.png"));

    // 5503 has sub-accounts: the check sends the user back to the box.
    Child<QPushButton>(dialog, "cmdOK")->click();
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("请选择明细科目。")});
    prompter.Clear();
    Child<QLineEdit>(dialog, "txtAccCode")->setText(QStringLiteral("550302"));
    WhenReport(&report);
    Child<QPushButton>(dialog, "cmdOK")->click();
  });
  EXPECT_EQ(report, (QStringList{QStringLiteral("100201|银行存款 - 美元户|USD|100.00||6.8000|6.9000|680.00|690.00|10.00"),
                                 QStringLiteral("|合计：||||||680.00|690.00|10.00")}));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("1 会计期间内的调汇成功。")});
  // The reviewed voucher of the month stays as it was; the adjustment voucher is posted.
  EXPECT_EQ(States(), QString::number(reviewed) + QStringLiteral("/1//张三 ") + QString::number(reviewed + 1) +
                          QStringLiteral("/2/主管/机制 期末调汇"));
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(DTL_AccountCode || ':' || DTL_DebitAmount || '/' || "
                                 "DTL_CreditAmount, ' ') FROM TBL_BillDetail WHERE DTL_MasterId = ?"),
                  {reviewed + 1}),
            QStringLiteral("100201:0.0/-10.0 550302:-10.0/0.0"));
}

// The books were started in an earlier year: the table still names this year file's period
// (it named 2008 from the start date).
TEST_F(AdjustRateWindow, OnlyTheTableWithAnEmptyCodeBoxShowsItAndStaysOpen) {
  Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_ZTQYRQ = '2008-04-01'"));
  QStringList report;
  bool open = false;
  OnDialog([&](QWidget* dialog) {
    auto* bill = Child<QCheckBox>(dialog, "chkBill");
    auto* post = Child<QCheckBox>(dialog, "chkAutoOPT");
    bill->click();
    EXPECT_FALSE(post->isChecked());
    EXPECT_FALSE(post->isEnabled());
    EXPECT_FALSE(Child<QLineEdit>(dialog, "txtSummary")->isEnabled());
    Child<QLineEdit>(dialog, "txtAccCode")->clear();
    WhenReport(&report);
    Child<QPushButton>(dialog, "cmdOK")->click();
    open = dialog->isVisible();
    // Ticked again, the posting option comes back unticked.
    bill->click();
    EXPECT_TRUE(post->isEnabled());
    EXPECT_FALSE(post->isChecked());
  });
  EXPECT_TRUE(open);
  EXPECT_EQ(report.size(), 2);
  EXPECT_TRUE(prompter.Texts().isEmpty());
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillMaster")), QStringLiteral("0"));
}

TEST_F(AdjustRateWindow, ACodeThatIsNoGainLossCodeIsEmptiedAsItsFourthDigitIsTyped) {
  OnDialog([&](QWidget* dialog) {
    auto* code = Child<QLineEdit>(dialog, "txtAccCode");
    code->setFocus();
    code->selectAll();
    QTest::keyClicks(code, "190");
    EXPECT_EQ(code->text(), QStringLiteral("190"));
    EXPECT_TRUE(prompter.Texts().isEmpty());
    QTest::keyClicks(code, "2");
    EXPECT_EQ(code->text(), QString());
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral(
                                    "请输入汇兑损益科目代码，合法的损益科目代码为（5503，1901）或者该科目的明细科目。")});
    EXPECT_EQ(prompter.Messages().front().icon, Msg::Exclamation);
    EXPECT_EQ(dialog->focusWidget(), code);
    // Letters never get in; leading zeros are dropped while typing.
    QTest::keyClicks(code, "a05503");
    EXPECT_EQ(code->text(), QStringLiteral("5503"));
  });
}

TEST_F(AdjustRateWindow, ASetWithoutVoucherTypesIsToldWhyNothingIsBooked) {
  Exec(QStringLiteral("DELETE FROM TBL_BillType"));
  bool open = false;
  OnDialog([&](QWidget* dialog) {
    Child<QCheckBox>(dialog, "chkPrintRate")->click();
    Child<QLineEdit>(dialog, "txtAccCode")->setText(QStringLiteral("550302"));
    Child<QPushButton>(dialog, "cmdOK")->click();
    open = dialog->isVisible();
  });
  EXPECT_TRUE(open);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("本账套没有设置凭证类型。")});
  EXPECT_EQ(prompter.Messages().front().icon, Msg::Exclamation);
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillMaster")), QStringLiteral("0"));
}

}  // namespace
