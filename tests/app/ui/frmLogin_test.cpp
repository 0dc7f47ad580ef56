/*
 * Works the set logon dialog through its own widgets and checks what follows: the current user,
 * the password row and the request to end the program. Tests lay their files down before building
 * frmLogin, then choose a set, a user and a password in that order, since choosing a set is what
 * fills the user list. Widgets are found by object name, so a renamed one gives a null pointer
 * here rather than a compile error. Prompts are read back from prompter and endings counted in
 * endRequests, so a test runs on past both.
 */
#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <unistd.h>

#include "AppWindows.h"
#include "app/StartChecks.h"
#include "app/ui/frmLogin.h"
#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/Passwords.h"
#include "data/ProgramFolder.h"
#include "data/User.h"
#include "support/AppTestFolder.h"
#include "support/Unremovable.h"

namespace {

class SetLogin : public AppTestFolder {
 protected:
  // A successful logon leaves the main window open after the dialog is gone, so windows are closed
  // before the base class tears down.
  void TearDown() override {
    AppWindows::CloseAll();
    AppTestFolder::TearDown();
  }
  // Creates an empty file, or empties one already there. The folder must exist, as open() makes
  // none. A failed ASSERT leaves only this helper; the calling test goes on.
  void Touch(const QString& relative) {
    QFile file(PathOf(relative));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  // A set's year-0 file with a user table of its own.
  void MakeYearZero(const QString& name) {
    const QString path = MakeSetFile(name, 0);
    DbConnection db;
    ASSERT_TRUE(db.Open(path));
    // The password is stored as plain text on purpose: the logon tests check whether it is turned
    // into a hash or left alone.
    ASSERT_TRUE(db.ExecuteScript(QStringLiteral(
        "CREATE TABLE TBL_User (USR_Id INTEGER PRIMARY KEY, USR_Name TEXT, USR_Desc TEXT, USR_Auth INTEGER, USR_Pwd TEXT);"
        "INSERT INTO TBL_User VALUES (1, '主管', '', 4, 'pw');")));
  }
  // Chooses the first set the dialog lists, then its first user, as a click on each list does.
  static void ChooseFirstSetAndUser(frmLogin& dialog) {
    // The set comes first because its activation fills the user list. Entry 0 is not a real
    // choice, so index 1 is the first. setCurrentIndex() does not emit activated(), which Qt keeps
    // for the user's own choice, hence the emit by hand.
    for (const char* name : {"ComboAccountWrapName", "ComboUserName"}) {
      auto* list = dialog.findChild<QComboBox*>(QString::fromLatin1(name));
      list->setCurrentIndex(1);
      Q_EMIT list->activated(1);
    }
  }
  ModStartup::Environment env{ModStartup::MinimumSqliteVersion, QStringLiteral("testhost")};
};

TEST_F(SetLogin, ListsTheDataFilesLyingInDb) {
  Touch(QStringLiteral("DB/甲.qzr"));
  Touch(QStringLiteral("DB/乙.QZR"));
  // Empty and with the same suffix as 甲.qzr, so only its name can keep it off the list. 乙.QZR
  // shows that the suffix is matched by case.
  Touch(QStringLiteral("DB/pellarowin.qzr"));
  ASSERT_TRUE(QFileInfo::exists(ProgramFolder::StatisticsDbPath())) << "the statistics database lies in DB too";
  frmLogin dialog(nullptr, env);
  auto* sets = dialog.findChild<QComboBox*>(QStringLiteral("ComboAccountWrapName"));
  QStringList items;
  for (int i = 0; i < sets->count(); ++i) items << sets->itemText(i);
  EXPECT_EQ(items, (QStringList{QStringLiteral("请选择．．．"), QStringLiteral("甲")}));
  EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("cmdConfirm"))->isEnabled());
}

TEST_F(SetLogin, LogsOnAUserOfTheSetFile) {
  Touch(QStringLiteral("DB/甲.qzr"));
  MakeYearZero(QStringLiteral("甲"));
  frmLogin dialog(nullptr, env);
  auto* sets = dialog.findChild<QComboBox*>(QStringLiteral("ComboAccountWrapName"));
  auto* users = dialog.findChild<QComboBox*>(QStringLiteral("ComboUserName"));
  sets->setCurrentIndex(1);
  Q_EMIT sets->activated(1);
  // One user in the table plus the leading entry makes two.
  ASSERT_EQ(users->count(), 2);
  users->setCurrentIndex(1);
  Q_EMIT users->activated(1);
  EXPECT_TRUE(dialog.findChild<QPushButton*>(QStringLiteral("cmdConfirm"))->isEnabled());

  // The blanks round the password must not count: " pw " has to match the stored "pw".
  dialog.findChild<QLineEdit*>(QStringLiteral("txtUserPwd"))->setText(QStringLiteral(" pw "));
  dialog.findChild<QPushButton*>(QStringLiteral("cmdConfirm"))->click();
  ASSERT_NE(ModCommon::CurrentUser(), nullptr);
  EXPECT_EQ(ModCommon::CurrentUser()->UserName, QStringLiteral("主管"));
  EXPECT_NE(frmMain::Instance(), nullptr);
  // The set file's password, kept as typed by an older release, is its hash from now on.
  const QString stored = Database::GetValue(QStringLiteral("SELECT USR_Pwd FROM TBL_User WHERE USR_Id=1"))->ToString();
  EXPECT_TRUE(Passwords::IsHash(stored)) << stored.toStdString();
  EXPECT_EQ(Passwords::Check(stored, QStringLiteral("pw")), Passwords::Verdict::Right);
  // The user in memory carries the new hash as well, not the text that was typed.
  EXPECT_EQ(ModCommon::CurrentUser()->UserPwd, stored);
}

