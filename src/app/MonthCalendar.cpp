/*
 * Lays a month's days into the calendar grid and steps the shown month, working from its first day
 * so that no step meets a day the target month lacks.
 */
#include "app/MonthCalendar.h"

namespace ModCalendar {

MonthView Layout(const QDate& month, const QDate& today) {
  MonthView view;
  const QDate first(month.year(), month.month(), 1);
  int index = first.dayOfWeek() % 7;  // Sunday 0 .. Saturday 6
  // The last cell is reached by a 31-day month that starts on Saturday: index 6 plus 30 is 36.
  for (QDate d = first; d.month() == first.month() && index < CellCount; d = d.addDays(1), ++index) {
    view.day[index] = d.day();
  }
  view.sixthRowVisible = view.day[35] != 0;
  // When today is the 31st and the shown month has 30 days, nothing matches and the current row
  // falls back to 0.
  for (int i = 0; i < CellCount; ++i) {
    if (view.day[i] != 0 && view.day[i] == today.day()) {
      view.highlighted = i;
      break;
    }
  }
  view.currentRow = view.highlighted >= 0 ? view.highlighted / 7 : 0;
  view.title = QString::number(first.year()) + QStringLiteral("年") + QString::number(first.month()) +
               QStringLiteral("月");
  return view;
}

QDate PreviousYear(const QDate& shown) { return QDate(shown.year(), shown.month(), 1).addYears(-1); }
QDate NextYear(const QDate& shown) { return QDate(shown.year(), shown.month(), 1).addYears(1); }
QDate PreviousMonth(const QDate& shown) { return QDate(shown.year(), shown.month(), 1).addMonths(-1); }
QDate NextMonth(const QDate& shown) { return QDate(shown.year(), shown.month(), 1).addMonths(1); }

}  // namespace ModCalendar
