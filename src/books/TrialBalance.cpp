#include "books/TrialBalance.h"

#include "report/GridModel.h"

namespace Books {

double GetQCYE(const QDate&, const QString&, int, int) { return 0; }
std::optional<SummaryBook> ComputeTrialBalance(const TrialBalanceQuery&) { return std::nullopt; }
void SetupTrialBalanceGrid(GridModel&) {}
bool LoadTrialBalance(const TrialBalanceQuery&, GridModel&) { return false; }
QStringList TrialBalanceExportHeader() { return {}; }
QString TrialBalancePrintHeader(const QString&, const QString&) { return {}; }

}  // namespace Books
