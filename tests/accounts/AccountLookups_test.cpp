/*
 * Checks the lookups on the chart of accounts, the writing of accounts and their full names, and
 * the rules that stop an account from being deleted. The tests share a chart of four accounts, and
 * the ones for deletion add balances, voucher lines or template rows that refer to one of them.
 * AccountUseRefusal answers with the refusal text, empty when nothing stands in the way, while
 * DeleteAccount asks its question first and then reports through the prompter. An answer must
 * therefore be queued before each deletion. Failed reads are kept distinct from a plain no.
 */
#include <gtest/gtest.h>

#include "accounts/AccountDelete.h"
#include "accounts/AccountGuards.h"
#include "accounts/AccountLookups.h"
#include "accounts/ClsAccount.h"
#include "ChartFixture.h"

namespace {

// 2171 is a parent with two leaves and 1001 is a leaf of its own. 1002 is left out, so it serves
// as an unknown code until a test adds it.
class AccountLookups : public ChartFixture {
 protected:
  // The base set-up has to come first, since the small chart is written into what it prepares.
  void SetUp() override {
    ChartFixture::SetUp();
    SmallChart({{"1001", "现金"}, {"2171", "应交税金"}, {"217101", "应交增值税"}, {"217102", "未交增值税"}});
  }
};

TEST_F(AccountLookups, LeafAndChildTests) {
  // The results follow from how many codes begin with the given text. leaf means exactly one,
  // detail means at most one, and children means that a longer code exists. So 9999, which begins
  // none, is no leaf but passes as detail, and 100, which is no account itself, is both a leaf and
  // a parent through 1001.
  struct Case {
    const char* code;
    bool leaf, detail, children;
  };
  // 100 begins only 1001; 217 begins 2171, 217101 and 217102.
  const Case cases[] = {{"1001", true, true, false},    {"2171", false, false, true},
                        {"217101", true, true, false},  {"9999", false, true, false},
                        {"100", true, true, true},      {"217", false, false, true}};
  for (const Case& c : cases) {
    const QString code = QString::fromLatin1(c.code);
    EXPECT_EQ(ModAccount::IsLeafAccount(code), c.leaf) << c.code;
    EXPECT_EQ(ModAccount::IsDetailAccount(code), c.detail) << c.code;
    EXPECT_EQ(ModAccount::HasChildAccounts(code), c.children) << c.code;
  }
  // Unknown codes are answered silently; the empty code below is the one that raises a message.
  EXPECT_TRUE(prompter.Texts().isEmpty());
  EXPECT_FALSE(ModAccount::IsDetailAccount(QString()));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("科目设置发生内部错误!")});
}

