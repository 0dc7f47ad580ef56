#pragma once

#include <QString>
#include <optional>

// The opening period of a set: the balance rows of the month before the start month hold the
// position the set starts from (period 0 for a January start).
namespace Opening {

// Month of a "yyyy-MM-dd" start date less one; nothing when the text holds no valid date.
std::optional<int> PeriodOfStartDate(const QString& startDate);

// The opening period of fiscal year `year` of a set started on `startDate`: the month before the
// start month; period 0 when the start lies in an earlier year (the books carried over into this
// one open in January). Nothing when the text holds no valid date.
std::optional<int> OpeningPeriodOf(const QString& startDate, int year);

// The open set's opening period, read afresh; nothing when its start date cannot be read.
std::optional<int> OpeningPeriod();

// The open set's first month of books in its year: the month after the opening period (January
// in every year after the start's); January too when the start date cannot be read, as for a set
// that keeps none.
int FirstBookMonth();
// The same for a write it decides: nothing when the start date or the year cannot be read (the
// failure has been shown), never January in their place.
std::optional<int> ReadFirstBookMonth();

// A January start keeps no movement before the start: the cumulative columns are hidden and 0.
inline bool IsJanuaryStart(int openingPeriod) { return openingPeriod == 0; }

}  // namespace Opening
