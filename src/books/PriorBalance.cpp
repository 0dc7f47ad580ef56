#include "books/PriorBalance.h"

namespace ModAmount {
double GetPriorClosingBalance(const QString&, int) { return 0; }
bool HasAccountVouchers(const QString&, int, int) { return false; }
}  // namespace ModAmount
