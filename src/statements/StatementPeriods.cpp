#include "statements/StatementPeriods.h"

namespace Statements {

QString StatementName(Statement) { return {}; }
QStringList ReportItems(int) { return {}; }
bool OffersTax(int industry) { return industry != 1 && industry != 3; }
Statement StatementOfIndex(int index) {
  return index == 0 ? Statement::BalanceSheet : index == 1 ? Statement::Profit : Statement::Tax;
}
int EndPeriod(int lastStored) { return lastStored < 12 ? lastStored + 1 : lastStored; }
PeriodChoice PeriodsFor(int, int) { return {}; }
PeriodChoice FillPeriodList() { return {}; }
QString CheckPeriod(const QString&) { return {}; }
HubAnswer CheckHubReport(HubReport, bool, bool) { return {}; }
HubAnswer CheckHubReport(HubReport) { return {}; }
QString AnalysisCaption(HubReport) { return {}; }
QString AnalysisMode(HubReport) { return {}; }

}  // namespace Statements
