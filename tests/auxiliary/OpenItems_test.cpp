// The open-item picker's list: groups by business number with running balances, 小计 and 总计
// rows, the item and verification filters, and the choice of a whole group from any of its rows.

#include <gtest/gtest.h>

#include "auxiliary/OpenItems.h"
#include "data/Database.h"
#include "support/TempProgramFolder.h"

namespace {

using OpenItems::Row;
using OpenItems::RowKind;

// Writes opening and later items straight into TBL_Business and checks the list that OpenItems
// builds from them. LoadRows sorts and groups the items of one account, keeps a running balance
// within each group and adds subtotal and total rows. ChooseAt then works on those finished rows
// by index, without another read. Lines flattens a result into text for comparison, and
// LoadAccount and AmountText are checked on their own.
class OpenItemsTest : public TempProgramFolder {
 protected:
  void SetUp() override {
    TempProgramFolder::SetUp();
    ASSERT_TRUE(OpenDemoSet());
    // The flags 1010 mean party and clerk. The apostrophes in this name and in the party id C'1
    // test quoting wherever they are looked up.
    Exec("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_BZ, ACC_JD, ACC_FZHS) "
         "VALUES ('9901', '应收''测试', 'RMB', 1, '1010')");
    // No rate exists for the currency XYZ, which the account header test relies on.
    Exec("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_BZ, ACC_JD, ACC_FZHS) "
         "VALUES ('9902', '外币往来', 'XYZ', 2, '0011')");
    Exec("INSERT INTO tbl_Customer (CTM_Id, CTM_Name) VALUES ('C''1', '甲公司'), ('C2', '乙公司')");
    Exec("INSERT INTO TBL_Clerk (CLK_Id, CLK_Name) VALUES ('K1', '张三')");
  }
  static void Exec(const char* sql) { ASSERT_GE(Database::ExecuteSql(QString::fromUtf8(sql)), 0) << sql; }
  // The defaults describe an unverified item of 9901 without party or clerk. The number is a
  // DbValue so that a test can pass NULL as well as ''.
  struct Item {
    DbValue number;
    const char* date;
    double debit;
    double credit;
    const char* customer = "";
    int status = 0;
    const char* account = "9901";
    const char* clerk = "";
  };
  static void Add(const Item& i) {
    // Values are bound, not pasted into the statement, so apostrophes, trailing blanks and NULL
    // arrive unchanged.
    ASSERT_GE(Database::ExecuteSql(
                  QStringLiteral("INSERT INTO TBL_Business (DTL_AccountCode, DTL_No, DTL_Date, DTL_Explanation, "
                                 "DTL_DebitAmount, DTL_CreditAmount, DTL_CustomerID, DTL_ClerkID, DTL_Status) "
                                 "VALUES (?, ?, ?, '摘要', ?, ?, ?, ?, ?)"),
                  {i.account, i.number, i.date, i.debit, i.credit, i.customer, i.clerk, i.status}),
              0);
  }
  // One line per row, for readable failures: kind, number, debit, credit, side, balance.
  static std::string Lines(const std::optional<std::vector<Row>>& rows) {
    // Keeps a failed read apart from an empty list, which gives an empty text.
    if (!rows) return "<failed>";
    QStringList lines;
    for (const Row& r : *rows)
      lines << QStringLiteral("%1|%2|%3|%4|%5|%6")
                   .arg(static_cast<int>(r.kind))
                   .arg(r.kind == RowKind::Item ? r.number : r.explanation, r.debit, r.credit, r.side, r.balance);
    return lines.join(QLatin1Char('\n')).toStdString();
  }
};

// A balance is shown without a sign, its side beside it. In B1 it runs 100, 70, then 70 - 90 =
// -20, shown as 贷 20.00; zero is 平. It starts afresh in B2. The total row adds the items once, not
// the subtotals: debits 100 + 50 + 1,234,567.70, credits 120 + 50 + 1,234,567.70, leaving 贷 20.00.
TEST_F(OpenItemsTest, RunningBalancesFlipSidesAndGroupsCloseWithSubtotals) {
  Add({"B1", "2009-01-05", 100, 0});
  Add({"B1", "2009-01-06", 0, 30});
  Add({"B1", "2009-01-07", 0, 90});
  Add({"B2", "2009-02-01", 50, 0});
  Add({"B2", "2009-02-02", 0, 50});
  Add({"B3", "2009-03-01", 0, 0.1});
  Add({"B3", "2009-03-02", 0.2, 0});
  // Brings B3 back to zero from a debit of .10, which works only if the running balance is kept to
  // the cent.
  Add({"B3", "2009-03-03", 1234567.5, 1234567.6});
  const QStringList expected{
      "0|B1|100.00|0.00|借|100.00",     "0|B1|0.00|30.00|借|70.00",       "0|B1|0.00|90.00|贷|20.00",
      "1|小计|100.00|120.00|贷|20.00",  "0|B2|50.00|0.00|借|50.00",       "0|B2|0.00|50.00|平|0.00",
      "1|小计|50.00|50.00|平|0.00",     "0|B3|0.00|.10|贷|.10",           "0|B3|.20|0.00|借|.10",
      "0|B3|1,234,567.50|1,234,567.60|平|0.00",  // 0.1 + 0.2 - 0.3 in binary is not zero; the cents are
      "1|小计|1,234,567.70|1,234,567.70|平|0.00", "2|总计|1,234,717.70|1,234,737.70|贷|20.00",
  };
  EXPECT_EQ(Lines(OpenItems::LoadRows(QStringLiteral("9901"))), expected.join(QLatin1Char('\n')).toStdString());
}

// Items are added out of list order, so the sorting is the code's own. NULL comes before ''
// although its date is later, yet both fall into one group with the balance 2 + 3 = 5.
TEST_F(OpenItemsTest, NumbersGroupByTrimmedTextWithNullAndEmptyFirstAndCaseCounting) {
  Add({"b7", "2009-01-01", 1, 0});
  Add({DbValue::Null(), "2009-01-09", 2, 0});
  Add({"", "2009-01-02", 3, 0});
  Add({"B7", "2009-01-02", 4, 0});
  Add({"b7 ", "2009-01-03", 5, 0});
  Add({"B7", "2009-01-04", 6, 0});
  const std::optional<std::vector<Row>> rows = OpenItems::LoadRows(QStringLiteral("9901"));
  // Letter case orders together (b7 and B7 by date) but groups apart; "b7 " sorts behind them and
  // its blank does not join it to the B7 in front, whose case differs.
  EXPECT_EQ(Lines(rows), (QStringList{"0||2.00|0.00|借|2.00", "0||3.00|0.00|借|5.00", "1|小计|5.00|0.00|借|5.00",
                                      "0|b7|1.00|0.00|借|1.00", "1|小计|1.00|0.00|借|1.00", "0|B7|4.00|0.00|借|4.00",
                                      "0|B7|6.00|0.00|借|10.00", "1|小计|10.00|0.00|借|10.00", "0|b7 |5.00|0.00|借|5.00",
                                      "1|小计|5.00|0.00|借|5.00", "2|总计|21.00|0.00|借|21.00"}
                             .join(QLatin1Char('\n'))
                             .toStdString()));
}

// Grouping ignores the trailing blank, but the stored number is kept as it is and handed back.
TEST_F(OpenItemsTest, TrailingBlanksJoinTheGroupAndTheChoiceTakesTheWholeGroup) {
  Add({"A1", "2009-01-01", 100, 0});
  Add({"A1 ", "2009-01-02", 0, 40});
  Add({"Z9", "2009-01-03", 0, 5});
  const std::optional<std::vector<Row>> rows = OpenItems::LoadRows(QStringLiteral("9901"));
  ASSERT_TRUE(rows);
  // Three items, two subtotals and one total; the indexes below depend on this layout.
  ASSERT_EQ(rows->size(), 6u);
  using Outcome = OpenItems::Choice::Outcome;
  // Row 0 has the running balance 100.00, yet choosing it gives 60.00, the balance of the whole
  // group (100 - 40). Summary rows are told apart from indexes outside the list: the former are
  // NotAChoice, the latter Nothing.
  const struct {
    int index;
    Outcome outcome;
    const char* number;
    const char* balance;
    const char* side;
  } cases[] = {
      {0, Outcome::Chosen, "A1 ", "60.00", "借"},  // the group's last item carries its number
      {1, Outcome::Chosen, "A1 ", "60.00", "借"},
      {2, Outcome::NotAChoice, "", "", ""},       // 小计
      {3, Outcome::Chosen, "Z9", "5.00", "贷"},
      {5, Outcome::NotAChoice, "", "", ""},       // 总计
      {6, Outcome::Nothing, "", "", ""},
      {-1, Outcome::Nothing, "", "", ""},
  };
  for (const auto& c : cases) {
    const OpenItems::Choice choice = OpenItems::ChooseAt(*rows, c.index);
    EXPECT_EQ(choice.outcome, c.outcome) << c.index;
    EXPECT_EQ(choice.number, QString::fromUtf8(c.number)) << c.index;
    EXPECT_EQ(choice.balance, QString::fromUtf8(c.balance)) << c.index;
    EXPECT_EQ(choice.side, QString::fromUtf8(c.side)) << c.index;
  }
  // With no rows, even index 0 is outside the list.
  EXPECT_EQ(OpenItems::ChooseAt({}, 0).outcome, Outcome::Nothing);
}

// The filter holds a dimension number, an item id and whether verified items are included.
// Dimension 0 means no item filter, 1 is the party and 3 the clerk.
TEST_F(OpenItemsTest, FiltersNarrowToOneItemAndToUnverifiedItems) {
  Add({"N1", "2009-01-01", 10, 0, "C'1"});
  Add({"N1", "2009-01-02", 20, 0, "C2", 1});
  Add({"N2", "2009-01-03", 30, 0, "c'1", 0, "9901", "K1"});
  Add({"N3", "2009-01-04", 40, 0, "C'1", 1, "9902"});
  // When nothing passes the filter there is no total row either, so the list is truly empty. By
  // default the verified second N1 item is left out, and its group is closed over the one that
  // remains.
  const struct {
    const char* account;
    OpenItems::Filter filter;
    QStringList numbers;
  } cases[] = {
      {"9901", {}, {"N1", "小计", "N2", "小计", "总计"}},
      {"9901", {0, "", true}, {"N1", "N1", "小计", "N2", "小计", "总计"}},
      {"9901", {1, "C'1", false}, {"N1", "小计", "N2", "小计", "总计"}},  // ids compare without case
      {"9901", {1, "C2", false}, {}},
      {"9901", {1, "C2", true}, {"N1", "小计", "总计"}},
      {"9901", {3, "K1", false}, {"N2", "小计", "总计"}},
      {"9902", {}, {}},
      {"9902", {1, "C'1", true}, {"N3", "小计", "总计"}},
      {"O'Brien", {}, {}},
  };
  for (const auto& c : cases) {
    const std::optional<std::vector<Row>> rows = OpenItems::LoadRows(QString::fromUtf8(c.account), c.filter);
    ASSERT_TRUE(rows) << c.account;
    QStringList numbers;
    for (const Row& r : *rows) numbers << (r.kind == RowKind::Item ? r.number : r.explanation);
    EXPECT_EQ(numbers, c.numbers) << c.account << " " << c.filter.dimension << " " << c.filter.itemId.toStdString();
  }
}

TEST_F(OpenItemsTest, ItemRowsCarryNamesDateAndAccount) {
  Add({"V1", "2009-04-20", 12.5, 0, "C'1", 1, "9901", "K1"});
  // The item is verified, so without the third filter value the list would be empty.
  const std::optional<std::vector<Row>> rows =
      OpenItems::LoadRows(QStringLiteral("9901"), {0, QString(), true});
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 3u);
  const Row& r = rows->front();
  EXPECT_TRUE(r.verified);
  EXPECT_EQ(r.customerName, QStringLiteral("甲公司"));
  EXPECT_EQ(r.clerkName, QStringLiteral("张三"));
  EXPECT_EQ(r.departmentName, QString());
  EXPECT_EQ(r.date, QStringLiteral("2009-04-20"));
  // Taken from the account's ACC_JD, as text.
  EXPECT_EQ(r.normalSide, QStringLiteral("1"));
  EXPECT_EQ(r.accountCode, QStringLiteral("9901"));
  EXPECT_EQ(r.accountName, QStringLiteral("应收'测试"));
  // The subtotal row belongs to no single item and leaves the account code empty.
  EXPECT_EQ((*rows)[1].accountCode, QString());
}

