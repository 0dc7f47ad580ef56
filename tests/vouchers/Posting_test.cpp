/*
 * Checks posting, which moves the reviewed vouchers of the current period from status 1 to status
 * 2 and stores the name of the logged-on user as poster. Each test opens a set whose last closed
 * period fixes the current one, adds bare voucher rows, posts, and reads status and poster back.
 * PostCurrentPeriod() handles the whole period and reports to the user; PostTagged() handles one
 * generator's vouchers and stays silent when it succeeds. Both compare the clock with the start of
 * the period first, so tests that need another day replace the clock before posting.
 */
#include <gtest/gtest.h>

#include "vouchers/Posting.h"
#include "data/Database.h"
#include "data/User.h"
#include "platform/Clock.h"
#include "support/AppTestFolder.h"

namespace {

using ModPosting::ClosedYear;
using ModPosting::Result;

// Open() has to come first in a test: it provides the database that Voucher() and State() work on
// and the user whose name is stored as poster.
class Posting : public AppTestFolder {
 protected:
  // The period after closedThrough becomes the current one: 2 makes it period 3, and 12 leaves no
  // period open.
  void Open(int year, int closedThrough) {
    SetState state;
    state.startDate = QString::number(year) + QStringLiteral("-01-01");
    state.closedThrough = closedThrough;
    OpenSet(QStringLiteral("星光"), year, state);
    LogOn(QStringLiteral("主管"));
  }

  // Writes the row directly, without lines or type, since posting is tested here on date, status
  // and tag alone. Status 0 is entered, 1 reviewed and 2 posted; the id serves as the number too.
  void Voucher(int id, const QString& date, int status, const QString& checked = QString()) {
    ASSERT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_BillMaster (VCH_MasterId, VCH_No, VCH_EnterDate, "
                                                  "VCH_Status, VCH_Checked) VALUES (?, ?, ?, ?, ?)"),
                                   {id, id, date, status, checked}),
              1);
  }

  // "<status>/<poster>" of a voucher.
  QString State(int id) {
    // A voucher without a poster reads as an empty name, so a reviewed one that was not posted
    // gives "1/".
    const auto rows = Database::GetRecordset(
        QStringLiteral("SELECT VCH_Status, VCH_Post FROM TBL_BillMaster WHERE VCH_MasterId=?"), {id});
    return rows->Field(0).ToString() + QLatin1Char('/') + rows->Field(1).ToString();
  }
};

// Vouchers 1 and 3 are posted, 2 and 5 are the two counted in the message, and 4 belongs to April.
// Unreviewed does not mean that nothing happened: the reviewed vouchers have been posted all the
// same.
TEST_F(Posting, PostsTheReviewedVouchersOfTheCurrentMonthAndCountsTheRest) {
  Open(2009, 2);  // current period 3; today is 2009-03-31
  Voucher(1, QStringLiteral("2009-03-05"), 1);
  Voucher(2, QStringLiteral("2009-03-06"), 0);
  // A generator's tag does not keep a voucher out of the ordinary posting.
  Voucher(3, QStringLiteral("2009-03-07"), 1, QStringLiteral("机制 结转损益"));
  Voucher(4, QStringLiteral("2009-04-01"), 1);
  Voucher(5, QStringLiteral("2009-03-08"), 0);

  EXPECT_EQ(ModPosting::PostCurrentPeriod(ClosedYear::PostTwelve), Result::Unreviewed);
  EXPECT_EQ(State(1), QStringLiteral("2/主管"));
  EXPECT_EQ(State(2), QStringLiteral("0/"));
  EXPECT_EQ(State(3), QStringLiteral("2/主管"));
  EXPECT_EQ(State(4), QStringLiteral("1/")) << "a later month stays reviewed";
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].text,
            QStringLiteral("2009年3期所有已审核凭证过账完成。\n\n提示：本期还有2张凭证未审核。"));
  EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("提示信息"));
  EXPECT_EQ(prompter.Messages()[0].icon, Msg::Information);
}

