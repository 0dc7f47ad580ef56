// 固定资产折旧明细表 from the main menu: the closed periods it offers, the latest shown first, and
// another period chosen; what the runs charged, a month closed without its run charging nothing.

#include "DepreciationWindowFixture.h"
#include "app/ui/AppWindows.h"
#include "assets/Depreciation.h"
#include "periodend/DepreciationWarning.h"
#include "periodend/MonthClose.h"
#include "vouchers/BillActions.h"

namespace {

class DepreciationReportWindow : public DepreciationWindowFixture {
 protected:
  // Periods 1 and 2 run and closed: their balance rows stand in the balance table.
  void CloseTwoPeriods() {
    for (const int range : {1, 2}) {
      ASSERT_EQ(ModDepreciation::Generate().outcome, ModDepreciation::RunResult::Outcome::Stored) << range;
      Exec(QStringLiteral("UPDATE TBL_Range SET Flag = 1 WHERE Range = ?"), {range});
      Exec(QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range) VALUES ('1001', ?)"), {range});
    }
    prompter.Clear();
  }

  // The month's vouchers posted and the month closed as the close window does, past its question.
  void PostAndClose(int range) {
    Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 2, VCH_Post = '主管', VCH_PostDate = VCH_EnterDate"));
    ASSERT_EQ(MonthClose::Close(range).Status, MonthClose::Outcome::Done) << range;
  }
};

TEST_F(DepreciationReportWindow, ShowsTheLatestClosedPeriodAndAnotherOnChoice) {
  CloseTwoPeriods();
  frmGDZCZJDetail* report = OpenReport();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->windowTitle(), QStringLiteral("固定资产折旧明细表"));
  EXPECT_EQ(Child<QLabel>(report, "LabelYear")->text(), QStringLiteral("会计期间：2009年"));
  auto* periods = Child<QComboBox>(report, "ComboRange");
  ASSERT_EQ(periods->count(), 2);
  EXPECT_EQ(periods->currentText(), QStringLiteral("2"));
  // February: G02's life ended in January; G01 in month 4, G03 in month 2.
  EXPECT_EQ(Rows(report->Sheet()),
            (QStringList{QStringLiteral("车床|6,000.00|0%||60|2008-10-20|2013-10-31|100.00|300.00|5,600.00"),
                         QStringLiteral("电脑|3,000.00|0%||36|2008-12-01|2011-12-31|83.33|83.33|2,833.34")}));

  periods->setCurrentIndex(0);
  Q_EMIT periods->activated(0);
  QApplication::processEvents();
  // January: G02 in its final month ends at its residual value; G03 in its first has nothing taken before.
  EXPECT_EQ(Rows(report->Sheet()),
            (QStringList{QStringLiteral("车床|6,000.00|0%||60|2008-10-20|2013-10-31|100.00|200.00|5,700.00"),
                         QStringLiteral("货车|2,000.01|5%|100.00|12|2008-01-31|2009-01-31|158.38|1,741.63|100.00"),
                         QStringLiteral("电脑|3,000.00|0%||36|2008-12-01|2011-12-31|83.33||2,916.67")}));
}

// January's run posted, then 冲销(F10) in the voucher window: refused, so the month stays charged,
// closes, and its report ties to 1502. By hand: G01 100.00 (200.00 before), G02 its final 158.38
// (1,741.63 before), G03 83.33 (its first month): the run credits 1502 341.71, and the report's
// 本月折旧额 add up to it.
TEST_F(DepreciationReportWindow, AReversalOfTheRunIsRefusedAndTheClosedMonthTiesTo1502) {
  ASSERT_EQ(ModDepreciation::Generate().outcome, ModDepreciation::RunResult::Outcome::Stored);
  Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 2, VCH_Post = '主管', VCH_PostDate = VCH_EnterDate"));
  const qint32 run = Value(QStringLiteral("SELECT VCH_MasterId FROM TBL_BillMaster")).toInt();
  frmBillNew* bill = OpenStored(run, QStringLiteral("UNPOST"));
  ASSERT_NE(bill, nullptr);
  QAction* modify = Entry(bill, "Modify");
  ASSERT_TRUE(modify && modify->isEnabled() && modify->isVisible());
  prompter.Clear();
  bill->Grid()->setFocus();
  Key(Qt::Key_F10);
  EXPECT_EQ(prompter.Texts(),
            QStringList{QStringLiteral("该凭证是计提折旧凭证，不能冲销。如需更正，请在该月重新计提折旧（该月已结账的，请先反结账）。")});
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillMaster")), QStringLiteral("1"));
  ModWindows::Unload(bill);
  QApplication::processEvents();

  prompter.Clear();
  ASSERT_EQ(MonthClose::Close(1).Status, MonthClose::Outcome::Done);
  ASSERT_TRUE(AppWindows::Resize(main, QSize(1100, 640)));
  frmGDZCZJDetail* report = OpenReport();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(Rows(report->Sheet()),
            (QStringList{QStringLiteral("车床|6,000.00|0%||60|2008-10-20|2013-10-31|100.00|200.00|5,700.00"),
                         QStringLiteral("货车|2,000.01|5%|100.00|12|2008-01-31|2009-01-31|158.38|1,741.63|100.00"),
                         QStringLiteral("电脑|3,000.00|0%||36|2008-12-01|2011-12-31|83.33||2,916.67")}));
  EXPECT_EQ(Value(QStringLiteral("SELECT printf('%.2f', RST_CreditAmountQM - RST_DebitAmountQM) FROM TBL_Rest WHERE "
                                 "RST_AccId = '1502' AND RST_Range = 1")),
            QStringLiteral("341.71"));
  QApplication::processEvents();
  AppWindows::Screenshot(main, QStringLiteral("frmGDZCZJDetailAfterRefusedReversal"));
}

