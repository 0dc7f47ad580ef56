// 固定资产计提折旧 from the main menu: the due cards and voucher lines it lists, the voucher its
// button books, and the window that does not open when an account is missing.

#include "DepreciationWindowFixture.h"
#include "accountsets/AccountWrap.h"
#include "assets/Depreciation.h"

namespace {

// Each test sets up the set's rows first and then opens the depreciation window from the menu.
// OnRun hands the open window to a lambda that checks the lists and presses the button. What was
// booked is read back with SQL after the lambda, so the stored rows are tested and not just the
// screen.
class DepreciationRunWindow : public DepreciationWindowFixture {};

TEST_F(DepreciationRunWindow, TheMenuListsTheDueCardsAndBooksTheVoucher) {
  OnRun([&](frmGDZCJTZJ* run) {
    EXPECT_EQ(run->windowTitle(), QStringLiteral("固定资产计提折旧（2009年1期）"));
    EXPECT_EQ(Rows(run->Cards()),
              (QStringList{QStringLiteral("G01|车床|550101 - 营业费用 - 折旧费|100.00|1502"),
                           QStringLiteral("G02|货车|550101 - 营业费用 - 折旧费|158.38|1502"),
                           QStringLiteral("G03|电脑|550203 - 管理费用 - 折旧费|83.33|1502")}));
    EXPECT_TRUE(run->Cards().IsColumnHidden(5));
    // Cards sharing an expense account are summed into one debit line: G01 100.00 + G02 158.38 =
    // 258.38 on 550101, while G03 keeps its own 83.33 on 550203. The single credit to 1502 is
    // their total, 341.71.
    EXPECT_EQ(Rows(run->Lines()),
              (QStringList{QStringLiteral("固定资产计提折旧|550101|营业费用 - 折旧费|258.38|"),
                           QStringLiteral("固定资产计提折旧|550203|管理费用 - 折旧费|83.33|"),
                           QStringLiteral("固定资产计提折旧|1502|累计折旧||341.71")}));
    auto* create = Child<QPushButton>(run, "cmdCreateBill");
    ASSERT_TRUE(create->isEnabled());
    create->click();
    QApplication::processEvents();
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("2009年1期计提折旧成功。")});
    // The window stays for another run.
    EXPECT_TRUE(run->isVisible());
  });
  // One voucher only, dated on the last day of the period it charges.
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) || ' ' || min(VCH_EnterDate) || ' ' || min(VCH_Status) FROM "
                                 "TBL_BillMaster WHERE VCH_Checked = '机制 计提折旧'")),
            QStringLiteral("1 2009-01-31 1"));
  EXPECT_EQ(Value(QStringLiteral("SELECT total(DTL_DebitAmount) || '/' || total(DTL_CreditAmount) FROM TBL_BillDetail "
                                 "JOIN TBL_BillMaster ON VCH_MasterId = DTL_MasterId WHERE VCH_Checked = '机制 计提折旧'")),
            QStringLiteral("341.71/341.71"));
  // The inner ORDER BY puts the months in card order, so 3, 12 and 1 belong to G01, G02 and G03.
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(GLI_UsedMonth, ',') FROM (SELECT GLI_UsedMonth FROM TBL_GLInfo "
                                 "ORDER BY GLI_GDZCId)")),
            QStringLiteral("3,12,1"));
  EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmGDZCJTZJ")), nullptr);
}

TEST_F(DepreciationRunWindow, WithNothingDueTheButtonIsOff) {
  // The cards must go before the window opens, as its lists are checked as soon as it is up.
  Exec(QStringLiteral("DELETE FROM TBL_GLInfo"));
  OnRun([&](frmGDZCJTZJ* run) {
    EXPECT_EQ(run->Cards().RowCount(), 0);
    EXPECT_EQ(run->Lines().RowCount(), 0);
    EXPECT_FALSE(Child<QPushButton>(run, "cmdCreateBill")->isEnabled());
  });
}

TEST_F(DepreciationRunWindow, AMissingAccountKeepsTheWindowShut) {
  // One card with an account not on file is enough to refuse the whole run, though G01 and G02 are
  // in order.
  Exec(QStringLiteral("UPDATE TBL_GLInfo SET GLI_ZJFYAccCode = '559999' WHERE GLI_GDZCId = 'G03'"));
  TriggerMenu("MenuGDZCJTZJ");
  // Deferred deletes are flushed here so that a window discarded with deleteLater is gone before
  // FindLoaded looks for it.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("费用科目：[559999] 不存在！")});
  EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmGDZCJTZJ")), nullptr);
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillMaster WHERE VCH_Checked = '机制 计提折旧'")),
            QStringLiteral("0"));
}

// January and February closed without their runs, March's run catching them up, February
// reopened: 生成计提折旧凭证 says first that March's voucher charged February already, and No makes
// nothing. G02, brought to cost less residual by March, has nothing more to charge.
TEST_F(DepreciationRunWindow, ARunBehindALaterRunThatCaughtItUpAsksFirst) {
  // The order matters: with periods 1 and 2 closed, Generate books March, and reopening 2
  // afterwards makes February current again with March's voucher already behind it.
  ModAccountWrap::AccountWrap().SetRangeTrue(1);
  ModAccountWrap::AccountWrap().SetRangeTrue(2);
  ASSERT_EQ(ModDepreciation::Generate().outcome, ModDepreciation::RunResult::Outcome::Stored);
  ModAccountWrap::AccountWrap().SetRangeFalse(2);
  OnRun([&](frmGDZCJTZJ* run) {
    EXPECT_EQ(run->windowTitle(), QStringLiteral("固定资产计提折旧（2009年2期）"));
    prompter.Clear();
    // The answer is set before the click because the question is asked and answered within it.
    prompter.Answer(Msg::No);
    Child<QPushButton>(run, "cmdCreateBill")->click();
    QApplication::processEvents();
    EXPECT_EQ(prompter.Texts(),
              QStringList{QStringLiteral("固定资产[G01 车床]、[G03 电脑]本期的折旧已由2009年3期的计提折旧凭证补提。本期再计提后，"
                                         "请重新生成2009年3期的计提折旧凭证，否则这些折旧将重复计提。\n是否继续生成计提折旧凭证？")});
  });
  // A voucher made in spite of the No would add a second date to this list.
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(VCH_EnterDate) FROM TBL_BillMaster WHERE VCH_Checked = '机制 计提折旧'")),
            QStringLiteral("2009-03-31"));
}

}  // namespace
