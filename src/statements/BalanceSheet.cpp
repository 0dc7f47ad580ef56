#include "statements/BalanceSheet.h"

namespace Statements {

std::optional<double> AccountNC(const QString&, BalanceTable) { return std::nullopt; }
std::optional<double> AccountNC_T(const QString&, int, BalanceTable) { return std::nullopt; }
std::optional<double> AccountQM(const QString&, int, BalanceTable) { return std::nullopt; }
std::optional<double> AccountQM_T(const QString&, int, int, BalanceTable) { return std::nullopt; }
std::optional<double> AccountNCDetailAccountRest(const QString&, int, BalanceTable) { return std::nullopt; }
std::optional<double> AccountQMDetailAccountRest(const QString&, int, int, BalanceTable) { return std::nullopt; }
bool PrepareRestTemp(int) { return false; }
std::optional<BalanceSheet> ComputeBalanceSheet(int) { return std::nullopt; }
bool TotalsBalance(const SheetFigures&) { return false; }
void SetupBalanceSheetGrid(GridModel&) {}
void FillBalanceSheetGrid(const BalanceSheet&, GridModel&) {}
std::optional<BalanceSheet> LoadBalanceSheet(int, GridModel&) { return std::nullopt; }
QString BalanceSheetPeriodLabel(const QString&, int) { return {}; }
QString BalanceSheetPrintHeader(const QString&, int, const QString&) { return {}; }
QStringList BalanceSheetExportHeader() { return {}; }

}  // namespace Statements
