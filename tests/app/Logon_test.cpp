/*
 * Tests how a logon picks its user, compares the password, counts failures and records the result.
 * The first tests call the list and comparison functions on users built in memory. The
 * LogonAttempts tests run Confirm against a configuration database in a test folder, then look at
 * the stored row, the current user, the prompter's messages and endRequests. Confirm is handed a
 * user list read earlier, but the row in TBL_User decides, so a test that changes a row either
 * reads the list again or relies on that difference.
 */
#include <gtest/gtest.h>

#include "admin/Users.h"
#include "app/Logon.h"
#include "data/Database.h"
#include "data/Passwords.h"
#include "data/ProgramFolder.h"
#include "data/User.h"
#include "support/AppTestFolder.h"
#include "support/FilesHolding.h"
#include "support/GoneConfiguration.h"

namespace {

// Builds a user in memory, without the database. Names and passwords go through fromUtf8, so
// Chinese text would survive too. The fields not set here keep the defaults of ClsUser.
ClsUser User(const char* name, bool shown, bool isDefault, const char* password = "") {
  ClsUser user;
  user.UserName = QString::fromUtf8(name);
  user.IsDisplay = shown;
  user.IsDefault = isDefault;
  user.UserPwd = QString::fromUtf8(password);
  return user;
}

TEST(LogonUsers, OffersShownUsersWithTheDefaultPreselected) {
  const auto choices = ModLogon::ShownUsers({User("a", true, false), User("b", true, true), User("c", true, false)});
  EXPECT_EQ(choices.names, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
  EXPECT_EQ(choices.defaultIndex, 1);
}

TEST(LogonUsers, AHiddenDefaultPreselectsTheShownUserBeforeIt) {
  // The index counts in the shown names, not in the users passed in. With b hidden, a is the
  // nearest shown user before it and stands at 0.
  auto choices = ModLogon::ShownUsers({User("a", true, false), User("b", false, true), User("c", true, false)});
  EXPECT_EQ(choices.names, (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
  EXPECT_EQ(choices.defaultIndex, 0);
  // Here b comes first, so no shown user stands before it: the index is -1 and nothing is
  // preselected, although c is offered.
  choices = ModLogon::ShownUsers({User("b", false, true), User("c", true, false)});
  EXPECT_EQ(choices.defaultIndex, -1);
}

TEST(LogonUsers, PasswordsAreComparedWithoutTheTypedOuterSpaces) {
  // Only the typed text is trimmed. Typed " pw " becomes "pw" and matches, but a stored " pw"
  // keeps its space and no longer equals the trimmed "pw". Case counts as well.
  EXPECT_TRUE(ModLogon::PasswordMatches(User("a", true, false, "pw"), QStringLiteral(" pw ")));
  EXPECT_FALSE(ModLogon::PasswordMatches(User("a", true, false, " pw"), QStringLiteral(" pw")));
  EXPECT_FALSE(ModLogon::PasswordMatches(User("a", true, false, "Pw"), QStringLiteral("pw")));
  const std::vector<ClsUser> users{User("a", true, false), User("ab", true, false)};
  // The name is trimmed like the password and compared whole: "a" comes first in the list but does
  // not answer for "ab". Case counts here too, and a name that is not found gives nullptr.
  EXPECT_EQ(ModLogon::FindUser(users, QStringLiteral(" ab "))->UserName, QStringLiteral("ab"));
  EXPECT_EQ(ModLogon::FindUser(users, QStringLiteral("A")), nullptr);
}

// Gives each test its own attempts object, so wrong passwords are counted across the Confirm calls
// of one test and do not carry over into the next.
class LogonAttempts : public AppTestFolder {
 protected:
  void SetUp() override {
    AppTestFolder::SetUp();
    users = ClsUser::GetUsers().value();
  }
  // The list as a logon window would hold it, read once in SetUp. It does not follow later changes
  // to the rows; a test that needs the new state assigns it again.
  std::vector<ClsUser> users;
  ModLogon::Attempts attempts;

  // Reads the column itself with SQL rather than through ClsUser, so a test sees exactly what the
  // row holds.
  static QString StoredPassword(const QString& name) {
    auto config = Database::GetTemplateConnect(Database::ConfigKind);
    return Database::GetTemplateValue(QStringLiteral("SELECT USR_Pwd FROM TBL_User WHERE USR_Name=?"), *config, {name})
        .ToString();
  }
  // Writes the text straight into the row, past the hashing that saving a user does. One changed
  // row is expected, so a misspelt name is noticed. A failed ASSERT leaves only this helper; the
  // calling test runs on.
  static void KeepAsTyped(const QString& name, const QString& password) {
    auto config = Database::GetTemplateConnect(Database::ConfigKind);
    ASSERT_EQ(Database::ExecuteTemplate(QStringLiteral("UPDATE TBL_User SET USR_Pwd=? WHERE USR_Name=?"), *config,
                                        {password, name}),
              1);
  }
  // The files below the program folder (the configuration database and its log among them) that
  // hold the text.
  QStringList FilesHolding(const QString& text) const { return ::FilesHolding(Root(), text); }
};

TEST_F(LogonAttempts, APasswordSavedThroughTheEditorIsNowhereInTheFilesAndLogsOn) {
  const QString password = QStringLiteral("Qv9!plain");
  // Held open, the configuration database keeps what was written in its log, where it is read too.
  auto held = Database::GetTemplateConnect(Database::ConfigKind);
  ASSERT_TRUE(held);
  ASSERT_TRUE(held->Query(QStringLiteral("SELECT count(*) FROM TBL_User")));
  TempProgramFolder::LogOn(ClsUser::Admin);
  ClsUser record;
  // The password is given with a leading space but must log on without it further down, so saving
  // trims it before hashing.
  ASSERT_TRUE(ModUsers::SaveUser(record, {QStringLiteral("赵六"), QStringLiteral(" ") + password, 3, QString()}).saved);
  // Searched while the connection is still held, so that text left only in the database's log
  // would be found as well.
  EXPECT_EQ(FilesHolding(password), QStringList());
  EXPECT_TRUE(Passwords::IsHash(StoredPassword(QStringLiteral("赵六"))));
  // SaveUser puts the hash into the caller's record too, so the typed text does not live on there.
  EXPECT_TRUE(Passwords::IsHash(record.UserPwd));

  // The administrator who saved the user is cleared first. Otherwise the checks on CurrentUser
  // below could not tell a logon from what was left over.
  ModCommon::ClearCurrentUser();
  users = ClsUser::GetUsers().value();
  // Lower case changes only the Q of the password, which is enough to be refused: case counts
  // against a hash as it does against plain text.
  EXPECT_EQ(attempts.Confirm(users, QStringLiteral("赵六"), password.toLower()), ModLogon::Attempts::Result::Wrong);
  EXPECT_EQ(ModCommon::CurrentUser(), nullptr);
  EXPECT_EQ(attempts.Confirm(users, QStringLiteral("赵六"), password), ModLogon::Attempts::Result::Accepted);
  ASSERT_NE(ModCommon::CurrentUser(), nullptr);
  EXPECT_EQ(ModCommon::CurrentUser()->UserName, QStringLiteral("赵六"));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("您输入的密码不正确，请重新输入。")});
  // Letting go of the connection may fold the log into the database file, so the files are
  // searched a second time.
  held.reset();
  EXPECT_EQ(FilesHolding(password), QStringList());
}

TEST_F(LogonAttempts, APasswordAnOlderReleaseKeptAsTypedLogsOnOnceAndIsAHashAfterwards) {
  // The second looks like a hash, but an older release could keep no more than 20 characters:
  // it was typed, and is taken as typed.
  for (const QString& old : {QStringLiteral("old-pass7"), QStringLiteral("$argon2id$v=19$m=1")}) {
    SCOPED_TRACE(old.toStdString());
    prompter.Clear();
    KeepAsTyped(QStringLiteral("审核员"), old);
    users = ClsUser::GetUsers().value();
    // This logon compares the row as plain text and, once that matches, replaces it with a hash.
    // The current user must carry the same hash as the row, not the text that was read.
    EXPECT_EQ(attempts.Confirm(users, QStringLiteral("审核员"), old), ModLogon::Attempts::Result::Accepted);
    const QString stored = StoredPassword(QStringLiteral("审核员"));
    EXPECT_TRUE(Passwords::IsHash(stored)) << stored.toStdString();
    EXPECT_FALSE(stored.contains(old));
    ASSERT_NE(ModCommon::CurrentUser(), nullptr);
    EXPECT_EQ(ModCommon::CurrentUser()->UserPwd, stored);
    EXPECT_TRUE(ModCommon::CurrentUser()->IsDefault);

    // From now on the hash answers: the same password again, and nothing else.
    users = ClsUser::GetUsers().value();
    EXPECT_EQ(attempts.Confirm(users, QStringLiteral("审核员"), old), ModLogon::Attempts::Result::Accepted);
    // The same stored text shows that the second logon did not write the row again.
    EXPECT_EQ(StoredPassword(QStringLiteral("审核员")), stored);
    // Typing the stored hash itself must fail. If a hash were still compared as plain text, anyone
    // who could read the row could log on with it.
    EXPECT_EQ(attempts.Confirm(users, QStringLiteral("审核员"), stored), ModLogon::Attempts::Result::Wrong);
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("您输入的密码不正确，请重新输入。")});
  }
  EXPECT_EQ(FilesHolding(QStringLiteral("old-pass7")), QStringList());
}

