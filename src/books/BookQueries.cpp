/*
 * Gives the book query dialogs their lists, default dates and captions, taken from the open set's
 * account wrap and from small queries. Both period lists take the highest stored period and expand
 * it through Months, but treat a TBL_Rest without rows differently. A failed list read is logged
 * and shown before an empty or absent list goes back; AccountExists alone answers false silently.
 */
#include "books/BookQueries.h"

#include "accountsets/AccountWrap.h"
#include "accountsets/WrapFiles.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/Recordset.h"
#include "opening/OpeningPeriod.h"

namespace Books {
namespace {

// The highest stored period, Null when TBL_Rest holds no row; nothing when it cannot be read,
// after the failure was told: a list is never offered on a default that stood in for it.
std::optional<DbValue> ReadMaxStoredRange() {
  // max() over an empty table still yields one row holding null, so an empty TBL_Rest arrives as a
  // Null value and only a real failure as nothing.
  const auto value = Database::GetValue(QStringLiteral("SELECT max(RST_Range) FROM TBL_Rest"));
  if (!value) {
    ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("Books.MaxStoredRange"), Database::LastError()));
    ModCommon::ShowInternalError();
  }
  return value;
}

// Empty when from is above to; GeneralLedgerPeriods relies on that.
std::vector<int> Months(int from, int to) {
  std::vector<int> months;
  for (int p = from; p <= to; ++p) months.push_back(p);
  return months;
}

}  // namespace

QStringList LevelItems() {
  QStringList items;
  const QStringList parts = ModAccountWrap::AccountWrap().GetAccLen().split(QLatin1Char(','), Qt::SkipEmptyParts);
  for (int i = 1; i <= parts.size(); ++i) items.append(QString::number(i));
  return items;
}

std::vector<int> BalanceTablePeriods() {
  const auto max = ReadMaxStoredRange();
  if (!max) return {};
  // Stored up to period 5 offers up to 6; stored up to 12 stays at 12.
  const int last = max->HasValue() ? std::min(12, max->ToInt() + 1) : 12;
  return Months(Opening::FirstBookMonth(), last);
}

std::vector<int> GeneralLedgerPeriods() {
  const auto max = ReadMaxStoredRange();
  if (!max) return {};
  const int n = max->HasValue() ? max->ToInt() : 0;
  // With no stored row and a first month of 4, the range 4 to 1 is empty and the current period
  // takes its place.
  std::vector<int> months = Months(Opening::FirstBookMonth(), n < 12 ? n + 1 : n);
  if (months.empty()) months.push_back(ModAccountWrap::AccountWrap().GetCurrentRange(false));
  return months;
}

std::optional<std::vector<Currency>> Currencies() {
  const auto rs = Database::GetRecordset(QStringLiteral("SELECT Rat_Code, RAT_Type FROM TBL_Rate ORDER BY RAT_Serial"));
  if (!rs) {
    ModLog::WriteErrorLog(QStringLiteral("Currencies\t") + Database::LastError());
    ModCommon::ShowInternalError();
    return std::nullopt;
  }
  std::vector<Currency> list;
  for (int i = 0; i < rs->RecordCount(); ++i) list.push_back({rs->Value(i, 0).ToString(), rs->Value(i, 1).ToString()});
  return list;
}

std::pair<QDate, QDate> TrialBalanceDefaultDates() {
  const QDate d = ModAccountWrap::GetCurrentRangeEndDate();
  const QDate first(d.year(), d.month(), 1);
  // Stepping back from the next month's first day gives the right length for every month, as
  // 2024-02-01 to 2024-02-29.
  return {first, first.addMonths(1).addDays(-1)};
}

bool AccountExists(const QString& code) {
  const auto value = Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_Account WHERE ACC_Code = ?"), {code});
  return value && value->ToInt() > 0;
}

QString PeriodCaption(const QString& year, int startMonth, int endMonth) {
  const QString first = QStringLiteral("会计期间：") + ModAccountWrap::PeriodName(year, startMonth);
  if (startMonth == endMonth) return first;
  return first + QStringLiteral("—") + ModAccountWrap::PeriodName(year, endMonth);
}

QString DateRangeCaption(const QDate& start, const QDate& end) {
  return QStringLiteral("会计期间：") + start.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("—") +
         end.toString(QStringLiteral("yyyy-MM-dd"));
}

}  // namespace Books
