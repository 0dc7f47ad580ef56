// The five analyses on small hand-made years whose figures are worked out by hand: receivables
// and payables from the closed months' balance rows, the expenses from the vouchers of a month
// carried forward or from the balance rows of one that was not; the grid each fills; the query
// dialog's lists; and a generated year checked against its own voucher lines.
#include <gtest/gtest.h>

#include <QDate>

#include "data/Amount.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "periodend/MonthClose.h"
#include "periodend/ProfitLoss.h"
#include "report/GridModel.h"
#include "statements/Analyses.h"
#include "statements/ProfitStatement.h"
#include "support/PeriodFixture.h"
#include "support/TempProgramFolder.h"
#include "tools/YearGenerator.h"

namespace {

using namespace Analyses;

// One expected row of a result. The name carries the leading spaces that Compute adds for the
// level: receivables and payables indent level 2 by four spaces and level 3 by eight, while
// expenses start level 2 at the margin and indent level 3 by four.
struct Expected {
  const char* code;
  const char* name;
  double month;
  double year;
};

// Compares rows in order, then the two totals, which are passed separately because they are not
// the sum of the rows: parents and their sub-accounts are both listed. In the three-level April
// receivables the months 250, 0, 250 and -400 add up to 100, yet the total is -150.
void ExpectResult(const std::optional<Result>& got, const std::vector<Expected>& rows, double month, double year) {
  ASSERT_TRUE(got.has_value());
  // Must be a fatal check, since the loop indexes both lists by the expected size. It leaves only
  // this helper, so the calling test goes on to its next case.
  ASSERT_EQ(got->Rows.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].code);
    EXPECT_EQ(got->Rows[i].Code, QString::fromUtf8(rows[i].code));
    EXPECT_EQ(got->Rows[i].Name, QString::fromUtf8(rows[i].name));
    EXPECT_NEAR(got->Rows[i].Month, rows[i].month, 1e-9);
    EXPECT_NEAR(got->Rows[i].Year, rows[i].year, 1e-9);
  }
  EXPECT_NEAR(got->MonthTotal, month, 1e-9);
  EXPECT_NEAR(got->YearTotal, year, 1e-9);
}

// Cells are numbered from 1. The texts are taken untrimmed, so a cell holding one blank and an
// empty cell compare as different, and the tests rely on that difference.
QStringList RowTexts(const GridModel& grid, int row) {
  QStringList texts;
  for (int c = 1; c <= grid.ColumnCount(); ++c) texts << grid.Text(row, c);
  return texts;
}

// Common ground for the tests that need a set of books: PeriodFixture opens the year, and these
// helpers add accounts, overwrite balance rows, close months and run raw SQL. The helpers return
// void because the ASSERT macros can only be used in functions that do.
class AnalysesSet : public PeriodFixture {
 protected:
  // The side is 1 for an account that normally stands in debit and 2 for one in credit. Expense
  // analyses sign each row by it, so a wrong side here flips a figure.
  static void Account(const QString& code, const QString& name, int level, int side) {
    // Replacing on conflict lets a test redefine an account whose code is already in the table,
    // with the name, level and side that test needs.
    ASSERT_GE(Database::ExecuteSql(QStringLiteral("INSERT OR REPLACE INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC, "
                                                  "ACC_JD, ACC_FZHS, ACC_Quantity) VALUES (?, ?, ?, ?, '0000', 0)"),
                                   {code, name, level, side}),
              0);
  }
  // The period's own balance row of an account replaced by one with this movement.
  static void Movement(const QString& code, int range, double debit, double credit) {
    // Deleting first leaves exactly one row for the account and period, so repeated calls do not
    // add up. Only the named account is written: nothing rolls the amounts up, so a test that
    // wants the parent to agree must write the parent's row as well.
    ASSERT_TRUE(Database::ExecuteBatch(
        {{QStringLiteral("DELETE FROM TBL_Rest WHERE RST_AccId = ? AND RST_Range = ?"), {code, range}},
         {QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_DebitAmountBQ, RST_CreditAmountBQ) "
                         "VALUES (?, ?, ?, ?)"),
          {code, range, debit, credit}}}));
  }
  // Months have to be closed in order, one call each. A failure ends this helper but not the test,
  // and the period is printed to show which month it was.
  static void Close(int range) { ASSERT_EQ(MonthClose::Close(range).Status, MonthClose::Outcome::Done) << range; }
  static void Exec(const QString& sql) { ASSERT_GE(Database::ExecuteSql(sql), 0) << sql.toStdString(); }
};

// --- the query dialog's lists -----------------------------------------------------------------

