// The user administration's rules: which users the list shows and protects, the editor's checks in
// their order, and its add and change with bound values, a password that only its owner writes, a
// failed write that changes nothing, and a self-edit that changes the current user.

#include <gtest/gtest.h>

#include <functional>

#include "admin/Users.h"
#include "app/PasswordChange.h"
#include "data/Database.h"
#include "data/Passwords.h"
#include "data/ProgramFolder.h"
#include "support/TempProgramFolder.h"

namespace {

class UsersTest : public TempProgramFolder {
 protected:
  void SetUp() override {
    TempProgramFolder::SetUp();
    // Beside the four users named after the roles: a second supervisor and two clerks, one of them
    // hidden. Only a supervisor or an administrator manages users: the supervisor is logged on.
    zhang = Store(QStringLiteral("张三"), 4, QStringLiteral(" pw "), QStringLiteral("出纳"));
    li = Store(QStringLiteral("李四"), 3, QStringLiteral("x"), QStringLiteral(""));
    hidden = Store(QStringLiteral("王五"), 2, QStringLiteral(""), QStringLiteral(""));
    ConfigExec(QStringLiteral("UPDATE TBL_User SET USR_Display=0 WHERE USR_Id=?"), {hidden});
    LogOn(IdOf(QStringLiteral("主管")));
  }
  void TearDown() override {
    ModCommon::ClearCurrentUser();
    TempProgramFolder::TearDown();
  }

  static void ConfigExec(const QString& sql, const DbParams& params = {}) {
    auto config = Database::GetTemplateConnect(Database::ConfigKind);
    ASSERT_TRUE(config);
    ASSERT_GE(Database::ExecuteTemplate(sql, *config, params), 0) << sql.toStdString();
  }
  static QString Store(const QString& name, int auth, const QString& pwd, const QString& desc) {
    ClsUser user;
    user.UserName = name;
    user.UserAuth = auth;
    user.UserPwd = pwd;
    user.UserDesc = desc;
    EXPECT_TRUE(user.Save());
    return user.UserID;
  }
  // name|password|role|description as stored; "" when the row is gone.
  static QString Stored(const QString& id) {
    auto config = Database::GetTemplateConnect(Database::ConfigKind);
    const auto rows = Database::GetTemplateRecordSet(
        QStringLiteral("SELECT USR_Name||'|'||USR_Pwd||'|'||USR_Auth||'|'||USR_Desc FROM TBL_User WHERE USR_Id=?"),
        *config, {id});
    return rows && rows->RecordCount() > 0 ? rows->Value(0, 0).ToString() : QString();
  }
  static ClsUser User(const QString& id) {
    const std::vector<ClsUser> users = ClsUser::GetUsers().value();
    for (const ClsUser& user : users) {
      if (user.UserID == id) return user;
    }
    ADD_FAILURE() << "no user " << id.toStdString();
    return {};
  }
  static QString IdOf(const QString& name) {
    const std::vector<ClsUser> users = ClsUser::GetUsers().value();
    for (const ClsUser& user : users) {
      if (user.UserName == name) return user.UserID;
    }
    return QString();
  }
  void LogOn(const QString& id) { ModCommon::SetCurrentUser(User(id)); }
  // Every write to TBL_User fails from now on, as a full disk or a locked file would make it.
  static void BreakWrites() {
    for (const char* what : {"INSERT", "UPDATE"}) {
      ConfigExec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON TBL_User BEGIN SELECT RAISE(ABORT, 'refused'); END")
                     .arg(QString::fromLatin1(what)));
    }
  }
  QString LastText() const { return prompter.Messages().empty() ? QString() : prompter.Messages().back().text; }

  QString zhang, li, hidden;
};

