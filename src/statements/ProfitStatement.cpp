#include "statements/ProfitStatement.h"

namespace Statements {

std::optional<double> RST_month(const QString&, int) { return std::nullopt; }
std::optional<double> RST_year(const QString&, int) { return std::nullopt; }
std::optional<double> BILL_month(const QString&, int) { return std::nullopt; }
std::optional<double> BILL_year(const QString&, int) { return std::nullopt; }
std::optional<bool> IsProfitLoss(int) { return std::nullopt; }
std::optional<std::vector<AccountProfit>> ProfitFigures(const QStringList&, int) { return std::nullopt; }
std::optional<ProfitStatement> ComputeProfitStatement(int) { return std::nullopt; }
void SetupProfitGrid(GridModel&) {}
void FillProfitGrid(const ProfitStatement&, GridModel&) {}
std::optional<ProfitStatement> LoadProfitStatement(int, GridModel&) { return std::nullopt; }
QString ProfitPeriodLabel(const QString&, int) { return {}; }
QString ProfitPrintHeader(const QString&, const QString&) { return {}; }
QStringList ProfitExportHeader() { return {}; }

}  // namespace Statements
