// The chooser's period list and checks, the hub's refusals, and the texts the statement windows
// print and export.
#include <gtest/gtest.h>

#include "statements/BalanceSheet.h"
#include "statements/ProfitStatement.h"
#include "statements/StatementLayouts.h"
#include "statements/StatementPeriods.h"
#include "statements/TaxStatement.h"

namespace {

using namespace Statements;

// PeriodsFor gets the start month and the highest stored period as plain numbers, so no set is
// opened. The list runs from start to lastStored + 1, capped at 12: start 4 with 5 stored gives 4,
// 5, 6. With start 6 and 3 stored the end, 4, lies before the start, so the list is empty.
TEST(StatementChoice, PeriodListRunsFromTheStartMonthToTheLastClosedPlusOneEndingAtTwelve) {
  struct Case {
    int start, lastStored;
    std::vector<int> periods;
    // A zero-based position in the list, not a period number: 2 in {4, 5, 6} means June. The last
    // entry is the one selected, and -1 goes with an empty list.
    int selected;
  };
  const Case cases[] = {
      {1, 0, {1}, 0},                                        // January, only the opening balances
      {4, 3, {4}, 0},                                        // April, only the opening balances
      {4, 5, {4, 5, 6}, 2},                                  // April and May closed: June provisional
      {1, 12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 11},  // all closed: no 13
      {6, 3, {}, -1},                                        // nothing in range
  };
  for (const Case& c : cases) {
    const PeriodChoice got = PeriodsFor(c.start, c.lastStored);
    EXPECT_EQ(got.Periods, c.periods) << c.start << "/" << c.lastStored;
    EXPECT_EQ(got.Selected, c.selected) << c.start << "/" << c.lastStored;
  }
}

TEST(StatementChoice, ReportsPeriodCheckAndStatementByIndex) {
  EXPECT_EQ(ReportItems(1), (QStringList{QStringLiteral("资产负债表"), QStringLiteral("利润表")}));
  EXPECT_EQ(ReportItems(3).size(), 2);
  // value(2) gives an empty string when the list is shorter, so a missing third entry fails the
  // comparison instead of stopping the run on a bad index.
  EXPECT_EQ(ReportItems(2).value(2), QStringLiteral("主要税金应交明细表"));
  // The check returns the text of its refusal; an empty string means the period is accepted.
  EXPECT_EQ(CheckPeriod(QString()), QStringLiteral("期间不能为空"));
  EXPECT_EQ(CheckPeriod(QStringLiteral("4")), QString());
  EXPECT_EQ(StatementOfIndex(0), Statement::BalanceSheet);
  EXPECT_EQ(StatementOfIndex(1), Statement::Profit);
  // An index past the three statements still gives the tax statement.
  EXPECT_EQ(StatementOfIndex(7), Statement::Tax);
}

// The two states are passed in, so the rules are checked without any books. The row with started
// false and closed true fixes the order: initialisation is asked about first. Tax needs no closed
// period, and Assistance opens even before initialisation ends.
TEST(StatementChoice, HubRefusesBeforeInitialisationEndsAndAnalysesBeforeTheFirstClose) {
  struct Case {
    HubReport report;
    bool started, closed;
    bool open;
    const char* refusal;
  };
  const Case cases[] = {
      {HubReport::BalanceSheet, false, false, false, "请先结束初始化。"},
      {HubReport::Tax, true, false, true, ""},
      {HubReport::Assistance, false, false, true, ""},
      {HubReport::Receivable, false, true, false, "请先结束初始化。"},
      {HubReport::Receivable, true, false, false, "请先进行期末结账，再查看应收账款分析表。"},
      {HubReport::Payable, true, false, false, "请先进行期末结账，再查看应付账款分析表。"},
      {HubReport::Overhead, true, false, false, "请先进行期末结账，再查看管理费用分析表。"},
      {HubReport::Business, true, false, false, "请先进行期末结账，再查看营业费用分析表。"},
      {HubReport::Financial, true, false, false, "请先进行期末结账，再查看财务费用分析表。"},
      {HubReport::Financial, true, true, true, ""},
  };
  for (const Case& c : cases) {
    const HubAnswer got = CheckHubReport(c.report, c.started, c.closed);
    EXPECT_EQ(got.Open, c.open) << int(c.report);
    EXPECT_EQ(got.Refusal, QString::fromUtf8(c.refusal)) << int(c.report);
  }
  EXPECT_EQ(AnalysisCaption(HubReport::Payable), QStringLiteral("应付账款分析表查询条件"));
  EXPECT_EQ(AnalysisMode(HubReport::Overhead), QStringLiteral("OverheadCharge"));
  // The tax statement is not an analysis, so it has no mode.
  EXPECT_EQ(AnalysisMode(HubReport::Tax), QString());
}

TEST(StatementChoice, PrintHeadersAndPeriodLabels) {
  EXPECT_EQ(BalanceSheetPeriodLabel(QStringLiteral("2009"), 4), QStringLiteral("会计期间：2009年4期"));
  EXPECT_EQ(TaxPeriodLabel(QStringLiteral("2009"), 3), QStringLiteral("会计期间：2009年3月"));
  struct Case {
    const char* year;
    int period;
    const char* date;
  };
  // The printed date is the last day of the period's month, so February depends on the year: 29 in
  // 2008, a leap year, and 28 in 2009.
  const Case cases[] = {{"2009", 4, "/c2009年4月30日/n"}, {"2008", 2, "/c2008年2月29日/n"}, {"2009", 2, "/c2009年2月28日/n"}};
  for (const Case& c : cases) {
    const QString header = BalanceSheetPrintHeader(QString::fromLatin1(c.year), c.period, QStringLiteral("甲公司"));
    EXPECT_TRUE(header.contains(QString::fromUtf8(c.date))) << header.toStdString();
    // The runs of spaces are part of the expected text; changing the padding in the header breaks
    // this.
    EXPECT_TRUE(header.endsWith(QStringLiteral("/n/f2  制表单位：甲公司/r单位：元        /n/f2")));
  }
  EXPECT_TRUE(ProfitPrintHeader(QStringLiteral("会计期间：2009年4期"), QStringLiteral("甲"))
                  .contains(QStringLiteral("/f1/c利润表/n/f2/n/n/f2/c会计期间：2009年4期/n/f2/n/f2  制表单位：甲")));
  EXPECT_TRUE(TaxPrintHeader(QStringLiteral("会计期间：2009年4月"), QStringLiteral("甲"))
                  .endsWith(QStringLiteral("/c会计期间：2009年4月/n/f2/n/f2/l    制表单位：甲/r单位：元    /n/f2")));
  // The whole heading row is one string with commas inside, so the list has a single entry.
  EXPECT_EQ(BalanceSheetExportHeader(),
            QStringList{QStringLiteral("1:资产,1:行次,1:年初数,1:期末数,1:负债和所有者权益,1:行次,1:年初数,1:期末数")});
  EXPECT_EQ(TaxExportHeader(), ProfitExportHeader());
}

TEST(StatementChoice, LayoutTotalsAddTheirLinesAndSkipTheOfWhichLine) {
  // Every figure line 1, so each total is the count of its (signed) lines.
  const Layout& bs = BalanceSheetLayout();
  // Only the first figure column of each half is filled, which is why the cases below look at
  // columns 3 and 7 alone. The lines must be set before ComputeTotals, which adds them up.
  SheetFigures f(bs.Rows, bs.Columns);
  for (const Half& h : bs.Halves)
    for (const Line& l : h.Lines)
      if (l.Kind == LineKind::Figure) f.Set(l.Row, h.FirstFigureColumn, 1);
  ComputeTotals(bs, f);
  struct Case {
    int row, col;
    double want;
  };
  // Left: 流动资产合计 has 12 figure lines (应收利息 now among them); 资产总计 = 12 + 2 + 4 + 3 + 0.
  const Case cases[] = {{16, 3, 12}, {21, 3, 2}, {32, 3, 4}, {38, 3, 3}, {42, 3, 21},
                        {17, 7, 13}, {25, 7, 4}, {29, 7, 17}, {37, 7, 4}, {42, 7, 21}};
  // On the right, row 29 is 13 + 4 = 17 and row 42 is 17 + 4 = 21, the same as the left side's
  // total.
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(f.Value(c.row, c.col), c.want) << c.row << "," << c.col;
  const Layout& pl = ProfitLayout();
  EXPECT_EQ(pl.Rows, 17);
  // The caption is indented with full-width spaces; ordinary ones would not match.
  EXPECT_EQ(pl.Halves.front().Lines.at(1).Caption, QStringLiteral("　　减：主营业务成本"));
  EXPECT_EQ(TaxLayout().Rows, 37);
  EXPECT_EQ(TaxLayout().Headings.value(0), QStringLiteral("项               目"));
}

}  // namespace