TEST_F(UsersTest, RoleNamesAndTheProtectedUsers) {
  const std::pair<int, const char*> roles[] = {{0, ""}, {1, "管理员"}, {2, "输入员"}, {3, "审核员"}, {4, "主管"}, {5, ""}};
  for (const auto& [auth, name] : roles) EXPECT_EQ(ModUsers::GetAuthName(auth), QString::fromUtf8(name)) << auth;
  EXPECT_EQ(ModUsers::RoleItems(), (QStringList{QStringLiteral("请选择．．．"), QStringLiteral("管理员"),
                                                 QStringLiteral("输入员"), QStringLiteral("审核员"), QStringLiteral("主管")}));
  for (const char* name : {"管理员", "输入员", "审核员", "主管"}) EXPECT_TRUE(ModUsers::IsSystemUserName(QString::fromUtf8(name)));
  for (const char* name : {"管理员 ", "主管A", "张三", ""}) EXPECT_FALSE(ModUsers::IsSystemUserName(QString::fromUtf8(name)));
}

TEST_F(UsersTest, TheListShowsTheShownUsersThatMatchNameAndRole) {
  struct Case {
    const char* search;
    int auth;
    const char* listed;
  };
  const Case cases[] = {
      {"", 0, "管理员 输入员 审核员 主管 张三 李四"},
      {"", 2, "输入员"},
      {"", 4, "主管 张三"},
      {"三", 0, "张三"},
      {"员", 3, "审核员"},
      {" 三", 0, ""},  // blanks typed are part of the text
      {"王", 0, ""},   // hidden whatever the conditions
      {"张三", 3, ""},
  };
  const std::vector<ClsUser> users = *ClsUser::GetUsers();
  for (const Case& c : cases) {
    QStringList names;
    for (const ClsUser& user : ModUsers::Listed(users, QString::fromUtf8(c.search), c.auth)) names << user.UserName;
    EXPECT_EQ(names.join(u' '), QString::fromUtf8(c.listed)) << c.search << " " << c.auth;
  }
  ClsUser latin;
  latin.UserName = QStringLiteral("Anna");
  latin.IsDisplay = true;
  EXPECT_FALSE(ModUsers::IsListed(latin, QStringLiteral("anna"), 0));  // letter case counts
}

TEST_F(UsersTest, ModifyAndDeleteRefuseTheProtectedUsersAndOneself) {
  LogOn(zhang);
  struct Case {
    const char* name;
    QString id;
    const char* modify;  // "" when allowed
    const char* remove;
  };
  const Case cases[] = {
      {"管理员", IdOf(QStringLiteral("管理员")), "不能修改系统定义角色。", "不能删除系统定义角色。"},
      {"主管", IdOf(QStringLiteral("主管")), "不能修改系统定义角色。", "不能删除系统定义角色。"},
      {"张三", zhang, "", "不能删除自己。"},
      {"李四", li, "", ""},
      {"", QString(), "没有用户信息!", "没有用户信息!"},
  };
  for (const Case& c : cases) {
    prompter.Clear();
    EXPECT_EQ(ModUsers::CanModify(QString::fromUtf8(c.name), c.id), *c.modify == 0) << c.name;
    EXPECT_EQ(LastText(), QString::fromUtf8(c.modify)) << c.name;
    prompter.Clear();
    EXPECT_EQ(ModUsers::CanDelete(QString::fromUtf8(c.name), c.id), *c.remove == 0) << c.name;
    EXPECT_EQ(LastText(), QString::fromUtf8(c.remove)) << c.name;
  }
  // A protected user found by his name, not his role: a clerk who is a reviewer is no role user.
  EXPECT_TRUE(ModUsers::CanModify(QStringLiteral("李四"), li));
}

TEST_F(UsersTest, DeleteAsksFirst) {
  prompter.Answer(Msg::Cancel);
  EXPECT_EQ(ModUsers::DeleteUser(li), ModUsers::DeleteResult::Cancelled);
  EXPECT_FALSE(Stored(li).isEmpty());
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].text, QStringLiteral("确定删除该记录吗？"));
  EXPECT_EQ(prompter.Messages()[0].icon, Msg::Question);

  prompter.Answer(Msg::OK);
  EXPECT_EQ(ModUsers::DeleteUser(li), ModUsers::DeleteResult::Deleted);
  EXPECT_TRUE(Stored(li).isEmpty());
}

