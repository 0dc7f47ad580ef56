#include <gtest/gtest.h>

#include "accounts/AccountDelete.h"
#include "accounts/AccountEntry.h"
#include "accounts/AccountGuards.h"
#include "accounts/AccountLookups.h"
#include "accounts/ChildUnderLeaf.h"
#include "ChartFixture.h"
#include "periodend/MonthClose.h"
#include "support/KillAtStep.h"
#include "support/PeriodFixture.h"

namespace {

using ModAccountEntry::SaveResult;

AccountEntry NewChild(const char* code, const char* name) {
  AccountEntry e;
  e.mode = QStringLiteral("NEW");
  e.code = QString::fromLatin1(code);
  e.name = QString::fromUtf8(name);
  e.categoryIndex = QString::fromLatin1(code).left(1).toInt() - 1;
  e.currencyCode = QStringLiteral("RMB");
  return e;
}

const QString kQuestion = QStringLiteral(
    "如果您在1002科目下设明细科目，它将升级为非明细科目，这样1002科目本年内发生的所有业务都将转\n"
    "移到新增加的明细科目100201中。是否确认这种引起科目级别发生变化的修改？");

class ChildUnderUsedLeaf : public ChartFixture {
 protected:
  void SetUp() override {
    state.closedThrough = 2;  // current period 3
    ChartFixture::SetUp();
    AddLine(QStringLiteral("1002"), 100);
    AddLine(QStringLiteral("1002"), 50);
    AddRest(QStringLiteral("1002"), 0, 1000, 1000);
    AddRest(QStringLiteral("1002"), 1, 1000, 1100);
    AddRest(QStringLiteral("1002"), 2, 1100, 1150);
    AddRest(QStringLiteral("1002"), 4, 1, 1);  // beyond the current period: stays with the parent
    Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_Business (DTL_AccountCode, DTL_No) VALUES ('1002', 'A1')"));
    Database::ExecuteSql(QStringLiteral(
        "INSERT INTO TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range) VALUES ('1002', 1, 'X1', 0)"));
  }
  QStringList Rests(const char* code) {
    return Column(QStringLiteral("SELECT RST_Range || ':' || CAST(RST_DebitAmountQC AS INTEGER) || ':' || CAST(RST_DebitAmountQM AS INTEGER) "
                                 "FROM TBL_Rest WHERE RST_AccId = ? ORDER BY RST_Range"),
                  {QString::fromLatin1(code)});
  }
};

TEST_F(ChildUnderUsedLeaf, MovesLinesItemsAndBalancesInOneStep) {
  prompter.Answer(Msg::Yes);
  ASSERT_EQ(ModAccountEntry::SaveEntry(NewChild("100201", "工行")).result, SaveResult::Saved);
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].text, kQuestion);
  EXPECT_EQ(prompter.Messages()[0].buttons, Msg::YesNo);
  EXPECT_EQ(prompter.Messages()[0].icon, Msg::Question);
  EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("提示信息"));

  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM TBL_BillDetail WHERE DTL_AccountCode = '100201'")),
            QStringLiteral("2"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM TBL_BillDetail WHERE DTL_AccountCode = '1002'")),
            QStringLiteral("0"));
  EXPECT_EQ(Rests("100201"), (QStringList{QStringLiteral("0:1000:1000"), QStringLiteral("1:1000:1100"),
                                          QStringLiteral("2:1100:1150")}));
  EXPECT_EQ(Rests("1002").size(), 4);  // the parent keeps its own rows
  EXPECT_EQ(Scalar(QStringLiteral("SELECT DTL_AccountCode FROM TBL_Business")), QStringLiteral("100201"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT CSR_AccCode FROM TBL_FZHSRest")), QStringLiteral("100201"));
  EXPECT_TRUE(ModAccount::AccountExists(QStringLiteral("100201")));
}

// Every row elsewhere that names the parent as the account it posts to, or keeps a balance of,
// names the child after the same write: a template, a scheme or a journal record left on the parent
// would post to an account that no longer takes postings, an item's dollars left there would leave
// the child's items without theirs.
TEST_F(ChildUnderUsedLeaf, EveryRowNamingTheParentFollowsTheChild) {
  struct Named {
    const char* insert;
    const char* read;
  };
  const Named named[] = {
      {"INSERT INTO TBL_FZHSCurrency (CSC_AccCode, CSC_HSType, CSC_HSId, CSC_CurrencyDebit) VALUES ('1002', 1, 'X1', 5)",
       "SELECT CSC_AccCode FROM TBL_FZHSCurrency"},
      {"INSERT INTO TBL_BankBill (AccountCode, BankBillCode) VALUES ('1002', 'Z1')", "SELECT AccountCode FROM TBL_BankBill"},
      {"INSERT INTO TBL_ServiceDetail (SVD_MasterId, SVD_AccCode, SVD_SelectAccCode) VALUES (77, '1002', '10')",
       "SELECT SVD_AccCode || '/' || SVD_SelectAccCode FROM TBL_ServiceDetail"},
      {"INSERT INTO tbl_SummaryAccountant (SMR_Content, SMR_DebitAccountCode, SMR_CreditAccountCode) "
       "VALUES ('提现', '1001', '1002')",
       "SELECT SMR_DebitAccountCode || '/' || SMR_CreditAccountCode FROM tbl_SummaryAccountant WHERE SMR_Content = '提现'"},
      {"INSERT INTO tbl_SummaryAccount (SMR_ID, SMR_AccountCode) VALUES ('77', '1002')",
       "SELECT SMR_AccountCode FROM tbl_SummaryAccount WHERE SMR_ID = '77'"},
      {"INSERT INTO TBL_AutoBillDetail (ABD_MasterId, ABD_AccountCode) VALUES (77, '1002')",
       "SELECT ABD_AccountCode FROM TBL_AutoBillDetail WHERE ABD_MasterId = 77"},
  };
  // The records the rows below belong to.
  for (const char* master : {"INSERT INTO TBL_ServiceMaster (SVM_MasterId) VALUES (77)",
                             "INSERT INTO tbl_Summary (SMR_ID) VALUES ('77')",
                             "INSERT INTO TBL_AutoBillMaster (ABM_ID) VALUES (77)"})
    ASSERT_GE(Database::ExecuteSql(QString::fromLatin1(master)), 0) << master;
  for (const Named& n : named) ASSERT_GE(Database::ExecuteSql(QString::fromUtf8(n.insert)), 0) << n.insert;
  prompter.Answer(Msg::Yes);
  ASSERT_EQ(ModAccountEntry::SaveEntry(NewChild("100201", "工行")).result, SaveResult::Saved);
  const char* expected[] = {"100201", "100201", "100201/10", "1001/100201", "100201", "100201"};
  for (size_t i = 0; i < std::size(named); ++i) EXPECT_EQ(Scalar(QString::fromUtf8(named[i].read)), QString::fromLatin1(expected[i])) << named[i].read;
}

TEST_F(ChildUnderUsedLeaf, NoLeavesEverythingAsItWas) {
  prompter.Answer(Msg::No);
  EXPECT_EQ(ModAccountEntry::SaveEntry(NewChild("100201", "工行")).result, SaveResult::Declined);
  EXPECT_FALSE(ModAccount::AccountExists(QStringLiteral("100201")));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM TBL_BillDetail WHERE DTL_AccountCode = '1002'")),
            QStringLiteral("2"));
  EXPECT_TRUE(Rests("100201").isEmpty());
}