TEST_F(LogonAttempts, AnEmptyPasswordStaysEmptyAndLogsOn) {
  // An empty stored password does not mean that anything goes: "x" is wrong, while two spaces are
  // trimmed to nothing and match. The row stays empty afterwards and is not turned into a hash.
  EXPECT_EQ(attempts.Confirm(users, QStringLiteral("输入员"), QStringLiteral("x")), ModLogon::Attempts::Result::Wrong);
  EXPECT_EQ(attempts.Confirm(users, QStringLiteral("输入员"), QStringLiteral("  ")), ModLogon::Attempts::Result::Accepted);
  EXPECT_EQ(StoredPassword(QStringLiteral("输入员")), QString());
  EXPECT_EQ(ModCommon::CurrentUser()->UserPwd, QString());
}

TEST_F(LogonAttempts, TheRowAsItStandsDecidesNotTheListTheWindowRead) {
  // Another copy of the program changed the password after this one read its list.
  const QString hash = Passwords::Stored(QStringLiteral("new")).value();
  // The row now holds a hash, while users still carries the empty password read in SetUp. An empty
  // entry would match the list but is refused; "new" matches the row.
  KeepAsTyped(QStringLiteral("主管"), hash);
  EXPECT_EQ(attempts.Confirm(users, QStringLiteral("主管"), QString()), ModLogon::Attempts::Result::Wrong);
  EXPECT_EQ(attempts.Confirm(users, QStringLiteral("主管"), QStringLiteral("new")), ModLogon::Attempts::Result::Accepted);
  EXPECT_EQ(ModCommon::CurrentUser()->UserPwd, hash);
}