// The currency name and the categories are independent: an unknown currency leaves its name empty
// and must not cost the account its categories. The dimension numbers run parallel to the category
// names, so 1010 gives 往来 and 职员 with 1 and 3.
TEST_F(OpenItemsTest, AccountHeaderKeepsCategoriesWhenTheCurrencyHasNoRate) {
  const std::optional<OpenItems::AccountHeader> known = OpenItems::LoadAccount(QStringLiteral("9901"));
  ASSERT_TRUE(known);
  EXPECT_EQ(known->Caption(), QStringLiteral("核算明细：应收'测试"));
  EXPECT_EQ(known->currency, QStringLiteral("人民币"));
  EXPECT_EQ(known->categories, (QStringList{"往来", "职员"}));
  EXPECT_EQ(known->dimensions, (std::vector<int>{1, 3}));

  const std::optional<OpenItems::AccountHeader> foreign = OpenItems::LoadAccount(QStringLiteral("9902"));
  ASSERT_TRUE(foreign);
  EXPECT_EQ(foreign->currency, QString());
  EXPECT_EQ(foreign->categories, (QStringList{"职员", "项目"}));

  // An account that does not exist is a filled result with empty fields, not a failed read.
  const std::optional<OpenItems::AccountHeader> none = OpenItems::LoadAccount(QStringLiteral("no'such"));
  ASSERT_TRUE(none);
  EXPECT_EQ(none->Caption(), QStringLiteral("核算明细："));
  EXPECT_TRUE(none->categories.isEmpty());
}

// No value gives an empty text, while zero is written 0.00. Below one the leading zero is dropped,
// but 0.004 rounds to zero first and so keeps it. 2.675 is held in binary slightly below its
// written value, and must still round up to 2.68.
TEST(OpenItemsAmountText, FollowsTheListPattern) {
  const struct {
    std::optional<double> value;
    const char* text;
  } cases[] = {{std::nullopt, ""}, {0.0, "0.00"}, {0.004, "0.00"}, {0.5, ".50"}, {1234, "1,234.00"}, {2.675, "2.68"}};
  for (const auto& c : cases) EXPECT_EQ(OpenItems::AmountText(c.value), QString::fromUtf8(c.text)) << c.text;
}

}  // namespace
