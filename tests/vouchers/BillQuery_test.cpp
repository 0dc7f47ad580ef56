// The voucher query: each condition alone and together, whole vouchers in book order, typed
// wildcards taken literally, a failed query told apart from an empty one, the dialog's dates.

#include <gtest/gtest.h>

#include "data/Database.h"
#include "vouchers/BillQuery.h"
#include "vouchers/BillStore.h"
#include "vouchers/VoucherFixture.h"

namespace {

using BillQuery::BillFilter;

// Four vouchers of 2009 (scheme 1: 收 1, 付 2, 转 3):
//   1  收-1  01-05  张三        state 0   1002 Dr 100 clerk 01 | 1131 Cr 100
//   2  付-2  01-20  李四        state 1   2121 Dr 50 clerk 101 dept D7 | 1001 Cr 50
//   3  转-1  02-01  张三        state 2   2121 Cr 50 clerk 010 cust C9 | 100201 Dr 30 proj P1 | 1001 Dr 20
//      (poster 赵六; lines stored credit first, listed debit first)
//   4  收-2  03-31  O'Neil%_[x] state 0   100299 "5%_[折]'s" Dr 10 dept D% | 1131 Cr 10
class BillQueryTest : public VoucherFixture {
 protected:
  // Accounts go in before the vouchers that use them, and states are set last by plain UPDATE
  // because the vouchers are built without one. A failed ASSERT here stops the set-up, and
  // googletest then skips the test body, so no case runs on half the data.
  void SetUp() override {
    VoucherFixture::SetUp();
    // The odd name is bound through placeholders because it holds a single quote, which would end
    // an SQL literal written inline.
    Exec(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_Name_Detail, ACC_JC) VALUES "
                        "('100201', '工行', '银行存款-工行', 2), ('100299', ?, ?, 2)"),
         {QStringLiteral("5%_[折]'s"), QStringLiteral("银行存款-5%_[折]'s")});
    ASSERT_TRUE(ModBill::InsertBill(Voucher(1, kReceipt, 1, QDate(2009, 1, 5),
                                            {{.account = QStringLiteral("1002"), .debit = 100, .clerk = QStringLiteral("01")},
                                             {.account = QStringLiteral("1131"), .credit = 100}},
                                            QStringLiteral("张三"))));
    ASSERT_TRUE(ModBill::InsertBill(
        Voucher(2, kPayment, 2, QDate(2009, 1, 20),
                {{.account = QStringLiteral("2121"), .debit = 50, .department = QStringLiteral("D7"), .clerk = QStringLiteral("101")},
                 {.account = QStringLiteral("1001"), .credit = 50}},
                QStringLiteral("李四"))));
    // Stored credit first on purpose: if the query kept storage order, the 2121 line would lead,
    // and the line order test would notice.
    ASSERT_TRUE(ModBill::InsertBill(
        Voucher(3, kTransfer, 1, QDate(2009, 2, 1),
                {{.account = QStringLiteral("2121"), .credit = 50, .clerk = QStringLiteral("010"), .customer = QStringLiteral("C9")},
                 {.account = QStringLiteral("100201"), .debit = 30, .project = QStringLiteral("P1")},
                 {.account = QStringLiteral("1001"), .debit = 20}},
                QStringLiteral("张三"))));
    // This preparer, department and account name hold the quote, %, _ and [ that the wildcard
    // cases search for. No other voucher's data has them, so a character wrongly taken as a
    // pattern would list extra vouchers.
    ASSERT_TRUE(ModBill::InsertBill(Voucher(
        4, kReceipt, 2, QDate(2009, 3, 31),
        {{.account = QStringLiteral("100299"), .debit = 10, .department = QStringLiteral("D%")},
         {.account = QStringLiteral("1131"), .credit = 10}},
        QStringLiteral("O'Neil%_[x]"))));
    // Vouchers 1 and 4 are left at state 0, which the "entered" case relies on.
    Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 1, VCH_Checked = '王五' WHERE VCH_MasterId = 2"));
    Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 2, VCH_Checked = '王五', VCH_Post = '赵六' "
                        "WHERE VCH_MasterId = 3"));
  }

  // The voucher id of every listed row, in list order.
  static QString Rows(const BillFilter& filter) {
    const BillQuery::QueryResult result = BillQuery::Run(filter);
    EXPECT_FALSE(result.Failed()) << result.error.toStdString();
    // EXPECT_FALSE records the failure but does not return, so this keeps the rows of a failed
    // result from being read. The marker differs from every expected list, above all from the
    // empty string that means nothing was found.
    if (result.Failed()) return QStringLiteral("<failed>");
    QStringList ids;
    for (int row = 0; row < result.rows->RecordCount(); ++row)
      ids << result.rows->Value(row, QStringLiteral("DTL_MasterId")).ToString();
    // One id per line, so "3 3 3" proves that all three lines of voucher 3 came back and not just
    // the matching one. The order of the ids checks the order of the vouchers.
    return ids.join(QLatin1Char(' '));
  }
};