TEST_F(AnalysesSet, ThePeriodListRunsFromTheStartMonthToTheHighestClosedPeriodAndNeverPastTwelve) {
  // The second argument is the period that holds the opening position, the month before the start:
  // 2 for a set starting in March.
  OpenYear(QStringLiteral("2009-03-01"), 2);
  // Only the opening position, stored at the month before the start: nothing is closed yet.
  EXPECT_TRUE(ClosedPeriods().empty());
  Close(3);
  Close(4);
  EXPECT_EQ(ClosedPeriods(), (std::vector<int>{3, 4}));
  // One row at period 13 moves the top of the list from 4 to 12. It shows that the amounts do not
  // matter, as both are zero, that periods 5 to 12 are listed though none has a row of its own,
  // and that 13 itself is cut off.
  Movement(QStringLiteral("1131"), 13, 0, 0);
  EXPECT_EQ(ClosedPeriods(), (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  // With the table gone the query fails, and the caller gets an empty list rather than an error.
  Exec(QStringLiteral("ALTER TABLE TBL_Rest RENAME TO TBL_Rest_Gone"));
  EXPECT_TRUE(ClosedPeriods().empty());
}

// The number of levels is the number of comma-separated lengths: "4,2,2" describes three levels
// and offers 2 and 3. A single length leaves nothing to offer, since level 1 is the analysed
// account itself.
TEST_F(AnalysesSet, TheLevelListOffersTwoToTheNumberOfCodeLevels) {
  OpenYear();
  struct Case {
    const char* lengths;
    std::vector<int> levels;
  };
  const Case cases[] = {{"4,2,2", {2, 3}}, {"4,2,2,2", {2, 3, 4}}, {"4", {}}, {"", {}}};
  for (const Case& c : cases) {
    ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_AccLen = ?"),
                                   {QString::fromLatin1(c.lengths)}),
              0);
    EXPECT_EQ(Levels(), c.levels) << c.lengths;
  }
}

TEST(AnalysesSpecs, EachModeFindsItsWindowAndTheHeadersCarryItsTitleAndShare) {
  const std::pair<const char*, const char*> modes[] = {
      {"AccountReceivable", "frmAccountReceivable"}, {"AccountPayable", "frmAccountPayable"},
      {"BusinessExpense", "frmBusinessExpense"},     {"OverheadCharge", "frmOverheadCharge"},
      {"FinancialExpense", "frmFinancialExpense"},
  };
  for (const auto& [mode, window] : modes) {
    const Spec* spec = SpecOfMode(QString::fromLatin1(mode));
    ASSERT_NE(spec, nullptr) << mode;
    EXPECT_EQ(spec->Window, QString::fromLatin1(window));
    // Compares addresses, not contents: looking a spec up by mode and by kind must lead to the
    // same object.
    EXPECT_EQ(&SpecOf(spec->kind), spec);
  }
  // Modes are matched with their exact case, and an unknown one gives null, so callers must check
  // before using the spec.
  EXPECT_EQ(SpecOfMode(QStringLiteral("accountreceivable")), nullptr);
  EXPECT_EQ(SpecOfMode(QString()), nullptr);

  // Two header lines, separated by commas into six columns. The share columns name the analysed
  // account, so this text differs from one kind to the next.
  EXPECT_EQ(ExportHeader(Kind::Payable),
            (QStringList{QStringLiteral("R1:科目代码,R1:科目名称,C1:本月,,C1:本年,,"),
                         QStringLiteral(",,1:发生额,1:占应付账款百分比,1:发生额,1:占应付账款百分比")}));
  EXPECT_EQ(PrintHeader(Kind::Financial, PeriodCaption(QStringLiteral("2009"), 3), QStringLiteral("演示")),
            QStringLiteral("/fn\"Arial\"/fz\"27\"/fb1/fi0/fu0/fk0/fs1/fn\"Times\"/fz\"15\"/fb0/fi0/fu0/fk0/fs2"
                           "/fn\"Times\"/fz\"15\"/fb0/fi0/fu0/fk0/fs3/c/f1财务费用分析表/n/f2/n/f2制表单位：演示"
                           "/f2/r会计期间：2009年3月/n/f2"));
}

// --- receivables and payables -----------------------------------------------------------------

