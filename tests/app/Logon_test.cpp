#include <gtest/gtest.h>

#include "app/Logon.h"
#include "data/Database.h"
#include "data/User.h"
#include "support/AppTestFolder.h"

namespace {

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
  auto choices = ModLogon::ShownUsers({User("a", true, false), User("b", false, true), User("c", true, false)});
  EXPECT_EQ(choices.names, (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
  EXPECT_EQ(choices.defaultIndex, 0);
  choices = ModLogon::ShownUsers({User("b", false, true), User("c", true, false)});
  EXPECT_EQ(choices.defaultIndex, -1);
}

TEST(LogonUsers, PasswordsAreComparedWithoutTheTypedOuterSpaces) {
  EXPECT_TRUE(ModLogon::PasswordMatches(User("a", true, false, "pw"), QStringLiteral(" pw ")));
  EXPECT_FALSE(ModLogon::PasswordMatches(User("a", true, false, " pw"), QStringLiteral(" pw")));
  EXPECT_FALSE(ModLogon::PasswordMatches(User("a", true, false, "Pw"), QStringLiteral("pw")));
  const std::vector<ClsUser> users{User("a", true, false), User("ab", true, false)};
  EXPECT_EQ(ModLogon::FindUser(users, QStringLiteral(" ab "))->UserName, QStringLiteral("ab"));
  EXPECT_EQ(ModLogon::FindUser(users, QStringLiteral("A")), nullptr);
}

class LogonAttempts : public AppTestFolder {
 protected:
  void SetUp() override {
    AppTestFolder::SetUp();
    users = ClsUser::GetUsers().value();
  }
  std::vector<ClsUser> users;
  ModLogon::Attempts attempts;
};

TEST_F(LogonAttempts, TheRightPasswordMakesTheUserCurrentAndDefault) {
  EXPECT_EQ(attempts.Confirm(users, QStringLiteral("主管"), QString()), ModLogon::Attempts::Result::Accepted);
  ASSERT_NE(ModCommon::CurrentUser(), nullptr);
  EXPECT_EQ(ModCommon::CurrentUser()->UserName, QStringLiteral("主管"));
  EXPECT_EQ(ModCommon::CurrentUser()->UserAuth, 4);
  const std::vector<ClsUser> stored = ClsUser::GetUsers().value();
  for (const ClsUser& user : stored) {
    EXPECT_EQ(user.IsDefault, user.UserName == QStringLiteral("主管")) << user.UserName.toStdString();
  }
  EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(LogonAttempts, NoUserOfThatNameDoesNothing) {
  EXPECT_EQ(attempts.Confirm(users, QString(), QString()), ModLogon::Attempts::Result::NoUser);
  EXPECT_TRUE(prompter.Messages().empty());
  EXPECT_EQ(ModCommon::CurrentUser(), nullptr);
}

TEST_F(LogonAttempts, TheFifthWrongPasswordEndsTheProgram) {
  // The password box is emptied right after the wrong-password message, before the count is
  // looked at: the fifth time, before the limit is announced.
  QStringList emptiedAfter;
  const auto emptyPassword = [this, &emptiedAfter] { emptiedAfter << prompter.Texts().join(QLatin1Char('|')); };
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(attempts.Confirm(users, QStringLiteral("主管"), QStringLiteral("x"), emptyPassword),
              ModLogon::Attempts::Result::Wrong);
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
  for (int i = 1; i <= 4; ++i) attempts.Confirm(users, QStringLiteral("主管"), QStringLiteral("x"));
  EXPECT_EQ(attempts.Confirm(users, QStringLiteral("主管"), QString()), ModLogon::Attempts::Result::Accepted);
  EXPECT_EQ(attempts.Confirm(users, QStringLiteral("主管"), QStringLiteral("x")), ModLogon::Attempts::Result::Exhausted);
  EXPECT_EQ(endRequests, 1);
}

TEST_F(LogonAttempts, AReadOnlyConfigurationRefusesTheLogonWithoutACurrentUser) {
  auto config = Database::GetTemplateConnect(Database::ConfigKind);
  ASSERT_TRUE(config);
  ASSERT_GE(Database::ExecuteTemplate(QStringLiteral("CREATE TRIGGER frozen BEFORE UPDATE ON TBL_User "
                                                     "BEGIN SELECT RAISE(ABORT, 'read-only'); END"),
                                      *config),
            0);
  Database::ReleaseConnection(config);
  EXPECT_EQ(attempts.Confirm(users, QStringLiteral("主管"), QString()), ModLogon::Attempts::Result::Failed);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("程序发生内部错误！")});
  EXPECT_EQ(ModCommon::CurrentUser(), nullptr);
}

}  // namespace
