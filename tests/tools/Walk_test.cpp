#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

#include "accountsets/AccountWrap.h"
#include "accountsets/WrapOpen.h"
#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/ProgramFolder.h"
#include "data/User.h"
#include "periodend/AdjustRateRun.h"
#include "platform/Clock.h"
#include "support/ScriptedPrompter.h"
#include "statements/BalanceSheet.h"
#include "tools/AssetInvariants.h"
#include "tools/BookInvariants.h"
#include "tools/LedgerInvariants.h"
#include "vouchers/BillStore.h"
#include "walk/WalkPosted.h"
#include "walk/WalkSet.h"
#include "walk/Walker.h"

namespace {

class WalkTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ModAccountWrap::CloseWrap();
    Database::Connection().SetPath(QString());
    ModCommon::ClearCurrentUser();
    Platform::SetClock({});
    ProgramFolder::SetPath(QString());
  }

  Walk::Options Folder() const {
    Walk::Options options;
    options.folder = dir_.path() + QStringLiteral("/walk");
    return options;
  }

  // Runs the walk; on a failure the message holds the faults and the shortest failing walk found.
  void ExpectPasses(const std::vector<Walk::Draw>& walk) const {
    const Walk::Outcome outcome = Walk::Run(walk, Folder());
    ASSERT_TRUE(outcome.error.isEmpty()) << outcome.error.toStdString();
    if (!outcome.failed) return;
    const std::vector<Walk::Draw> shortest = Walk::Shrink(walk, outcome, Folder());
    ADD_FAILURE() << "failed after step " << outcome.failedAt << ":\n  " << outcome.faults.join(QStringLiteral("\n  ")).toStdString()
                  << "\nshortest failing steps: " << Walk::Describe(shortest).toStdString();
  }

  ScriptedPrompter prompter;  // under the walk's own, for anything said outside a walk
  QTemporaryDir dir_;
};

// ---- the invariants bite -----------------------------------------------------------------------

// The walk's set, open, after the steps the fixture names (none here).
class InvariantsTest : public WalkTest {
 protected:
  // What the walk does to the set before the test looks at it.
  virtual std::vector<Walk::Draw> Steps() const { return {}; }
  virtual int StartMonth() const { return 1; }
  void SetUp() override {
    // A walk of no steps leaves the set copied and closed: open it here.
    Walk::Options options = Folder();
    options.startMonth = StartMonth();
    ASSERT_FALSE(Walk::Run(Steps(), options).failed);
    ClsUser user;
    user.UserID = QStringLiteral("4");
    user.UserName = QStringLiteral("主管");
    user.UserAuth = ClsUser::Supervisor;
    ModCommon::SetCurrentUser(user);
    Platform::SetClock([] { return QDateTime(QDate(2011, 1, 5), QTime(9, 0)); });
    ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(WalkSet::kSetName, WalkSet::kYear)));
  }
};

TEST_F(InvariantsTest, TheWalksSetHoldsThemAll) { EXPECT_EQ(BookInvariants::CheckOpenYear(), QStringList{}); }

struct Break {
  const char* name;
  const char* sql;
  const char* rule;
};

// Each break, made alone in a transaction that is rolled back after, is found by its rule.
TEST_F(InvariantsTest, EachBreakIsFoundByItsRule) {
  const Break breaks[] = {
      {"unbalanced", "UPDATE TBL_BillDetail SET DTL_DebitAmount = DTL_DebitAmount + 0.01 WHERE DTL_DetailId = "
                     "(SELECT min(DTL_DetailId) FROM TBL_BillDetail WHERE DTL_DebitAmount <> 0)",
       "凭证平衡"},
      {"number twice", "UPDATE TBL_BillMaster SET VCH_No = 1 WHERE VCH_No = 2", "凭证号"},
      {"closed month not a prefix", "UPDATE TBL_Range SET Flag = 1 WHERE Range = 3", "结账"},
      {"unposted in a closed month", "UPDATE TBL_Range SET Flag = 1 WHERE Range = 1; "
                                     "UPDATE TBL_BillMaster SET VCH_Status = 1 WHERE VCH_EnterDate < '2009-02-01'",
       "结账"},
      {"party ledger off its lines", "UPDATE TBL_Business SET DTL_DebitAmount = DTL_DebitAmount + 1 WHERE DTL_DetailId = "
                                     "(SELECT min(DTL_DetailId) FROM TBL_Business WHERE DTL_AccountCode LIKE '1131%' "
                                     "AND DTL_DebitAmount <> 0)",
       "往来"},
      {"a voucher's item gone", "DELETE FROM TBL_Business WHERE DTL_DetailId = (SELECT min(DTL_DetailId) FROM "
                                "TBL_Business WHERE DTL_MasterId > 0 AND DTL_AccountCode NOT LIKE '1131%')",
       "往来"},
      {"a voucher's items all gone", "DELETE FROM TBL_Business WHERE DTL_MasterId = (SELECT min(DTL_MasterId) FROM "
                                     "TBL_Business WHERE DTL_MasterId > 0 AND DTL_AccountCode LIKE '1131%')",
       "往来"},
      {"verified group not netting", "UPDATE TBL_Business SET DTL_Status = 1 WHERE DTL_DetailId = "
                                     "(SELECT min(DTL_DetailId) FROM TBL_Business WHERE DTL_AccountCode LIKE '1131%' "
                                     "AND DTL_DebitAmount <> 0)",
       "核销"},
      {"trial balance", "UPDATE TBL_BillDetail SET DTL_AccountCode = '1001', DTL_DebitAmount = DTL_DebitAmount + 5 "
                        "WHERE DTL_DetailId = (SELECT min(DTL_DetailId) FROM TBL_BillDetail WHERE DTL_DebitAmount <> 0)",
       "试算平衡"},
      {"foreign key", "INSERT INTO TBL_BillDetail (DTL_MasterId, DTL_AccountCode) VALUES (99999, '1001')",
       "文件"},
  };
  for (const Break& b : breaks) {
    DbConnection& db = Database::Connection();
    ASSERT_TRUE(db.ExecuteScript(QStringLiteral("PRAGMA foreign_keys = OFF; SAVEPOINT walkbreak; ") + QString::fromUtf8(b.sql))) << b.name << db.LastError().toStdString();
    const QStringList faults = BookInvariants::CheckOpenYear();
    bool found = false;
    for (const QString& f : faults) found = found || f.startsWith(QString::fromUtf8(b.rule) + QLatin1Char(':'));
    EXPECT_TRUE(found) << b.name << ": " << faults.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(db.ExecuteScript(QStringLiteral("ROLLBACK TO walkbreak; RELEASE walkbreak; PRAGMA foreign_keys = ON;")));
  }
  EXPECT_EQ(BookInvariants::CheckOpenYear(), QStringList{});
}

