#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The statement chooser's lists and checks, and the report hub's checks, without any window.
namespace Statements {

enum class Statement { BalanceSheet = 0, Profit = 1, Tax = 2 };

// "资产负债表", "利润表", "主要税金应交明细表".
QString StatementName(Statement statement);
// The chooser's report list: the tax statement only when the industry id is neither 1 nor 3.
QStringList ReportItems(int industry);
bool OffersTax(int industry);
// The statement of a report-list index: 0 the balance sheet, 1 the profit statement, any other
// the tax statement.
Statement StatementOfIndex(int index);

struct PeriodChoice {
  std::vector<int> Periods;  // ascending, from the start month to the end period
  int Selected = -1;         // index into Periods of the end period; -1 when the list is empty
};

// The end period for a last stored period m: m + 1 below 12, else m (the list never passes 12).
int EndPeriod(int lastStored);
// The list for a start month and the largest stored RST_Range.
PeriodChoice PeriodsFor(int startMonth, int lastStored);
// The open set's list: read from the start date and TBL_Rest. An empty list when a question fails,
// after the failure was told.
PeriodChoice FillPeriodList();

// The confirm check: "期间不能为空" for an empty period text, else empty.
QString CheckPeriod(const QString& periodText);

// The report hub's checks. `IsStarted` false: "请先结束初始化。". An analysis also needs a closed
// period (the largest RST_Range not below the start month).
enum class HubReport {
  BalanceSheet, Profit, Tax, Assistance, Receivable, Payable, Overhead, Business, Financial
};
struct HubAnswer {
  bool Open = false;
  QString Refusal;  // the message when not Open ("提示信息", information icon); "" when it was told already
};
HubAnswer CheckHubReport(HubReport report, bool started, bool periodClosed);
// The same on the open set.
HubAnswer CheckHubReport(HubReport report);
// The analysis dialog's caption ("应收账款分析表查询条件") and Mode ("AccountReceivable") of an
// analysis; empty for the others.
QString AnalysisCaption(HubReport report);
QString AnalysisMode(HubReport report);

}  // namespace Statements
