#include "books/BalanceTable.h"

#include "report/GridModel.h"

namespace Books {

std::optional<SummaryBook> ComputeBalanceTable(const BalanceTableQuery&) { return std::nullopt; }
void SetupBalanceTableGrid(GridModel&) {}
bool LoadBalanceTable(const BalanceTableQuery&, GridModel&) { return false; }
QStringList BalanceTableExportHeader() { return {}; }
QString BalanceTablePrintHeader(const QString&, const QString&) { return {}; }

}  // namespace Books