// A set starting in March, closed through May. Customers at two levels under 1131, suppliers
// under 2121; the opening position (period 2) carries the year's movement from before the start,
// which the year to date counts: 甲公司 debited 5,000 (so 1131 too), 华东 credited 7,000 (so 2121
// too).
//
//   113101 甲公司       11310101 甲一部   11310102 甲二部      113102 乙公司   113103 丙公司 (never moves)
//   212101 华东         212102 华南
class AnalysesReceivables : public AnalysesSet {
 protected:
  // Order matters: accounts come before the vouchers that use them, and the vouchers before the
  // closes that turn them into balance rows. Each voucher line reads code:debit:credit.
  void SetUp() override {
    AnalysesSet::SetUp();
    OpenYear(QStringLiteral("2009-03-01"), 2);
    Account(QStringLiteral("113101"), QStringLiteral("甲公司"), 2, 1);
    Account(QStringLiteral("11310101"), QStringLiteral("甲一部"), 3, 1);
    Account(QStringLiteral("11310102"), QStringLiteral("甲二部"), 3, 1);
    Account(QStringLiteral("113102"), QStringLiteral("乙公司"), 2, 1);
    Account(QStringLiteral("113103"), QStringLiteral("丙公司"), 2, 1);
    Account(QStringLiteral("212101"), QStringLiteral("华东"), 2, 2);
    Account(QStringLiteral("212102"), QStringLiteral("华南"), 2, 2);
    Voucher(1, QStringLiteral("2009-03-05"), 2, {QStringLiteral("11310101:1000:0"), QStringLiteral("5101:0:1000")});
    Voucher(2, QStringLiteral("2009-03-10"), 2, {QStringLiteral("113102:400:0"), QStringLiteral("5101:0:400")});
    Voucher(3, QStringLiteral("2009-03-20"), 2, {QStringLiteral("100201:300:0"), QStringLiteral("11310101:0:300")});
    Voucher(4, QStringLiteral("2009-03-25"), 2, {QStringLiteral("3101:800:0"), QStringLiteral("212101:0:800")});
    Voucher(5, QStringLiteral("2009-04-08"), 2, {QStringLiteral("11310102:250:0"), QStringLiteral("5101:0:250")});
    Voucher(6, QStringLiteral("2009-04-15"), 2, {QStringLiteral("100201:400:0"), QStringLiteral("113102:0:400")});
    Voucher(7, QStringLiteral("2009-04-18"), 2, {QStringLiteral("212101:300:0"), QStringLiteral("100201:0:300")});
    Voucher(8, QStringLiteral("2009-04-20"), 2, {QStringLiteral("3101:120:0"), QStringLiteral("212102:0:120")});
    Voucher(9, QStringLiteral("2009-05-06"), 2, {QStringLiteral("11310101:50:0"), QStringLiteral("5101:0:50")});
    Close(3);
    Close(4);
    Close(5);
    // Written straight into the opening period after the closes. The sub-accounts 11310101 and
    // 11310102 get nothing, so 甲公司's year in April, 5,950, is far above their 700 and 250.
    Movement(QStringLiteral("113101"), 2, 5000, 0);
    Movement(QStringLiteral("1131"), 2, 5000, 0);
    Movement(QStringLiteral("212101"), 2, 0, 7000);
    Movement(QStringLiteral("2121"), 2, 0, 7000);
  }
};

// Row figures come from the account's own balance rows, not from adding up sub-accounts. For 甲公司
// in April the year is 5,000 from the opening, 1,000 - 300 in March and 250 in April, 5,950 in
// all.
TEST_F(AnalysesReceivables, EachAccountShowsItsOwnRowsMovementInTheMonthAndInTheYearBeforeAndSinceTheStart) {
  struct Case {
    const char* what;
    Query query;
    std::vector<Expected> rows;
    double month, year;
  };
  // The last member of each query drops rows without figures, but only when month and year are
  // both zero. In April 乙公司 stays with -400 and 0, and 甲一部 with 0 and 700; in May 乙公司 has 0 and 0
  // and goes. Payables turn the sign: 华东 has 7,000 + 800 - 300 = 7,500 for the year.
  const Case cases[] = {
      {"receivables, April, three levels",
       {Kind::Receivable, 4, 3, true},
       {{"113101", "    甲公司", 250, 5950},
        {"11310101", "        甲一部", 0, 700},
        {"11310102", "        甲二部", 250, 250},
        {"113102", "    乙公司", -400, 0}},
       -150, 5950},
      {"receivables, April, level 2",
       {Kind::Receivable, 4, 2, true},
       {{"113101", "    甲公司", 250, 5950}, {"113102", "    乙公司", -400, 0}},
       -150, 5950},
      {"receivables, zero rows shown",
       {Kind::Receivable, 4, 2, false},
       {{"113101", "    甲公司", 250, 5950}, {"113102", "    乙公司", -400, 0}, {"113103", "    丙公司", 0, 0}},
       -150, 5950},
      // The start month: the year is the month and what came before it.
      {"the start month",
       {Kind::Receivable, 3, 3, true},
       {{"113101", "    甲公司", 700, 5700}, {"11310101", "        甲一部", 700, 700}, {"113102", "    乙公司", 400, 400}},
       1100, 6100},
      // 乙公司 nets to nothing over the year and did not move in May.
      {"a later month",
       {Kind::Receivable, 5, 3, true},
       {{"113101", "    甲公司", 50, 6000}, {"11310101", "        甲一部", 50, 750}, {"11310102", "        甲二部", 0, 250}},
       50, 6000},
      {"payables: credit minus debit",
       {Kind::Payable, 4, 3, true},
       {{"212101", "    华东", -300, 7500}, {"212102", "    华南", 120, 120}},
       -180, 7620},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectResult(Compute(c.query), c.rows, c.month, c.year);
  }
}

TEST_F(AnalysesReceivables, AMovementWithinTenToTheMinusSevenOfZeroCountsAsNone) {
  struct Case {
    double debit;
    bool shown;
  };
  // The limit itself still counts as zero: 1e-7 is hidden and 1.5e-7 is shown, on either side of
  // zero.
  const Case cases[] = {{1e-7, false}, {-1e-7, false}, {1.5e-7, true}, {-1.5e-7, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.debit);
    // 丙公司 has no other movement, so its month and year are both exactly this amount. Each case
    // replaces the row of the one before.
    Movement(QStringLiteral("113103"), 4, c.debit, 0);
    const auto result = Compute({Kind::Receivable, 4, 2, true});
    ASSERT_TRUE(result.has_value());
    // Looks for the code instead of counting rows, because the other customers are listed in every
    // case.
    const bool listed = std::any_of(result->Rows.begin(), result->Rows.end(),
                                    [](const Row& r) { return r.Code == QLatin1String("113103"); });
    EXPECT_EQ(listed, c.shown);
  }
}