// The asset rules, worked out in plain SQL: a card charged past its cost less residual, and one
// disposed of in a closed month short of its schedule through its disposal month.
TEST_F(InvariantsTest, TheAssetRulesFindACardChargedPastItsCostAndOneDisposedOfShort) {
  DbConnection& db = Database::Connection();
  ASSERT_TRUE(db.ExecuteScript(QStringLiteral(
      "SAVEPOINT assetbreak; UPDATE TBL_Range SET Flag = 1 WHERE Range <= 2; "
      "INSERT INTO TBL_GLInfo (GLI_GDZCId, GLI_GDZCInDate, GLI_GDZCEndDate, GLI_RZYZ, GLI_YJJCZ, GLI_UseMonth, "
      "  GLI_MonthZJE) VALUES ('X', '2009-01-05', '2009-11-05', 1000, 50, 10, 95); "
      "INSERT INTO TBL_GLICharge (GLC_GDZCId, GLC_Range, GLC_Month, GLC_Amount) VALUES ('X', 1, 9, 950), "
      "  ('X', 2, 10, 95); "
      "INSERT INTO TBL_GLInfo (GLI_GDZCId, GLI_GDZCInDate, GLI_GDZCEndDate, GLI_RZYZ, GLI_YJJCZ, GLI_UseMonth, "
      "  GLI_MonthZJE, GLI_IsClean, GLI_GDZCCutDate) VALUES ('Y', '2009-01-10', '2010-01-10', 1200, 0, 12, 100, 1, "
      "  '2009-02-20');")))
      << db.LastError().toStdString();
  EXPECT_EQ(AssetInvariants::WithinCostLessResidual(), QStringList{QStringLiteral("固定资产: X 累计折旧 1045.00 超过原值减残值 950.00")});
  EXPECT_EQ(AssetInvariants::ChargedThroughLastMonthInUse(),
            QStringList{QStringLiteral("固定资产: Y 清理于2009-02, 累计折旧 0.00 少于折旧计划 100.00")});
  // Charged its February, Y is whole; disposed of in a month still open, it is not judged yet.
  ASSERT_TRUE(db.ExecuteScript(QStringLiteral(
      "INSERT INTO TBL_GLICharge (GLC_GDZCId, GLC_Range, GLC_Month, GLC_Amount) VALUES ('Y', 2, 1, 100);")));
  EXPECT_EQ(AssetInvariants::ChargedThroughLastMonthInUse(), QStringList{});
  ASSERT_TRUE(db.ExecuteScript(QStringLiteral(
      "DELETE FROM TBL_GLICharge WHERE GLC_GDZCId = 'Y'; UPDATE TBL_GLInfo SET GLI_GDZCCutDate = '2009-03-02' "
      "WHERE GLI_GDZCId = 'Y';")));
  EXPECT_EQ(AssetInvariants::ChargedThroughLastMonthInUse(), QStringList{});
  ASSERT_TRUE(db.ExecuteScript(QStringLiteral("ROLLBACK TO assetbreak; RELEASE assetbreak;")));
}

// The year closed and its next year made, then, back in the year, a sub-account added under a leaf
// kept by items: the year's item balances go down to the sub-account, which the next year's chart
// does not have, while the next year keeps its openings on the leaf.
class NextYearItemsTest : public InvariantsTest {
 protected:
  std::vector<Walk::Draw> Steps() const override {
    return Walk::Parse(QStringLiteral("yearend:16 newyear:17 switchyear:1 chart:7")).value_or(std::vector<Walk::Draw>{});
  }
};

