#include "statements/TaxStatement.h"

namespace Statements {

std::optional<TaxBalances> TaxBalances::Read(int) { return std::nullopt; }
const TaxBalances::Row* TaxBalances::Find(const QString&) const { return nullptr; }
double TaxBalances::GetMonthQC(const QString&) const { return 0; }
double TaxBalances::GetMonthBQ(const QString&) const { return 0; }
double TaxBalances::GetMonthBQYNJ(const QString&) const { return 0; }
double TaxBalances::GetMonthBQYIJ(const QString&) const { return 0; }
double TaxBalances::GetYearQC(const QString&) const { return 0; }
double TaxBalances::GetYearBQ(const QString&) const { return 0; }
double TaxBalances::GetYearBQYNJ(const QString&) const { return 0; }
double TaxBalances::GetYearBQYIJ(const QString&) const { return 0; }
std::optional<TaxStatement> ComputeTaxStatement(int) { return std::nullopt; }
void SetupTaxGrid(GridModel&) {}
void FillTaxGrid(const TaxStatement&, GridModel&) {}
std::optional<TaxStatement> LoadTaxStatement(int, GridModel&) { return std::nullopt; }
QString TaxPeriodLabel(const QString&, int) { return {}; }
QString TaxPrintHeader(const QString&, const QString&) { return {}; }
QStringList TaxExportHeader() { return {}; }

}  // namespace Statements
