/*
 * Tests changing one's own password: the order of the checks, the hash that is stored, the limit
 * on wrong old passwords, and what is said when the database cannot be read or written. Each test
 * logs on as 输入员, whose password is empty at first, and calls Change with the old password, the
 * new one and its repetition. Afterwards the stored row and the current user in memory are
 * compared, since they must change together or not at all.
 */
#include <gtest/gtest.h>

#include "app/PasswordChange.h"
#include "data/Database.h"
#include "data/Passwords.h"
#include "data/ProgramFolder.h"
#include "data/User.h"
#include "support/AppTestFolder.h"
#include "support/GoneConfiguration.h"

namespace {

using ModPassword::Outcome;

class PasswordChange : public AppTestFolder {
 protected:
  void SetUp() override {
    AppTestFolder::SetUp();
    // The count belongs to the module and not to an object, so it would run on from one test into
    // the next and end in Exhausted too early.
    ModPassword::ResetWrongCount();
    LogOn(QStringLiteral("输入员"));
  }

  QString StoredPassword(const QString& name) {
    const std::vector<ClsUser> stored = ClsUser::GetUsers().value();
    for (const ClsUser& user : stored) {
      if (user.UserName == name) return user.UserPwd;
    }
    return QStringLiteral("<none>");
  }
};

TEST_F(PasswordChange, StoresTheTrimmedPasswordsHashAndSaysSo) {
  // The old password is empty, as the row is. The new one is trimmed before it is compared with
  // its repetition, so " new " and "new" agree.
  EXPECT_EQ(ModPassword::Change(QString(), QStringLiteral(" new "), QStringLiteral("new")), Outcome::Saved);
  const QString stored = StoredPassword(QStringLiteral("输入员"));
  EXPECT_TRUE(Passwords::IsHash(stored)) << stored.toStdString();
  EXPECT_EQ(Passwords::Check(stored, QStringLiteral("new")), Passwords::Verdict::Right);
  EXPECT_EQ(ModCommon::CurrentUser()->UserPwd, stored);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("密码修改成功。")});
  EXPECT_EQ(prompter.Messages()[0].icon, Msg::Information);
}

TEST_F(PasswordChange, APasswordWithAQuoteCanBeCheckedAgainAndEmptiedAgain) {
  ASSERT_EQ(ModPassword::Change(QString(), QStringLiteral("it's"), QStringLiteral("it's")), Outcome::Saved);
  EXPECT_EQ(Passwords::Check(StoredPassword(QStringLiteral("输入员")), QStringLiteral("it's")), Passwords::Verdict::Right);
  // The same run: the old password is the one typed, not a quoted form of it, nor the hash.
  EXPECT_EQ(ModPassword::Change(ModCommon::CurrentUser()->UserPwd, QString(), QString()), Outcome::WrongOld);
  // An empty new password is allowed and is stored as empty text, not as the hash of an empty
  // text.
  EXPECT_EQ(ModPassword::Change(QStringLiteral("it's"), QString(), QString()), Outcome::Saved);
  EXPECT_EQ(StoredPassword(QStringLiteral("输入员")), QString());
  EXPECT_EQ(ModCommon::CurrentUser()->UserPwd, QString());
}

// The old password is the one the row holds when the change is made: kept as typed by an older
// release, or set by another copy of the program since this one logged on.
TEST_F(PasswordChange, TheOldPasswordIsTheOneTheRowHoldsNow) {
  const struct Case {
    const char* name;
    QString row;
  } cases[] = {
      {"kept as typed by an older release", QStringLiteral("old7")},
      {"changed by another copy", Passwords::Stored(QStringLiteral("old7")).value()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModPassword::ResetWrongCount();
    auto config = Database::GetTemplateConnect(Database::ConfigKind);
    // Changes the row behind the back of the user who is logged on: the copy in memory keeps the
    // password it had before.
    ASSERT_EQ(Database::ExecuteTemplate(QStringLiteral("UPDATE TBL_User SET USR_Pwd=? WHERE USR_Name=?"), *config,
                                        {c.row, QStringLiteral("输入员")}),
              1);
    Database::ReleaseConnection(config);
    // What this copy read at its logon no longer counts.
    EXPECT_EQ(ModPassword::Change(QString(), QStringLiteral("b"), QStringLiteral("b")), Outcome::WrongOld);
    // "old" is only the beginning of "old7"; the whole password has to match, whether the row
    // holds plain text or a hash.
    EXPECT_EQ(ModPassword::Change(QStringLiteral("old"), QStringLiteral("b"), QStringLiteral("b")), Outcome::WrongOld);
    EXPECT_EQ(ModPassword::Change(QStringLiteral("old7"), QStringLiteral("b"), QStringLiteral("b")), Outcome::Saved);
    const QString stored = StoredPassword(QStringLiteral("输入员"));
    EXPECT_TRUE(Passwords::IsHash(stored));
    EXPECT_EQ(Passwords::Check(stored, QStringLiteral("b")), Passwords::Verdict::Right);
    EXPECT_EQ(ModCommon::CurrentUser()->UserPwd, stored);
  }
}

TEST_F(PasswordChange, AFailedWriteIsNotReportedAsSuccess) {
  auto config = Database::GetTemplateConnect(Database::ConfigKind);
  // The trigger aborts every UPDATE of TBL_User but leaves reading alone, so all checks pass and
  // the change fails at the write itself.
  ASSERT_GE(Database::ExecuteTemplate(QStringLiteral("CREATE TRIGGER frozen BEFORE UPDATE ON TBL_User "
                                                     "BEGIN SELECT RAISE(ABORT, 'read-only'); END"),
                                      *config),
            0);
  Database::ReleaseConnection(config);
  EXPECT_EQ(ModPassword::Change(QString(), QStringLiteral("new"), QStringLiteral("new")), Outcome::SaveFailed);
  EXPECT_FALSE(prompter.Texts().contains(QStringLiteral("密码修改成功。")));
  // The copy in memory must not run ahead of the row: it takes the new password only after the
  // write has succeeded, and here both are still empty.
  EXPECT_EQ(ModCommon::CurrentUser()->UserPwd, QString());
  EXPECT_EQ(StoredPassword(QStringLiteral("输入员")), QString());
}

// Another copy of the program replaced or removed the configuration database after this one
// logged on: the change says that the user list cannot be read, naming the file and why, where it
// sent the user to check whether the file could be written.
TEST_F(PasswordChange, AConfigurationGoneSinceTheLogonIsSaid) {
  const QString path = ProgramFolder::ConfigDbPath();
  const QString year = MakeSetFile(QStringLiteral("甲公司"), 2009);
  const std::vector<GoneConfiguration> cases = WaysTheConfigurationGoes(year);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts a sound configuration back before put() spoils it again; the file of the round before
    // was removed at the end of the loop. The user logged on in SetUp stays current throughout.
    ASSERT_TRUE(ProgramFolder::Prepare());
    prompter.Clear();
    c.put();
    EXPECT_EQ(ModPassword::Change(QString(), QStringLiteral("new"), QStringLiteral("new")), Outcome::SaveFailed);
    // Exactly one message: the reason for the unread list is not followed by a second one about
    // the failed change. ASSERT stops here, as the next lines use the first message.
    ASSERT_EQ(prompter.Messages().size(), 1u) << prompter.Texts().join(u'|').toStdString();
    EXPECT_EQ(prompter.Messages()[0].text,
              UnreadUserListText(c.why, QStringLiteral("不能修改密码")));
    EXPECT_EQ(prompter.Messages()[0].icon, Msg::Exclamation);
    EXPECT_EQ(ModCommon::CurrentUser()->UserPwd, QString());
    QFile::remove(path);
  }
}