TEST_F(AccountLookups, NamesCodesAndSides) {
  EXPECT_TRUE(ModAccount::AccountExists(QStringLiteral("2171")));
  // The whole code must match: 217 begins three accounts but is none.
  EXPECT_FALSE(ModAccount::AccountExists(QStringLiteral("217")));
  EXPECT_EQ(ModAccount::GetAccountName(QStringLiteral("217101")), QStringLiteral("应交增值税"));
  // A miss yields an empty text, and for the direction 0, which is neither of the two sides.
  // Callers have to test for these values, as no message is shown.
  EXPECT_EQ(ModAccount::GetAccountName(QStringLiteral("1002")), QString());
  EXPECT_EQ(ModAccount::GetAccountCodeByName(QStringLiteral("现金")), QStringLiteral("1001"));
  EXPECT_EQ(ModAccount::GetAccountCodeByName(QStringLiteral("没有")), QString());
  EXPECT_EQ(ModAccount::GetAccountDirection(QStringLiteral("1001")), 1);
  EXPECT_EQ(ModAccount::GetAccountDirection(QStringLiteral("1002")), 0);
  // A quote in a looked-up text is a character, not the end of the statement.
  EXPECT_EQ(ModAccount::GetAccountCodeByName(QStringLiteral("现'金")), QString());
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(AccountLookups, FixedAccounts) {
  AddAccount(QStringLiteral("1002"), QStringLiteral("银行存款"), 1);
  // Comparing with a filled optional matters: an empty optional is not equal to one holding false.
  // The unknown code 8888 is thus a definite no, not a failed read.
  EXPECT_EQ(ModAccount::IsFixedAccount(QStringLiteral("1002")), std::optional<bool>(true));
  EXPECT_EQ(ModAccount::IsFixedAccount(QStringLiteral("1001")), std::optional<bool>(false));
  EXPECT_EQ(ModAccount::IsFixedAccount(QStringLiteral("8888")), std::optional<bool>(false));
}

TEST_F(AccountLookups, LoadsAnImportedAccountWithEmptyColumns) {
  // Some columns are given as NULL, while quantity, items and DTL_No are not named at all. Loading
  // must turn both kinds into zero, false or empty text instead of failing.
  Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC, ACC_Type, ACC_JD, "
                                      "ACC_WBHS, ACC_BZ, ACC_Unit) VALUES ('1009', '其他', 1, 1, 1, NULL, NULL, NULL)"));
  const std::optional<ClsAccount> a = ModAccount::GetAccount(QStringLiteral("1009"));
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(a->RateType(), 0);
  EXPECT_EQ(a->CurrencyType(), QString());
  EXPECT_FALSE(a->IsQuantityCheck());
  EXPECT_EQ(a->Unit(), QString());
  // This accessor returns the flag as text, so it is compared with the word False.
  EXPECT_EQ(a->AccountWLHS(), QStringLiteral("False"));
  EXPECT_FALSE(ModAccount::GetAccount(QStringLiteral("1008")).has_value());
}

TEST_F(AccountLookups, InsertAndUpdateStoreEveryField) {
  ClsAccount a;
  a.SetAccountCode(QStringLiteral("100101"));
  // The quote must reach the table as part of the name.
  a.SetAccountName(QStringLiteral("美元户'"));
  a.SetAccountLevel(2);
  a.SetAccountType(1);
  a.SetRateType(2);
  a.SetCurrencyType(QStringLiteral("USD"));
  a.SetDebitCredit(1);
  a.SetIsQuantityCheck(1);
  a.SetUnit(QStringLiteral("张"));
  a.SetFZHS(QStringLiteral("1001"));
  a.SetAccountWLHS(true);
  ASSERT_TRUE(ModAccount::InsertAccount(a));
  // Column gives one text per row with the fields joined by a bar. The last field shows that a
  // newly inserted account is not a fixed one, and the 1 before it comes from SetAccountWLHS.
  EXPECT_EQ(Column(QStringLiteral("SELECT ACC_Name, ACC_JC, ACC_Type, ACC_WBHS, ACC_BZ, ACC_JD, ACC_Quantity, ACC_Unit, "
                                  "ACC_FZHS, DTL_No, ACC_FixedAccount FROM TBL_Account WHERE ACC_Code = '100101'")),
            QStringList{QStringLiteral("美元户'|2|1|2|USD|1|1|张|1001|1|0")});

  a.SetIsQuantityCheck(0);
  // An empty unit is stored as NULL, not as empty text; the query below spells NULL out to tell
  // them apart.
  a.SetUnit(QString());
  a.SetAccountWLHS(false);
  a.SetAccountName(QStringLiteral("美元"));
  ASSERT_TRUE(ModAccount::UpdateAccount(a));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT ACC_Name || '|' || ACC_Quantity || '|' || ifnull(ACC_Unit, 'NULL') || '|' || "
                                  "DTL_No FROM TBL_Account WHERE ACC_Code = '100101'")),
            QStringLiteral("美元|0|NULL|0"));

  // The update finds its row by code. No row has 100199, so it reports false and does not insert
  // one.
  a.SetAccountCode(QStringLiteral("100199"));
  EXPECT_FALSE(ModAccount::UpdateAccount(a));
}

