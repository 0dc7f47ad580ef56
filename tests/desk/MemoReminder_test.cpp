// The minute-by-minute reminder: a memo shows once at its minute from its start day on, costs a
// day each time, and stops at 0; other users' memos, future start days and other minutes never
// show; a failed count-down still shows the memo.

#include <gtest/gtest.h>

#include "desk/MemoReminder.h"
#include "platform/Clock.h"
#include "MemoFixture.h"

namespace {

// Drives a Reminder by a clock the test sets: At() fixes the moment, Check() runs ReadOut() and
// keeps the contents, and the fixture's DaysOf() reads the count left in the table. Memos are
// written straight into TBL_Memory, so the reminder has to find them there. One reminder lives
// through a whole test and remembers which minutes it has checked, so the order of the At() and
// Check() calls is part of what is tested.
class MemoReminderTest : public MemoFixture {
 protected:
  // The lambda copies its values because the clock is read after At() has returned. Time then
  // stands still until the next At().
  static void At(const QDate& day, int hour, int minute, int second = 5) {
    Platform::SetClock([=] { return QDateTime(day, QTime(hour, minute, second)); });
  }
  // The contents the check shows, in order.
  QStringList Check() {
    QStringList shown;
    for (const ModMemory::Memo& memo : reminder.ReadOut()) shown << memo.content;
    return shown;
  }