TEST_F(UsersTest, TheEditorChecksInOrder) {
  const QString longName(21, QChar(u'甲'));
  const QString longPwd(21, QLatin1Char('p'));
  const QString longDesc(101, QLatin1Char('d'));
  struct Case {
    const char* mode;
    ModUsers::UserInput input;
    QString recordId;
    ModUsers::Field focus;
    const char* message;  // "" when every check passes
  };
  const Case cases[] = {
      {"NEW", {QStringLiteral(" 机制A "), {}, 0, {}}, {}, ModUsers::Field::Name, "用户名不能为 机制A ,请修改用户名"},
      {"NEW", {QStringLiteral("机制"), {}, 2, {}}, {}, ModUsers::Field::Name, "用户名不能为机制,请修改用户名"},
      {"NEW", {QStringLiteral("机"), {}, 2, {}}, {}, ModUsers::Field::None, ""},
      {"NEW", {QStringLiteral("小机制"), {}, 2, {}}, {}, ModUsers::Field::None, ""},
      {"NEW", {QStringLiteral("   "), {}, 0, {}}, {}, ModUsers::Field::Name, "用户姓名不能为空！"},
      {"NEW", {QStringLiteral("赵六"), {}, 0, {}}, {}, ModUsers::Field::Role, "请选择用户权限！"},
      {"NEW", {longName, {}, 2, {}}, {}, ModUsers::Field::Name, "用户姓名长度不能超过20！"},
      {"NEW", {QStringLiteral("赵六"), longPwd, 2, {}}, {}, ModUsers::Field::Password, "用户密码长度不能超过20！"},
      {"NEW",
       {QStringLiteral("赵六"), QStringLiteral(" ") + QString(20, u'p') + QStringLiteral(" "), 2, {}},
       {},
       ModUsers::Field::None,
       ""},
      {"NEW", {QStringLiteral("赵六"), {}, 2, longDesc}, {}, ModUsers::Field::Description, "用户说明长度不能超过100！"},
      {"NEW", {QStringLiteral("赵六"), {}, 2, QString(100, u'd')}, {}, ModUsers::Field::None, ""},
      {"NEW", {QStringLiteral(" 张三 "), {}, 2, {}}, {}, ModUsers::Field::Name, "该用户姓名已存在，无法添加！"},
      {"NEW", {QStringLiteral("王五"), {}, 2, {}}, {}, ModUsers::Field::Name, "该用户姓名已存在，无法添加！"},
      {"EDIT", {QStringLiteral("张三"), {}, 2, {}}, zhang, ModUsers::Field::None, ""},
      {"EDIT", {QStringLiteral("李四"), {}, 2, {}}, zhang, ModUsers::Field::Name, "该用户姓名已存在，无法修改！"},
  };
  for (const Case& c : cases) {
    prompter.Clear();
    EXPECT_EQ(ModUsers::CheckInput(QString::fromLatin1(c.mode), c.input, c.recordId), c.focus)
        << c.input.name.toStdString();
    EXPECT_EQ(LastText(), QString::fromUtf8(c.message)) << c.input.name.toStdString();
    if (*c.message) {
      // The name prefix is a notice; every other refusal a warning.
      const bool prefix = QString::fromUtf8(c.message).startsWith(QStringLiteral("用户名不能为"));
      EXPECT_EQ(prompter.Messages().back().icon, prefix ? Msg::Information : Msg::Exclamation) << c.message;
      EXPECT_EQ(prompter.Messages().back().caption, QStringLiteral("提示信息"));
    }
  }
}

