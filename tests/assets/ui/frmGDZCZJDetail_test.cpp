// 固定资产折旧明细表 from the main menu: the closed periods it offers, the latest shown first, and
// another period chosen.

#include "DepreciationWindowFixture.h"
#include "app/ui/AppWindows.h"
#include "assets/Depreciation.h"
#include "periodend/MonthClose.h"

namespace {

class DepreciationReportWindow : public DepreciationWindowFixture {
 protected:
  // Periods 1 and 2 closed: their balance rows stand in the balance table.
  void CloseTwoPeriods() {
    Exec(QStringLiteral("UPDATE TBL_Range SET Flag = (Range <= 2)"));
    for (const int range : {1, 2}) {
      Exec(QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range) VALUES ('1001', ?)"), {range});
    }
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
  main->resize(1100, 640);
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

TEST_F(DepreciationReportWindow, StaysShutUntilAPeriodIsClosed) {
  Exec(QStringLiteral("DELETE FROM TBL_Rest"));
  EXPECT_EQ(OpenReport(), nullptr);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("请先进行期末结账，再查看固定资产折旧明细表。")});
}

}  // namespace