struct BillQueryCase {
  const char* name;
  BillFilter filter;
  const char* rows;
};

// Every case queries the same four vouchers and changes nothing, so cases can be added in any
// order. A new voucher in SetUp, however, may change many of the expected lists.
TEST_F(BillQueryTest, EachConditionAloneAndTogetherListsWholeVouchers) {
  const auto text = [](const char* s) { return QString::fromUtf8(s); };
  // Line conditions must hold together on one line. Voucher 3 has account 1001 and clerk 010, but
  // on separate lines, so asking for both finds nothing, while 2121 with clerk 101 meets on one
  // line of voucher 2. Account codes match from the start: 1002 finds 1002, 100201 and 100299,
  // hence vouchers 1, 3 and 4. Designated initializers must follow the order in which BillFilter
  // declares its members.
  const std::vector<BillQueryCase> cases = {
      {"no condition", {}, "1 1 2 2 3 3 3 4 4"},
      {"type", {.billType = text("收")}, "1 1 4 4"},
      {"type the scheme lacks", {.billType = text("记账")}, ""},
      {"date range, both ends included", {.dateFrom = text("2009-01-20"), .dateTo = text("2009-02-01")}, "2 2 3 3 3"},
      {"from date only", {.dateFrom = text("2009-03-31")}, "4 4"},
      {"to date only", {.dateTo = text("2009-01-05")}, "1 1"},
      {"number", {.no = text("2")}, "2 2 4 4"},
      {"number with blanks", {.no = text(" 1 ")}, "1 1 3 3 3"},
      {"number that is none", {.no = text("1a")}, ""},
      {"enterer part", {.enter = text("张")}, "1 1 3 3 3"},
      {"poster part", {.post = text("赵")}, "3 3 3"},
      {"all states", {.status = BillQuery::kStatusAll}, "1 1 2 2 3 3 3 4 4"},
      {"entered", {.status = BillQuery::kStatusEntered}, "1 1 4 4"},
      {"reviewed", {.status = BillQuery::kStatusReviewed}, "2 2"},
      {"posted", {.status = BillQuery::kStatusPosted}, "3 3 3"},
      {"account prefix takes sub-accounts and every line", {.accountCode = text("1002")}, "1 1 3 3 3 4 4"},
      {"sub-account", {.accountCode = text("100201")}, "3 3 3"},
      {"account name part", {.accName = text("现金")}, "2 2 3 3 3"},
      {"clerk part matches 01, 101 and 010", {.clerkId = text("01")}, "1 1 2 2 3 3 3"},
      {"department", {.departmentId = text("d7")}, "2 2"},
      {"party", {.customerId = text("C9")}, "3 3 3"},
      {"project", {.projectId = text("P1")}, "3 3 3"},
      {"type and account", {.billType = text("收"), .accountCode = text("1131")}, "1 1 4 4"},
      {"month, state and account",
       {.dateFrom = text("2009-01-01"),
        .dateTo = text("2009-01-31"),
        .accountCode = text("2121"),
        .status = BillQuery::kStatusReviewed},
       "2 2"},
      {"line conditions meet on one line", {.accountCode = text("2121"), .clerkId = text("101")}, "2 2"},
      {"line conditions on different lines pick nothing", {.accountCode = text("1001"), .clerkId = text("010")}, ""},
      {"quote", {.enter = text("'")}, "4 4"},
      {"percent", {.enter = text("%")}, "4 4"},
      {"underscore", {.enter = text("_")}, "4 4"},
      {"bracket", {.enter = text("[")}, "4 4"},
      {"the whole odd name", {.enter = text("O'Neil%_[x]")}, "4 4"},
      {"wildcards in an account name", {.accName = text("%_[折]'")}, "4 4"},
      {"percent in an id", {.departmentId = text("%")}, "4 4"},
      {"percent in an account code", {.accountCode = text("1%")}, ""},
  };
  // EXPECT rather than ASSERT lets the remaining cases run after a mismatch, and the case name
  // tells which one failed.
  for (const BillQueryCase& c : cases) EXPECT_EQ(Rows(c.filter), QString::fromUtf8(c.rows)) << c.name;
}