TEST_F(AnalysesReceivables, TheGridShowsAmountsSharesAndTheTotalRowWithTheLookOfTheReport) {
  GridModel grid;
  // SetupGrid lays out columns and headers for the kind and has to run before Load, which fills
  // the rows.
  SetupGrid(Kind::Receivable, grid);
  ASSERT_TRUE(Load({Kind::Receivable, 4, 3, true}, grid));
  EXPECT_TRUE(prompter.Messages().empty());
  // Redrawing must be on again once the rows are in, or the grid would stay frozen on screen.
  EXPECT_TRUE(grid.Redraw());
  EXPECT_EQ(grid.HeaderText(2, 4), QStringLiteral("占应收账款百分比"));

  // Shares are taken of the parent's figure in the same column, so a negative total turns signs
  // round: 250 of -150 is -166.67%, and -400 of -150 is 266.67%. For the year, 700 of 5,950 is
  // 11.76%. A zero amount shows as one blank, with an empty share beside it.
  const std::vector<QStringList> rows = {
      {"113101", "    甲公司", "250.00", "-166.67%", "5,950.00", "100.00%"},
      {"11310101", "        甲一部", " ", "", "700.00", "11.76%"},
      {"11310102", "        甲二部", "250.00", "-166.67%", "250.00", "4.20%"},
      {"113102", "    乙公司", "-400.00", "266.67%", " ", ""},
      {"", "应收账款合计", "-150.00", "100.00%", "5,950.00", "100.00%"},
  };
  ASSERT_EQ(grid.RowCount(), int(rows.size()));
  for (int r = 1; r <= grid.RowCount(); ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(RowTexts(grid, r), rows[std::size_t(r - 1)]);
    for (int c = 1; c <= 6; ++c) {
      const Grid::CellStyle& style = grid.Style(r, c);
      EXPECT_TRUE(style.locked) << c;
      // Even rows are shaded, counting from 1, and the total row follows the same rhythm: here it
      // is row 5 and stays plain.
      EXPECT_EQ(style.hasBackColor, r % 2 == 0) << c;
      if (style.hasBackColor) {
        EXPECT_EQ(style.backColor, Grid::MakeRgb(192, 255, 192));
      }
      // Negative amounts and shares are drawn black, nothing else takes a colour.
      const bool negative = grid.Text(r, c).startsWith(QLatin1Char('-'));
      EXPECT_EQ(style.hasForeColor, negative) << c;
      if (negative) {
        EXPECT_EQ(style.foreColor, 0u);
      }
      // Column 6 is left out of the border check, so the test says nothing about the lines of the
      // last column.
      if (c < 6) {
        EXPECT_EQ(style.borders.left.style, Grid::LineStyle::Solid) << c;
        EXPECT_EQ(style.borders.right.style, Grid::LineStyle::Solid) << c;
      }
    }
  }
  // The total's label is left-aligned for receivables; the expense analyses centre theirs.
  EXPECT_EQ(grid.Style(5, 2).hAlign, Grid::HAlign::Left);
  // Zero amounts end as blank text cells; the amounts shown stay numbers.
  EXPECT_EQ(grid.CellTypeOf(2, 3), Grid::CellType::Edit);
  EXPECT_EQ(grid.CellTypeOf(2, 5), Grid::CellType::Number);
}

TEST(AnalysesGrid, AParentFigureThatNetsToNothingButATraceGivesNoShares) {
  // Two invoices in two months settled in a third: summed month by month in doubles, the year's
  // figure is not 0 but a trace, and a share of it would read billions of per cent.
  volatile double first = 3166.03;
  // The values are volatile so that the sum is worked out in doubles at run time and keeps its
  // rounding remainder.
  volatile double second = 421.09;
  volatile double settled = 3587.12;
  const double trace = first + second - settled;
  // Guards the premise: if the sum came out as exactly 0, the test would pass without trying the
  // trace.
  ASSERT_NE(trace, 0.0);
  Result result;
  result.Rows = {{QStringLiteral("113101"), QStringLiteral("    甲公司"), 0, first},
                 {QStringLiteral("113102"), QStringLiteral("    乙公司"), 0, second - settled}};
  // The month total is not set, as both months are zero. FillGrid is called directly with this
  // result, so no set of books is needed.
  result.YearTotal = trace;
  GridModel grid;
  SetupGrid(Kind::Receivable, grid);
  FillGrid(Kind::Receivable, result, grid);
  ASSERT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(RowTexts(grid, 1), (QStringList{"113101", "    甲公司", " ", "", "3,166.03", ""}));
  EXPECT_EQ(RowTexts(grid, 2), (QStringList{"113102", "    乙公司", " ", "", "-3,166.03", ""}));
  // The two empty shares of the total row differ: the month's is an empty text, while the year's
  // is one blank.
  EXPECT_EQ(RowTexts(grid, 3), (QStringList{"", "应收账款合计", " ", "", " ", " "}));
}