// An update that touches no row is a success here, not a failure.
TEST_F(Posting, AnEmptyPeriodIsCompletelyPosted) {
  Open(2009, 2);
  EXPECT_EQ(ModPosting::PostCurrentPeriod(ClosedYear::PostTwelve), Result::AllPosted);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("2009年3期所有凭证过账完成。")});
}

// Period 4 starts on April 1 and the clock stands at March 31, so even a reviewed voucher of the
// period has to wait.
TEST_F(Posting, RefusesBeforeThePeriodsMonth) {
  Open(2009, 3);  // current period 4, today in March
  Voucher(1, QStringLiteral("2009-04-02"), 1);
  EXPECT_EQ(ModPosting::PostCurrentPeriod(ClosedYear::PostTwelve), Result::Refused);
  EXPECT_EQ(State(1), QStringLiteral("1/"));
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].text, QStringLiteral("由于本日在当前会计期间起始日期之前，所以无法进行过账。"));
  EXPECT_EQ(prompter.Messages()[0].icon, Msg::Exclamation);
}

// By month alone, March would come before period 11 and be refused; the year has to be compared
// first.
TEST_F(Posting, ALaterCalendarYearPostsWhateverTheMonth) {
  Open(2008, 10);  // period 11 of 2008, today 2009-03-31
  Voucher(1, QStringLiteral("2008-11-20"), 1);
  EXPECT_EQ(ModPosting::PostCurrentPeriod(ClosedYear::PostTwelve), Result::AllPosted);
  EXPECT_EQ(State(1), QStringLiteral("2/主管"));
}

// The argument matters only once period 12 is closed: Stop returns without a message, PostTwelve
// goes over period 12 again and reports it.
TEST_F(Posting, AClosedYearPostsPeriodTwelveAgainOrStops) {
  Open(2008, 12);
  EXPECT_EQ(ModPosting::PostCurrentPeriod(ClosedYear::Stop), Result::YearClosed);
  EXPECT_TRUE(prompter.Messages().empty());
  EXPECT_EQ(ModPosting::PostCurrentPeriod(ClosedYear::PostTwelve), Result::AllPosted);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("2008年12期所有凭证过账完成。")});
}

TEST_F(Posting, ThePostersNameIsStoredAsItStands) {
  Open(2009, 2);
  ClsUser user = *ModCommon::CurrentUser();
  // The quote must reach the table as part of the name and must not end a string in the statement.
  user.UserName = QStringLiteral("O'Brien");
  ModCommon::SetCurrentUser(user);
  Voucher(1, QStringLiteral("2009-03-05"), 1);
  EXPECT_EQ(ModPosting::PostCurrentPeriod(ClosedYear::PostTwelve), Result::AllPosted);
  EXPECT_EQ(State(1), QStringLiteral("2/O'Brien"));
}

TEST_F(Posting, AFailedUpdateIsNeverReportedAsPosted) {
  Open(2009, 2);
  Voucher(1, QStringLiteral("2009-03-05"), 1);
  // The trigger aborts the update itself, so posting meets a real database error while the voucher
  // can still be read afterwards.
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("CREATE TRIGGER locked BEFORE UPDATE ON TBL_BillMaster "
                                                "BEGIN SELECT RAISE(ABORT, 'locked'); END")),
            0);
  EXPECT_EQ(ModPosting::PostCurrentPeriod(ClosedYear::PostTwelve), Result::Failed);
  EXPECT_EQ(State(1), QStringLiteral("1/"));
  // The failure brings two messages, the database's general one and then the posting's own, and
  // neither speaks of success.
  ASSERT_EQ(prompter.Messages().size(), 2u);
  EXPECT_EQ(prompter.Messages()[0].text, QStringLiteral("执行数据库操作时程序发生内部错误！"));
  EXPECT_EQ(prompter.Messages()[1].text, QStringLiteral("数据库错误。"));
  EXPECT_EQ(prompter.Messages()[1].caption, QStringLiteral("错误信息"));
  EXPECT_EQ(prompter.Messages()[1].icon, Msg::Exclamation);
}