TEST_F(AccountLookups, FullNamesJoinTheLevels) {
  // GetAccountFullName leaves a blank at the end, whereas the stored full names checked below have
  // none. The two cannot be compared without trimming.
  EXPECT_EQ(ModAccount::GetAccountFullName(QStringLiteral("217101")), QStringLiteral("应交税金 - 应交增值税 "));
  EXPECT_EQ(ModAccount::GetAccountFullName(QStringLiteral("1001")), QStringLiteral("现金 "));
  EXPECT_EQ(ModAccount::GetAccountFullName(QStringLiteral("1002")), QString());

  // Filling writes full names that are missing and leaves existing ones, even an outdated one like
  // this. That is why a rename needs the statements from FullNameStatementsFrom.
  Database::ExecuteSql(QStringLiteral("UPDATE TBL_Account SET ACC_Name_Detail = '旧的' WHERE ACC_Code = '1001'"));
  ModAccount::FillAccountFullNames();
  EXPECT_EQ(Column(QStringLiteral("SELECT ACC_Code || '=' || ACC_Name_Detail FROM TBL_Account ORDER BY ACC_Code")),
            (QStringList{QStringLiteral("1001=旧的"), QStringLiteral("2171=应交税金"),
                         QStringLiteral("217101=应交税金 - 应交增值税"), QStringLiteral("217102=应交税金 - 未交增值税")}));

  // A renamed parent renames what its children show.
  const auto renamed = ModAccount::FullNameStatementsFrom(QStringLiteral("2171"), QStringLiteral("税金"));
  // The new name is passed in because the row of 2171 still holds the old one. The function only
  // hands back statements; nothing changes until the batch runs.
  ASSERT_TRUE(renamed.has_value());
  ASSERT_TRUE(Database::ExecuteBatch(*renamed));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT ACC_Name_Detail FROM TBL_Account WHERE ACC_Code = '217102'")),
            QStringLiteral("税金 - 未交增值税"));
}

TEST_F(AccountLookups, LeafAccountsByPrefix) {
  // The prefix also matches 2171 itself, which is left out because it has children. The leaves
  // come in order of code.
  const auto leaves = ModAccount::GetLeafAccounts(QStringLiteral("2171"));
  ASSERT_TRUE(leaves.has_value());
  ASSERT_EQ(leaves->size(), 2u);
  EXPECT_EQ(leaves->at(0).AccountCode(), QStringLiteral("217101"));
  EXPECT_EQ(leaves->at(1).AccountCode(), QStringLiteral("217102"));
  const auto none = ModAccount::GetLeafAccounts(QStringLiteral("9"));
  // No match is a filled optional with an empty list, distinct from having no list at all.
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->empty());
}

// ---- the delete guard -----------------------------------------------------------------------

class DeleteGuard : public AccountLookups {
 protected:
  // Runs any statement, not just those that create something, and fails the test if it cannot run.
  // A failed ASSERT leaves this helper but not the test that called it.
  static void Create(const char* sql) { ASSERT_GE(Database::ExecuteSql(QString::fromUtf8(sql)), 0); }
};

TEST_F(DeleteGuard, UnusedAccountsAndAllZeroBalancesPass) {
  // The rows exist but hold no amounts, and it is amounts that count as use.
  AddRest(QStringLiteral("1001"), 0, 0);
  // The month close writes such an item row for every item of an account kept by items.
  Create("INSERT INTO TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range) VALUES ('1001', 1, 'X1', 1)");
  EXPECT_EQ(ModAccount::AccountUseRefusal(QStringLiteral("1001")), QString());
}

