/*
 * Turns a set's start date and fiscal year into the opening period, the start month less one, so a
 * start on 2009-05-01 gives 4 for 2009 and 0 for 2010. The functions without parameters feed the
 * open set's values into the same rule.
 */
#include "opening/OpeningPeriod.h"

#include <QDate>

#include "accountsets/AccountWrap.h"

namespace Opening {

std::optional<int> PeriodOfStartDate(const QString& startDate) {
  const QDate date = QDate::fromString(startDate.trimmed(), QStringLiteral("yyyy-MM-dd"));
  if (!date.isValid()) return std::nullopt;
  return date.month() - 1;
}

std::optional<int> OpeningPeriodOf(const QString& startDate, int year) {
  const std::optional<int> period = PeriodOfStartDate(startDate);
  if (!period) return std::nullopt;
  const int startYear = QDate::fromString(startDate.trimmed(), QStringLiteral("yyyy-MM-dd")).year();
  return startYear < year ? 0 : *period;
}

std::optional<int> OpeningPeriod() {
  const ClsAccountWrap& set = ModAccountWrap::AccountWrap();
  return OpeningPeriodOf(set.GetStartDate(), set.GetYear().toInt());
}

int FirstBookMonth() { return OpeningPeriod().value_or(0) + 1; }

std::optional<int> ReadFirstBookMonth() {
  const ClsAccountWrap& set = ModAccountWrap::AccountWrap();
  const std::optional<QString> start = set.ReadStartDate();
  const std::optional<int> year = start ? set.ReadYear() : std::nullopt;
  if (!year) return std::nullopt;
  // A start date that was read but holds no valid date still gives January; only a failed read
  // gives nothing.
  return OpeningPeriodOf(*start, *year).value_or(0) + 1;
}

}  // namespace Opening