TEST_F(AnalysesReceivables, AParentWithoutABalanceRowForThePeriodStillGivesItsRowsAndTheTotalRow) {
  // Only April's row of the parent goes. The customers keep theirs, so their amounts must not
  // change; what changes is what the shares are measured against.
  Exec(QStringLiteral("DELETE FROM TBL_Rest WHERE RST_AccId = '1131' AND RST_Range = 4"));
  // Removes the parent's rows for every period, so that payables have neither a month nor a year
  // total.
  Exec(QStringLiteral("DELETE FROM TBL_Rest WHERE RST_AccId = '2121'"));

  GridModel grid;
  SetupGrid(Kind::Receivable, grid);
  // The total is read from the parent's own rows, not summed from the list: the customers' years
  // add up to 5,950 but the total row shows 6,100, without April's -150. 甲公司's share is therefore
  // 5,950 / 6,100 = 97.54%, and the month, having no total, gives no shares.
  ASSERT_TRUE(Load({Kind::Receivable, 4, 2, true}, grid));
  EXPECT_TRUE(prompter.Messages().empty());
  // Without the parent's month there is no month share; its year is the opening position's
  // 5,000 and March's 1,100.
  const std::vector<QStringList> receivables = {
      {"113101", "    甲公司", "250.00", "", "5,950.00", "97.54%"},
      {"113102", "    乙公司", "-400.00", "", " ", ""},
      {"", "应收账款合计", " ", "", "6,100.00", "100.00%"},
  };
  ASSERT_EQ(grid.RowCount(), 3);
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(RowTexts(grid, r), receivables[std::size_t(r - 1)]) << r;

  // The same grid is laid out again for another kind, so rows and headers of the receivables must
  // not linger.
  SetupGrid(Kind::Payable, grid);
  ASSERT_TRUE(Load({Kind::Payable, 4, 2, true}, grid));
  ASSERT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(RowTexts(grid, 3), (QStringList{"", "应付账款合计", " ", "", " ", " "}));
}

// --- expenses -----------------------------------------------------------------------------------

// A set starting in January. January and February are carried forward (the vouchers with a line
// on 3131) and closed; March is closed without its carry-forward, and a voucher was slipped into
// March after the close, so only the balance rows know March's true movement.
//
//   5502 管理费用: 550201 办公费, 550202 差旅费 (55020201 国内, 55020202 国外), 550203 杂费
//   5503 财务费用: 550301 利息支出 (debit side), 550302 利息收入 (credit side)
//   5501 营业费用, with nothing below it
class AnalysesExpenses : public AnalysesSet {
 protected:
  void SetUp() override {
    AnalysesSet::SetUp();
    OpenYear();
    Account(QStringLiteral("3131"), QStringLiteral("本年利润"), 1, 2);
    Account(QStringLiteral("5501"), QStringLiteral("营业费用"), 1, 1);
    Account(QStringLiteral("5502"), QStringLiteral("管理费用"), 1, 1);
    Account(QStringLiteral("550201"), QStringLiteral("办公费"), 2, 1);
    Account(QStringLiteral("550202"), QStringLiteral("差旅费"), 2, 1);
    Account(QStringLiteral("55020201"), QStringLiteral("国内"), 3, 1);
    Account(QStringLiteral("55020202"), QStringLiteral("国外"), 3, 1);
    Account(QStringLiteral("550203"), QStringLiteral("杂费"), 2, 1);
    Account(QStringLiteral("5503"), QStringLiteral("财务费用"), 1, 1);
    Account(QStringLiteral("550301"), QStringLiteral("利息支出"), 2, 1);
    Account(QStringLiteral("550302"), QStringLiteral("利息收入"), 2, 2);
    // Builds the two lines of a payment, debiting the expense and crediting 100201 with the same
    // amount, so that the voucher balances.
    const auto pay = [](const char* code, const char* amount) {
      return QStringList{QString::fromLatin1(code) + QStringLiteral(":") + QString::fromLatin1(amount) + QStringLiteral(":0"),
                         QStringLiteral("100201:0:") + QString::fromLatin1(amount)};
    };
    Voucher(1, QStringLiteral("2009-01-10"), 2, pay("550201", "100"));
    Voucher(2, QStringLiteral("2009-01-15"), 2, pay("55020201", "60"));
    // Carries January forward: the credits of 100 and 60 bring the expenses back to nothing. An
    // analysis that counted this voucher would show 0 instead of 160.
    Voucher(3, QStringLiteral("2009-01-31"), 2,
            {QStringLiteral("3131:160:0"), QStringLiteral("550201:0:100"), QStringLiteral("55020201:0:60")});
    Voucher(4, QStringLiteral("2009-02-05"), 2, pay("550201", "30"));
    Voucher(5, QStringLiteral("2009-02-08"), 2, pay("55020202", "45.5"));
    Voucher(6, QStringLiteral("2009-02-12"), 2, pay("55020201", "20"));
    // A credit on an expense that is not a carry-forward. It must lower the month: 30 - 10 = 20.
    Voucher(7, QStringLiteral("2009-02-20"), 2, {QStringLiteral("100201:10:0"), QStringLiteral("550201:0:10")});
    Voucher(8, QStringLiteral("2009-02-10"), 2, pay("550301", "50"));
    Voucher(9, QStringLiteral("2009-02-16"), 2, {QStringLiteral("100201:15:0"), QStringLiteral("550302:0:15")});
    // The line on 3131 is the net of the month: 20 + 20 + 45.5 + 50 in expenses less 15 of
    // interest income gives 120.5. The income account is emptied by a debit, the opposite of the
    // others.
    Voucher(10, QStringLiteral("2009-02-28"), 2,
            {QStringLiteral("3131:120.5:0"), QStringLiteral("550201:0:20"), QStringLiteral("55020201:0:20"),
             QStringLiteral("55020202:0:45.5"), QStringLiteral("550301:0:50"), QStringLiteral("550302:15:0")});
    Voucher(11, QStringLiteral("2009-03-03"), 2, pay("550201", "40"));
    Close(1);
    Close(2);
    Close(3);
    // Has to come after the close. If March were read from the vouchers, 国内 would show 7 and the
    // month's total 47 instead of 40.
    Voucher(12, QStringLiteral("2009-03-25"), 2, pay("55020201", "7"));
  }
};