  const QDate today{2009, 3, 31};
  ModMemoReminder::Reminder reminder;
};

TEST_F(MemoReminderTest, ADueMemoShowsOnceAtItsMinuteOnEachDayUntilItsDaysAreSpent) {
  const qint64 id = Store(today, 2, QStringLiteral("9:30"), QStringLiteral("交税"));
  // One second before the memo's minute. This check covers 9:29 and leaves 9:30 as the next new
  // minute.
  At(today, 9, 29, 59);
  EXPECT_TRUE(Check().isEmpty());
  At(today, 9, 30, 0);
  EXPECT_EQ(Check(), QStringList{QStringLiteral("交税")});
  EXPECT_EQ(DaysOf(id), 1);
  // A second tick within the same minute (a timer firing early) shows nothing more.
  At(today, 9, 30, 58);
  EXPECT_TRUE(Check().isEmpty());
  EXPECT_EQ(DaysOf(id), 1);
  // A day is still left here, so only the minute already being checked keeps the memo from showing
  // again.
  At(today, 9, 31, 0);
  EXPECT_TRUE(Check().isEmpty());

  At(today.addDays(1), 9, 30);
  EXPECT_EQ(Check(), QStringList{QStringLiteral("交税")});
  EXPECT_EQ(DaysOf(id), 0);
  // The third day finds 0 days left: nothing shows, and the count does not go on to -1.
  At(today.addDays(2), 9, 30);
  EXPECT_TRUE(Check().isEmpty());
  EXPECT_EQ(DaysOf(id), 0);
}

TEST_F(MemoReminderTest, AMinuteNoTickCheckedIsLookedAtByTheNextCheckOfTheDay) {
  const qint64 late = Store(today, 2, QStringLiteral("9:30"), QStringLiteral("交税"));
  const qint64 busy = Store(today, 2, QStringLiteral("9:33"), QStringLiteral("开会"));
  const qint64 yesterday = Store(today.addDays(-1), 2, QStringLiteral("23:59"), QStringLiteral("关机"));
  // Checks 23:58 and leaves 23:59 of that day unchecked.
  At(today.addDays(-1), 23, 58, 59);
  EXPECT_TRUE(Check().isEmpty());
  // After midnight the missed minute of yesterday stays missed: it is another day's.
  At(today, 9, 29, 59);
  EXPECT_TRUE(Check().isEmpty());
  EXPECT_EQ(DaysOf(yesterday), 2);
  // The tick meant for 9:30 came late, in 9:31.
  At(today, 9, 31, 0);
  // The last check was in 9:29, so this one answers for 9:30 as well as 9:31.
  EXPECT_EQ(Check(), QStringList{QStringLiteral("交税")});
  EXPECT_EQ(DaysOf(late), 1);
  // The program was busy from 9:32 to 9:35; the minutes between come once, and only once.
  At(today, 9, 35, 30);
  // The last check was in 9:31. This one covers 9:32 to 9:35, and the memo of 9:33 falls inside.
  EXPECT_EQ(Check(), QStringList{QStringLiteral("开会")});
  At(today, 9, 35, 40);
  EXPECT_TRUE(Check().isEmpty());
  EXPECT_EQ(DaysOf(busy), 1);
}

TEST_F(MemoReminderTest, OnlyTheUsersStartedMemosWithDaysLeftAtThisMinuteShow) {
  struct Case {
    const char* what;
    const char* owner;
    QDate start;
    int days;
    const char* time;
    bool shows;
  };
  const Case cases[] = {
      {"due", "4", today, 3, "14:05", true},
      {"started long ago", "4", QDate(2008, 12, 1), 3, "14:05", true},
      {"another user's", "2", today, 3, "14:05", false},
      {"starts tomorrow", "4", today.addDays(1), 3, "14:05", false},
      {"no days left", "4", today, 0, "14:05", false},
      {"another minute", "4", today, 3, "14:06", false},
      {"another hour", "4", today, 3, "4:05", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConfigExec(QStringLiteral("DELETE FROM TBL_Memory"));
    const qint64 id = StoreFor(QString::fromLatin1(c.owner), c.start, c.days, QString::fromLatin1(c.time),
                               QString::fromUtf8(c.what));
    // Every row is checked at the same 14:05, so a reminder kept from the row before would already
    // have done that minute and show nothing.
    ModMemoReminder::Reminder fresh;
    At(today, 14, 5);
    EXPECT_EQ(fresh.ReadOut().size(), c.shows ? 1u : 0u);
    EXPECT_EQ(DaysOf(id), c.shows ? c.days - 1 : c.days);
  }
}

TEST_F(MemoReminderTest, EarlyHoursMatchTheirTwoDigitMinute) {
  // The stored form has one digit for an early hour but two for the minutes. Text built from the
  // clock as "00:05" or "0:5" would not equal it.
  Store(today, 1, QStringLiteral("0:05"), QStringLiteral("午夜后"));
  At(today, 0, 5);
  EXPECT_EQ(Check(), QStringList{QStringLiteral("午夜后")});
}

TEST_F(MemoReminderTest, TwoMemosOfOneMinuteBothShowInTheOrderTheyWereWritten) {
  const qint64 first = Store(today, 1, QStringLiteral("9:30"), QStringLiteral("第一"));
  // Starts earlier than the first memo but is written after it, so the expected order can only
  // come from the writing.
  const qint64 second = Store(QDate(2009, 3, 1), 5, QStringLiteral("9:30"), QStringLiteral("第二"));
  At(today, 9, 30);
  EXPECT_EQ(Check(), (QStringList{QStringLiteral("第一"), QStringLiteral("第二")}));
  EXPECT_EQ(DaysOf(first), 0);
  EXPECT_EQ(DaysOf(second), 4);
}

TEST_F(MemoReminderTest, TheNextCheckLooksForTheUserLoggedOnAtThatMoment) {
  StoreFor(QStringLiteral("2"), today, 1, QStringLiteral("9:30"), QStringLiteral("输入员的"));
  At(today, 9, 30, 1);
  EXPECT_TRUE(Check().isEmpty());
  LogOn(QStringLiteral("输入员"));
  // Still 9:30, which was already checked for 主管. The new user's memo shows all the same, so a
  // minute done for one user does not count as done for the next.
  At(today, 9, 30, 40);
  EXPECT_EQ(Check(), QStringList{QStringLiteral("输入员的")});
  ModCommon::ClearCurrentUser();
  At(today.addDays(1), 9, 30);
  EXPECT_TRUE(Check().isEmpty());
}

TEST_F(MemoReminderTest, AFailedCountDownStillShowsTheMemoWhichKeepsItsDays) {
  const qint64 id = Store(today, 2, QStringLiteral("9:30"), QStringLiteral("照样提醒"));
  // The trigger aborts every UPDATE on the table: the memo can still be read, but its count cannot
  // be written.
  RefuseOnMemos("UPDATE");
  At(today, 9, 30);
  EXPECT_EQ(Check(), QStringList{QStringLiteral("照样提醒")});
  EXPECT_EQ(DaysOf(id), 2);
  EXPECT_FALSE(ModMemoReminder::ChangeMemoryDays(id));
  // The failure is told by the return value alone; neither the check nor the direct call raises a
  // message box.
  EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(MemoReminderTest, TheCountDownStopsAtZero) {
  const qint64 id = Store(today, 1, QStringLiteral("9:30"), QStringLiteral("一次"));
  EXPECT_TRUE(ModMemoReminder::ChangeMemoryDays(id));
  // With 0 days left there is nothing to take off, which is reported as false like a failed write.
  EXPECT_FALSE(ModMemoReminder::ChangeMemoryDays(id));
  EXPECT_EQ(DaysOf(id), 0);
}

TEST(MemoReminderText, UpToTwentyCharactersShowWholeLongerOnesAreCut) {
  struct Case {
    QString text;
    QString shown;
  };
  const QString twenty = QStringLiteral("一二三四五六七八九十一二三四五六七八九十");
  // This character takes two UTF-16 units, so twenty of them have a QString size of 40. A cut
  // after 20 units would keep only ten.
  const QString emoji = QString::fromUcs4(U"\U0001F4C5", 1);
  const Case cases[] = {
      {QString(), QString()},
      {QStringLiteral("开会"), QStringLiteral("开会")},
      {twenty, twenty},
      {twenty + QStringLiteral("甲"), twenty + QStringLiteral(".....")},
      {QStringLiteral("abcdefghijklmnopqrstuvwxyz"), QStringLiteral("abcdefghijklmnopqrst.....")},
      // A character outside the basic plane counts once and is never cut in two.
      {emoji.repeated(21), emoji.repeated(20) + QStringLiteral(".....")},
      {emoji.repeated(20), emoji.repeated(20)},
  };
  for (const Case& c : cases) EXPECT_EQ(ModMemoReminder::GetStr(c.text), c.shown) << c.text.toStdString();
}

}  // namespace