TEST_F(LogonAttempts, TheRightPasswordMakesTheUserCurrentAndDefault) {
  EXPECT_EQ(attempts.Confirm(users, QStringLiteral("主管"), QString()), ModLogon::Attempts::Result::Accepted);
  ASSERT_NE(ModCommon::CurrentUser(), nullptr);
  EXPECT_EQ(ModCommon::CurrentUser()->UserName, QStringLiteral("主管"));
  EXPECT_EQ(ModCommon::CurrentUser()->UserAuth, 4);
  const std::vector<ClsUser> stored = ClsUser::GetUsers().value();
  // The default mark moves with the logon: read back from the database, 主管 has it and every other
  // user has lost it.
  for (const ClsUser& user : stored) {
    EXPECT_EQ(user.IsDefault, user.UserName == QStringLiteral("主管")) << user.UserName.toStdString();
  }
  EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(LogonAttempts, NoUserOfThatNameDoesNothing) {
  // An empty name finds nobody. That is not a wrong password: no message appears and nobody
  // becomes current.
  EXPECT_EQ(attempts.Confirm(users, QString(), QString()), ModLogon::Attempts::Result::NoUser);
  EXPECT_TRUE(prompter.Messages().empty());
  EXPECT_EQ(ModCommon::CurrentUser(), nullptr);
}

TEST_F(LogonAttempts, TheFifthWrongPasswordEndsTheProgram) {
  // The password box is emptied right after the wrong-password message, before the count is
  // looked at: the fifth time, before the limit is announced.
  QStringList emptiedAfter;
  // Records which messages had been shown at the moment Confirm calls back. A callback that came
  // too late the fifth time would record both texts joined by a bar instead of the first alone.
  const auto emptyPassword = [this, &emptiedAfter] { emptiedAfter << prompter.Texts().join(QLatin1Char('|')); };
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(attempts.Confirm(users, QStringLiteral("主管"), QStringLiteral("x"), emptyPassword),
              ModLogon::Attempts::Result::Wrong);
    // Cleared each time, so that every recorded entry holds one message and the four can be
    // compared with four equal texts.
    prompter.Clear();
  }
  EXPECT_EQ(endRequests, 0);
  EXPECT_EQ(emptiedAfter, QStringList(4, QStringLiteral("您输入的密码不正确，请重新输入。")));
  emptiedAfter.clear();
  EXPECT_EQ(attempts.Confirm(users, QStringLiteral("主管"), QStringLiteral("x"), emptyPassword),
            ModLogon::Attempts::Result::Exhausted);
  EXPECT_EQ(endRequests, 1);
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("您输入的密码不正确，请重新输入。"),
                                           QStringLiteral("错误次数超过限制。")}));
  EXPECT_EQ(emptiedAfter, QStringList{QStringLiteral("您输入的密码不正确，请重新输入。")});
}