// January's run deleted and January closed past "本月未计提折旧": its report lists the cards due in
// it with nothing charged and what they had before, as 1502 has it; February's run charges
// January's month too (G02, its life ended in January, its final 158.38), each row saying so, and
// February's report adds up to its voucher: 200.00 + 158.38 + 166.66 = 525.04.
TEST_F(DepreciationReportWindow, AMonthClosedWithoutItsRunShowsItsCardsWithNothingCharged) {
  // January not closed yet: the openings stand in the balance table, no row of January.
  Exec(QStringLiteral("DELETE FROM TBL_Rest"));
  Exec(QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range) VALUES ('1001', 0)"));
  ASSERT_EQ(ModDepreciation::Generate().outcome, ModDepreciation::RunResult::Outcome::Stored);
  prompter.Answer(Msg::OK);
  ASSERT_EQ(BillActions::DeleteBill(
                Value(QStringLiteral("SELECT VCH_MasterId FROM TBL_BillMaster WHERE VCH_Checked = '机制 计提折旧'")).toInt()),
            BillActions::Outcome::Done)
      << prompter.Texts().join(' ').toStdString();
  prompter.Clear();
  EXPECT_EQ(ModClose::DepreciationWarning(2009, 1), QStringLiteral("本月未计提折旧"));
  PostAndClose(1);
  ASSERT_EQ(ModDepreciation::Generate().outcome, ModDepreciation::RunResult::Outcome::Stored);
  PostAndClose(2);
  EXPECT_EQ(Value(QStringLiteral("SELECT printf('%.2f', RST_CreditAmountQM - RST_DebitAmountQM) FROM TBL_Rest WHERE "
                                 "RST_AccId = '1502' AND RST_Range = 2")),
            QStringLiteral("525.04"));

  ASSERT_TRUE(AppWindows::Resize(main, QSize(1100, 640)));
  frmGDZCZJDetail* report = OpenReport();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(Rows(report->Sheet()),
            (QStringList{QStringLiteral("车床（含补提2009年1期）|6,000.00|0%||60|2008-10-20|2013-10-31|200.00|200.00|5,600.00"),
                         QStringLiteral("货车（含补提2009年1期）|2,000.01|5%|100.00|12|2008-01-31|2009-01-31|158.38|1,741.63|100.00"),
                         QStringLiteral("电脑（含补提2009年1期）|3,000.00|0%||36|2008-12-01|2011-12-31|166.66||2,833.34")}));
  auto* periods = Child<QComboBox>(report, "ComboRange");
  periods->setCurrentIndex(0);
  Q_EMIT periods->activated(0);
  QApplication::processEvents();
  EXPECT_EQ(Rows(report->Sheet()),
            (QStringList{QStringLiteral("车床|6,000.00|0%||60|2008-10-20|2013-10-31||200.00|5,800.00"),
                         QStringLiteral("货车|2,000.01|5%|100.00|12|2008-01-31|2009-01-31||1,741.63|258.38"),
                         QStringLiteral("电脑|3,000.00|0%||36|2008-12-01|2011-12-31|||3,000.00")}));
  QApplication::processEvents();
  AppWindows::Screenshot(main, QStringLiteral("frmGDZCZJDetailAfterAMonthClosedWithoutItsRun"));
}

TEST_F(DepreciationReportWindow, StaysShutUntilAPeriodIsClosed) {
  Exec(QStringLiteral("DELETE FROM TBL_Rest"));
  EXPECT_EQ(OpenReport(), nullptr);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("请先进行期末结账，再查看固定资产折旧明细表。")});
}

}  // namespace