TEST_F(ChildUnderUsedLeaf, AFailedInsertTakesTheMovesBackWithIt) {
  Database::ExecuteSql(QStringLiteral("CREATE TRIGGER NoNewAccount BEFORE INSERT ON TBL_Account "
                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  prompter.Answer(Msg::Yes);
  EXPECT_EQ(ModAccountEntry::SaveEntry(NewChild("100201", "工行")).result, SaveResult::Failed);
  EXPECT_EQ(prompter.Texts().last(), QStringLiteral("执行数据库操作时程序发生内部错误！"));
  EXPECT_FALSE(ModAccount::AccountExists(QStringLiteral("100201")));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM TBL_BillDetail WHERE DTL_AccountCode = '1002'")),
            QStringLiteral("2"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT DTL_AccountCode FROM TBL_Business")), QStringLiteral("1002"));
  EXPECT_TRUE(Rests("100201").isEmpty());
}

TEST_F(ChildUnderUsedLeaf, PostingsThatCannotBeCountedStopTheInsert) {
  // Taking an unreadable leaf for an unused one would make a parent that still carries lines.
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("ALTER TABLE TBL_BillDetail RENAME TO TBL_BillDetailAway")), 0);
  EXPECT_EQ(ModAccountEntry::SaveEntry(NewChild("100201", "工行")).result, SaveResult::Failed);
  EXPECT_EQ(prompter.Texts().last(), QStringLiteral("执行数据库操作时程序发生内部错误！"));
  EXPECT_FALSE(ModAccount::AccountExists(QStringLiteral("100201")));
}

TEST_F(ChildUnderUsedLeaf, OnlyUsedLeavesAreAskedAbout) {
  // 1001 has no postings; 2171 has children already; all-zero rows are no postings.
  AddRest(QStringLiteral("1001"), 0, 0);
  EXPECT_EQ(ModAccountEntry::SaveEntry(NewChild("100101", "零用金")).result, SaveResult::Saved);
  AccountEntry tax = NewChild("217113", "应交印花税");
  EXPECT_EQ(ModAccountEntry::SaveEntry(tax).result, SaveResult::Saved);
  EXPECT_TRUE(prompter.Texts().isEmpty());
  EXPECT_TRUE(Rests("100101").isEmpty());
}

TEST_F(ChildUnderUsedLeaf, OpeningBalancesAloneAreMovedUpToTheStartMonth) {
  // A set still entering opening balances, started in April: periods 0..4 are copied.
  Database::ExecuteSql(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_StartStatus = 0, AWI_ZTQYRQ = '2009-04-01'"));
  EXPECT_EQ(ModAccount::LastPeriodForMove(), 4);
  AddRest(QStringLiteral("1009"), 3, 300, 300);
  AddRest(QStringLiteral("1009"), 5, 5, 5);
  prompter.Answer(Msg::Yes);
  ASSERT_EQ(ModAccountEntry::SaveEntry(NewChild("100901", "信用卡")).result, SaveResult::Saved);
  EXPECT_EQ(Rests("100901"), QStringList{QStringLiteral("3:300:300")});
}

TEST_F(ChildUnderUsedLeaf, AssetCardsFollowTheirAccounts) {
  Database::ExecuteSql(QStringLiteral(
      "INSERT INTO TBL_GLInfo (GLI_GDZCId, GLI_GDZCAccCode, GLI_LJZJAccCode, GLI_ZJFYAccCode) "
      "VALUES ('G1', '1501', '1502', '5502'), ('G2', '1501', '1502', '5405')"));
  for (const char* code : {"1501", "1502", "550201"}) AddLine(QString::fromLatin1(code), 1);
  prompter.Answer(Msg::Yes);
  prompter.Answer(Msg::Yes);
  prompter.Answer(Msg::Yes);
  ASSERT_EQ(ModAccountEntry::SaveEntry(NewChild("150101", "房屋")).result, SaveResult::Saved);
  ASSERT_EQ(ModAccountEntry::SaveEntry(NewChild("150201", "房屋折旧")).result, SaveResult::Saved);
  // 5502 has children already and 550203 carries nothing: no question, and the cards keep 5502.
  ASSERT_EQ(ModAccountEntry::SaveEntry(NewChild("550299", "摊销")).result, SaveResult::Saved);
  ASSERT_EQ(ModAccountEntry::SaveEntry(NewChild("55020301", "房屋折旧费")).result, SaveResult::Saved);
  // A leaf a card charges, no posting there yet: the run would post to it, so it is in use all the same.
  ASSERT_EQ(ModAccountEntry::SaveEntry(NewChild("540501", "出租设备折旧")).result, SaveResult::Saved);
  EXPECT_EQ(Column(QStringLiteral("SELECT GLI_GDZCAccCode || '|' || GLI_LJZJAccCode || '|' || GLI_ZJFYAccCode "
                                  "FROM TBL_GLInfo ORDER BY GLI_GDZCId")),
            (QStringList{QStringLiteral("150101|150201|5502"), QStringLiteral("150101|150201|540501")}));
}

TEST_F(ChildUnderUsedLeaf, AKillBeforeTheCommitLeavesEverythingOnTheParent) {
  prompter.Answer(Msg::Yes);
  Database::CloseConnection();  // a connection must not be used on both sides of a fork
  // Step 1 is the judgement inside the transaction; step 2 the batch written, not yet committed.
  const KillOutcome outcome = RunKilledAtStep(2, [] { ModAccountEntry::SaveEntry(NewChild("100201", "工行")); });
  ASSERT_TRUE(outcome.killed);
  EXPECT_EQ(outcome.step, QStringLiteral("batch.written"));
  EXPECT_FALSE(ModAccount::AccountExists(QStringLiteral("100201")));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM TBL_BillDetail WHERE DTL_AccountCode = '1002'")),
            QStringLiteral("2"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT DTL_AccountCode FROM TBL_Business")), QStringLiteral("1002"));
  EXPECT_TRUE(Rests("100201").isEmpty());
}

// The child takes over postings made under the parent's items, currency and quantities: it must be
// kept the same way, or the next close drops its item balances and the revaluation its dollars.
TEST_F(ChildUnderUsedLeaf, TheChildIsKeptAsThePostingsItTakesOver) {
  const QString keep = QStringLiteral(
      "UPDATE TBL_Account SET ACC_FZHS = '1100', DTL_No = 1, ACC_BZ = 'USD', ACC_WBHS = 2, ACC_Quantity = 1, "
      "ACC_Unit = '张' WHERE ACC_Code = ?");
  // 1009 is kept the same way but carries nothing: its child keeps what the user chose.
  for (const char* code : {"1002", "1009"}) ASSERT_EQ(Database::ExecuteSql(keep, {QString::fromLatin1(code)}), 1);
  const QString settings = QStringLiteral(
      "SELECT ACC_FZHS || '|' || DTL_No || '|' || ACC_BZ || '|' || ACC_WBHS || '|' || ACC_Quantity || '|' || "
      "ifnull(ACC_Unit, '') FROM TBL_Account WHERE ACC_Code = ?");

  prompter.Answer(Msg::Yes);
  ASSERT_EQ(ModAccountEntry::SaveEntry(NewChild("100201", "工行")).result, SaveResult::Saved);
  EXPECT_EQ(Scalar(settings, {QStringLiteral("100201")}), QStringLiteral("1100|1|USD|2|1|张"));
  ASSERT_EQ(prompter.Messages().size(), 2u);
  EXPECT_EQ(prompter.Messages()[1].text,
            QStringLiteral("明细科目100201的辅助核算、往来业务核算、币种、外币核算和数量核算已设为与1002科目相同。"));
  EXPECT_EQ(prompter.Messages()[1].icon, Msg::Information);
  EXPECT_EQ(prompter.Messages()[1].caption, QStringLiteral("提示信息"));

  prompter.Clear();
  ASSERT_EQ(ModAccountEntry::SaveEntry(NewChild("100901", "信用卡")).result, SaveResult::Saved);
  EXPECT_TRUE(prompter.Texts().isEmpty());
  EXPECT_EQ(Scalar(settings, {QStringLiteral("100901")}), QStringLiteral("0000|0|RMB|3|0|"));
}

// The same through real month closes: 1131 is kept by party, with an opening balance of K1.
class ChildUnderClosedLeaf : public PeriodFixture {
 protected:
  void SetUp() override {
    PeriodFixture::SetUp();
    OpenYear();
    Voucher(1, QStringLiteral("2009-01-10"), 2, {QStringLiteral("1131:117:0:0:0:0:0:K2"), QStringLiteral("5101:0:117")});
  }
};

TEST_F(ChildUnderClosedLeaf, ThePartiesBalancesFollowTheChildIntoTheNextClose) {
  prompter.Answer(Msg::Yes);
  ASSERT_EQ(ModAccountEntry::SaveEntry(NewChild("113101", "国内客户")).result, SaveResult::Saved);
  ASSERT_EQ(MonthClose::Close(1).Status, MonthClose::Outcome::Done);
  EXPECT_EQ(Item(QStringLiteral("113101"), QStringLiteral("K1"), 1), QStringLiteral("300/0 0/0 300/0"));
  EXPECT_EQ(Item(QStringLiteral("113101"), QStringLiteral("K2"), 1), QStringLiteral("0/0 117/0 117/0"));
}

TEST_F(ChildUnderClosedLeaf, ItemRowsThatHoldNothingAreNoPostings) {
  const QString add = QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JD, ACC_FZHS) VALUES (?, ?, 1, '1000')");
  ASSERT_EQ(Database::ExecuteSql(add, {QStringLiteral("1133"), QStringLiteral("其他应收款")}), 1);
  ASSERT_EQ(Database::ExecuteSql(add, {QStringLiteral("1151"), QStringLiteral("预付账款")}), 1);
  ASSERT_EQ(MonthClose::Close(1).Status, MonthClose::Outcome::Done);
  ASSERT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_FZHSRest WHERE CSR_AccCode IN ('1133', '1151')")), 6);
  prompter.Clear();

  // No question when a child is added, and the account itself may go.
  ASSERT_EQ(ModAccountEntry::SaveEntry(NewChild("113301", "员工借款")).result, SaveResult::Saved);
  EXPECT_TRUE(prompter.Texts().isEmpty());
  EXPECT_EQ(ModAccount::AccountUseRefusal(QStringLiteral("1151")), QString());
  prompter.Answer(Msg::OK);
  EXPECT_EQ(ModAccount::DeleteAccount(QStringLiteral("1151"), false), ModAccount::DeleteResult::Deleted);
}

// A leaf that carries nothing may keep item rows of nothing, with foreign openings of nothing
// (the new year writes them for each party the year before named): a child added under it takes
// them without a question, so that no item is kept on an account above a leaf.
TEST_F(ChildUnderClosedLeaf, ItemRowsOfNothingFollowTheChildWithoutAQuestion) {
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JD, ACC_FZHS) "
                                                "VALUES ('1133', '其他应收款', 1, '1000')")),
            1);
  ASSERT_EQ(MonthClose::Close(1).Status, MonthClose::Outcome::Done);
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_FZHSCurrency (CSC_AccCode, CSC_HSType, CSC_HSId, "
                                                "CSC_CurrencyDebit, CSC_CurrencyCredit) VALUES ('1133', 1, 'K1', 0, 0)")),
            1);
  const int rows = Count(QStringLiteral("SELECT count(*) FROM TBL_FZHSRest WHERE CSR_AccCode = '1133'"));
  ASSERT_GT(rows, 0);
  prompter.Clear();

  ASSERT_EQ(ModAccountEntry::SaveEntry(NewChild("113301", "员工借款")).result, SaveResult::Saved);
  EXPECT_TRUE(prompter.Texts().isEmpty());
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_FZHSRest WHERE CSR_AccCode = '113301'")), rows);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_FZHSCurrency WHERE CSC_AccCode = '113301'")), 1);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_FZHSRest WHERE CSR_AccCode = '1133'")), 0);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_FZHSCurrency WHERE CSC_AccCode = '1133'")), 0);
}

