#include "books/CurrencyLedger.h"

namespace Books {
std::optional<CurrencyLedger> BuildCurrencyLedger(const LedgerRequest&) { return std::nullopt; }
void SetupCurrencyGrid(GridModel&) {}
void FillCurrencyGrid(const CurrencyLedger&, GridModel&) {}
QString CurrencyAccountCaption(const QString&) { return {}; }
QStringList CurrencyExportHeader() { return {}; }
}  // namespace Books
