// The current-account statement: pages per party, runs per business number with their running
// balances, 小计 and 合计 rows, the query's limits (id range, verified items, cut-off day) and the
// voucher label, over a small set of items written straight into the item ledger.

#include <gtest/gtest.h>

#include "auxiliary/Statement.h"
#include "data/Database.h"
#include "support/TempProgramFolder.h"

namespace {

using ModItemLedger::Statement;
using ModItemLedger::StatementQuery;
using ModItemLedger::StatementRow;
using ModItemLedger::StatementRowKind;

// Items go straight into the ledger table through Add, Query describes what to ask for, and
// BuildStatement's answer is flattened by Lines into text that is compared whole. The fixture
// opens the demo set and puts account 9901, its parties, a department and two vouchers there
// before each test, so a test supplies only its own items. Expected rows follow the statement's
// own sort order, not the order of the Add calls. The refusal test reads accounts but no items,
// and the last test calls plain functions without the fixture.
class ItemStatementTest : public TempProgramFolder {
 protected:
  // The base class has to run first and the demo set has to be open before Exec can insert
  // anything. A failed ASSERT inside Exec leaves only Exec: the failure is recorded, but the
  // inserts after it still run.
  void SetUp() override {
    TempProgramFolder::SetUp();
    ASSERT_TRUE(OpenDemoSet());
    // The digits of ACC_FZHS switch the dimensions on by position. With '1100' the account is kept
    // by party and department, which is what StatementTypesOf is later expected to list for 9901.
    Exec("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_BZ, ACC_JD, ACC_FZHS, DTL_No) "
         "VALUES ('9901', '应收测试', 'RMB', 1, '1100', 1)");
    // The doubled quote stores the id X'1. Compared as text, the C ids sort C01, C010, C05, C1, so
    // a range from C01 to C05 takes in C010 and leaves C1 out.
    Exec("INSERT INTO tbl_Customer (CTM_Id, CTM_Name) VALUES ('X''1', '甲公司'), ('Y2', '乙公司'), "
         "('C01', 'c01'), ('C010', 'c010'), ('C05', 'c05'), ('C1', 'c1')");
    Exec("INSERT INTO TBL_Department (Dpt_Id, Dpt_Name) VALUES ('D1', '财务部')");
    // Voucher id 8 carries number 12, so a label that showed the id in place of the number would
    // be noticed. Both vouchers are entered in 2009, which matters for the item dated 2008 in the
    // label test.
    Exec("INSERT INTO TBL_BillMaster (VCH_MasterId, VCH_BillType, VCH_No, VCH_EnterDate) VALUES "
         "(7, 4, 7, '2009-01-05'), (8, 4, 12, '2009-01-06')");
  }
  static void Exec(const char* sql) { ASSERT_GE(Database::ExecuteSql(QString::fromUtf8(sql)), 0) << sql; }
  // The defaults describe an open item without party, department or voucher. The number is a
  // DbValue because a null number and an empty one are different inputs.
  struct Item {
    DbValue number;
    const char* date;
    double debit;
    double credit;
    const char* customer = "";
    // 0 is an open item and 1 a verified one, which the statement leaves out unless the query asks
    // for it.
    int status = 0;
    const char* department = "";
    DbValue masterId = DbValue::Null();
    DbValue billNoType = DbValue::Null();
  };
  // Values are bound, so a null arrives as NULL and X'1 needs no escaping here. They follow the
  // column list, in which the department precedes the status, while Item declares the status
  // first; a new field has to be placed in both lists.
  static void Add(const Item& i) {
    ASSERT_GE(Database::ExecuteSql(
                  QStringLiteral("INSERT INTO TBL_Business (DTL_AccountCode, DTL_No, DTL_Date, DTL_Explanation, "
                                 "DTL_DebitAmount, DTL_CreditAmount, DTL_CustomerID, DTL_DepartmentID, DTL_Status, "
                                 "DTL_MasterId, DTL_BillNoType) VALUES ('9901', ?, ?, '摘要', ?, ?, ?, ?, ?, ?, ?)"),
                  {i.number, i.date, i.debit, i.credit, i.customer, i.department, i.status, i.masterId,
                   i.billNoType}),
              0);
  }
  // Dimension 0 sets no limit by id, 1 applies the range to parties and 2 to departments. The
  // default cut-off is the last day of 2009, so an item is dropped for its date only where a test
  // passes an earlier day.
  static StatementQuery Query(int dimension = 0, const char* first = "", const char* last = "",
                              bool verified = false, QDate cutOff = QDate(2009, 12, 31)) {
    return {QStringLiteral("9901"), dimension, QString::fromUtf8(first), QString::fromUtf8(last), verified, cutOff};
  }
  // Each page's rows, one line per row: number, explanation, debit, credit, side, balance.
  static std::string Lines(const std::optional<Statement>& statement) {
    // A failed build turns into text that matches no expectation, so the comparison reports it
    // without dereferencing an empty optional.
    if (!statement) return "<failed>";
    QStringList lines;
    for (const auto& page : statement->pages) {
      lines << QStringLiteral("== ") + page.title;
      for (const StatementRow& r : page.rows)
        lines << QStringList{r.number, r.explanation, r.debit, r.credit, r.side, r.balance}.join(QLatin1Char('|'));
    }
    return lines.join(QLatin1Char('\n')).toStdString();
  }
  static std::string Text(const QStringList& lines) { return lines.join(QLatin1Char('\n')).toStdString(); }
};

TEST_F(ItemStatementTest, RunsRestartTheirBalanceAndPagesFollowTheParty) {
  // B is added before A, yet A's run is expected first. B's balance starts afresh at 30.00 credit
  // and then turns to 1,234,567.50 - 30.00 = 1,234,537.50 debit, while 合计 spans both runs:
  // 1,234,667.50 - 280.50 = 1,234,387.00.
  Add({"B", "2009-01-03", 0, 30, "X'1"});
  Add({"A", "2009-01-01", 100, 0, "X'1"});
  Add({"A", "2009-01-02", 0, 250.5, "X'1"});
  Add({"B", "2009-01-04", 1234567.5, 0, "X'1"});
  Add({"K", "2009-01-05", 0.1, 0, "Y2"});
  Add({"K", "2009-01-06", 0.2, 0, "Y2"});
  Add({"K", "2009-01-07", 0, 0.3, "Y2"});  // 0.1 + 0.2 against 0.3: even, to the cent
  const std::optional<Statement> statement = ModItemLedger::BuildStatement(Query());
  EXPECT_EQ(Lines(statement),
            Text({"== （项目）-（单位）甲公司-（部门）-（人员）",
                         "A|摘要|100.00||借|100.00",
                         "|摘要||250.50|贷|150.50",
                         "|小计|100.00|250.50|贷|150.50",
                         "B|摘要||30.00|贷|30.00",
                         "|摘要|1,234,567.50||借|1,234,537.50",
                         "|小计|1,234,567.50|30.00|借|1,234,537.50",
                         "|合计|1,234,667.50|280.50|借|1,234,387.00",
                         "== （项目）-（单位）乙公司-（部门）-（人员）",
                         "K|摘要|0.10||借|0.10",
                         "|摘要|0.20||借|0.30",
                         "|摘要||0.30|平|",
                         "|小计|0.30|0.30|平|",
                         "|合计|0.30|0.30|平|"}));
  ASSERT_TRUE(statement);
  EXPECT_EQ(statement->PageCount(), 2);
  // Pages count from 1, and the rows carry their page number too, sum rows included. A number
  // outside 1 to PageCount gives a null pointer.
  EXPECT_EQ(statement->Page(2)->rows.front().page, 2);
  EXPECT_EQ(statement->Page(2)->rows.back().page, 2);
  EXPECT_EQ(statement->Page(0), nullptr);
  EXPECT_EQ(statement->Page(3), nullptr);
  EXPECT_EQ(statement->Page(1)->rows.front().customerId, QStringLiteral("X'1"));
  EXPECT_EQ(statement->Page(1)->rows.front().customerName, QStringLiteral("甲公司"));
  // Index 2 is the row after A's two items, the 小计 that closes the first run.
  EXPECT_EQ(statement->Page(1)->rows[2].kind, StatementRowKind::Subtotal);
  EXPECT_EQ(statement->Page(1)->rows.back().kind, StatementRowKind::Total);
}

// A fraction of a cent is no balance: the side stays 平, never 借 with an empty figure.
TEST_F(ItemStatementTest, SidesFollowTheBalanceRoundedToTheCent) {
  Add({"F", "2009-01-01", 10.004, 0});
  Add({"F", "2009-01-02", 0, 10});
  // The raw total is 10.004 - 10.006 = -0.002, which would round to even. The expected 合计 is 0.01
  // credit, so the balance has to come from figures already rounded to the cent: 10.00 - 10.01.
  Add({"G", "2009-01-03", 0, 0.006});
  EXPECT_EQ(Lines(ModItemLedger::BuildStatement(Query())), Text({"== （项目）-（单位）-（部门）-（人员）", "F|摘要|10.00||借|10.00",
                                "|摘要||10.00|平|", "|小计|10.00|10.00|平|", "G|摘要||0.01|贷|0.01",
                                "|小计||0.01|贷|0.01", "|合计|10.00|10.01|贷|0.01"}));
}

// Null and empty business numbers are one run; the first row says "无" only for a null one. Party
// ids that differ only in letter case are one page, as the ids compare.
TEST_F(ItemStatementTest, NullAndEmptyNumbersShareARunAndIdCaseSharesAPage) {
  // The null number is dated a day after the empty one and still comes first, so within a page the
  // number sorts ahead of the date. The shared run then shows 1.00 and 1.00 + 2.00 = 3.00.
  Add({DbValue::Null(), "2009-01-02", 1, 0, "y2"});
  Add({"", "2009-01-01", 2, 0, "Y2"});
  Add({"", "2009-01-03", 4, 0});
  Add({DbValue::Null(), "2009-01-04", 8, 0});
  const std::optional<Statement> statement = ModItemLedger::BuildStatement(Query());
  ASSERT_TRUE(statement);
  ASSERT_EQ(statement->PageCount(), 2);
  // Sum rows have an empty number, so each page ends with two entries that repeat the last
  // balance, one for 小计 and one for 合计.
  QStringList numbers;
  for (const auto& page : statement->pages)
    for (const StatementRow& r : page.rows) numbers << r.number + QLatin1Char(':') + r.balance;
  EXPECT_EQ(numbers, (QStringList{"无:8.00", ":12.00", ":12.00", ":12.00",  // no party: null sorts first
                                  "无:1.00", ":3.00", ":3.00", ":3.00"}));
}

// The debits are powers of two, so a total tells exactly which items passed. For example 103 = 1 +
// 2 + 4 + 32 + 64 leaves out the 8 of C1 and the 16 of the verified item.
TEST_F(ItemStatementTest, QueryLimitsTheItems) {
  Add({"N", "2009-01-01", 1, 0, "C01"});
  Add({"N", "2009-01-02", 2, 0, "C010"});
  Add({"N", "2009-01-03", 4, 0, "C05"});
  Add({"N", "2009-01-04", 8, 0, "C1"});
  Add({"N", "2009-01-05", 16, 0, "C01", 1});
  Add({"N", "2009-01-06", 32, 0, "c01", 0, "D1"});
  Add({"N", "2009-01-07", 64, 0, "C01", 0, "D1"});
  const struct {
    const char* what;
    StatementQuery query;
    const char* total;
  } cases[] = {
      {"all open items", Query(), "111.00"},
      {"verified too", Query(0, "", "", true), "127.00"},
      {"party range, ends included, compared as text", Query(1, "C01", "C05"), "103.00"},
      {"the range ignores letter case", Query(1, "c01", "c01"), "97.00"},
      {"department", Query(2, "D1", "D1"), "96.00"},
      {"an id with an apostrophe", Query(1, "X'1", "X'1"), ""},
      {"the cut-off day is included", Query(0, "", "", false, QDate(2009, 1, 4)), "15.00"},
      {"the day before it is not", Query(0, "", "", false, QDate(2009, 1, 3)), "7.00"},
  };
  for (const auto& c : cases) {
    const std::optional<Statement> statement = ModItemLedger::BuildStatement(c.query);
    ASSERT_TRUE(statement) << c.what;
    double debit = 0;
    for (const auto& page : statement->pages)
      debit += QString(page.rows.back().debit).remove(QLatin1Char(',')).toDouble();
    // A sum of zero is compared as empty text, which is how the case that matches no item is
    // written in the table.
    EXPECT_EQ(debit == 0 ? QString() : QString::number(debit, 'f', 2), QString::fromUtf8(c.total)) << c.what;
  }
}

// Even an empty ledger yields a page with both sum rows, so code that takes the first page or its
// last row finds one.
TEST_F(ItemStatementTest, NoItemGivesOnePageOfEvenSums) {
  const std::optional<Statement> statement = ModItemLedger::BuildStatement(Query());
  EXPECT_EQ(Lines(statement),
            Text({"== （项目）-（单位）-（部门）-（人员）", "|小计|||平|", "|合计|||平|"}));
}

// The label names the set's voucher type and the voucher's number; an item of an earlier year
// whose id now belongs to another voucher gets no number, an initial item no label.
TEST_F(ItemStatementTest, VoucherLabelShowsTypeAndNumber) {
  Add({"V", "2009-01-05", 1, 0, "", 0, "", 7, "4:7"});
  // The number is padded to three digits, 12 becoming 012. The 2008 item below points at the same
  // id 8 but keeps only the type name, as does the one whose id 99 has no voucher row.
  Add({"V", "2009-01-06", 1, 0, "", 0, "", 8, "4:8"});
  Add({"V", "2008-03-01", 1, 0, "", 0, "", 8, "4:8"});
  Add({"V", "2009-01-07", 1, 0, "", 0, "", 99, "4:99"});
  Add({"V", "2009-01-08", 1, 0});
  const std::optional<Statement> statement = ModItemLedger::BuildStatement(Query());
  ASSERT_TRUE(statement);
  QStringList labels;
  for (const StatementRow& r : statement->pages.front().rows)
    if (r.kind == StatementRowKind::Item) labels << r.date + QLatin1Char(' ') + r.voucher + QLatin1Char(' ') + r.masterId;
  EXPECT_EQ(labels, (QStringList{"2008-03-01 记账 8", "2009-01-05 记账-007 7", "2009-01-06 记账-012 8",
                                 "2009-01-07 记账 99", "2009-01-08  "}));
}

// Several cases break more than one rule at once, and the fault expected is the one checked first.
// The first case lacks account, type and ids and must report only the account; 1001 also lacks a
// type, but the missing dimensions are reported instead.
TEST_F(ItemStatementTest, ConditionsAreRefusedInTheDialogsOrder) {
  using ModItemLedger::StatementFault;
  EXPECT_EQ(ModItemLedger::StatementTypesOf(QStringLiteral("9901")), (QStringList{"(全部)", "往来单位", "部门"}));
  EXPECT_EQ(ModItemLedger::StatementTypesOf(QStringLiteral("1001")), QStringList{});  // no dimension
  // An account without dimensions gives an empty list, while this code gives no list at all;
  // callers have to tell the two apart.
  EXPECT_EQ(ModItemLedger::StatementTypesOf(QStringLiteral("99'01")), std::nullopt);
  const struct {
    ModItemLedger::StatementConditions conditions;
    StatementFault fault;
  } cases[] = {
      {{"", "", 0, false, "", ""}, StatementFault::NoAccount},
      {{"9901", "", 3, true, "", ""}, StatementFault::NoType},
      {{"1001", "", 0, true, "", ""}, StatementFault::UnknownAccount},
      {{"9901", "往来单位", 3, true, "", "C05"}, StatementFault::NoId},
      {{"9901", "往来单位", 3, true, "9", "10"}, StatementFault::IdOrder},
      {{"9901", "往来单位", 3, true, "C01", "c01"}, StatementFault::None},
      {{"9901", "(全部)", 3, false, "", ""}, StatementFault::None},
  };
  // The ids 9 and 10 are refused because text order puts "9" after "10". C01 and c01 count as
  // equal and pass, and (全部) passes without ids.
  for (const auto& c : cases) {
    EXPECT_EQ(ModItemLedger::CheckStatementConditions(c.conditions), c.fault) << c.conditions.typeText.toStdString();
  }
  EXPECT_EQ(ModItemLedger::StatementFaultMessage(StatementFault::UnknownAccount),
            QStringLiteral("您输入的科目不存在 或者 该科目没有设置核算类别"));
  EXPECT_EQ(ModItemLedger::StatementFaultMessage(StatementFault::None), QString());
}

// Each of the first four digits adds one entry, and a fifth is ignored. (全部) leads the list only
// when at least one dimension is on, so an account without any gets an empty list.
TEST(ItemStatementChoices, TypeListRangesAndCutOff) {
  EXPECT_EQ(ModItemLedger::StatementTypeList(QStringLiteral("1011")),
            (QStringList{"(全部)", "往来单位", "职员", "项目"}));
  EXPECT_EQ(ModItemLedger::StatementTypeList(QStringLiteral("0100")), (QStringList{"(全部)", "部门"}));
  EXPECT_TRUE(ModItemLedger::StatementTypeList(QStringLiteral("00001")).isEmpty());
  EXPECT_TRUE(ModItemLedger::StatementTypeList(QString()).isEmpty());
  for (int d = 0; d <= 4; ++d)
    EXPECT_EQ(ModItemLedger::StatementDimensionOf(ModItemLedger::StatementTypeText(d)), d);

  // Equal ends are in order, and so are two empty ones. B before a is refused although plain
  // character codes would accept it, since B is 66 and a is 97: the letters are compared without
  // case.
  const struct {
    const char* first;
    const char* last;
    bool inOrder;
  } ranges[] = {{"9", "10", false}, {"10", "9", true}, {"C01", "C05", true}, {"c05", "C01", false},
                {"a", "A", true},   {"", "", true},    {"B", "a", false}};
  for (const auto& r : ranges)
    EXPECT_EQ(ModItemLedger::IdRangeInOrder(QString::fromUtf8(r.first), QString::fromUtf8(r.last)), r.inOrder)
        << r.first << ".." << r.last;

  // Up to period 11 the latest day is the first of the following month, so period 1 allows 1
  // February. Periods 12 and 13 stop at 31 December and never reach into the next year.
  const struct {
    int period;
    QDate latest;
  } cutOffs[] = {{1, QDate(2009, 2, 1)}, {11, QDate(2009, 12, 1)}, {12, QDate(2009, 12, 31)},
                 {13, QDate(2009, 12, 31)}};
  for (const auto& c : cutOffs) EXPECT_EQ(ModItemLedger::LatestCutOff(2009, c.period), c.latest) << c.period;
}

}  // namespace
