#include "books/GeneralLedger.h"

#include "report/GridModel.h"

namespace Books {

QString BalanceDirection(double) { return {}; }
std::optional<GeneralLedgerBook> ComputeGeneralLedger(const GeneralLedgerQuery&) { return std::nullopt; }
void SetupGeneralLedgerGrid(GridModel&) {}
void FillGeneralLedger(const GeneralLedgerBook&, GridModel&) {}
bool LoadGeneralLedger(const GeneralLedgerQuery&, GridModel&) { return false; }
QStringList GeneralLedgerExportHeader() { return {}; }
QString GeneralLedgerPrintHeader(const QString&, const QString&) { return {}; }

}  // namespace Books