TEST_F(NextYearItemsTest, AnItemTiesUnderTheAccountBothChartsHoldAndAChangedOpeningIsStillFound) {
  EXPECT_EQ(Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_FZHSRest WHERE CSR_AccCode = '11330201'"))->ToInt() > 0, true);
  const QString next = ProgramFolder::WrapFilePath(WalkSet::kSetName, WalkSet::kYear + 1);
  EXPECT_EQ(BookInvariants::NextYearOpenings(next), QStringList{});
  DbConnection db;
  ASSERT_TRUE(db.Open(next));
  ASSERT_TRUE(db.ExecuteScript(QStringLiteral(
      "UPDATE TBL_FZHSRest SET CSR_DebitAmountQM = CSR_DebitAmountQM + 0.01 WHERE CSR_AccCode = '113302' "
      "AND lower(CSR_HSId) = 'e002' AND CSR_Range = 0;")))
      << db.LastError().toStdString();
  EXPECT_EQ(BookInvariants::NextYearOpenings(next),
            QStringList{QStringLiteral("新年度: 113302 3 e002 12期期末 -1234.30, 新年度期初 -1234.29")});
}

// The next year's dollars and quantities open as the year closed them, as its base amounts do:
// the new year's own rows follow on from whatever opening it was given.
TEST_F(NextYearItemsTest, TheNextYearsDollarsAndQuantitiesOpenAsTheYearClosedThem) {
  const QString next = ProgramFolder::WrapFilePath(WalkSet::kSetName, WalkSet::kYear + 1);
  EXPECT_EQ(BookInvariants::NextYearOpenings(next), QStringList{});
  const struct {
    const char* name;
    const char* sql;
    const char* fault;
  } breaks[] = {
      {"a unit of stock more", "UPDATE TBL_Rest SET RST_QuantityDebitQM = RST_QuantityDebitQM %1 1 WHERE RST_Range = 0 "
                               "AND RST_AccId = '124301'",
       "新年度: 124301 数量 12期期末 "},
      {"a dollar more", "UPDATE TBL_Rest SET RST_CurrencyDebitQM = RST_CurrencyDebitQM %1 1 WHERE RST_Range = 0 "
                        "AND RST_AccId = '100211'",
       "新年度: 100211 外币 12期期末 "},
  };
  // Written to the file itself, where the rule reads it on a connection of its own, and taken back.
  DbConnection db;
  ASSERT_TRUE(db.Open(next));
  for (const auto& b : breaks) {
    ASSERT_TRUE(db.ExecuteScript(QString::fromUtf8(b.sql).arg(QLatin1Char('+')))) << b.name << db.LastError().toStdString();
    const QStringList faults = BookInvariants::NextYearOpenings(next);
    EXPECT_EQ(faults.filter(QString::fromUtf8(b.fault)).size(), 1) << b.name << ": " << faults.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(db.ExecuteScript(QString::fromUtf8(b.sql).arg(QLatin1Char('-'))));
  }
  EXPECT_EQ(BookInvariants::NextYearOpenings(next), QStringList{});
}

// The walk's set with January and February closed as the accountant closes them.
class ApartRulesTest : public InvariantsTest {
 protected:
  std::vector<Walk::Draw> Steps() const override {
    return Walk::Parse(QStringLiteral("monthend:1 monthend:2")).value_or(std::vector<Walk::Draw>{});
  }
};

// The rules worked out apart: each tampering of the stored rows, made alone and rolled back after,
// is found by its rule, and the set holds them all.
TEST_F(ApartRulesTest, EachRuleWorkedOutApartFindsItsBreak) {
  ASSERT_EQ(Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_Range WHERE Flag <> 0"))->ToInt(), 2);
  EXPECT_EQ(LedgerInvariants::CheckOpenYear(), QStringList{});
  const Break breaks[] = {
      {"a line on a parent", "UPDATE TBL_BillDetail SET DTL_AccountCode = '1002' WHERE DTL_AccountCode = '100201'", "科目"},
      {"a line on no account", "UPDATE TBL_BillDetail SET DTL_AccountCode = '1999' WHERE DTL_DetailId = "
                               "(SELECT min(DTL_DetailId) FROM TBL_BillDetail)",
       "科目"},
      {"dollars not following on", "UPDATE TBL_Rest SET RST_CurrencyDebitQC = RST_CurrencyDebitQC + 1, "
                                   "RST_CurrencyDebitQM = RST_CurrencyDebitQM + 1 WHERE RST_AccId = '100211' AND RST_Range = 2",
       "期间接续"},
      {"a closing not its opening and movement", "UPDATE TBL_Rest SET RST_QuantityDebitQM = RST_QuantityDebitQM + 1 "
                                                 "WHERE RST_Range = 2 AND RST_AccId = '124301'",
       "期间接续"},
      {"a parent's movement off its leaves", "UPDATE TBL_Rest SET RST_DebitAmountBQ = RST_DebitAmountBQ + 1, "
                                             "RST_CreditAmountBQ = RST_CreditAmountBQ + 1 WHERE RST_AccId = '1002' AND RST_Range = 1",
       "上级合计"},
      {"a parent's stock off its leaves", "UPDATE TBL_Rest SET RST_QuantityDebitQM = RST_QuantityDebitQM + 1 "
                                          "WHERE RST_AccId = '1243' AND RST_Range = 1",
       "上级合计"},
      {"a parent's dollars off its leaves", "UPDATE TBL_Rest SET RST_CurrencyDebitBQ = RST_CurrencyDebitBQ + 1, "
                                            "RST_CurrencyDebitQM = RST_CurrencyDebitQM + 1 WHERE RST_AccId = '1002' AND RST_Range = 2",
       "上级合计"},
      {"an item's row gone", "DELETE FROM TBL_FZHSRest WHERE CSR_Serial = (SELECT min(CSR_Serial) FROM TBL_FZHSRest "
                             "WHERE CSR_Range = 1 AND CSR_DebitAmountQM <> CSR_CreditAmountQM)",
       "核算项目合计"},
      {"an item's dollars off the account's", "INSERT INTO TBL_FZHSCurrency (CSC_AccCode, CSC_HSType, CSC_HSId, "
                                              "CSC_CurrencyDebit) VALUES ('113103', 1, 'K0001', 5)",
       "核算项目外币期初"},
      {"a closed month's row the report reads", "UPDATE TBL_Rest SET RST_DebitAmountQM = RST_DebitAmountQM + 1 "
                                                "WHERE RST_AccId = '1001' AND RST_Range = 2",
       "独立试算"},
      {"a stock closing the sheet reads", "UPDATE TBL_Rest SET RST_DebitAmountQM = RST_DebitAmountQM + 1 "
                                          "WHERE RST_AccId IN ('124301', '1243') AND RST_Range = 2",
       "资产负债表各行"},
      // Two parties' closings moved apart, their account's kept: the split by side is off.
      {"a party owing what another paid ahead", "UPDATE TBL_FZHSRest SET CSR_DebitAmountQM = CSR_DebitAmountQM + "
                                                "CASE WHEN CSR_Serial = (SELECT min(CSR_Serial) FROM TBL_FZHSRest WHERE CSR_Range = 2 "
                                                "AND CSR_HSType = 1 AND CSR_AccCode = '113101') THEN 1000000 ELSE -1000000 END "
                                                "WHERE CSR_Range = 2 AND CSR_HSType = 1 AND CSR_AccCode = '113101' AND CSR_Serial IN "
                                                "((SELECT min(CSR_Serial) FROM TBL_FZHSRest WHERE CSR_Range = 2 AND CSR_HSType = 1 "
                                                "AND CSR_AccCode = '113101'), (SELECT max(CSR_Serial) FROM TBL_FZHSRest WHERE "
                                                "CSR_Range = 2 AND CSR_HSType = 1 AND CSR_AccCode = '113101'))",
       "资产负债表各行"},
      {"the profit carried forward off the year's", "UPDATE TBL_Rest SET RST_CreditAmountQM = RST_CreditAmountQM + 1 "
                                                    "WHERE RST_AccId = '3131' AND RST_Range = 2",
       "报表勾稽"},
  };
  for (const Break& b : breaks) {
    DbConnection& db = Database::Connection();
    ASSERT_TRUE(db.ExecuteScript(QStringLiteral("PRAGMA foreign_keys = OFF; SAVEPOINT walkbreak; ") + QString::fromUtf8(b.sql))) << b.name << db.LastError().toStdString();
    const QStringList faults = LedgerInvariants::CheckOpenYear();
    bool found = false;
    for (const QString& f : faults) found = found || f.startsWith(QString::fromUtf8(b.rule) + QLatin1Char(':'));
    EXPECT_TRUE(found) << b.name << ": " << faults.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(db.ExecuteScript(QStringLiteral("ROLLBACK TO walkbreak; RELEASE walkbreak; PRAGMA foreign_keys = ON;")));
  }
}

// The walk's set started in April, its opening position March's, with April to June closed.
class LaterStartTest : public InvariantsTest {
 protected:
  std::vector<Walk::Draw> Steps() const override {
    return Walk::Parse(QStringLiteral("save:1 monthend:4 save:5 monthend:1 monthend:2")).value_or(std::vector<Walk::Draw>{});
  }
  int StartMonth() const override { return 4; }
};

// The months before the start are no books of the year: the rules read the opening at March and
// begin with April, and still find a break of the rows they follow.
TEST_F(LaterStartTest, TheRulesStartWhereTheBooksStartAndStillFindTheirBreaks) {
  ASSERT_EQ(Database::GetValue(QStringLiteral("SELECT min(Range) FROM TBL_Range WHERE Flag = 0"))->ToInt(), 7);
  EXPECT_EQ(BookInvariants::CheckOpenYear(), QStringList{});
  EXPECT_EQ(LedgerInvariants::CheckOpenYear(), QStringList{});
  const Break breaks[] = {
      {"the opening position not April's opening", "UPDATE TBL_Rest SET RST_DebitAmountQM = RST_DebitAmountQM + 1 "
                                                   "WHERE RST_AccId = '1001' AND RST_Range = 3",
       "期间接续"},
      {"May's closing off its lines", "UPDATE TBL_Rest SET RST_DebitAmountQM = RST_DebitAmountQM + 1 "
                                      "WHERE RST_AccId = '1001' AND RST_Range = 5",
       "结账余额"},
      {"a sale of April gone from the lines", "DELETE FROM TBL_BillDetail WHERE DTL_DetailId = (SELECT min(DTL_DetailId) "
                                              "FROM TBL_BillDetail WHERE DTL_AccountCode LIKE '5101%')",
       "利润表"},
  };
  for (const Break& b : breaks) {
    DbConnection& db = Database::Connection();
    ASSERT_TRUE(db.ExecuteScript(QStringLiteral("PRAGMA foreign_keys = OFF; SAVEPOINT walkbreak; ") + QString::fromUtf8(b.sql))) << b.name << db.LastError().toStdString();
    const QStringList faults = BookInvariants::CheckOpenYear() + LedgerInvariants::CheckOpenYear();
    bool found = false;
    for (const QString& f : faults) found = found || f.startsWith(QString::fromUtf8(b.rule) + QLatin1Char(':'));
    EXPECT_TRUE(found) << b.name << ": " << faults.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(db.ExecuteScript(QStringLiteral("ROLLBACK TO walkbreak; RELEASE walkbreak; PRAGMA foreign_keys = ON;")));
  }
}

// What a rule's sums could not see: the items' dollars held on a parent still add up to it, and an
// account the trial balance leaves out has no figure to be wrong. Each break, made alone and rolled
// back after, is found by its rule.
TEST_F(ApartRulesTest, WhatASumOrAShownRowLeavesOutIsFoundToo) {
  const Break breaks[] = {
      {"the items' dollars left on the parent", "INSERT INTO TBL_FZHSCurrency (CSC_AccCode, CSC_HSType, CSC_HSId, "
                                                "CSC_CurrencyDebit, CSC_CurrencyCredit) SELECT '1131', 1, 'K0001', "
                                                "ifnull(max(RST_CurrencyDebitQM), 0), ifnull(max(RST_CurrencyCreditQM), 0) "
                                                "FROM TBL_Rest WHERE RST_AccId = '1131' AND RST_Range = 0",
       "核算项目外币期初: 1131 不是明细科目, 却有核算项目的外币期初"},
      {"an account the trial balance does not show", "UPDATE TBL_Account SET ACC_JC = 100 WHERE ACC_Code = '100211'",
       "独立试算: 3期 试算平衡表没有科目 100211"},
  };
  for (const Break& b : breaks) {
    DbConnection& db = Database::Connection();
    ASSERT_TRUE(db.ExecuteScript(QStringLiteral("SAVEPOINT apartbreak; ") + QString::fromUtf8(b.sql))) << b.name << db.LastError().toStdString();
    const QStringList faults = LedgerInvariants::CheckOpenYear();
    EXPECT_TRUE(faults.contains(QString::fromUtf8(b.rule))) << b.name << ": " << faults.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(db.ExecuteScript(QStringLiteral("ROLLBACK TO apartbreak; RELEASE apartbreak;")));
  }
}

// Posted vouchers after January and February closed: each change of one, made alone and rolled
// back after, is found; a reopen of February, putting its vouchers back to reviewed, is not.
TEST_F(ApartRulesTest, APostedVoucherChangesOnlyByAReopenOfItsMonth) {
  const std::optional<WalkPosted::Posted> before = WalkPosted::Read();
  ASSERT_TRUE(before);
  ASSERT_GT(Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_BillMaster WHERE VCH_Status = 2 AND VCH_EnterDate < '2009-02-01'"))->ToInt(), 1);
  EXPECT_EQ(WalkPosted::Compare(*before, *WalkPosted::Read()), QStringList{});
  const char* const kFirst = "(SELECT min(VCH_MasterId) FROM TBL_BillMaster WHERE VCH_EnterDate < '2009-02-01')";
  const struct {
    const char* name;
    const char* sql;
    bool found;
  } cases[] = {
      {"a line's explanation", "UPDATE TBL_BillDetail SET DTL_Explanation = 'x' WHERE DTL_MasterId = %1", true},
      {"a line's amount on both sides", "UPDATE TBL_BillDetail SET DTL_DebitAmount = DTL_DebitAmount * 2, "
                                        "DTL_CreditAmount = DTL_CreditAmount * 2 WHERE DTL_MasterId = %1", true},
      {"a line's party", "UPDATE TBL_BillDetail SET DTL_CustomerID = 999 WHERE DTL_MasterId = %1", true},
      {"the number in a closed month", "UPDATE TBL_BillMaster SET VCH_No = VCH_No + 100 WHERE VCH_MasterId = %1", true},
      {"back to reviewed, the month still closed", "UPDATE TBL_BillMaster SET VCH_Status = 1, VCH_Post = '' WHERE VCH_MasterId = %1", true},
      {"gone", "DELETE FROM TBL_BillMaster WHERE VCH_MasterId = %1", true},
      {"February reopened", "DELETE FROM TBL_Rest WHERE RST_Range = 2; DELETE FROM TBL_FZHSRest WHERE CSR_Range = 2; "
                            "UPDATE TBL_BillMaster SET VCH_Status = 1, VCH_Post = '' WHERE VCH_EnterDate >= '2009-02-01' "
                            "AND VCH_EnterDate < '2009-03-01'; UPDATE TBL_Range SET Flag = 0 WHERE Range = 2", false},
  };
  for (const auto& c : cases) {
    DbConnection& db = Database::Connection();
    ASSERT_TRUE(db.ExecuteScript(QStringLiteral("PRAGMA foreign_keys = OFF; SAVEPOINT postedbreak; ") +
                                 QString::fromUtf8(c.sql).replace(QStringLiteral("%1"), QString::fromLatin1(kFirst))))
        << c.name << db.LastError().toStdString();
    const std::optional<WalkPosted::Posted> after = WalkPosted::Read();
    ASSERT_TRUE(after);
    const QStringList faults = WalkPosted::Compare(*before, *after);
    EXPECT_EQ(!faults.isEmpty(), c.found) << c.name << ": " << faults.join(QLatin1Char('\n')).toStdString();
    for (const QString& f : faults) EXPECT_TRUE(f.startsWith(QStringLiteral("过账不变: "))) << f.toStdString();
    ASSERT_TRUE(db.ExecuteScript(QStringLiteral("ROLLBACK TO postedbreak; RELEASE postedbreak; PRAGMA foreign_keys = ON;")));
  }
}

// The general ledger read from the stored rows of the closed months: each break of them, made alone
// and rolled back after, shows in its opening, its totals or its balances, and is found.
TEST_F(ApartRulesTest, TheGeneralLedgerIsTheOpeningPositionAndTheLines) {
  EXPECT_EQ(LedgerInvariants::GeneralLedgerApart(), QStringList{});
  const Break breaks[] = {
      {"February's closing of the cash", "UPDATE TBL_Rest SET RST_DebitAmountQM = RST_DebitAmountQM + 1 "
                                         "WHERE RST_AccId = '1001' AND RST_Range = 2",
       "总账: 自1期 2期 1001 "},
      {"January's movement of a parent", "UPDATE TBL_Rest SET RST_DebitAmountBQ = RST_DebitAmountBQ + 1, "
                                         "RST_CreditAmountBQ = RST_CreditAmountBQ + 1 WHERE RST_AccId = '1002' AND RST_Range = 1",
       "总账: 自1期 1期 1002 "},
      {"January's opening of a leaf", "UPDATE TBL_Rest SET RST_DebitAmountQC = RST_DebitAmountQC + 1 "
                                      "WHERE RST_AccId = '100201' AND RST_Range = 1",
       "总账: 自1期 100201 期初"},
  };
  for (const Break& b : breaks) {
    DbConnection& db = Database::Connection();
    ASSERT_TRUE(db.ExecuteScript(QStringLiteral("SAVEPOINT ledgerbreak; ") + QString::fromUtf8(b.sql))) << b.name << db.LastError().toStdString();
    const QStringList faults = LedgerInvariants::GeneralLedgerApart();
    EXPECT_FALSE(faults.filter(QString::fromUtf8(b.rule)).isEmpty()) << b.name << ": " << faults.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(db.ExecuteScript(QStringLiteral("ROLLBACK TO ledgerbreak; RELEASE ledgerbreak;")));
  }
}

// The sheet's year opening against the year before's closing: the set's own opening sheet stands
// as a December closed with it, and a line or side off by a cent in that December is found there.
TEST_F(ApartRulesTest, TheSheetsYearOpeningIsTheYearBeforesClosingLineByLine) {
  const std::optional<Statements::BalanceSheet> sheet = Statements::ComputeBalanceSheet(1);
  ASSERT_TRUE(sheet);
  Statements::SheetFigures december(sheet->Figures.Rows(), sheet->Figures.Columns());
  for (int row = 1; row <= december.Rows(); ++row) {
    for (const int column : {3, 7}) december.Set(row, column + 1, sheet->Figures.Value(row, column));
  }
  EXPECT_EQ(LedgerInvariants::SheetOpensAsTheYearBeforeClosed(december), QStringList{});
  for (const auto& [row, column] : {std::pair{3, 4}, std::pair{36, 8}}) {
    Statements::SheetFigures off = december;
    off.Set(row, column, december.Value(row, column) + 0.01);
    const QStringList faults = LedgerInvariants::SheetOpensAsTheYearBeforeClosed(off);
    ASSERT_EQ(faults.size(), 1) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(faults[0].startsWith(QStringLiteral("年初数: 资产负债表第%1行第%2列 ").arg(row).arg(column - 1))) << faults[0].toStdString();
  }
}

// The dollar bank account revalued at the month's end: March's adjustment as the accountant runs
// it leaves it at the rate; a rate changed with no adjustment after it (a run that booked nothing,
// or left the account out) leaves it off the rate, though no voucher of the month names it.
TEST_F(ApartRulesTest, AnAdjustmentIsJudgedOnEveryRevaluedLeafNotOnlyThoseItsVouchersName) {
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_Account SET ACC_WBHS = 2 WHERE ACC_Code = '100211'")), 1);
  const AdjustRateRun::Result run =
      AdjustRateRun::Generate({QStringLiteral("550302"), QStringLiteral("结转汇兑损益"), QStringLiteral("记账")});
  ASSERT_TRUE(run.outcome == AdjustRateRun::Outcome::Saved || run.outcome == AdjustRateRun::Outcome::Zero);
  ASSERT_EQ(run.period, 3);
  EXPECT_EQ(LedgerInvariants::RevaluedAtRate(3), QStringList{});
  DbConnection& db = Database::Connection();
  ASSERT_TRUE(db.ExecuteScript(QStringLiteral(
      "DELETE FROM TBL_BillDetail WHERE DTL_MasterId IN (SELECT VCH_MasterId FROM TBL_BillMaster WHERE VCH_Checked = '%1'); "
      "DELETE FROM TBL_BillMaster WHERE VCH_Checked = '%1'; "
      "UPDATE TBL_Rate SET RAT_Rate = RAT_Rate + 0.5 WHERE Rat_Code = 'USD';").arg(ModBill::kExchangeAdjustTag)))
      << db.LastError().toStdString();
  const QStringList faults = LedgerInvariants::RevaluedAtRate(3);
  EXPECT_TRUE(faults.filter(QStringLiteral("调汇: 3期调汇后 100211 本位币")).size() == 1) << faults.join(QLatin1Char('\n')).toStdString();
}

// The profit statement of each month is its vouchers: as the months were closed, and once January
// has lost its carry-forward voucher, so that the statement shows January's balance movement, in
// which the carry-forward still took the income away. Its year to date is still its months added
// up; its lines are not the vouchers.
TEST_F(ApartRulesTest, TheProfitStatementsLinesAreTheVouchersNotOnlyTheirOwnMonthsAddedUp) {
  EXPECT_EQ(LedgerInvariants::ProfitFromLines(), QStringList{});
  DbConnection& db = Database::Connection();
  ASSERT_TRUE(db.ExecuteScript(QStringLiteral(
      "DELETE FROM TBL_BillDetail WHERE DTL_MasterId IN (SELECT VCH_MasterId FROM TBL_BillMaster WHERE VCH_Checked = '%1' "
      "  AND VCH_EnterDate < '2009-02-01'); "
      "DELETE FROM TBL_BillMaster WHERE VCH_Checked = '%1' AND VCH_EnterDate < '2009-02-01';").arg(ModBill::kCarryForwardTag)))
      << db.LastError().toStdString();
  EXPECT_EQ(LedgerInvariants::ProfitYearIsItsMonths(), QStringList{});
  const QStringList faults = LedgerInvariants::CheckOpenYear();
  EXPECT_EQ(faults.filter(QRegularExpression(QStringLiteral("^利润表: 1期 第2行 "))).size(), 1)
      << faults.join(QLatin1Char('\n')).toStdString();
}

// The balance sheet of every month, the open March too, shows the cash and bank leaves as they
// opened and as their lines leave them; a closed February whose rows the sheet reads hold a yuan
// more in cash and a yuan less owed by a customer still balances, and is found by its figures.
TEST_F(ApartRulesTest, TheBalanceSheetsCashIsTheLinesNotTheSheetsOwnBalance) {
  EXPECT_EQ(LedgerInvariants::CashOnTheBalanceSheet(), QStringList{});
  DbConnection& db = Database::Connection();
  ASSERT_TRUE(db.ExecuteScript(QStringLiteral(
      "SAVEPOINT cashbreak; "
      "UPDATE TBL_Rest SET RST_DebitAmountQM = RST_DebitAmountQM + 1 WHERE RST_AccId = '1001' AND RST_Range = 2; "
      "UPDATE TBL_Rest SET RST_CreditAmountQM = RST_CreditAmountQM + 1 WHERE RST_AccId = '113101' AND RST_Range = 2;")))
      << db.LastError().toStdString();
  EXPECT_EQ(BookInvariants::BalanceSheets(), QStringList{});
  const QStringList faults = LedgerInvariants::CashOnTheBalanceSheet();
  EXPECT_EQ(faults.filter(QRegularExpression(QStringLiteral("^独立资产负债表: 2期 货币资金 "))).size(), 1)
      << faults.join(QLatin1Char('\n')).toStdString();
  ASSERT_TRUE(db.ExecuteScript(QStringLiteral("ROLLBACK TO cashbreak; RELEASE cashbreak;")));
}

// A card added in January, January closed and February's run stored, as the accountant does it.
class CardRunTest : public InvariantsTest {
 protected:
  std::vector<Walk::Draw> Steps() const override {
    return Walk::Parse(QStringLiteral("addcard:13549919438500405972 monthend:11932113328006389091 "
                                      "depreciate:3778364099211006565"))
        .value_or(std::vector<Walk::Draw>{});
  }
};

// February's run brings the card to its schedule. A run that charged half of it stays within cost
// less residual and disposes of nothing, and February is still open: only the schedule finds it.
TEST_F(CardRunTest, ARunIsHeldToTheCardsScheduleNotOnlyToItsCostLessResidual) {
  ASSERT_GT(Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_GLICharge WHERE GLC_Range = 2 AND GLC_Amount > 0"))->ToInt(), 0);
  EXPECT_EQ(AssetInvariants::ChargedToScheduleAfterRun(2), QStringList{});
  DbConnection& db = Database::Connection();
  ASSERT_TRUE(db.ExecuteScript(QStringLiteral("UPDATE TBL_GLICharge SET GLC_Amount = round(GLC_Amount / 2, 2) WHERE GLC_Range = 2;")))
      << db.LastError().toStdString();
  EXPECT_EQ(BookInvariants::AssetCards(), QStringList{});
  const QStringList faults = AssetInvariants::ChargedToScheduleAfterRun(2);
  EXPECT_FALSE(faults.isEmpty());
  for (const QString& f : faults) EXPECT_TRUE(f.contains(QStringLiteral(" 2期折旧后 累计折旧 "))) << f.toStdString();
}

// A card that stood beyond its schedule before February's run (its cost or life corrected after
// January's charge, whose voucher stands) is not charged back down: the run leaves it where it
// stood, and only a run that charges it further is a fault.
TEST_F(CardRunTest, ACardAheadOfItsScheduleBeforeTheRunStaysWhereItStood) {
  DbConnection& db = Database::Connection();
  ASSERT_TRUE(db.ExecuteScript(QStringLiteral(
      "INSERT INTO TBL_GLICharge(GLC_GDZCId, GLC_Range, GLC_Amount, GLC_Month) "
      "  SELECT GLC_GDZCId, 1, GLC_Amount * 3, 0 FROM TBL_GLICharge WHERE GLC_Range = 2 AND GLC_Amount > 0; "
      "UPDATE TBL_GLICharge SET GLC_Amount = 0 WHERE GLC_Range = 2;")))
      << db.LastError().toStdString();
  EXPECT_EQ(AssetInvariants::ChargedToScheduleAfterRun(2), QStringList{});
  ASSERT_TRUE(db.ExecuteScript(QStringLiteral("UPDATE TBL_GLICharge SET GLC_Amount = 0.01 WHERE GLC_Range = 2;")))
      << db.LastError().toStdString();
  EXPECT_FALSE(AssetInvariants::ChargedToScheduleAfterRun(2).isEmpty());
}

// ---- faults the walk found, each its shortest failing steps ----------------------------------

TEST_F(WalkTest, DeletingAVoucherOpensTheGroupItsVerifiedItemWasIn) {
  // A sale and its receipt verified together, then the receipt's voucher deleted.
  const auto walk = Walk::Parse(QStringLiteral(
      "save:843228254593507078 save:15372258820136814855 verify:13843625498574252060 delete:13441851185751274817"));
  ASSERT_TRUE(walk);
  ExpectPasses(*walk);
}

TEST_F(WalkTest, ACardAddedInAMonthReopenedAfterTheNextMonthsRunIsNotCountedAsChargedByIt) {
  // A card, January closed, February's run, January reopened, a second card added in it, January and
  // February closed (the latter past its warning): February's voucher never charged the second card.
  const auto walk = Walk::Parse(QStringLiteral(
      "addcard:13549919438500405972 monthend:11932113328006389091 depreciate:3778364099211006565 "
      "reopen:864398800979061143 kill:2256226959000957388 monthend:4273552788713577650 "
      "monthend:8489628692724328211"));
  ASSERT_TRUE(walk);
  ExpectPasses(*walk);
}

TEST_F(WalkTest, ADollarCustomerNothingMovedInTheFirstYearIsRevaluedAsItsOwnInTheSecond) {
  // The first year closed without a dollar line, the new year, a sale to a dollar customer and the
  // month's adjustment: the customer's difference went to the line without a party.
  const auto walk = Walk::Parse(QStringLiteral(
      "yearend:779629745774217401 newyear:553254101796607071 dollars:3283067847194784946 "
      "adjust:8993244423150587692 monthend:10328173952706993119"));
  ASSERT_TRUE(walk);
  ExpectPasses(*walk);
}

TEST_F(WalkTest, ACardChargedByDecembersRunCannotBeDisposedOfInNovemberReopened) {
  // A card, the year closed with every month's run, November reopened, the card disposed of in
  // November, November and December closed (the latter past its warning): December's voucher
  // still charged the card that had left.
  const auto walk = Walk::Parse(QStringLiteral(
      "addcard:1473491494350324024 yearend:6344721724861574756 correctcard:13761486584702561283 "
      "reopen:17497671111163840045 reopen:240082772598932728 disposecard:15883324688195592636 "
      "monthend:10834414822760554445 monthend:9663194199001112966"));
  ASSERT_TRUE(walk);
  ExpectPasses(*walk);
}

TEST_F(WalkTest, ALifeShortenedAfterTheYearsRunsIsCaughtUpNoFurtherThanCostLessResidual) {
  // A card charged 950.01 a month through December, its life cut to 6 months, December and then
  // November reopened, November's run and both months closed: November caught the card up to
  // its whole cost less residual while December's 950.01 still stood, and December closed past its
  // question with the card 950.01 below its residual.
  const auto walk = Walk::Parse(QStringLiteral(
      "addcard:18327495959140561777 yearend:13446280045073851463 correctcard:11826202275712540400 "
      "reopen:12467968342450987785 reopen:3867130194317670963 depreciate:6771322117176246097 "
      "monthend:3563855238581507942 monthend:2955447139512101731"));
  ASSERT_TRUE(walk);
  ExpectPasses(*walk);
}

TEST_F(WalkTest, TheNextYearOpensApartFromTheYearClosedAgainOnlyWhereTheReopenSaidSo) {
  // The year closed, its new year made, the year reopened (told that the next year keeps its
  // openings), a voucher saved in December and December closed again: 2010 opens apart from
  // 2009's closing, as the program said it would.
  const auto walk = Walk::Parse(QStringLiteral("yearend:16 newyear:17 switchyear:1 reopen:1 save:4 monthend:7"));
  ASSERT_TRUE(walk);
  ExpectPasses(*walk);
}

TEST_F(WalkTest, TheNextYearRestoredFromABackupOpensApartFromTheYearOnlyAsTheRestoreSaysSo) {
  // The year closed, its new year made and backed up; the year reopened, a voucher saved in
  // December and the year closed again; the new year made again from it, then restored from the
  // backup made before: the restored year opens as it did then, apart from the year's closing.
  const auto walk = Walk::Parse(QStringLiteral(
      "yearend:16 newyear:17 backup:2 switchyear:1 reopen:1 save:4 monthend:7 newyear:17 restore:3 switchyear:1"));
  ASSERT_TRUE(walk);
  ExpectPasses(*walk);
}

TEST_F(WalkTest, AYearImportedBesideANextYearMadeSinceItsExportStandsApartFromIt) {
  // The year closed and exported; reopened, a voucher saved in December and closed again; the new
  // year made from it; the set imported from the export: the import puts the year back as it was
  // exported and leaves the new year, made from the year corrected since, as it is. Nothing made
  // the one from the other, and the walk does not hold them to each other.
  const auto walk =
      Walk::Parse(QStringLiteral("yearend:16 export:9 reopen:1 save:4 monthend:7 newyear:17 switchyear:2 import:6"));
  ASSERT_TRUE(walk);
  ExpectPasses(*walk);
}

TEST_F(WalkTest, TheSetsFilesKeepTheBooksThroughDamageRenameExportImportAndDelete) {
  // A year file emptied, cut short and its header overwritten, each recovered from its backup;
  // a backup into a folder of the user's; the set exported, renamed, imported again under its old
  // name beside the renamed one, and one of the two deleted; the year closed, a new year made and
  // exported, the first year deleted and imported back.
  const auto walk = Walk::Parse(QStringLiteral(
      "save:1 backup:2 recover:3 recover:4 recover:5 backupelsewhere:7 recover:8 export:9 renameset:31 "
      "import:13 deleteyear:15 recover:3 yearend:16 newyear:17 export:18 deleteyear:19 import:21 recover:22"));
  ASSERT_TRUE(walk);
  ExpectPasses(*walk);
}

TEST_F(WalkTest, SchemesAndDefinitionsChangedKeepTheBooksTheirVouchersMake) {
  // Schemes edited (a line onto another account, a line added, the sides turned round), added,
  // deleted, each run at once; definitions added, edited onto a party's account and deleted;
  // journal records entered from them and changed; the month closed and a scheme run in the next;
  // a record of the closed month not changed.
  const auto walk = Walk::Parse(QStringLiteral(
      "scheme:7919 business:104729 scheme:55433 business:418916 scheme:63352 business:837832 scheme:79190 "
      "business:1047290 business:1361477 scheme:221732 business:2094580 business:2827683 business:523645 monthend:1 "
      "scheme:182137 business:3037141 business:2932412"));
  ASSERT_TRUE(walk);
  ExpectPasses(*walk);
  // The steps did what they were drawn to do: the editors' saves and the runs went through.
  const Walk::Outcome outcome = Walk::Run(*walk, Folder());
  ASSERT_EQ(outcome.steps.size(), walk->size());
  const struct {
    int step;
    const char* outcome;
  } done[] = {{0, "saved"}, {1, "written"}, {2, "saved, run: 2009年1期自动结转[漫步方案9]生成成功。"}, {3, "saved"},
              {6, "deleted"}, {8, "saved"}, {10, "written"}, {12, "deleted"},
              {14, "saved, run: 2009年2期自动结转[漫步方案4]生成成功。"}, {16, "date refused"}};
  for (const auto& d : done) {
    EXPECT_EQ(outcome.steps[static_cast<size_t>(d.step)].outcome, QString::fromUtf8(d.outcome))
        << d.step << ": " << outcome.steps[static_cast<size_t>(d.step)].what.toStdString();
  }
}

TEST_F(WalkTest, TwoDollarCustomersWhoseDifferencesCancelAreLeftAsTheAdjustmentLeavesThem) {
  // A hundred dollars owed by one customer and a hundred owing to another, then the month's
  // adjustment at another rate: the account's difference, and the currency's, add up to nothing,
  // so no voucher is made (it would have no closing line) and each customer stays at the rate it
  // was booked at.
  const auto walk = Walk::Parse(QStringLiteral(
      "dollars:5250572860468185381 dollars:4929633050634146244 adjust:3631256752423467037"));
  ASSERT_TRUE(walk);
  ExpectPasses(*walk);
}

TEST_F(WalkTest, ASubAccountUnderADollarReceivableThatCarriesNothingTakesItsPartiesRowsOfNothing) {
  // The year closed with no dollar line, the new year (each dollar customer opens with rows of
  // nothing, dollars included), then a sub-account under the receivable: the rows stayed on an
  // account that is no longer a leaf.
  const auto walk = Walk::Parse(QStringLiteral(
      "yearend:12275966015762961510 newyear:1407236961728789136 chart:7078509844843335552"));
  ASSERT_TRUE(walk);
  ExpectPasses(*walk);
}

// Roads no user has are not taken: the month-end window offers no reopen before the first close
// and no new year from a year with open months, the journal's window refuses a date in a closed
// month before anything is written, and a month with no run has none to delete. Taken, each was
// refused as the work of another program that never ran, and tested nothing.
TEST_F(WalkTest, APostedLineTakenByASubAccountOfItsLeafIsTheSameBooks) {
  // A sub-account added under a leaf of posted lines, as the program asks first: the lines move to
  // it, and the vouchers stay what they were.
  const auto walk = Walk::Parse(QStringLiteral("role:6353833705003562295"));
  ASSERT_TRUE(walk);
  ExpectPasses(*walk);
}

TEST_F(WalkTest, ATransferMadeAgainInAnOpenMonthTakesThePlaceOfItsPostedVoucher) {
  // A transfer, its vouchers posted, the transfer made again: gone, or made again under an id of
  // one made before.
  for (const char* steps : {"start:8 crash:11052047724688690446 addcard:8886664862173390594 "
                            "disposeunrun:15078877995660577761 transfer:2205244889481172682",
                            "start:2 transfer:13433581440395466786 batchreview:17499946902630382225 "
                            "post:14781019252320030023 transfer:16279881462164457900"}) {
    Walk::Options options = Folder();
    const auto walk = Walk::Parse(QString::fromLatin1(steps), &options.startMonth);
    ASSERT_TRUE(walk);
    const Walk::Outcome outcome = Walk::Run(*walk, options);
    EXPECT_FALSE(outcome.failed) << steps << ": " << outcome.faults.join(QLatin1Char('\n')).toStdString();
  }
}

TEST_F(WalkTest, OnlyTheRoadsAUserHasAreTaken) {
  const struct {
    const char* walk;
    const char* outcome;  // the last step's
  } cases[] = {
      {"newyear:1", "not offered"},
      {"reopen:2", "not offered"},
      {"disposeunrun:4", "dispose no card, month end saved, outcome 0 changed 0, all posted, closed"},
      {"disposeunrun:4 journal:21", "date refused"},
  };
  for (const auto& c : cases) {
    const auto walk = Walk::Parse(QString::fromLatin1(c.walk));
    ASSERT_TRUE(walk);
    const Walk::Outcome outcome = Walk::Run(*walk, Folder());
    ASSERT_FALSE(outcome.failed) << c.walk;
    ASSERT_EQ(outcome.steps.size(), walk->size()) << c.walk;
    EXPECT_EQ(outcome.steps.back().outcome.toStdString(), c.outcome) << c.walk;
    for (const Walk::StepRecord& step : outcome.steps) {
      for (const QString& told : step.told) EXPECT_FALSE(told.contains(QStringLiteral("其它程序"))) << c.walk << ": " << told.toStdString();
    }
  }
}

// ---- the walker ------------------------------------------------------------------------------

TEST(WalkDraws, OneSeedGivesOneWalkAndItsTextGivesItBack) {
  EXPECT_EQ(Walk::DrawWalk(5, 50), Walk::DrawWalk(5, 50));
  EXPECT_NE(Walk::DrawWalk(5, 50), Walk::DrawWalk(6, 50));
  const std::vector<Walk::Draw> walk = Walk::DrawWalk(9, 40);
  EXPECT_EQ(Walk::Parse(Walk::Describe(walk)), walk);
  EXPECT_EQ(Walk::Parse(QStringLiteral("save:1 fly:2")), std::nullopt);
}

TEST(WalkDraws, AWalksTextKeepsTheMonthItsSetStartsIn) {
  const std::vector<Walk::Draw> walk = Walk::DrawWalk(9, 5);
  int start = 0;
  EXPECT_EQ(Walk::Parse(Walk::Describe(walk, 7), &start), walk);
  EXPECT_EQ(start, 7);
  EXPECT_EQ(Walk::Parse(Walk::Describe(walk), &start), walk);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(Walk::Parse(QStringLiteral("start:13 save:1")), std::nullopt);
  // Both kinds of set are drawn.
  std::set<bool> later;
  for (quint64 seed = 1; seed <= 20; ++seed) later.insert(Walk::StartMonth(seed) > 1);
  EXPECT_EQ(later.size(), 2u);
}

// A few seeds of a few hundred steps: every operation a user can take, the invariants after each.
class ShortWalk : public WalkTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShortWalk, KeepsTheBooks) { ExpectPasses(Walk::DrawWalk(static_cast<quint64>(GetParam()), 250)); }

INSTANTIATE_TEST_SUITE_P(Seeds, ShortWalk, ::testing::Values(1, 2, 3, 4));

}  // namespace