TEST_F(BillQueryTest, AVouchersLinesComeDebitsFirstLargestFirst) {
  const BillQuery::QueryResult result = BillQuery::Run({.no = QStringLiteral("1")});
  ASSERT_FALSE(result.Failed());
  QStringList lines;
  for (int row = 0; row < result.rows->RecordCount(); ++row) {
    // Number 1 belongs to both 收-1 and 转-1, so the lines of voucher 1 are passed over here.
    if (result.rows->Value(row, QStringLiteral("DTL_MasterId")).ToInt() != 3) continue;
    lines << result.rows->Value(row, QStringLiteral("DTL_AccountCode")).ToString() + QLatin1Char(':') +
                 result.rows->Value(row, QStringLiteral("ACC_Name_Detail")).ToString();
  }
  // The debits are 30, 20 and 0, so the credit line stored first is listed last. The first name
  // also shows that ACC_Name_Detail is read, since ACC_Name holds just 工行. The extra parentheses
  // keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(lines, (QStringList{QStringLiteral("100201:银行存款-工行"), QStringLiteral("1001:现金"),
                                QStringLiteral("2121:应付账款")}));
}

// A line of an account the chart lacks is not listed (the rest of its voucher is); lines alike in
// debit and credit stay in the order they were entered.
TEST_F(BillQueryTest, ALineOfNoAccountOfTheChartIsLeftOutAndLinesAlikeKeepTheirOrder) {
  // The three equal debits of 5 balance the credit of 15. Inserting succeeds even though the chart
  // has no account 9999.
  ASSERT_TRUE(ModBill::InsertBill(Voucher(5, kTransfer, 2, QDate(2009, 4, 2),
                                          {{.account = QStringLiteral("9999"), .debit = 5},
                                           {.account = QStringLiteral("1131"), .debit = 5},
                                           {.account = QStringLiteral("1001"), .debit = 5},
                                           {.account = QStringLiteral("1002"), .credit = 15}},
                                          QStringLiteral("张三"))));
  // Voucher 4 is dated 03-31, so this from date leaves voucher 5 alone in the result.
  const BillQuery::QueryResult result = BillQuery::Run({.dateFrom = QStringLiteral("2009-04-01")});
  ASSERT_FALSE(result.Failed());
  QStringList codes;
  for (int row = 0; row < result.rows->RecordCount(); ++row) {
    codes << result.rows->Value(row, QStringLiteral("DTL_AccountCode")).ToString();
  }
  // 1131 before 1001 is the order of entry; sorting ties by account code would swap them.
  EXPECT_EQ(codes, (QStringList{QStringLiteral("1131"), QStringLiteral("1001"), QStringLiteral("1002")}));
}