TEST_F(DeleteGuard, PostingsSpeakFirst) {
  // 217101 is used by the template and by a voucher line, and its refusal names the postings. 1001
  // is used by the template alone, so there the template is named.
  Create("INSERT INTO TBL_SummaryAccountant (SMR_DebitAccountCode, SMR_CreditAccountCode) VALUES ('217101', '1001')");
  AddLine(QStringLiteral("217101"), 5);
  EXPECT_EQ(ModAccount::AccountUseRefusal(QStringLiteral("217101")),
            QStringLiteral("科目（217101 - 应交增值税）有发生额，不能删除该科目。"));
  EXPECT_EQ(ModAccount::AccountUseRefusal(QStringLiteral("1001")),
            QStringLiteral("简易模板里使用了科目（1001 - 现金），不能删除该科目。"));
  // The delete tells it after its question, and keeps the account.
  prompter.Answer(Msg::OK);
  // The queued OK answers the question, which is the first message; the refusal is the second.
  EXPECT_EQ(ModAccount::DeleteAccount(QStringLiteral("217101"), false), ModAccount::DeleteResult::Refused);
  ASSERT_EQ(prompter.Messages().size(), 2u);
  EXPECT_EQ(prompter.Messages()[1].text, QStringLiteral("科目（217101 - 应交增值税）有发生额，不能删除该科目。"));
  EXPECT_EQ(prompter.Messages()[1].caption, QStringLiteral("提示信息"));
  EXPECT_EQ(prompter.Messages()[1].icon, Msg::Exclamation);
  EXPECT_TRUE(ModAccount::AccountExists(QStringLiteral("217101")));
}

TEST_F(DeleteGuard, EveryReferenceCountsWhereItsTableExists) {
  // create makes a master row where the insert needs one, and SELECT 1 stands in where it does
  // not. insert then makes the single use of 1001 under test.
  struct Case {
    const char* create;
    const char* insert;
    const char* message;
  };
  const Case cases[] = {
      {"INSERT INTO TBL_Summary (SMR_ID) VALUES ('T1')",
       "INSERT INTO TBL_SummaryAccount (SMR_ID, SMR_AccountCode) VALUES ('T1', '1001')",
       "凭证模板里使用了科目（1001 - 现金），不能删除该科目。"},
      {"SELECT 1", "INSERT INTO TBL_GLInfo (GLI_GDZCId, GLI_GDZCAccCode) VALUES ('G1', '1001')",
       "科目（1001 - 现金）有发生额，不能删除该科目。"},
      {"SELECT 1", "INSERT INTO TBL_GLInfo (GLI_GDZCId, GLI_LJZJAccCode) VALUES ('G2', '1001')",
       "科目（1001 - 现金）有发生额，不能删除该科目。"},
      {"SELECT 1", "INSERT INTO TBL_GLInfo (GLI_GDZCId, GLI_ZJFYAccCode) VALUES ('G3', '1001')",
       "科目（1001 - 现金）有发生额，不能删除该科目。"},
      {"SELECT 1", "INSERT INTO TBL_Business (DTL_AccountCode) VALUES ('1001')",
       "科目（1001 - 现金）有发生额，不能删除该科目。"},
      {"SELECT 1",
       "INSERT INTO TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range, CSR_CreditAmountBQ) "
       "VALUES ('1001', 1, 'X1', 0, 0.01)",
       "科目（1001 - 现金）有发生额，不能删除该科目。"},
      {"INSERT INTO TBL_AutoBillMaster (ABM_ID) VALUES (1)",
       "INSERT INTO TBL_AutoBillDetail (ABD_MasterId, ABD_AccountCode) VALUES (1, '1001')",
       "自动转账里使用了科目（1001 - 现金），不能删除该科目。"},
      {"SELECT 1", "INSERT INTO TBL_ServiceAccount (SVA_ID, SVA_AccCode) VALUES ('01', '1001')",
       "业务定义里使用了科目（1001 - 现金），不能删除该科目。"},
  };
  for (const Case& c : cases) {
    Create(c.create);
    Create(c.insert);
    EXPECT_EQ(ModAccount::AccountUseRefusal(QStringLiteral("1001")), QString::fromUtf8(c.message)) << c.insert;
    // Undo the use for the next case.
    const QString table = QString::fromUtf8(c.insert).section(QLatin1Char(' '), 2, 2);
    // The table is the third word of the insert, for example TBL_GLInfo. Without this clearing, a
    // use left behind could answer for the next case. The master rows stay, as they name no
    // account.
    Create(("DELETE FROM " + table.toStdString()).c_str());
  }
}