TEST_F(UsersTest, AddingStoresTheTrimmedTextsAsTyped) {
  ClsUser record;
  const ModUsers::SaveOutcome outcome =
      ModUsers::SaveUser(record, {QStringLiteral("  赵六 "), QStringLiteral(" it's "), 3, QStringLiteral(" 复核 ")});
  ASSERT_TRUE(outcome.saved) << LastText().toStdString();
  EXPECT_FALSE(record.UserID.isEmpty());
  // The password is kept as its hash, in the table and in memory alike; the quote is its own
  // character.
  EXPECT_EQ(Stored(record.UserID), QStringLiteral("赵六|") + record.UserPwd + QStringLiteral("|3|复核"));
  EXPECT_TRUE(Passwords::IsHash(record.UserPwd));
  EXPECT_EQ(Passwords::Check(record.UserPwd, QStringLiteral("it's")), Passwords::Verdict::Right);
  EXPECT_TRUE(User(record.UserID).IsDisplay);

  ClsUser again;
  const ModUsers::SaveOutcome twice = ModUsers::SaveUser(again, {QStringLiteral("赵六"), {}, 2, {}});
  EXPECT_FALSE(twice.saved);
  EXPECT_EQ(twice.focus, ModUsers::Field::Name);
  EXPECT_EQ(LastText(), QStringLiteral("用户名已经存在请重新输入!"));
  EXPECT_TRUE(again.UserID.isEmpty());
}

TEST_F(UsersTest, ChangingAnotherUserKeepsHisPasswordAsStored) {
  ClsUser record = User(zhang);
  EXPECT_FALSE(ModUsers::RightsFor(record).password);
  EXPECT_TRUE(ModUsers::RightsFor(record).role);
  // The disabled box shows his password; what it holds is never written back.
  ASSERT_TRUE(ModUsers::SaveUser(record, {QStringLiteral("张三丰"), QStringLiteral("pw"), 3, QStringLiteral("出纳")}).saved);
  EXPECT_EQ(Stored(zhang), QStringLiteral("张三丰| pw |3|出纳"));
  EXPECT_EQ(record.UserName, QStringLiteral("张三丰"));
  EXPECT_EQ(ModCommon::CurrentUser()->UserName, QStringLiteral("主管"));
}

TEST_F(UsersTest, ASelfEditChangesTheCurrentUser) {
  LogOn(zhang);
  ClsUser record = User(zhang);
  EXPECT_TRUE(ModUsers::RightsFor(record).password);
  EXPECT_FALSE(ModUsers::RightsFor(record).role);
  const ModUsers::SaveOutcome outcome =
      ModUsers::SaveUser(record, {QStringLiteral("张小三"), QStringLiteral("o'k"), 4, QStringLiteral("出纳")});
  ASSERT_TRUE(outcome.saved);
  EXPECT_TRUE(outcome.currentUserChanged);
  const QString hash = ModCommon::CurrentUser()->UserPwd;
  EXPECT_EQ(Passwords::Check(hash, QStringLiteral("o'k")), Passwords::Verdict::Right);
  EXPECT_EQ(Stored(zhang), QStringLiteral("张小三|") + hash + QStringLiteral("|4|出纳"));
  EXPECT_EQ(ModCommon::CurrentUser()->UserName, QStringLiteral("张小三"));
}

TEST_F(UsersTest, ASelfEditKeepsAnUntouchedPasswordAndEmptiesAnEmptiedOne) {
  LogOn(zhang);
  struct Case {
    const char* label;
    std::optional<QString> typed;
    QString stored;
  };
  const Case cases[] = {
      {"left as shown: the stored password stays, even one kept as typed", std::nullopt, QStringLiteral(" pw ")},
      {"emptied", QStringLiteral("  "), QString()},
  };
  for (const Case& c : cases) {
    ConfigExec(QStringLiteral("UPDATE TBL_User SET USR_Pwd=' pw ' WHERE USR_Id=?"), {zhang});
    ClsUser record = User(zhang);
    ASSERT_TRUE(ModUsers::SaveUser(record, {QStringLiteral("张三"), c.typed, 4, QStringLiteral("出纳")}).saved) << c.label;
    EXPECT_EQ(Stored(zhang), QStringLiteral("张三|") + c.stored + QStringLiteral("|4|出纳")) << c.label;
    EXPECT_EQ(ModCommon::CurrentUser()->UserPwd, c.stored) << c.label;
  }
}