// A set file nobody may write is still logged on to with a password an older release kept as
// typed; the row stays as it is.
TEST_F(SetLogin, LogsOnToASetFileItMayOnlyRead) {
  Touch(QStringLiteral("DB/甲.qzr"));
  MakeYearZero(QStringLiteral("甲"));
  const QString path = ProgramFolder::WrapFilePath(QStringLiteral("甲"), 0);
  ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
  // Permission bits do not stop root, so the file is also marked; where root cannot get the mark,
  // the test would prove nothing and is skipped.
  Unremovable mark(path);
  if (::geteuid() == 0 && !mark.Held()) GTEST_SKIP() << "root writes any file the file system does not mark immutable";
  frmLogin dialog(nullptr, env);
  ChooseFirstSetAndUser(dialog);
  dialog.findChild<QLineEdit*>(QStringLiteral("txtUserPwd"))->setText(QStringLiteral("pw"));
  dialog.findChild<QPushButton*>(QStringLiteral("cmdConfirm"))->click();
  // Released before the first ASSERT that could leave the test, as an immutable file cannot be
  // deleted.
  mark.Release();
  ASSERT_NE(ModCommon::CurrentUser(), nullptr);
  EXPECT_EQ(ModCommon::CurrentUser()->UserName, QStringLiteral("主管"));
  EXPECT_EQ(Database::GetValue(QStringLiteral("SELECT USR_Pwd FROM TBL_User WHERE USR_Id=1"))->ToString(),
            QStringLiteral("pw"));
}

TEST_F(SetLogin, APasswordChangeForASetUserUsesTheSystemUserOfThatName) {
  Touch(QStringLiteral("DB/甲.qzr"));
  MakeYearZero(QStringLiteral("甲"));
  // The set file numbers 主管 as 1, which is 管理员's id in the system.
  frmLogin dialog(nullptr, env);
  ChooseFirstSetAndUser(dialog);
  // Queued before the click, because click() does not return while a modal window runs its own
  // event loop. The timer fires inside that loop and closes the window.
  QTimer::singleShot(0, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  dialog.findChild<QPushButton*>(QStringLiteral("cmdPasswordEdit"))->click();
  ASSERT_NE(ModCommon::CurrentUser(), nullptr);
  EXPECT_EQ(ModCommon::CurrentUser()->UserID, QStringLiteral("4")) << "the system's 主管, not row 1";
}

// The configuration's user list that cannot be read is said as such, not as a user it lacks.
TEST_F(SetLogin, APasswordChangeWhenTheSystemUsersCannotBeReadSaysSo) {
  Touch(QStringLiteral("DB/甲.qzr"));
  MakeYearZero(QStringLiteral("甲"));
  frmLogin dialog(nullptr, env);
  ChooseFirstSetAndUser(dialog);
  const QString config = ProgramFolder::ConfigDbPath();
  // Removed only once the dialog is built and the user chosen, so that the failure falls on the
  // password button alone.
  ASSERT_TRUE(QFile::remove(config));
  dialog.findChild<QPushButton*>(QStringLiteral("cmdPasswordEdit"))->click();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("无法从配置数据库") + config +
                                          QStringLiteral("读取用户列表（database file not found: ") + config +
                                          QStringLiteral("），不能修改密码。请退出本系统后重新启动，系统启动时会检查配置数据库。")});
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no password window";
}

TEST_F(SetLogin, TheFifthWrongPasswordEndsTheProgram) {
  Touch(QStringLiteral("DB/甲.qzr"));
  MakeYearZero(QStringLiteral("甲"));
  frmLogin dialog(nullptr, env);
  ChooseFirstSetAndUser(dialog);
  for (int i = 0; i < 5; ++i) {
    dialog.findChild<QLineEdit*>(QStringLiteral("txtUserPwd"))->setText(QStringLiteral("x"));
    dialog.findChild<QPushButton*>(QStringLiteral("cmdConfirm"))->click();
  }
  // Five wrong tries, i from 0 to 4, make one request to end, not one for each try.
  EXPECT_EQ(endRequests, 1);
  EXPECT_EQ(prompter.Texts().last(), QStringLiteral("错误次数超过限制。"));
}

TEST_F(SetLogin, AWaitingUpgradeEndsTheProgramWhateverTheAnswer) {
  // Touch() creates no folders, so the path is made first.
  QDir().mkpath(PathOf(QStringLiteral("Update/download")));
  Touch(QStringLiteral("Update/download/update.txt"));
  // The answer must be set before the dialog is built, as the constructor itself asks the
  // question. Even Cancel leads to the one end request.
  prompter.Answer(Msg::Cancel);
  frmLogin dialog(nullptr, env);
  EXPECT_EQ(endRequests, 1);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("已有更新版本，是否立即升级程序？")});
}

}  // namespace
