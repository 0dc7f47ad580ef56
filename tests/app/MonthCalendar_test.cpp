/*
 * Tests how a month is laid out in rows of seven cells that begin on Sunday, and how the arrows
 * move by a month or a year.
 */
#include <gtest/gtest.h>

#include "app/MonthCalendar.h"

namespace {

TEST(MonthCalendar, AMonthStartingOnSaturdayFillsTheSixthRow) {
  // August 2009 begins on a Saturday and has 31 days.
  const auto view = ModCalendar::Layout(QDate(2009, 8, 15), QDate(2009, 3, 31));
  // Saturday is cell 6, so day d stands in cell d + 5: day 31 in cell 36, and 36 / 7 gives row 5,
  // the sixth.
  EXPECT_EQ(view.day[5], 0);
  EXPECT_EQ(view.day[6], 1);
  EXPECT_EQ(view.day[36], 31);
  EXPECT_TRUE(view.sixthRowVisible);
  EXPECT_EQ(view.title, QStringLiteral("2009年8月"));
  // Today's day number (31) is highlighted in whichever month is shown.
  EXPECT_EQ(view.highlighted, 36);
  EXPECT_EQ(view.currentRow, 5);
}

TEST(MonthCalendar, AThirtyDayMonthFromSundayNeedsFiveRows) {
  // November 2009 begins on a Sunday.
  const auto view = ModCalendar::Layout(QDate(2009, 11, 1), QDate(2009, 11, 12));
  EXPECT_EQ(view.day[0], 1);
  EXPECT_EQ(view.day[29], 30);
  EXPECT_EQ(view.day[30], 0);
  EXPECT_FALSE(view.sixthRowVisible);
  // With the first in cell 0, day 12 stands in cell 11, and 11 / 7 is row 1.
  EXPECT_EQ(view.highlighted, 11);
  EXPECT_EQ(view.currentRow, 1);
}

TEST(MonthCalendar, TodayBeyondTheMonthHighlightsNothing) {
  const auto view = ModCalendar::Layout(QDate(2009, 4, 1), QDate(2009, 3, 31));
  // April has no day 31, so no cell is highlighted and the row falls back to 0.
  EXPECT_EQ(view.highlighted, -1);
  EXPECT_EQ(view.currentRow, 0);
  EXPECT_EQ(view.title, QStringLiteral("2009年4月"));
}

TEST(MonthCalendar, NavigationCountsFromTheFirstDay) {
  const QDate shown(2009, 1, 1);
  EXPECT_EQ(ModCalendar::PreviousMonth(shown), QDate(2008, 12, 1));
  // Going from the first day avoids a 31 February.
  EXPECT_EQ(ModCalendar::NextMonth(QDate(2009, 1, 31)), QDate(2009, 2, 1));
  EXPECT_EQ(ModCalendar::PreviousYear(shown), QDate(2008, 1, 1));
  EXPECT_EQ(ModCalendar::NextYear(shown), QDate(2010, 1, 1));
}

}  // namespace