// The list reads every user once; a password changed after that (the user's own change, or the
// hash a logon made of a password an older release kept as typed) is what the row keeps when the
// list's record of him is saved with the password left as shown.
TEST_F(UsersTest, ASaveKeepsThePasswordTheRowHoldsNowNotTheOneTheListRead) {
  ConfigExec(QStringLiteral("UPDATE TBL_User SET USR_Pwd='pw' WHERE USR_Id=?"), {zhang});
  LogOn(zhang);
  struct Case {
    const char* label;
    QString id;
    std::function<void()> meanwhile;
    QString password;  // what logs him on afterwards
  };
  const Case cases[] = {
      {"his own, changed from the menu", zhang,
       [] { ASSERT_EQ(ModPassword::Change(QStringLiteral("pw"), QStringLiteral("new"), QStringLiteral("new")), ModPassword::Outcome::Saved); },
       QStringLiteral("new")},
      {"another's, made a hash by his logon", li,
       [this] { ASSERT_EQ(ClsUser::LogOn(li, QStringLiteral("x")), ClsUser::LogOnResult::Accepted); },
       QStringLiteral("x")},
  };
  for (const Case& c : cases) {
    ClsUser listed = User(c.id);
    c.meanwhile();
    const QString now = User(c.id).UserPwd;
    ASSERT_TRUE(Passwords::IsHash(now)) << c.label;
    ASSERT_TRUE(ModUsers::SaveUser(listed, {listed.UserName, std::nullopt, 4, QStringLiteral("改过")}).saved) << c.label;
    EXPECT_EQ(Stored(c.id), listed.UserName + QLatin1Char('|') + now + QStringLiteral("|4|改过")) << c.label;
    EXPECT_EQ(listed.UserPwd, now) << c.label;
    EXPECT_EQ(Passwords::Check(User(c.id).UserPwd, c.password), Passwords::Verdict::Right) << c.label;
  }
  // His own record in memory is the row as it now stands: the next change asks for the new password.
  EXPECT_EQ(Passwords::Check(ModCommon::CurrentUser()->UserPwd, QStringLiteral("new")), Passwords::Verdict::Right);
}

TEST_F(UsersTest, RenamingRefusesAStoredNameButNotOnesOwn) {
  ClsUser record = User(zhang);
  // Unchanged: no duplicate test at all.
  EXPECT_TRUE(ModUsers::SaveUser(record, {QStringLiteral("张三"), {}, 4, {}}).saved);
  EXPECT_EQ(Stored(zhang), QStringLiteral("张三| pw |4|"));

  // Another stored name, hidden or not, and one's own name with blanks added.
  for (const char* typed : {"李四", "王五", "张三 "}) {
    prompter.Clear();
    ClsUser before = User(zhang);
    ClsUser target = before;
    const ModUsers::SaveOutcome outcome = ModUsers::SaveUser(target, {QString::fromUtf8(typed), {}, 2, {}});
    EXPECT_FALSE(outcome.saved) << typed;
    EXPECT_EQ(LastText(), QStringLiteral("用户名已经存在请重新输入!")) << typed;
    EXPECT_EQ(target.UserName, before.UserName) << typed;
    EXPECT_EQ(target.UserAuth, before.UserAuth) << typed;
    EXPECT_EQ(Stored(zhang), QStringLiteral("张三| pw |4|")) << typed;
  }
}

