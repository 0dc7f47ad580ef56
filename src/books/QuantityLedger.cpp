#include "books/QuantityLedger.h"

namespace Books {
std::optional<QuantityLedger> BuildQuantityLedger(const LedgerRequest&) { return std::nullopt; }
void SetupQuantityGrid(GridModel&) {}
void FillQuantityGrid(const QuantityLedger&, GridModel&) {}
QStringList QuantityExportHeader() { return {}; }
}  // namespace Books
