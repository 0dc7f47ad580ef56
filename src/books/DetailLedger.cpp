#include "books/DetailLedger.h"

namespace Books {
bool IsCashOrBankCode(const QString& code) {
  return code.startsWith(QLatin1String("1001")) || code.startsWith(QLatin1String("1002"));
}
std::optional<DetailLedger> BuildMonthDetail(const LedgerRequest&) { return std::nullopt; }
void SetupDetailGrid(GridModel&) {}
int FillDetailGrid(const DetailLedger&, GridModel&, int firstRow) { return firstRow; }
bool LoadDetailLedger(const LedgerRequest&, GridModel&, DetailLedger*) { return false; }
QString LedgerAccountCaption(const QString&) { return {}; }
QStringList DetailExportHeader() { return {}; }
}  // namespace Books
