#include "statements/StatementPeriods.h"

#include "accountsets/AccountWrap.h"
#include "data/DamagedSet.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "statements/BalanceFigures.h"

namespace Statements {
namespace {

// The largest stored period: the last closed one, or the start month - 1 while none is closed. A
// set started without a single opening row has no row at all, and no period closed either.
std::optional<int> LastStored(int startMonth) {
  const auto value = Database::GetValue(QStringLiteral("SELECT max(RST_Range) AS maxRST_Range FROM TBL_Rest"));
  if (!value) {
    ModLog::WriteErrorLog(QStringLiteral("frmFinanceReport\t") + Database::LastError());
    return std::nullopt;
  }
  return value->HasValue() ? value->ToInt() : startMonth - 1;
}

}  // namespace

QString StatementName(Statement statement) {
  switch (statement) {
    case Statement::BalanceSheet: return QStringLiteral("资产负债表");
    case Statement::Profit: return QStringLiteral("利润表");
    case Statement::Tax: return QStringLiteral("主要税金应交明细表");
  }
  return {};
}

bool OffersTax(int industry) { return industry != 1 && industry != 3; }

QStringList ReportItems(int industry) {
  QStringList items{StatementName(Statement::BalanceSheet), StatementName(Statement::Profit)};
  if (OffersTax(industry)) items << StatementName(Statement::Tax);
  return items;
}

Statement StatementOfIndex(int index) {
  return index == 0 ? Statement::BalanceSheet : index == 1 ? Statement::Profit : Statement::Tax;
}

int EndPeriod(int lastStored) { return lastStored < 12 ? lastStored + 1 : lastStored; }

PeriodChoice PeriodsFor(int startMonth, int lastStored) {
  PeriodChoice choice;
  const int end = std::min(EndPeriod(lastStored), 12);
  for (int p = std::max(startMonth, 1); p <= end; ++p) choice.Periods.push_back(p);
  choice.Selected = choice.Periods.empty() ? -1 : int(choice.Periods.size()) - 1;
  return choice;
}

PeriodChoice FillPeriodList() {
  const auto start = StartMonth();
  if (!start) return {};
  const auto last = LastStored(*start);
  // A list the failure left empty is told, never offered as a year without periods.
  if (!last) {
    ModCommon::ShowInternalError();
    return {};
  }
  return PeriodsFor(*start, *last);
}

QString CheckPeriod(const QString& periodText) {
  return periodText.trimmed().isEmpty() ? QStringLiteral("期间不能为空") : QString();
}

namespace {

bool IsAnalysis(HubReport report) {
  switch (report) {
    case HubReport::Receivable:
    case HubReport::Payable:
    case HubReport::Overhead:
    case HubReport::Business:
    case HubReport::Financial: return true;
    default: return false;
  }
}

QString AnalysisName(HubReport report) {
  switch (report) {
    case HubReport::Receivable: return QStringLiteral("应收账款");
    case HubReport::Payable: return QStringLiteral("应付账款");
    case HubReport::Overhead: return QStringLiteral("管理费用");
    case HubReport::Business: return QStringLiteral("营业费用");
    case HubReport::Financial: return QStringLiteral("财务费用");
    default: return {};
  }
}

}  // namespace

HubAnswer CheckHubReport(HubReport report, bool started, bool periodClosed) {
  if (report == HubReport::Assistance) return {true, {}};
  if (!started) return {false, QStringLiteral("请先结束初始化。")};
  if (IsAnalysis(report) && !periodClosed)
    return {false, QStringLiteral("请先进行期末结账，再查看") + AnalysisName(report) + QStringLiteral("分析表。")};
  return {true, {}};
}

HubAnswer CheckHubReport(HubReport report) {
  if (report == HubReport::Assistance) return CheckHubReport(report, true, true);
  ModCommon::BeginRead();
  const bool started = ModAccountWrap::AccountWrap().IsStartStatusTrue();
  bool closed = false;
  if (started && IsAnalysis(report)) {
    const auto start = StartMonth();
    const auto last = start ? LastStored(*start) : std::nullopt;
    closed = start && last && *last >= *start;
  }
  // A question the damaged year kept from an answer is told, and its default is no ground for
  // refusing the report as a set not started or a period not closed: neither refused nor opened.
  if (ModCommon::ToldDamage(QStringLiteral("frmReport"))) return {};
  return CheckHubReport(report, started, closed);
}

QString AnalysisCaption(HubReport report) {
  return IsAnalysis(report) ? AnalysisName(report) + QStringLiteral("分析表查询条件") : QString();
}

QString AnalysisMode(HubReport report) {
  switch (report) {
    case HubReport::Receivable: return QStringLiteral("AccountReceivable");
    case HubReport::Payable: return QStringLiteral("AccountPayable");
    case HubReport::Overhead: return QStringLiteral("OverheadCharge");
    case HubReport::Business: return QStringLiteral("BusinessExpense");
    case HubReport::Financial: return QStringLiteral("FinancialExpense");
    default: return {};
  }
}

}  // namespace Statements