TEST_F(DeleteGuard, OnlyTablesWithTheAccountColumnCount) {
  Create("DROP TABLE TBL_Business");
  // The table exists but has no DTL_AccountCode, so it must be passed over and not turn into a
  // failed query.
  Create("CREATE TABLE TBL_Business (Other TEXT)");
  EXPECT_EQ(ModAccount::AccountUseRefusal(QStringLiteral("1001")), QString());
  Create("DROP TABLE TBL_AutoBillDetail");
  Create("CREATE VIEW TBL_AutoBillDetail AS SELECT 1 AS ABD_AccountCode");
  EXPECT_FALSE(Database::HasTable(QStringLiteral("TBL_AutoBillDetail")));  // a view is not a table
}

using AccountDeletion = AccountLookups;

TEST_F(AccountDeletion, OnlyUnusedOwnLeavesGo) {
  AddAccount(QStringLiteral("1002"), QStringLiteral("银行存款"), 1);
  AddLine(QStringLiteral("217101"), 1);
  // A balance row of zero amounts does not keep 217102 from being deleted.
  AddRest(QStringLiteral("217102"), 0, 0);
  // 1001 could be deleted, and is kept because the answer is Cancel. Each refused code has its own
  // obstacle: 2171 has children, 1002 is fixed and 217101 has a posting.
  struct Case {
    const char* code;
    int answer;
    ModAccount::DeleteResult result;
    const char* message;  // after the question
  };
  const Case cases[] = {
      {"2171", Msg::OK, ModAccount::DeleteResult::Refused, "2171 下设了明细科目，不能删除 。"},
      {"1002", Msg::OK, ModAccount::DeleteResult::Refused, "1002是固定科目，不能删除。"},
      {"217101", Msg::OK, ModAccount::DeleteResult::Refused, "科目（217101 - 应交增值税）有发生额，不能删除该科目。"},
      {"1001", Msg::Cancel, ModAccount::DeleteResult::Cancelled, nullptr},
      {"217102", Msg::OK, ModAccount::DeleteResult::Deleted, nullptr},
  };
  for (const Case& c : cases) {
    prompter.Clear();
    prompter.Answer(c.answer);
    const QString code = QString::fromLatin1(c.code);
    EXPECT_EQ(ModAccount::DeleteAccount(code, false), c.result) << c.code;
    // The question comes before any check, so even an account that can never go is asked about
    // first.
    QStringList expected{QStringLiteral("确定删除 ") + code + QStringLiteral(" 吗 ？")};
    if (c.message) expected << QString::fromUtf8(c.message);
    EXPECT_EQ(prompter.Texts(), expected) << c.code;
  }
  EXPECT_FALSE(ModAccount::AccountExists(QStringLiteral("217102")));
  // Deleting the account leaves its balance row in place.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM TBL_Rest WHERE RST_AccId = '217102'")), QStringLiteral("1"));
  EXPECT_TRUE(ModAccount::AccountExists(QStringLiteral("1001")));
}

// A judgement that cannot be read is no answer: a fixed account whose flag cannot be read is not
// taken for one that may go.
TEST_F(AccountDeletion, AFixedFlagThatCannotBeReadDeletesNothing) {
  AddAccount(QStringLiteral("1002"), QStringLiteral("银行存款"), 1);
  // Renaming the column makes the query for the flag fail while the account stays. 1002 has no
  // children and no postings, so nothing but the unread flag can stop the deletion.
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("ALTER TABLE TBL_Account RENAME COLUMN ACC_FixedAccount TO Unread")), 0);
  prompter.Clear();
  prompter.Answer(Msg::OK);
  const ModAccount::DeleteResult result = ModAccount::DeleteAccount(QStringLiteral("1002"), false);
  // The name is put back before the expectations, so the chart is whole again whatever their
  // outcome.
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("ALTER TABLE TBL_Account RENAME COLUMN Unread TO ACC_FixedAccount")), 0);
  EXPECT_EQ(result, ModAccount::DeleteResult::Refused);
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("确定删除 1002 吗 ？"), QStringLiteral("执行数据库操作时程序发生内部错误！"),
                                           QStringLiteral("删除失败 。")}));
  EXPECT_TRUE(ModAccount::AccountExists(QStringLiteral("1002")));
}

}  // namespace
