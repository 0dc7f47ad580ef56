/*
 * Builds the chart tree and the chart grid from a four-account chart and compares the result as
 * text. Tests change TBL_Account by SQL before they build, so the builder has to read the database
 * anew on each call. Shape turns nodes into key<parentKey strings, which checks order, nesting and
 * the letter after the code in one comparison. A build also carries two flags, hasAccounts and
 * complete, and the tests tell an empty category, a filter without matches and a broken hierarchy
 * apart by them.
 */
#include <gtest/gtest.h>

#include "accounts/AccountTree.h"
#include "ChartFixture.h"

namespace {

class AccountTree : public ChartFixture {
 protected:
  void SetUp() override {
    ChartFixture::SetUp();
    SmallChart({{"1001", "现金"}, {"2171", "应交税金"}, {"217101", "应交增值税"}, {"217102", "未交增值税"}});
  }
  // A top node has no parent key, so it ends at the sign: 1001 on level 1 gives 1001a<, while
  // 217101 on level 2 gives 217101b<2171a.
  static QStringList Shape(const ModAccountTree::Build& build) {
    QStringList shape;
    for (const auto& n : build.nodes) shape << n.key + QLatin1Char('<') + n.parentKey;
    return shape;
  }
};

TEST_F(AccountTree, LevelsHangUnderTheirParents) {
  const ModAccountTree::Build all = ModAccountTree::BuildTree(0);
  EXPECT_TRUE(all.hasAccounts);
  EXPECT_TRUE(all.complete);
  EXPECT_EQ(Shape(all), (QStringList{QStringLiteral("1001a<"), QStringLiteral("2171a<"),
                                     QStringLiteral("217101b<2171a"), QStringLiteral("217102b<2171a")}));
  EXPECT_EQ(all.nodes[0].text, QStringLiteral("1001            现金"));
  EXPECT_EQ(Shape(ModAccountTree::BuildTree(2)).size(), 3);
  EXPECT_EQ(Shape(ModAccountTree::BuildTree(1)), QStringList{QStringLiteral("1001a<")});
  // No code here starts with 4. The chart still has accounts, so hasAccounts stays true although
  // no node comes back; a filter that matches nothing in the whole chart gives false instead.
  const ModAccountTree::Build cost = ModAccountTree::BuildTree(4);
  EXPECT_TRUE(cost.hasAccounts);
  EXPECT_TRUE(cost.nodes.empty());
}

TEST_F(AccountTree, FiltersGiveAFlatListOfMatchingLeaves) {
  // 2171 gets the flag as well but has children, so it must stay out; 217101 then appears without
  // a parent key.
  Database::ExecuteSql(QStringLiteral("UPDATE TBL_Account SET ACC_FZHS = '1000' WHERE ACC_Code IN ('1001', '217101', '2171')"));
  EXPECT_EQ(Shape(ModAccountTree::BuildTree(0, ModAccountTree::Auxiliary)),
            (QStringList{QStringLiteral("1001a<"), QStringLiteral("217101b<")}));
  Database::ExecuteSql(QStringLiteral("UPDATE TBL_Account SET DTL_No = 1 WHERE ACC_Code = '217102'"));
  EXPECT_EQ(Shape(ModAccountTree::BuildTree(0, ModAccountTree::CurrentAccount)), QStringList{QStringLiteral("217102b<")});
  const ModAccountTree::Build none = ModAccountTree::BuildTree(0, ModAccountTree::Quantity);
  EXPECT_FALSE(none.hasAccounts);
}

TEST_F(AccountTree, ForeignCurrencyMeansNotTheSetsBaseCurrency) {
  // With HKD as base, the accounts left in RMB become the foreign ones, and 1001 in HKD drops out.
  Database::ExecuteSql(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_BWBCode = 'HKD'"));
  Database::ExecuteSql(QStringLiteral("UPDATE TBL_Account SET ACC_BZ = 'HKD' WHERE ACC_Code = '1001'"));
  EXPECT_EQ(Shape(ModAccountTree::BuildTree(0, ModAccountTree::ForeignCurrency)),
            (QStringList{QStringLiteral("217101b<"), QStringLiteral("217102b<")}));
}

TEST_F(AccountTree, AChildFiledUnderAnotherCategoryEndsTheBuild) {
  // 217101 moves to category 3 while its parent 2171 stays in 2, so a build of 3 meets a
  // second-level account with no node to hang it on.
  Database::ExecuteSql(QStringLiteral("UPDATE TBL_Account SET ACC_Type = 3 WHERE ACC_Code = '217101'"));
  const ModAccountTree::Build equity = ModAccountTree::BuildTree(3);
  EXPECT_FALSE(equity.complete);
  EXPECT_TRUE(equity.nodes.empty());
}

TEST_F(AccountTree, TheGridListsAccountsWithoutARateRowToo) {
  Database::ExecuteSql(QStringLiteral("UPDATE TBL_Account SET ACC_BZ = NULL, ACC_WBHS = 2, ACC_Unit = '吨' WHERE ACC_Code = '1001'"));
  // A second rate row with the code RMB must not double the accounts joined to it: four accounts
  // stay four rows.
  Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_Rate (Rat_Code, RAT_Type) VALUES ('RMB', '人民币二')"));
  const std::optional<Recordset> rs = ModAccountTree::ChartGridRows();
  ASSERT_TRUE(rs.has_value());
  ASSERT_EQ(rs->RecordCount(), 4);
  QStringList first;
  for (int f = 0; f < rs->FieldCount(); ++f) first << rs->Value(0, f).ToString();
  EXPECT_EQ(first.join(QLatin1Char('|')), QStringLiteral("1001|现金|资产|月结||借方|吨"));
  EXPECT_EQ(rs->Value(1, QStringLiteral("rat_type")).ToString(), QStringLiteral("人民币"));
}

}  // namespace
