#pragma once

#include <QDate>
#include <QString>
#include <array>

// The month calendar of the accounting-process page: 37 day cells, seven per row from Sunday,
// rows 0 to 4 full and row 5 holding only the cells 35 and 36.
namespace ModCalendar {

inline constexpr int CellCount = 37;

struct MonthView {
  std::array<int, CellCount> day{};  // day number of each cell; 0 for a hidden cell
  int highlighted = -1;              // the cell showing today's day number; -1 when none
  int currentRow = 0;                // the row that gets the current-row picture
  bool sixthRowVisible = false;      // cell 35 holds a day
  QString title;                     // "YYYY年M月"
};

// The month of `month` (any day of it), with today's day number highlighted in whichever month
// is shown.
MonthView Layout(const QDate& month, const QDate& today);

// Navigation from the shown month's first day.
QDate PreviousYear(const QDate& shown);
QDate NextYear(const QDate& shown);
QDate PreviousMonth(const QDate& shown);
QDate NextMonth(const QDate& shown);

}  // namespace ModCalendar