// A child of 1131 deleted after a close left its empty item rows; the same code added again takes
// 1131's rows of that period without clashing with them.
TEST_F(ChildUnderClosedLeaf, ACodeUsedBeforeTakesThePostingsOverItsOldEmptyRows) {
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JD, ACC_FZHS) "
                                                "VALUES ('113101', '国内客户', 1, '1000')")),
            1);
  ASSERT_EQ(MonthClose::Close(1).Status, MonthClose::Outcome::Done);
  prompter.Answer(Msg::OK);
  ASSERT_EQ(ModAccount::DeleteAccount(QStringLiteral("113101"), false), ModAccount::DeleteResult::Deleted);
  ASSERT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_FZHSRest WHERE CSR_AccCode = '113101'")), 3);

  prompter.Clear();
  prompter.Answer(Msg::Yes);
  ASSERT_EQ(ModAccountEntry::SaveEntry(NewChild("113101", "国内客户")).result, SaveResult::Saved);
  EXPECT_EQ(prompter.Texts().size(), 2) << "the question and the settings taken over";
  EXPECT_EQ(Item(QStringLiteral("113101"), QStringLiteral("K1"), 1), QStringLiteral("300/0 0/0 300/0"));
  EXPECT_EQ(Item(QStringLiteral("113101"), QStringLiteral("K2"), 1), QStringLiteral("0/0 117/0 117/0"));
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_FZHSRest WHERE CSR_AccCode = '1131'")), 0);
}

}  // namespace