TEST_F(LogonAttempts, ASuccessfulLogonDoesNotResetTheCount) {
  // Four wrong passwords, one right, one wrong: the last is the fifth wrong one and ends the
  // program, so the success in between has not set the count back.
  for (int i = 1; i <= 4; ++i) attempts.Confirm(users, QStringLiteral("主管"), QStringLiteral("x"));
  EXPECT_EQ(attempts.Confirm(users, QStringLiteral("主管"), QString()), ModLogon::Attempts::Result::Accepted);
  EXPECT_EQ(attempts.Confirm(users, QStringLiteral("主管"), QStringLiteral("x")), ModLogon::Attempts::Result::Exhausted);
  EXPECT_EQ(endRequests, 1);
}

TEST_F(LogonAttempts, AReadOnlyConfigurationRefusesTheLogonWithoutACurrentUser) {
  auto config = Database::GetTemplateConnect(Database::ConfigKind);
  ASSERT_TRUE(config);
  // The trigger aborts every UPDATE of TBL_User while reading still works, so the right password
  // is recognised and only the write that follows fails. Creating a trigger changes no rows, hence
  // a check for a result that is not negative.
  ASSERT_GE(Database::ExecuteTemplate(QStringLiteral("CREATE TRIGGER frozen BEFORE UPDATE ON TBL_User "
                                                     "BEGIN SELECT RAISE(ABORT, 'read-only'); END"),
                                      *config),
            0);
  Database::ReleaseConnection(config);
  // The password was right, yet the result is Failed and nobody is current: a user becomes current
  // only when the logon could also be written.
  EXPECT_EQ(attempts.Confirm(users, QStringLiteral("主管"), QString()), ModLogon::Attempts::Result::Failed);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("程序发生内部错误！")});
  EXPECT_EQ(ModCommon::CurrentUser(), nullptr);
}

// The list the window read was sound; another copy of the program replaced or removed the
// configuration database before 确定. The logon says so, as the window's loading does, where it
// told of an internal error and left the user without a reason.
TEST_F(LogonAttempts, AConfigurationGoneSinceTheListWasReadIsSaid) {
  const QString path = ProgramFolder::ConfigDbPath();
  const QString year = MakeSetFile(QStringLiteral("甲公司"), 2009);
  const std::vector<GoneConfiguration> cases = WaysTheConfigurationGoes(year);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round needs a sound configuration before put() spoils it, and the round before has
    // removed its file. The list in users stays the one from SetUp, as in a window opened earlier.
    ASSERT_TRUE(ProgramFolder::Prepare());
    prompter.Clear();
    c.put();
    EXPECT_EQ(attempts.Confirm(users, QStringLiteral("主管"), QString()), ModLogon::Attempts::Result::Failed);
    ASSERT_EQ(prompter.Messages().size(), 1u) << prompter.Texts().join(u'|').toStdString();
    EXPECT_EQ(prompter.Messages()[0].text,
              UnreadUserListText(c.why, QStringLiteral("不能登录")));
    EXPECT_EQ(prompter.Messages()[0].icon, Msg::Exclamation);
    EXPECT_EQ(ModCommon::CurrentUser(), nullptr);
    // Removes what put() left behind, so that the next round's Prepare does not start from a
    // spoilt file.
    QFile::remove(path);
  }
}

}  // namespace
