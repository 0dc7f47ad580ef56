/*
 * Checks the two logs and the message boxes against a clock standing at 2009-03-31 10:20:30 and a
 * prompter that records messages instead of showing them. Error lines go to a file named after the
 * day, while operations go to one named after the host and need a current user. The tests read the
 * files back from the temporary program folder, and the boxes from the prompter.
 */
#include <QDir>

#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/User.h"
#include "platform/Clock.h"
#include "support/TempProgramFolder.h"

namespace {

class ModLogTest : public TempProgramFolder {};

TEST_F(ModLogTest, ErrorLogLinesGoToTheDaysFileInAFolderMadeOnDemand) {
  // The start makes the folder; a user may have removed it since.
  ASSERT_TRUE(QDir(PathOf(QStringLiteral("Logs"))).removeRecursively());
  // The first call has to make the missing folder and the second to append. Each line is the date,
  // the time, seven spaces and the text as given, so a time inside the text stays there as well.
  ModLog::WriteErrorLog(QStringLiteral("frmMain\tdisk full\t2009-03-31 10:20:30"));
  ModLog::WriteErrorLog(QStringLiteral("second"));
  EXPECT_EQ(ReadLines(QStringLiteral("Logs/20090331.log")),
            (QStringList{QStringLiteral("20090331 10:20:30       frmMain\tdisk full\t2009-03-31 10:20:30"),
                         QStringLiteral("20090331 10:20:30       second")}));
}

TEST_F(ModLogTest, ALineJustBeforeMidnightStaysWithItsOwnDay) {
  // Rounding 23:59:59.900 to whole seconds would give midnight of April 1. The fraction has to be
  // cut off, in the file name and in the line alike.
  Platform::SetClock([] { return QDateTime(QDate(2009, 3, 31), QTime(23, 59, 59, 900)); });
  ModLog::WriteErrorLog(QStringLiteral("late"));
  EXPECT_EQ(ReadLines(QStringLiteral("Logs/20090331.log")), QStringList{QStringLiteral("20090331 23:59:59       late")});
}

TEST_F(ModLogTest, ErrorLogNeverFailsTowardsTheCaller) {
  // A file where the Logs folder should be: the line is lost, nothing else happens.
  ASSERT_TRUE(QDir(PathOf(QStringLiteral("Logs"))).removeRecursively());
  QFile blocker(PathOf(QStringLiteral("Logs")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  ModLog::WriteErrorLog(QStringLiteral("lost"));
  // A failed write must not raise a message box either.
  EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(ModLogTest, ErrorLineNamesSourceDescriptionAndMoment) {
  EXPECT_EQ(ModLog::ErrorLine(QStringLiteral("frmMain"), QStringLiteral("出错")),
            QStringLiteral("frmMain\t出错\t2009-03-31 10:20:30"));
}

TEST_F(ModLogTest, OperationLogNeedsALoggedOnUser) {
  EXPECT_EQ(ModLog::GetOperationLogPath(), PathOf(QStringLiteral("DB/Config/testhost.dat")));
  // No user is set yet, so the call writes nothing. The same call after SetCurrentUser adds one
  // line of moment, user, action and result, separated by commas.
  ModLog::WriteOperationLog(QStringLiteral("删除账套[甲公司]"), QStringLiteral("成功"));
  EXPECT_TRUE(ReadLines(QStringLiteral("DB/Config/testhost.dat")).isEmpty());

  ClsUser user;
  user.UserName = QStringLiteral("主管");
  ModCommon::SetCurrentUser(user);
  ModLog::WriteOperationLog(QStringLiteral("删除账套[甲公司]"), QStringLiteral("成功"));
  EXPECT_EQ(ReadLines(QStringLiteral("DB/Config/testhost.dat")),
            QStringList{QStringLiteral("2009-03-31 10:20:30,主管,删除账套[甲公司],成功")});
}

TEST_F(ModLogTest, ShowMsgAddsTheInformationIconAndTheCaption) {
  // Meant for the first box; the two later calls come back with Msg::OK.
  prompter.Answer(Msg::No);
  EXPECT_EQ(ModCommon::ShowMsg(QStringLiteral("是否退出程序?"), Msg::YesNo), Msg::No);
  EXPECT_EQ(ModCommon::ShowMsg(QStringLiteral("第一行\n第二行")), Msg::OK);
  EXPECT_EQ(ModCommon::ShowMsg(QStringLiteral("警告"), Msg::OKOnly + Msg::Exclamation), Msg::OK);

  const auto& shown = prompter.Messages();
  ASSERT_EQ(shown.size(), 3u);
  // Buttons and icon are passed as one sum but recorded apart, so each is checked by itself.
  EXPECT_EQ(shown[0].buttons, Msg::YesNo);
  EXPECT_EQ(shown[0].icon, Msg::Information);
  EXPECT_EQ(shown[0].caption, QStringLiteral("提示信息"));
  EXPECT_EQ(shown[1].text, QStringLiteral("第一行\n第二行"));
  EXPECT_EQ(shown[1].buttons, Msg::OKOnly);
  EXPECT_EQ(shown[2].icon, Msg::Exclamation);  // a caller's own icon is kept
}

TEST_F(ModLogTest, InternalErrorJoinsContextAndMessage) {
  ModCommon::ShowInternalError(QStringLiteral("执行数据库操作时"));
  ModCommon::ShowInternalError();
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("执行数据库操作时程序发生内部错误！"),
                                           QStringLiteral("程序发生内部错误！")}));
  EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("提示信息"));
  // Showing an internal error does not log it; a caller that wants a log line has to write one.
  EXPECT_TRUE(ReadLines(QStringLiteral("Logs/20090331.log")).isEmpty());
}

// Uses no fixture, because the fixture's prompter would answer. The assertion makes sure that none
// is left over from an earlier test.
TEST(MessagesWithoutPrompterTest, AnswerZero) {
  ASSERT_EQ(Platform::CurrentPrompter(), nullptr);
  EXPECT_EQ(ModCommon::ShowMsg(QStringLiteral("x"), Msg::YesNo), 0);
}

}  // namespace
