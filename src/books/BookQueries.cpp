#include "books/BookQueries.h"

namespace Books {

QStringList LevelItems() { return {}; }
std::vector<int> BalanceTablePeriods() { return {}; }
std::vector<int> GeneralLedgerPeriods() { return {}; }
std::optional<std::vector<Currency>> Currencies() { return std::nullopt; }
std::pair<QDate, QDate> TrialBalanceDefaultDates() { return {}; }
bool AccountExists(const QString&) { return false; }
QString PeriodCaption(const QString&, int, int) { return {}; }
QString DateRangeCaption(const QDate&, const QDate&) { return {}; }

}  // namespace Books