TEST_F(Posting, APeriodOrYearThatCouldNotBeReadPostsNothingAndSaysNoSuccess) {
  Open(2009, 2);
  Voucher(1, QStringLiteral("2009-03-05"), 1);
  // Period 0 and an empty year stand for values that could not be read. The period fails silently,
  // while the year brings one message of its own.
  EXPECT_EQ(ModPosting::PostPeriod(0, QStringLiteral("2009"), ClosedYear::Stop), Result::Failed);
  EXPECT_TRUE(prompter.Messages().empty());  // the reader that failed has already said so
  EXPECT_EQ(ModPosting::PostPeriod(3, QString(), ClosedYear::Stop), Result::Failed);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("程序发生内部错误！")});
  EXPECT_EQ(State(1), QStringLiteral("1/"));
}

// The posting dialog's road: its clock decides, five reviewed vouchers are posted, three
// entered ones are counted, and the button is offered while a period is open.
TEST_F(Posting, TheDialogsPostingByTheClock) {
  Open(2009, 2);  // current period 3
  for (int id = 1; id <= 5; ++id) Voucher(id, QStringLiteral("2009-03-10"), 1);
  for (int id = 6; id <= 8; ++id) Voucher(id, QStringLiteral("2009-03-11"), 0);
  EXPECT_FALSE(ModPosting::EveryPeriodClosed());

  // Two weeks before period 3 begins, posting is refused and the vouchers keep their status.
  Platform::SetClock([] { return QDateTime(QDate(2009, 2, 15), QTime(9, 0)); });
  EXPECT_EQ(ModPosting::PostCurrentPeriod(ClosedYear::Stop), Result::Refused);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("由于本日在当前会计期间起始日期之前，所以无法进行过账。")});
  EXPECT_EQ(State(1), QStringLiteral("1/"));

  // The first day of the period is already enough; posting need not wait for the month's end.
  Platform::SetClock([] { return QDateTime(QDate(2009, 3, 1), QTime(9, 0)); });
  EXPECT_EQ(ModPosting::PostCurrentPeriod(ClosedYear::Stop), Result::Unreviewed);
  // The prompter keeps its messages through the test, so the refusal is still at index 0 and the
  // new report stands at index 1.
  ASSERT_EQ(prompter.Messages().size(), 2u);
  EXPECT_EQ(prompter.Messages()[1].text.split(QLatin1Char('\n')),
            (QStringList{QStringLiteral("2009年3期所有已审核凭证过账完成。"), QString(),
                         QStringLiteral("提示：本期还有3张凭证未审核。")}));
  for (int id = 1; id <= 5; ++id) EXPECT_EQ(State(id), QStringLiteral("2/主管")) << id;
  for (int id = 6; id <= 8; ++id) EXPECT_EQ(State(id), QStringLiteral("0/")) << id;
}

TEST_F(Posting, EveryPeriodClosedDisablesTheDialog) {
  Open(2008, 12);
  EXPECT_TRUE(ModPosting::EveryPeriodClosed());
}

// The voucher of March 2008 with status 1 is not posted, and the one with status 0 is not counted
// either: the result is AllPosted, not Unreviewed.
TEST_F(Posting, TheSameMonthOfAnotherYearNeverCounts) {
  Open(2009, 2);
  Voucher(1, QStringLiteral("2008-03-05"), 1);
  Voucher(2, QStringLiteral("2008-03-06"), 0);
  EXPECT_EQ(ModPosting::PostCurrentPeriod(ClosedYear::PostTwelve), Result::AllPosted);
  EXPECT_EQ(State(1), QStringLiteral("1/"));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("2009年3期所有凭证过账完成。")});
}