// Without the stored names nothing can be said about a duplicate: the editor's check, an add and a
// rename say that the list cannot be read, naming the configuration database, and write nothing.
TEST_F(UsersTest, AUserListThatCannotBeReadIsSaidAndNothingIsSaved) {
  const QString config = ProgramFolder::ConfigDbPath();
  const QString kept = config + QStringLiteral(".kept");
  ClsUser renamed = User(zhang);
  ASSERT_TRUE(QFile::rename(config, kept));
  const QString said = QStringLiteral("无法从配置数据库") + config + QStringLiteral("读取用户列表（database file not found: ") +
                       config + QStringLiteral("），不能保存用户。请退出本系统后重新启动，系统启动时会检查配置数据库。");
  EXPECT_EQ(ModUsers::CheckInput(QStringLiteral("NEW"), {QStringLiteral("赵六"), {}, 2, {}}, {}), ModUsers::Field::Name);
  EXPECT_EQ(LastText(), said);
  EXPECT_EQ(prompter.Messages().back().icon, Msg::Exclamation);
  prompter.Clear();
  ClsUser fresh;
  EXPECT_FALSE(ModUsers::SaveUser(fresh, {QStringLiteral("赵六"), {}, 2, {}}).saved);
  EXPECT_EQ(LastText(), said);
  EXPECT_TRUE(fresh.UserID.isEmpty());
  prompter.Clear();
  EXPECT_FALSE(ModUsers::SaveUser(renamed, {QStringLiteral("张小三"), {}, 4, {}}).saved);
  EXPECT_EQ(LastText(), said);
  EXPECT_EQ(renamed.UserName, QStringLiteral("张三"));
  ASSERT_TRUE(QFile::rename(kept, config));
  EXPECT_EQ(Stored(zhang), QStringLiteral("张三| pw |4|出纳"));
  EXPECT_TRUE(IdOf(QStringLiteral("赵六")).isEmpty());
}

TEST_F(UsersTest, AFailedWriteIsReportedAndChangesNothing) {
  LogOn(zhang);
  BreakWrites();
  ClsUser self = User(zhang);
  const ModUsers::SaveOutcome update = ModUsers::SaveUser(self, {QStringLiteral("张小三"), QStringLiteral("new"), 4, {}});
  EXPECT_FALSE(update.saved);
  EXPECT_FALSE(update.currentUserChanged);
  EXPECT_EQ(LastText(), QStringLiteral("程序发生内部错误！"));
  EXPECT_EQ(self.UserName, QStringLiteral("张三"));
  EXPECT_EQ(self.UserPwd, QStringLiteral(" pw "));
  EXPECT_EQ(ModCommon::CurrentUser()->UserName, QStringLiteral("张三"));
  EXPECT_EQ(Stored(zhang), QStringLiteral("张三| pw |4|出纳"));

  prompter.Clear();
  ClsUser fresh;
  EXPECT_FALSE(ModUsers::SaveUser(fresh, {QStringLiteral("赵六"), {}, 2, {}}).saved);
  EXPECT_EQ(LastText(), QStringLiteral("程序发生内部错误！"));
  EXPECT_TRUE(fresh.UserID.isEmpty());
  EXPECT_TRUE(IdOf(QStringLiteral("赵六")).isEmpty());

  // A user deleted meanwhile by another workstation: nothing to update is a failure too.
  ConfigExec(QStringLiteral("DROP TRIGGER refuse_UPDATE"));
  ClsUser gone = User(li);
  ConfigExec(QStringLiteral("DELETE FROM TBL_User WHERE USR_Id=?"), {li});
  prompter.Clear();
  EXPECT_FALSE(ModUsers::SaveUser(gone, {QStringLiteral("李四"), {}, 2, {}}).saved);
  EXPECT_EQ(LastText(), QStringLiteral("程序发生内部错误！"));
}

}  // namespace
