/*
 * Holds the row rules the ledgers share: labels, the row to select, month ends and heights on
 * screen. These are plain calculations on their arguments, with no database access.
 */
#include "books/LedgerRows.h"

#include <algorithm>
#include <cmath>

namespace Books {

QString LedgerRowLabel(LedgerRowKind kind) {
  switch (kind) {
    case LedgerRowKind::Opening: return QStringLiteral("期初余额");
    case LedgerRowKind::DayTotal: return QStringLiteral("本日合计");
    case LedgerRowKind::PeriodTotal: return QStringLiteral("本期合计");
    case LedgerRowKind::YearTotal: return QStringLiteral("本年累计");
    case LedgerRowKind::Line: break;
  }
  return {};
}

int LedgerPosition(const std::vector<QString>& dates, const QString& selected, const QString& nextVoucherDate) {
  if (dates.empty()) return kNoPosition;
  int position = kNoPosition;
  for (size_t i = 0; i < dates.size(); ++i) {
    // Selecting 03-07 among rows dated 03-05 and 03-09, with 03-09 as the next voucher date, gives
    // row 2.
    if (dates[i] == selected || (!nextVoucherDate.isEmpty() && dates[i] == nextVoucherDate)) {
      position = static_cast<int>(i) + 1;
      break;
    }
  }
  // Plain text comparison works because yyyy-MM-dd sorts by time.
  if (dates.front() > selected) position = 1;
  if (dates.back() < selected) position = static_cast<int>(dates.size());
  return position;
}

// Stepping back from the next month's first day handles leap years and December.
QDate MonthEnd(int year, int month) { return QDate(year, month, 1).addMonths(1).addDays(-1); }

namespace {
int ByteLength(const QString& text) {
  int bytes = 0;
  for (const QChar c : text) bytes += c.unicode() < 0x100 ? 1 : 2;
  return bytes;
}
}  // namespace

double LedgerRowHeight(const QString& explanation, const QString& counter) {
  // Adding one less than the width rounds up: 54 bytes of counter text give 2 lines.
  const int lines = std::max({1, (ByteLength(explanation) + 22) / 23, (ByteLength(counter) + 52) / 53});
  return 12.0 * lines;
}

}  // namespace Books
