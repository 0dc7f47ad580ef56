#include "books/LedgerRows.h"

namespace Books {
QString LedgerRowLabel(LedgerRowKind) { return {}; }
int LedgerPosition(const std::vector<QString>&, const QString&, const QString&) { return kNoPosition; }
QDate MonthEnd(int year, int month) { return QDate(year, month, 1).addMonths(1).addDays(-1); }
double LedgerRowHeight(const QString&, const QString&) { return 12; }
}  // namespace Books