TEST_F(BillQueryTest, AFailedQueryIsNotAnEmptyList) {
  const BillQuery::QueryResult empty = BillQuery::Run({.billType = QStringLiteral("记账")});
  EXPECT_FALSE(empty.Failed());
  EXPECT_EQ(empty.RecordCount(), 0);

  // With the account table gone under its old name, the query itself fails, even with no condition
  // set.
  Exec(QStringLiteral("ALTER TABLE TBL_Account RENAME TO TBL_Account_Gone"));
  const BillQuery::QueryResult failed = BillQuery::Run({});
  EXPECT_TRUE(failed.Failed());
  EXPECT_TRUE(failed.error.contains(QStringLiteral("TBL_Account"))) << failed.error.toStdString();
  // The failure is reported through the result alone; no message reaches the prompter.
  EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(BillQueryTest, AConditionIsSetByAnyTextOrAChosenState) {
  EXPECT_FALSE(BillFilter{}.Check());
  // Neither the mode nor a type index counts as a condition. The inner parentheses are needed
  // because of the comma between the two initializers.
  EXPECT_FALSE((BillFilter{.mode = QStringLiteral("SEARCH"), .billTypeIndex = 0}.Check()));
  // Choosing "all states" counts as a condition although it narrows nothing, which sets it apart
  // from a state left unset.
  EXPECT_TRUE(BillFilter{.status = BillQuery::kStatusAll}.Check());
  EXPECT_TRUE(BillFilter{.post = QStringLiteral("x")}.Check());
  EXPECT_EQ(BillFilter{}.ModeOrDefault(), QStringLiteral("CHECK"));
}

using BillQueryDatesTest = VoucherFixture;

// Runs on the plain fixture, without the four vouchers above.
TEST_F(BillQueryDatesTest, TheDialogOpensOnTheCurrentPeriodAndChecksTheRange) {
  const BillQuery::DateRange range = BillQuery::DefaultDates();
  EXPECT_EQ(range.from, QDate(2009, 1, 1));
  EXPECT_EQ(range.to, QDate(2009, 1, 31));

  // A range of one day is valid, and an empty string means no error. It also begins on the very
  // day the set starts, so that bound is inclusive.
  EXPECT_EQ(BillQuery::DateRangeError(QDate(2009, 1, 1), QDate(2009, 1, 1)), QString());
  // One day before the start date is already refused, and the message ends with that date.
  EXPECT_EQ(BillQuery::DateRangeError(QDate(2008, 12, 31), QDate(2009, 1, 1)),
            QStringLiteral("您输入的开始日期小于本账套的启用日期，请确认后重新输入。账套启用日期：2009-01-01"));
  EXPECT_EQ(BillQuery::DateRangeError(QDate(2009, 3, 2), QDate(2009, 3, 1)),
            QStringLiteral("您输入的开始日期大于结束日期，请确认后重新输入。"));
}

class BillQueryClosedYearTest : public BillQueryDatesTest {
 protected:
  // With month 12 closed, no open period is left in the year, so the dialog has to fall back on
  // the last one.
  SetState State() const override { return SetState{.closedThrough = 12}; }
};

TEST_F(BillQueryClosedYearTest, EveryPeriodClosedOpensOnDecember) {
  const BillQuery::DateRange range = BillQuery::DefaultDates();
  EXPECT_EQ(range.from, QDate(2009, 12, 1));
  EXPECT_EQ(range.to, QDate(2009, 12, 31));
}

class BillQueryNotStartedTest : public BillQueryDatesTest {
 protected:
  // A start date in mid-month shows that the range begins on that day and not on the 1st, while
  // its end is still the last day of April.
  SetState State() const override { return SetState{.started = false, .startDate = QStringLiteral("2009-04-20")}; }
};

TEST_F(BillQueryNotStartedTest, ASetNotStartedOpensOnItsStartDateToTheMonthsEnd) {
  const BillQuery::DateRange range = BillQuery::DefaultDates();
  EXPECT_EQ(range.from, QDate(2009, 4, 20));
  EXPECT_EQ(range.to, QDate(2009, 4, 30));
}

}  // namespace
