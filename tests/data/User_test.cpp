/*
 * Exercises user records against the configuration database of a temporary program folder:
 * listing, adding, changing, deleting and choosing the default. Changes are read back through
 * GetUsers, so the tests see what was stored and not what the object in hand holds. Positions and
 * counts rest on the four users the database starts with. The last two tests cover the current
 * user, shared in memory, and the users read from an opened set file.
 */
#include "data/Database.h"
#include "data/ProgramFolder.h"
#include "data/User.h"
#include "support/TempProgramFolder.h"

#include <QFile>

namespace {

class UserTest : public TempProgramFolder {
 protected:
  // A failed read is recorded as a test failure and becomes an empty list, so callers can use the
  // result directly.
  static std::vector<ClsUser> Users() {
    auto users = ClsUser::GetUsers();
    EXPECT_TRUE(users.has_value());
    return users.value_or(std::vector<ClsUser>{});
  }
  // Gathers the names of all defaults instead of stopping at the first, so that two defaults at
  // once would be noticed.
  static QStringList Defaults() {
    QStringList names;
    for (const ClsUser& u : Users()) {
      if (u.IsDefault) names << u.UserName;
    }
    return names;
  }
};

TEST_F(UserTest, GetUsersReadsEveryRow) {
  const auto users = Users();
  ASSERT_EQ(users.size(), 4u);
  EXPECT_EQ(users[0].UserID, QStringLiteral("1"));
  EXPECT_EQ(users[0].UserName, QStringLiteral("管理员"));
  EXPECT_EQ(users[0].UserAuth, ClsUser::Admin);
  EXPECT_TRUE(users[0].IsDefault);
  EXPECT_EQ(users[3].UserName, QStringLiteral("主管"));
  EXPECT_EQ(users[3].UserAuth, ClsUser::Supervisor);
  EXPECT_TRUE(users[3].UserPwd.isEmpty());
  EXPECT_TRUE(users[3].IsDisplay);
}

// An empty table gives a list with nothing in it, whereas a table that cannot be read gives no
// list; the next test covers that side.
TEST_F(UserTest, GetUsersOfAnEmptyTableIsAnEmptyList) {
  auto config = Database::GetTemplateConnect(Database::ConfigKind);
  ASSERT_EQ(Database::ExecuteTemplate(QStringLiteral("DELETE FROM TBL_User"), *config), 4);
  const auto users = ClsUser::GetUsers();
  ASSERT_TRUE(users.has_value());
  EXPECT_TRUE(users->empty());
}

TEST_F(UserTest, GetUsersWithoutTheConfigurationDatabaseIsNothingAndLogged) {
  ASSERT_TRUE(QFile::remove(ProgramFolder::ConfigDbPath()));
  EXPECT_FALSE(ClsUser::GetUsers().has_value());
  const QStringList log = ReadLines(QStringLiteral("Logs/20090331.log"));
  // The failure is logged once, under the name of the step that could not connect.
  ASSERT_EQ(log.size(), 1);
  EXPECT_TRUE(log[0].contains(QStringLiteral("GetTemplateConnect")));
}

// Quotes, a semicolon and a comment mark must come back unchanged. The new key, 5 after the four
// existing rows, has to reach the object itself, because later updates find the row by UserID.
TEST_F(UserTest, SaveKeepsTextsAsTypedAndReadsTheNewKeyBack) {
  ClsUser user;
  user.UserName = QStringLiteral("O'Brien");
  user.UserPwd = QStringLiteral("a'b;--");
  user.UserDesc = QStringLiteral("出纳'");
  user.UserAuth = ClsUser::Enterer;
  ASSERT_TRUE(user.Save());
  EXPECT_EQ(user.UserID, QStringLiteral("5"));

  const auto users = Users();
  ASSERT_EQ(users.size(), 5u);
  EXPECT_EQ(users[4].UserName, QStringLiteral("O'Brien"));
  EXPECT_EQ(users[4].UserPwd, QStringLiteral("a'b;--"));
  EXPECT_EQ(users[4].UserDesc, QStringLiteral("出纳'"));
  EXPECT_TRUE(users[4].IsDisplay);  // new users are offered at logon
  EXPECT_FALSE(users[4].IsDefault);
}

TEST_F(UserTest, UpDataRewritesTheRowAndReportsWhatHappened) {
  ClsUser user = Users()[3];
  user.UserPwd = QStringLiteral("it's new");
  user.IsDisplay = false;
  EXPECT_TRUE(user.UpData());
  EXPECT_EQ(Users()[3].UserPwd, QStringLiteral("it's new"));
  EXPECT_FALSE(Users()[3].IsDisplay);

  // An update needs an existing row: both an empty key and the unknown key 99 report failure, and
  // neither may add a user.
  ClsUser unsaved;
  unsaved.UserName = QStringLiteral("nobody");
  EXPECT_FALSE(unsaved.UpData());
  unsaved.UserID = QStringLiteral("99");
  EXPECT_FALSE(unsaved.UpData());
  EXPECT_EQ(Users().size(), 4u);

  // With the database gone the call fails by its return value alone; no message is shown, so
  // telling the user is left to the caller.
  ASSERT_TRUE(QFile::remove(ProgramFolder::ConfigDbPath()));
  EXPECT_FALSE(user.UpData());
  EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(UserTest, DelDataRemovesTheRow) {
  EXPECT_TRUE(Users()[1].DelData());
  const auto users = Users();
  ASSERT_EQ(users.size(), 3u);
  // The third user has moved up into the place of the deleted one.
  EXPECT_EQ(users[1].UserName, QStringLiteral("审核员"));
}

TEST_F(UserTest, SetDefaultLeavesExactlyOneDefault) {
  EXPECT_TRUE(ClsUser::SetDefault(4));
  EXPECT_EQ(Defaults(), QStringList{QStringLiteral("主管")});
  EXPECT_TRUE(ClsUser::SetDefault(4));
  EXPECT_EQ(Defaults(), QStringList{QStringLiteral("主管")});
  // A key without a row still reports success, yet the old default is cleared, so afterwards
  // nobody is the default.
  EXPECT_TRUE(ClsUser::SetDefault(77));
  EXPECT_TRUE(Defaults().isEmpty());
}

// Before anyone is set, the pointer is null and the name is empty, so a reader of the pointer must
// check it first. A change made through the pointer is seen by the next reader.
TEST_F(UserTest, CurrentUserIsSharedByEveryReader) {
  EXPECT_EQ(ModUser::GetCurrentUserName(), QString());
  EXPECT_EQ(ModCommon::CurrentUser(), nullptr);
  ModCommon::SetCurrentUser(Users()[3]);
  EXPECT_EQ(ModUser::GetCurrentUserName(), QStringLiteral("主管"));
  ModCommon::CurrentUser()->UserPwd = QStringLiteral("it's");
  EXPECT_EQ(ModCommon::CurrentUser()->UserPwd, QStringLiteral("it's"));  // kept as typed
}

// These lookups go to the set that is open, not to the configuration database, so the same name
// can be known in one and missing in the other.
TEST_F(UserTest, GetUserByNameReadsTheOpenSetFile) {
  MakeSetFile(QStringLiteral("甲公司"), 2009);
  ASSERT_TRUE(Database::OpenWrap(QStringLiteral("甲公司"), 2009));
  EXPECT_FALSE(ModUser::GetUserByName(QStringLiteral("主管")).has_value());  // no user table in this file
  EXPECT_EQ(ModUser::GetUserNamesOfOpenSet(), std::nullopt);  // unread, never a set without users

  // The table gets only these five columns, so the lookup must manage without the default and
  // display marks.
  ASSERT_GE(Database::ExecuteSql(QStringLiteral(
                "CREATE TABLE TBL_User(USR_Id INTEGER PRIMARY KEY, USR_Name TEXT, USR_Desc TEXT, USR_Auth INTEGER, USR_Pwd TEXT)")),
            0);
  // Key 8 on the only row shows that UserID comes from the stored key and not from the row's
  // position.
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_User VALUES(8, ?, '', 4, 'pw')"), {QStringLiteral("O'Neil")}), 1);
  const auto found = ModUser::GetUserByName(QStringLiteral("O'Neil"));
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->UserID, QStringLiteral("8"));
  EXPECT_EQ(found->UserAuth, 4);
  EXPECT_EQ(found->UserPwd, QStringLiteral("pw"));
  EXPECT_FALSE(ModUser::GetUserByName(QStringLiteral("nobody")).has_value());
  EXPECT_EQ(ModUser::GetUserNamesOfOpenSet(), QStringList{QStringLiteral("O'Neil")});
}

}  // namespace
