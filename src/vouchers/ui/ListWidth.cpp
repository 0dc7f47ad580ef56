/*
 * Measures every row with its padding and keeps the largest, so a single row of empty text still
 * gives 8.
 */
#include "vouchers/ui/ListWidth.h"

#include <QFontMetrics>
#include <QListWidget>
#include <algorithm>

namespace ModBill {

int GetListWidth(const QListWidget& list) {
  const QFontMetrics metrics(list.font());
  int widest = 0;
  for (int row = 0; row < list.count(); ++row) {
    widest = std::max(widest, metrics.horizontalAdvance(list.item(row)->text()) + 8);
  }
  return widest;
}

}  // namespace ModBill
