/*
 * Runs the ModSetGuards questions and commands against the open year database of a test set:
 * whether a period is closed yet, and the deletion and import of opening balances. Each test
 * starts from a 2009 set begun in March and shapes its case by writing rows straight into the
 * tables. Outcomes are read from the return value, the rows left in TBL_Rest, the prompter's
 * messages or the recorded program starts. An answer to a question has to be given to the prompter
 * before the call that asks it.
 */
#include <QFile>
#include <gtest/gtest.h>

#include "admin/ExternalPrograms.h"
#include "accountsets/SetGuards.h"
#include "data/Database.h"
#include "support/AppTestFolder.h"

namespace {

class SetGuards : public AppTestFolder {
 protected:
  void SetUp() override {
    AppTestFolder::SetUp();
    SetState state;
    state.startDate = QStringLiteral("2009-03-01");
    OpenSet(QStringLiteral("星光"), 2009, state);
    LogOn(QStringLiteral("主管"));
  }
  // A failed ASSERT leaves only this helper, not the test that called it.
  void Balance(int range) {
    ASSERT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range) VALUES ('1001', ?)"), {range}), 1);
  }
  int Balances() { return Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_Rest"))->ToInt(); }
};

TEST_F(SetGuards, NoClosedPeriodUntilTheStartMonthIsClosed) {
  // With TBL_Rest empty the argument itself comes back. Once rows exist, the tests pass the
  // opposite of the expected answer, so that this fallback cannot satisfy them.
  EXPECT_EQ(ModSetGuards::NoClosedPeriodYet(true), true);
  EXPECT_EQ(ModSetGuards::NoClosedPeriodYet(false), false) << "no balance row at all";
  Balance(2);  // the opening balances, stored at the start month - 1
  EXPECT_EQ(ModSetGuards::NoClosedPeriodYet(false), true);
  // The set starts in March, so period 3 is its first close.
  Balance(3);
  EXPECT_EQ(ModSetGuards::NoClosedPeriodYet(true), false);
}

// A year after the start's keeps its books from January: its opening is period 0 and January's
// close is its first (the start's March asked for a close of March, refusing the year's analyses
// and depreciation detail until then).
TEST_F(SetGuards, AYearAfterTheStartsHasAClosedPeriodOnceJanuaryIsClosed) {
  // Only the start date moves; the open year stays 2009 and so becomes the year after the start's.
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_ZTQYRQ = '2008-03-01'")), 0);
  Balance(0);
  EXPECT_EQ(ModSetGuards::NoClosedPeriodYet(false), true);
  Balance(1);
  EXPECT_EQ(ModSetGuards::NoClosedPeriodYet(true), false);
}

TEST_F(SetGuards, DeletingOpeningBalancesAsksFirst) {
  Balance(2);
  prompter.Answer(Msg::No);
  EXPECT_FALSE(ModSetGuards::DeleteInitialBalances(false));
  EXPECT_EQ(Balances(), 1);
  prompter.Answer(Msg::Yes);
  EXPECT_TRUE(ModSetGuards::DeleteInitialBalances(false));
  EXPECT_EQ(Balances(), 0);
  // The refused question, the accepted one and the success notice: refusing adds no message of its
  // own.
  ASSERT_EQ(prompter.Messages().size(), 3u);
  EXPECT_EQ(prompter.Messages()[0].text, QStringLiteral("初始余额一经删除将无法恢复，是否要删除初始余额?"));
  EXPECT_EQ(prompter.Messages()[0].buttons, Msg::YesNo);
  EXPECT_EQ(prompter.Messages()[2].text, QStringLiteral("删除成功!请重新输入!"));
  EXPECT_EQ(prompter.Messages()[2].icon, Msg::Exclamation);
  EXPECT_EQ(prompter.Messages()[2].caption, QStringLiteral("提示信息"));
}

TEST_F(SetGuards, AFailedDeleteIsReportedAsFailed) {
  Balance(2);
  // RAISE(ABORT) makes SQLite fail the DELETE and undo it, so the row must survive the user's Yes.
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("CREATE TRIGGER kept BEFORE DELETE ON TBL_Rest "
                                                "BEGIN SELECT RAISE(ABORT, 'locked'); END")),
            0);
  prompter.Answer(Msg::Yes);
  EXPECT_FALSE(ModSetGuards::DeleteInitialBalances(false));
  EXPECT_EQ(Balances(), 1);
  EXPECT_FALSE(prompter.Texts().contains(QStringLiteral("删除成功!请重新输入!")));
  EXPECT_EQ(prompter.Messages().back().text, QStringLiteral("删除失败!"));
  EXPECT_EQ(prompter.Messages().back().caption, QStringLiteral("错误信息"));
}

TEST_F(SetGuards, OpeningBalanceCommandsWaitForTheOpeningWindowToClose) {
  EXPECT_FALSE(ModSetGuards::DeleteInitialBalances(true));
  EXPECT_FALSE(ModSetGuards::ImportInitialBalances(true));
  EXPECT_EQ(prompter.Texts(), QStringList(2, QStringLiteral("请关闭初始数据录入界面。")));
}

TEST_F(SetGuards, TheImportToolGetsTheYearFileWithoutExtension) {
  EXPECT_FALSE(ModSetGuards::ImportInitialBalances(false));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("导入工具不存在。")});
  // An empty executable file is enough here, since the start is checked through the recorded
  // arguments.
  QFile tool(ExternalPrograms::ImportTool());
  ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
  tool.close();
  QFile::setPermissions(ExternalPrograms::ImportTool(), QFile::ReadOwner | QFile::ExeOwner);
  EXPECT_TRUE(ModSetGuards::ImportInitialBalances(false));
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].second, QStringList{Root() + QStringLiteral("/DB/星光/星光_2009")});
}

TEST_F(SetGuards, PeriodAndStartQuestions) {
  EXPECT_EQ(ModSetGuards::IsNotStarted(), false);
  EXPECT_EQ(ModSetGuards::IsPeriod12Closed(), false);
  // At least one row must change, or period 12 would have no row to flag.
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_Range SET Flag=TRUE WHERE Range=12")), 1);
  EXPECT_EQ(ModSetGuards::IsPeriod12Closed(), true);
}

}  // namespace
