#include "opening/OpeningPeriod.h"

#include <QDate>

#include "accountsets/AccountWrap.h"

namespace Opening {

std::optional<int> PeriodOfStartDate(const QString& startDate) {
  const QDate date = QDate::fromString(startDate.trimmed(), QStringLiteral("yyyy-MM-dd"));
  if (!date.isValid()) return std::nullopt;
  return date.month() - 1;
}

std::optional<int> OpeningPeriod() { return PeriodOfStartDate(ModAccountWrap::AccountWrap().GetStartDate()); }

}  // namespace Opening