// A generator posts its own vouchers of the period and nothing else, without a word.
TEST_F(Posting, ATagPostsOnlyTheReviewedVouchersOfThePeriodCarryingIt) {
  Open(2009, 2);  // current period 3
  const QString tag = QStringLiteral("机制 结转损益");
  struct Case {
    int id;
    const char* date;
    int status;
    QString checked;
    const char* after;
  };
  // Vouchers 1 and 2 mark both ends of the month. Each of the others misses one condition, be it
  // tag, month, year or status, and so must stay as it was.
  const std::vector<Case> cases = {
      {1, "2009-03-31", 1, tag, "2/主管"},
      {2, "2009-03-01", 1, tag, "2/主管"},
      {3, "2009-03-15", 1, QString(), "1/"},                          // untagged
      {4, "2009-03-15", 1, QStringLiteral("机制 期末调汇"), "1/"},  // another generator's
      {5, "2009-03-15", 1, QStringLiteral("主管"), "1/"},           // a reviewer's name
      {6, "2009-04-01", 1, tag, "1/"},                                // the next month
      {7, "2008-03-31", 1, tag, "1/"},                                // the month of another year
      {8, "2009-03-31", 0, tag, "0/"},                                // not reviewed
  };
  for (const Case& c : cases) Voucher(c.id, QString::fromLatin1(c.date), c.status, c.checked);

  // Voucher 8 carries the tag but is unreviewed, and the result is still Posted: a tagged posting
  // does not report what is left over.
  EXPECT_EQ(ModPosting::PostTagged(tag), Result::Posted);
  for (const Case& c : cases) EXPECT_EQ(State(c.id), QString::fromUtf8(c.after)) << c.id;
  EXPECT_TRUE(prompter.Messages().empty());
}

// Goes through the ways a tagged posting can stop, on one set: the date rule, a missing tag and a
// failing update. The voucher must still be reviewed after each.
TEST_F(Posting, ATaggedPostingKeepsTheDateRuleTheClosedYearAndTheFailure) {
  const QString tag = QStringLiteral("机制 期末调汇");
  Open(2009, 3);  // current period 4, today in March
  Voucher(1, QStringLiteral("2009-04-30"), 1, tag);
  EXPECT_EQ(ModPosting::PostTagged(tag), Result::Refused);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("由于本日在当前会计期间起始日期之前，所以无法进行过账。")});
  EXPECT_EQ(State(1), QStringLiteral("1/"));

  // From here on the date rule no longer refuses, so the results below come from the tag and the
  // database.
  Platform::SetClock([] { return QDateTime(QDate(2009, 4, 30), QTime(9, 0)); });
  // If an empty tag were taken as no restriction, vouchers of any origin could be posted without a
  // word to the user.
  EXPECT_EQ(ModPosting::PostTagged(QString()), Result::Failed) << "no tag is no filter";
  EXPECT_EQ(State(1), QStringLiteral("1/"));
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("CREATE TRIGGER locked BEFORE UPDATE ON TBL_BillMaster "
                                                "BEGIN SELECT RAISE(ABORT, 'locked'); END")),
            0);
  EXPECT_EQ(ModPosting::PostTagged(tag), Result::Failed);
  // Skips the refusal from the first call. Exactly two messages follow, so the call without a tag
  // added none.
  EXPECT_EQ(prompter.Texts().mid(1), (QStringList{QStringLiteral("执行数据库操作时程序发生内部错误！"),
                                                  QStringLiteral("数据库错误。")}));
  EXPECT_EQ(State(1), QStringLiteral("1/"));
}

// PostTagged() takes no ClosedYear choice: with period 12 closed it behaves like Stop, leaving
// even a tagged, reviewed voucher of December as it is.
TEST_F(Posting, ATaggedPostingDoesNothingOnceTheYearIsClosed) {
  const QString tag = QStringLiteral("机制 结转损益");
  Open(2008, 12);
  Voucher(1, QStringLiteral("2008-12-31"), 1, tag);
  EXPECT_EQ(ModPosting::PostTagged(tag), Result::YearClosed);
  EXPECT_EQ(State(1), QStringLiteral("1/"));
  EXPECT_TRUE(prompter.Messages().empty());
}

}  // namespace