TEST_F(PasswordChange, AUserFromElsewhereNeverOverwritesAnotherRow) {
  // A user whose id belongs to somebody else in the configuration database (a set file's own
  // user table numbers its users independently).
  ClsUser stranger = *ModCommon::CurrentUser();
  stranger.UserName = QStringLiteral("外来用户");
  // The id matches a row but the name matches none. A change that went by the id alone would give
  // 管理员 this user's password, so it has to fail instead.
  stranger.UserID = QStringLiteral("1");  // 管理员's id here
  ModCommon::SetCurrentUser(stranger);
  EXPECT_EQ(ModPassword::Change(QString(), QStringLiteral("x"), QStringLiteral("x")), Outcome::SaveFailed);
  EXPECT_EQ(StoredPassword(QStringLiteral("管理员")), QString());
  const auto users = ClsUser::GetUsers().value();
  EXPECT_EQ(users[0].UserName, QStringLiteral("管理员"));
  EXPECT_TRUE(users[0].IsDisplay);
}

TEST_F(PasswordChange, ChecksRunInOrder) {
  // 21 characters are one more than allowed. The repetition is empty and would not match either,
  // but the length is reported first.
  EXPECT_EQ(ModPassword::Change(QString(), QString(21, QLatin1Char('x')), QString()), Outcome::TooLong);
  EXPECT_EQ(ModPassword::Change(QStringLiteral("wrong"), QStringLiteral("a"), QStringLiteral("a")), Outcome::WrongOld);
  EXPECT_EQ(ModPassword::Change(QString(), QStringLiteral("a"), QStringLiteral("b")), Outcome::Mismatch);
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("密码长度不能超过20位。"),
                                           QStringLiteral("您输入的密码不正确，请重新输入。"),
                                           QStringLiteral("新密码与确认密码不一致，请重新输入。")}));
  // The 1 comes from the wrong old password alone; neither the length nor the mismatch has added
  // to it.
  EXPECT_EQ(ModPassword::WrongCount(), 1) << "a mismatch leaves the count alone";
}

TEST_F(PasswordChange, TheFifthWrongOldPasswordEndsTheProgram) {
  // Four wrong ones only bring the message. The fifth gives Exhausted instead of WrongOld, asks
  // once for the end of the program and announces the limit last.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(ModPassword::Change(QStringLiteral("x"), QStringLiteral("a"), QStringLiteral("a")), Outcome::WrongOld);
  }
  EXPECT_EQ(endRequests, 0);
  EXPECT_EQ(ModPassword::Change(QStringLiteral("x"), QStringLiteral("a"), QStringLiteral("a")), Outcome::Exhausted);
  EXPECT_EQ(endRequests, 1);
  EXPECT_EQ(prompter.Texts().last(), QStringLiteral("错误次数超过限制。"));
}

TEST_F(PasswordChange, ASuccessOrATooLongPasswordResetsTheCount) {
  ModPassword::Change(QStringLiteral("x"), QStringLiteral("a"), QStringLiteral("a"));
  // The wrong entry before has set the count to 1; being too long sets it back to 0 although
  // nothing was saved.
  ModPassword::Change(QString(), QString(21, QLatin1Char('x')), QString());
  EXPECT_EQ(ModPassword::WrongCount(), 0);
  ModPassword::Change(QStringLiteral("x"), QStringLiteral("a"), QStringLiteral("a"));
  // The count is at 1 again, and the old password is still empty since nothing has been saved so
  // far. This change succeeds and clears the count.
  ModPassword::Change(QString(), QStringLiteral("a"), QStringLiteral("a"));
  EXPECT_EQ(ModPassword::WrongCount(), 0);
}

}  // namespace