TEST_F(AnalysesExpenses, TheMonthLeavesTheCarryForwardOutAndTheYearIsWhatWasBookedFromTheStart) {
  struct Case {
    const char* what;
    Query query;
    std::vector<Expected> rows;
    double month, year;
  };
  // The year adds up the months with the carry-forwards left out: for 办公费 100 + 20 + 40 = 160 in
  // March. A total follows the side of the parent account, so interest income shows as 15 in its
  // own row but is taken off in the sum: 50 - 15 = 35.
  const Case cases[] = {
      {"January carried forward",
       {Kind::Overhead, 1, 3, true},
       {{"550201", "办公费", 100, 100}, {"550202", "差旅费", 60, 60}, {"55020201", "    国内", 60, 60}},
       160, 160},
      // The sub-accounts' lines count under 5502, which has none of its own.
      {"February, a refund credited to an expense",
       {Kind::Overhead, 2, 3, true},
       {{"550201", "办公费", 20, 120},
        {"550202", "差旅费", 65.5, 125.5},
        {"55020201", "    国内", 20, 80},
        {"55020202", "    国外", 45.5, 45.5}},
       85.5, 245.5},
      {"level 2 with zero rows",
       {Kind::Overhead, 2, 2, false},
       {{"550201", "办公费", 20, 120}, {"550202", "差旅费", 65.5, 125.5}, {"550203", "杂费", 0, 0}},
       85.5, 245.5},
      // March's lines on 5... do not balance: its own balance rows, which the late voucher missed.
      {"March not carried forward",
       {Kind::Overhead, 3, 3, true},
       {{"550201", "办公费", 40, 160}, {"550202", "差旅费", 0, 125.5}, {"55020201", "    国内", 0, 80},
        {"55020202", "    国外", 0, 45.5}},
       40, 285.5},
      {"each account signed on its own side",
       {Kind::Financial, 2, 2, true},
       {{"550301", "利息支出", 50, 50}, {"550302", "利息收入", 15, 15}},
       35, 35},
      {"an expense without sub-accounts", {Kind::Business, 2, 3, false}, {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectResult(Compute(c.query), c.rows, c.month, c.year);
  }
}

// 7 booked on 杂费 before the start and carried forward: the year counts the 7 booked.
TEST_F(AnalysesExpenses, TheOpeningPositionsMovementCountsInTheYear) {
  // Period 0 is the month before January. Debit and credit cancel, so a year worked out from the
  // net would be 0 and the row would be dropped; it is listed because the 7 debited counts.
  Movement(QStringLiteral("550203"), 0, 7, 7);
  const auto result = Compute({Kind::Overhead, 2, 2, true});
  ASSERT_TRUE(result.has_value());
  ASSERT_EQ(result->Rows.size(), 3u);
  EXPECT_EQ(result->Rows[2].Code, QStringLiteral("550203"));
  EXPECT_NEAR(result->Rows[2].Month, 0, 1e-9);
  EXPECT_NEAR(result->Rows[2].Year, 7, 1e-9);
}

// A set started in April with overheads booked on 办公费 before the start, 60 more in April. The
// analysis's year is the profit statement's 管理费用 year figure: what was booked before the start
// (the opening position's debit) and April's 60, not April's 60 alone.
//   carried forward:        1,000 debit, 1,000 credit before the start: 1,000 + 60 = 1,060;
//   partly carried forward: 7 debit, 2 credit (5 left on the account): 7 + 60 = 67, the 5 left
//                           is part of the 7 and is not counted again (72).
struct BeforeStart {
  const char* what;
  // The movement of the opening period and the year expected at the end of April. The account
  // stands in debit, so only the debit enters the year; the credit is varied to show that it makes
  // no difference.
  double debit, credit, year;
};
// Runs the same test once for each opening, on the shared set of books.
class AnalysesMidYear : public AnalysesSet, public testing::WithParamInterface<BeforeStart> {};

TEST_P(AnalysesMidYear, AnExpensesYearCountsWhatWasBookedBeforeTheStartAsTheProfitStatementDoes) {
  const BeforeStart& c = GetParam();
  OpenYear(QStringLiteral("2009-04-01"), 3);
  Account(QStringLiteral("3131"), QStringLiteral("本年利润"), 1, 2);
  Account(QStringLiteral("5502"), QStringLiteral("管理费用"), 1, 1);
  Account(QStringLiteral("550201"), QStringLiteral("办公费"), 2, 1);
  // The opening goes on the parent and on the sub-account alike, because the total is checked
  // against the same year as the row.
  Movement(QStringLiteral("5502"), 3, c.debit, c.credit);
  Movement(QStringLiteral("550201"), 3, c.debit, c.credit);
  Voucher(1, QStringLiteral("2009-04-10"), 2, {QStringLiteral("550201:60:0"), QStringLiteral("100201:0:60")});
  Close(4);
  ExpectResult(Compute({Kind::Overhead, 4, 2, true}), {{"550201", "办公费", 60, c.year}}, 60, c.year);
  const auto profit = Statements::ComputeProfitStatement(4);
  ASSERT_TRUE(profit.has_value());
  // Ties the two reports together: the profit statement's figure in row 8, column 4 has to be the
  // very year the analysis shows, so a change to how one treats the opening has to be made in the
  // other too.
  EXPECT_DOUBLE_EQ(profit->Figures.Value(8, 4), c.year);
}

INSTANTIATE_TEST_SUITE_P(Openings, AnalysesMidYear,
                         testing::Values(BeforeStart{"carried forward", 1000, 1000, 1060},
                                         BeforeStart{"partly carried forward", 7, 2, 67}));

// The shares are of the net total, so they can pass 100%: 50 of 35 is 142.86%.
TEST_F(AnalysesExpenses, TheGridCentresTheTotalTextAndLeavesTheYearShareEmptyWithoutAYear) {
  GridModel grid;
  SetupGrid(Kind::Financial, grid);
  ASSERT_TRUE(Load({Kind::Financial, 2, 2, true}, grid));
  ASSERT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(RowTexts(grid, 1), (QStringList{"550301", "利息支出", "50.00", "142.86%", "50.00", "142.86%"}));
  EXPECT_EQ(RowTexts(grid, 3), (QStringList{"", "财务费用合计", "35.00", "100.00%", "35.00", "100.00%"}));
  EXPECT_EQ(grid.Style(3, 2).hAlign, Grid::HAlign::Center);
  EXPECT_EQ(grid.ColumnWidth(1), 10.50);
  EXPECT_EQ(grid.ColumnWidth(6), 12.87);

  SetupGrid(Kind::Business, grid);
  ASSERT_TRUE(Load({Kind::Business, 2, 3, true}, grid));
  ASSERT_EQ(grid.RowCount(), 1);
  // An account with nothing below it still gets its total row. Without a year the share is an
  // empty text here, where receivables and payables leave one blank.
  EXPECT_EQ(RowTexts(grid, 1), (QStringList{"", "营业费用合计", " ", "", " ", ""}));
}

// --- failure --------------------------------------------------------------------------------

TEST_F(AnalysesExpenses, AFailedComputationLeavesNoRowsAndTellsTheUserWithTheTitle) {
  struct Case {
    Kind kind;
    const char* message;
    const char* window;
  };
  const Case cases[] = {{Kind::Receivable, "应收账款分析表程序发生内部错误！", "frmAccountReceivable"},
                        {Kind::Overhead, "管理费用分析表程序发生内部错误！", "frmOverheadCharge"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    GridModel grid;
    SetupGrid(c.kind, grid);
    // A first load that works puts rows into the grid, so that the later count of 0 proves they
    // were removed and not merely never there.
    ASSERT_TRUE(Load({c.kind, 2, 3, false}, grid));
    ASSERT_GT(grid.RowCount(), 0);
    Exec(QStringLiteral("ALTER TABLE TBL_Rest RENAME TO TBL_Rest_Gone"));
    // Forgets earlier messages, so that the comparison below finds exactly one, from the failing
    // load.
    prompter.Clear();
    EXPECT_FALSE(Load({c.kind, 2, 3, false}, grid));
    EXPECT_EQ(grid.RowCount(), 0);
    // Redrawing has to be switched back on along the failure path too.
    EXPECT_TRUE(grid.Redraw());
    EXPECT_EQ(prompter.Texts(), QStringList{QString::fromUtf8(c.message)});
    const QStringList log = ReadLines(QStringLiteral("Logs/20090331.log"));
    ASSERT_FALSE(log.isEmpty());
    // The latest log entry must name the window of the analysis that failed, which also keeps the
    // second case from passing on the first one's entry.
    EXPECT_TRUE(log.back().contains(QLatin1String(c.window))) << log.back().toStdString();
    // Puts the table back for the next case, whose first load needs it.
    Exec(QStringLiteral("ALTER TABLE TBL_Rest_Gone RENAME TO TBL_Rest"));
  }
}

// --- a generated year ---------------------------------------------------------------------------

class AnalysesYear : public TempProgramFolder {
 protected:
  // Gives 0 for an unknown account, which the caller below treats like a credit account because it
  // only tests for 1.
  static int Side(const QString& code) {
    const auto v = Database::GetValue(QStringLiteral("SELECT ACC_JD FROM TBL_Account WHERE ACC_Code = ?"), {code});
    return v && v->HasValue() ? v->ToInt() : 0;
  }
  // Debit and credit of the lines on the account and its sub-accounts in months from..to, with
  // or without the carry-forward vouchers.
  static std::pair<double, double> Lines(const QString& code, int from, int to, bool withCarry) {
    // The month is cut from the date text, characters 6 and 7. Comparing the start of the line's
    // code takes in the account and everything below it. A carry-forward is recognised by any line
    // on 3131 in the same voucher, and total() gives 0 instead of null when no line matches.
    const auto rs = Database::GetRecordset(
        QStringLiteral("SELECT total(D.DTL_DebitAmount), total(D.DTL_CreditAmount) FROM TBL_BillDetail D "
                       "JOIN TBL_BillMaster B ON B.VCH_MasterId = D.DTL_MasterId "
                       "WHERE CAST(substr(B.VCH_EnterDate, 6, 2) AS INTEGER) BETWEEN ? AND ? "
                       "AND substr(D.DTL_AccountCode, 1, length(?)) = ? "
                       "AND (? OR NOT EXISTS (SELECT 1 FROM TBL_BillDetail X WHERE X.DTL_MasterId = D.DTL_MasterId "
                       "AND X.DTL_AccountCode = '3131'))"),
        {from, to, code, code, withCarry});
    EXPECT_TRUE(rs.has_value());
    return rs ? std::pair{rs->Value(0, 0).ToDouble(), rs->Value(0, 1).ToDouble()} : std::pair{0.0, 0.0};
  }
  static QStringList Listed(const QString& parent) {
    QStringList codes;
    // The pattern asks for at least one more character after the parent's code, which keeps the
    // parent itself out. Level limit and order have to match the Compute call in the test, as rows
    // are compared by position.
    const auto rs = Database::GetRecordset(
        QStringLiteral("SELECT ACC_Code FROM TBL_Account WHERE ACC_Code LIKE ? || '_%' AND ACC_JC <= 3 ORDER BY ACC_Code"),
        {parent});
    for (int i = 0; rs && i < rs->RecordCount(); ++i) codes << rs->Value(i, 0).ToString();
    return codes;
  }
};

// Checks the analyses along a second path: Compute may use balance rows, while the expected
// figures are summed from the voucher lines alone.
TEST_F(AnalysesYear, EveryAnalysisAgreesWithTheVoucherLinesOfAGeneratedYear) {
  YearGenerator::Options options;
  options.seed = 31;
  options.lines = 2000;
  ASSERT_TRUE(YearGenerator::Generate(options).ok);
  constexpr int kMonths = 3;
  for (int p = 1; p <= kMonths; ++p) {
    // Each month is carried forward before it is closed, and closed before the next one is begun.
    // The expected expense figures leave the carry-forward out, which only fits months that have
    // one.
    ASSERT_EQ(ModProfitLoss::Run({}), ModProfitLoss::Outcome::Saved) << p;
    ASSERT_EQ(MonthClose::Close(p).Status, MonthClose::Outcome::Done) << p;
  }
  int compared = 0;
  for (const Spec& spec : Specs()) {
    const bool expense = spec.kind != Kind::Receivable && spec.kind != Kind::Payable;
    const QStringList codes = Listed(spec.Account);
    for (int p = 1; p <= kMonths; ++p) {
      SCOPED_TRACE(spec.Title.toStdString() + " " + std::to_string(p));
      // Zero rows are kept, so that the result lists the same accounts as Listed and the sizes can
      // be compared.
      const auto result = Compute({spec.kind, p, 3, false});
      ASSERT_TRUE(result.has_value());
      ASSERT_EQ(result->Rows.size(), std::size_t(codes.size()));
      const auto expected = [&](const QString& code, int from) {
        // Receivables and payables: every line (no carry-forward touches them), on the analysis's
        // side; expenses: without the carry-forward, on the account's own side.
        const auto [d, c] = Lines(code, from, p, !expense);
        // Side 1 is debit. An income account below an expense is thus expected as credit minus
        // debit, like its row.
        const bool debit = expense ? Side(code) == 1 : spec.kind == Kind::Receivable;
        return debit ? d - c : c - d;
      };
      for (std::size_t i = 0; i < result->Rows.size(); ++i) {
        const Row& row = result->Rows[i];
        ASSERT_EQ(row.Code, codes[qsizetype(i)]);
        EXPECT_TRUE(Amount::Equal(row.Month, expected(row.Code, p))) << row.Code.toStdString();
        EXPECT_TRUE(Amount::Equal(row.Year, expected(row.Code, 1))) << row.Code.toStdString();
        if (!Amount::IsZero(row.Month)) ++compared;
      }
      // The totals go through the same sum with the parent's code, which takes in the lines of all
      // its sub-accounts.
      EXPECT_TRUE(Amount::Equal(result->MonthTotal, expected(spec.Account, p)));
      EXPECT_TRUE(Amount::Equal(result->YearTotal, expected(spec.Account, 1)));
    }
  }
  // Zero equals zero too, so without this count the test could pass on a year in which nothing
  // moved. Only rows with a month figure are counted.
  EXPECT_GT(compared, 20) << "the generated year should move many of the analysed accounts";
}

}  // namespace
