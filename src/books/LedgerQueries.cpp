#include "books/LedgerQueries.h"

namespace Books {

LedgerMode LedgerModeOf(const QString& mode) {
  if (mode == QLatin1String("frmCurrency")) return LedgerMode::Currency;
  if (mode == QLatin1String("frmQuantity")) return LedgerMode::Quantity;
  return LedgerMode::Detail;
}
QString LedgerModeName(LedgerMode) { return {}; }
QString LedgerTitle(LedgerMode) { return {}; }
bool IsExist(const QString&) { return false; }
bool IsForeignCurrency(const QString&) { return false; }
bool IsQuantity(const QString&) { return false; }
bool IsLeafAccount(const QString&) { return false; }
QStringList BuildAccountRange(const QString&, const QString&, int, int) { return {}; }
std::vector<int> LedgerPeriods() { return {}; }
QDate LedgerDefaultDate() { return {}; }
std::optional<LedgerRefusal> CheckLedgerChoice(LedgerChoice&) { return std::nullopt; }
bool IsRefusedCodeCharacter(QChar) { return false; }

}  // namespace Books
