#pragma once

#include <QString>
#include <optional>

// The opening period of a set: the balance rows of the month before the start month hold the
// position the set starts from (period 0 for a January start).
namespace Opening {

// Month of a "yyyy-MM-dd" start date less one; nothing when the text holds no valid date.
std::optional<int> PeriodOfStartDate(const QString& startDate);

// The open set's opening period, read afresh; nothing when its start date cannot be read.
std::optional<int> OpeningPeriod();

// A January start keeps no movement before the start: the cumulative columns are hidden and 0.
inline bool IsJanuaryStart(int openingPeriod) { return openingPeriod == 0; }

}  // namespace Opening
