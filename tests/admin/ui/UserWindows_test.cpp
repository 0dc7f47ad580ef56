// The user list and its editor inside the main window: who reaches them, add, change, the
// protected users, a self-edit seen in the status bar, a failed write that keeps the editor open,
// the search, and pictures of both windows.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "admin/ui/frmUserEdit.h"
#include "admin/ui/frmUserList.h"
#include "app/ui/frmLogon.h"
#include "app/ui/frmMain.h"
#include "app/ui/frmSystem.h"
#include "app/ui/Skin.h"
#include "app/ui/WindowCatalog.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Database.h"
#include "data/Passwords.h"
#include "data/ProgramFolder.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"
#include "support/AppTestFolder.h"
#include "app/ui/AppWindows.h"

namespace {

// Starts with six users: the four a new configuration holds (管理员, 输入员, 审核员 and 主管, with roles 1 to
// 4) and the two added here. Row counts and listed orders in the tests build on these six.
class UserWindows : public AppTestFolder {
 protected:
  // The real windows have to be registered and the operator logged on before the main window is
  // made, since it opens its child windows by name and sets its menu by the operator's role.
  void SetUp() override {
    AppTestFolder::SetUp();
    // Earlier tests in this process may have put stand-ins in place of the real windows.
    ModWindowCatalog::RegisterAll();
    frmLogon::Reset();
    ModSkin::EnsureSkinFiles();
    OpenSet(QStringLiteral("星光"), 2009);
    // The blanks in this password are meant: they show later whether a save left it exactly as it
    // was.
    zhang = Store(QStringLiteral("张三"), 2, QStringLiteral(" pw "));
    qian = Store(QStringLiteral("钱七"), 4, QString());
    LogOn(QStringLiteral("主管"));
    main = frmMain::ShowNew();
  }
  // Closes the windows while the databases behind them still exist.
  void TearDown() override {
    AppWindows::CloseAll();
    AppTestFolder::TearDown();
  }

  // Saves a user without going through the editor, so none of the editor's checks or changes apply
  // and the password is stored as given. Returns the id under which the row can be found after a
  // rename.
  static QString Store(const QString& name, int auth, const QString& pwd) {
    ClsUser user;
    user.UserName = name;
    user.UserAuth = auth;
    user.UserPwd = pwd;
    EXPECT_TRUE(user.Save());
    return user.UserID;
  }
  // Reads name|password|role from the table itself, past the user class and the list. An empty
  // text means there is no such user, or that the query failed.
  static QString Stored(const QString& id) {
    auto config = Database::GetTemplateConnect(Database::ConfigKind);
    const auto rows = Database::GetTemplateRecordSet(
        QStringLiteral("SELECT USR_Name||'|'||USR_Pwd||'|'||USR_Auth FROM TBL_User WHERE USR_Id=?"), *config, {id});
    return rows && rows->RecordCount() > 0 ? rows->Value(0, 0).ToString() : QString();
  }

  // Looks a widget up by object name and type, and notes a failure under that name if there is
  // none.
  template <typename T>
  static T* Child(QWidget* window, const char* name) {
    T* child = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  // Call this before the action that opens a modal window, because that action does not return
  // until the window closes. The timer fires once, inside the window's own loop. If no modal
  // window is open by then, the step is silently left out.
  static void WhenModal(std::function<void(QWidget*)> step) {
    QTimer::singleShot(0, qApp, [step = std::move(step)] {
      if (QWidget* modal = QApplication::activeModalWidget()) step(modal);
    });
  }
  // The editor the step gets; it is cancelled afterwards unless the step closed it. Each step
  // that ran counts in editorSteps.
  void WhenEditor(std::function<void(frmUserEdit*)> step) {
    WhenModal([this, step = std::move(step)](QWidget* modal) {
      auto* editor = qobject_cast<frmUserEdit*>(modal);
      ASSERT_NE(editor, nullptr) << modal->objectName().toStdString();
      // Counted before the step runs, so the number stands even if a check in the step leaves
      // early.
      ++editorSteps;
      step(editor);
      // A step that leaves the editor open, such as one after a refused save, would otherwise keep
      // the modal loop running and the test would hang.
      if (editor->isVisible()) editor->reject();
    });
  }

  // Goes through the menu item as a user would, so the operator must have the right to it. Used
  // again while the list is open, it gives back the same window.
  frmUserList* OpenList() {
    QAction* item = main->MenuAction(QStringLiteral("MenuSystemUser"));
    EXPECT_TRUE(item && item->isEnabled());
    if (item) item->trigger();
    QApplication::processEvents();
    return qobject_cast<frmUserList*>(ModWindows::FindLoaded(QStringLiteral("frmUserList")));
  }
  // Gives name|role name for the listed users from top to bottom. Grid rows count from 1, and the
  // last one is RowCount() itself.
  static QStringList Rows(const frmUserList* list) {
    QStringList rows;
    const GridModel& grid = list->Grid()->Model();
    for (int row = 1; row <= grid.RowCount(); ++row) {
      rows << grid.Text(row, frmUserList::kColName) + u'|' + grid.Text(row, frmUserList::kColAuth);
    }
    return rows;
  }
  // Makes the first row with this name the current one, which is the row the change and delete
  // buttons work on. If the name is not listed, the failure is noted and the selection stays where
  // it was.
  static void Select(frmUserList* list, const QString& name) {
    const GridModel& grid = list->Grid()->Model();
    for (int row = 1; row <= grid.RowCount(); ++row) {
      if (grid.Text(row, frmUserList::kColName) == name) {
        list->Grid()->SetCurrentCell(row, 1);
        return;
      }
    }
    ADD_FAILURE() << "not listed: " << name.toStdString();
  }
  // The panel is found by how its text begins, so it is found again after the name in it has
  // changed.
  QString OperatorPanel() const {
    for (QLabel* label : main->statusBar()->findChildren<QLabel*>()) {
      if (label->text().startsWith(QStringLiteral("当前操作员："))) return label->text();
    }
    return QString();
  }

  frmMain* main = nullptr;
  // Ids of 张三 (role 2) and 钱七 (role 4), used to read their rows whatever they are called by then.
  QString zhang, qian;
  // To be checked at the end of a test: the expectations inside a step count for nothing if the
  // editor did not open and the step did not run.
  int editorSteps = 0;
};

TEST_F(UserWindows, TheMenuItemAndThePanelLabelOpenTheListForAdministratorsAndSupervisors) {
  struct Case {
    const char* user;
    bool reaches;
  };
  const Case cases[] = {{"管理员", true}, {"输入员", false}, {"审核员", false}, {"主管", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user);
    LogOn(QString::fromUtf8(c.user));
    // The window was built for 主管 and does not follow a new log on by itself; the rights are
    // applied again here.
    main->SetMenu();
    QAction* menu = main->MenuAction(QStringLiteral("MainMenuSystem"));
    QAction* item = main->MenuAction(QStringLiteral("MenuSystemUser"));
    ASSERT_TRUE(menu && item);
    // An enabled item under a disabled menu cannot be reached, so both have to be open.
    EXPECT_EQ(menu->isEnabled() && item->isEnabled(), c.reaches);

    // A page of its own for this user, so that no state from the round before can show.
    frmSystem page;
    page.SetMenu();
    auto* label = Child<QLabel>(&page, "lblUser");
    EXPECT_EQ(label->isEnabled(), c.reaches);
    // Nothing more to try for these two roles: both ways in are closed.
    if (!c.reaches) continue;

    // The panel's label, then the menu item: one list, brought to the front, with its tab.
    QTest::mouseClick(label, Qt::LeftButton);
    QApplication::processEvents();
    auto* list = qobject_cast<frmUserList*>(ModWindows::FindLoaded(QStringLiteral("frmUserList")));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(ModWindows::IsChild(list));
    // The second way in finds the window that the first one opened instead of making another.
    EXPECT_EQ(OpenList(), list);
    EXPECT_EQ(main->MdiArea()->activeSubWindow(), ModWindows::FrameOf(list));
    QStringList tabs;
    for (int i = 0; i < main->TabStrip()->count(); ++i) tabs << main->TabStrip()->tabText(i);
    // One tab after two openings shows that the second did not add its own.
    EXPECT_EQ(tabs.count(QStringLiteral("权限管理")), 1);
    EXPECT_EQ(Rows(list), (QStringList{QStringLiteral("管理员|管理员"), QStringLiteral("输入员|输入员"),
                                       QStringLiteral("审核员|审核员"), QStringLiteral("主管|主管"),
                                       QStringLiteral("张三|输入员"), QStringLiteral("钱七|主管")}));
    ASSERT_TRUE(ModWindows::Unload(list));
    // Unloading may leave the deletion to a later event. Delivering it now keeps the old list from
    // being found in the next round.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(UserWindows, AddThroughTheEditor) {
  frmUserList* list = OpenList();
  ASSERT_NE(list, nullptr);
  // The step is prepared before F2 is pressed, since the key press does not return until the
  // editor is closed.
  WhenEditor([](frmUserEdit* editor) {
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("新增用户"));
    EXPECT_EQ(editor->Mode(), QStringLiteral("NEW"));
    // A new user has every box open.
    EXPECT_TRUE(Child<QLineEdit>(editor, "txtUsrPwd")->isEnabled());
    EXPECT_TRUE(Child<QComboBox>(editor, "cmbUsrAuth")->isEnabled());
    // The blanks around the name are cut off on saving: the list below shows 赵六 without them.
    Child<QLineEdit>(editor, "txtUsrName")->setText(QStringLiteral(" 赵六 "));
    QTest::keyClicks(Child<QLineEdit>(editor, "txtUsrPwd"), QStringLiteral("secret"));
    // The place in the box matches the role number, so 3 is 审核员.
    Child<QComboBox>(editor, "cmbUsrAuth")->setCurrentIndex(3);
    Child<QPushButton>(editor, "cmdSave")->click();
    EXPECT_FALSE(editor->isVisible());
  });
  QTest::keyClick(list->Grid(), Qt::Key_F2);
  EXPECT_EQ(editorSteps, 1);
  EXPECT_TRUE(Rows(list).contains(QStringLiteral("赵六|审核员")));
  ClsUser added;
  const std::vector<ClsUser> users = ClsUser::GetUsers().value();
  for (const ClsUser& user : users) {
    // If nobody matches, added keeps its empty password and the hash check below fails.
    if (user.UserName == QStringLiteral("赵六")) added = user;
  }
  // What is stored is a hash and not the typed text, so it is compared through Passwords::Check
  // and not with ==.
  EXPECT_TRUE(Passwords::IsHash(added.UserPwd)) << added.UserPwd.toStdString();
  EXPECT_EQ(Passwords::Check(added.UserPwd, QStringLiteral("secret")), Passwords::Verdict::Right);
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'\n').toStdString();
}

TEST_F(UserWindows, ChangeAnotherUsersRoleButNotHisPassword) {
  frmUserList* list = OpenList();
  ASSERT_NE(list, nullptr);
  Select(list, QStringLiteral("张三"));
  WhenEditor([](frmUserEdit* editor) {
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("修改用户"));
    auto* password = Child<QLineEdit>(editor, "txtUsrPwd");
    EXPECT_FALSE(password->isEnabled());
    EXPECT_TRUE(Child<QComboBox>(editor, "cmbUsrAuth")->isEnabled());
    Child<QComboBox>(editor, "cmbUsrAuth")->setCurrentIndex(3);
    // F3 saves from any of the boxes, but a disabled one takes no keys. As the password is closed
    // for another user, the key goes to the description.
    QTest::keyClick(password->isEnabled() ? password : Child<QLineEdit>(editor, "txtUsrDesc"), Qt::Key_F3);
    EXPECT_FALSE(editor->isVisible());
  });
  Child<QPushButton>(list, "cmdUpdate")->click();
  EXPECT_EQ(editorSteps, 1);
  // The role went from 2 to 3, while the password is still the plain text with its blanks. Saving
  // must not hash or trim a password nobody typed.
  EXPECT_EQ(Stored(zhang), QStringLiteral("张三| pw |3"));
  EXPECT_TRUE(Rows(list).contains(QStringLiteral("张三|审核员")));
}

TEST_F(UserWindows, StoredTextsLongerThanTheBoxesTakeOpenWholeAndMeetTheLengthRules) {
  frmUserList* list = OpenList();
  ASSERT_NE(list, nullptr);
  struct Case {
    const char* label;
    const char* column;
    const char* box;
    QString stored;  // longer than the box takes by typing
    QStringList messages;
    QString shown;  // what the box shows, where not the stored text
  };
  const Case cases[] = {
      {"a description within its rule is written back whole", "USR_Desc", "txtUsrDesc",
       QStringLiteral("述").repeated(60), {}, {}},
      // A hash is longer than any password: it is neither shown nor checked, and stays.
      {"another user's stored password is not shown and stays as stored", "USR_Pwd", "txtUsrPwd",
       QStringLiteral("p").repeated(25), {}, QStringLiteral("********")},
      {"a name past its rule is refused", "USR_Name", "txtUsrName", QStringLiteral("张").repeated(22),
       {QStringLiteral("用户姓名长度不能超过20！")}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A column name cannot be bound as a value, so it is put into the statement text. It comes
    // from the table above.
    const QString column = QString::fromLatin1(c.column);
    const auto stored = [&column, this] {
      auto config = Database::GetTemplateConnect(Database::ConfigKind);
      const auto rows = Database::GetTemplateRecordSet(
          QStringLiteral("SELECT %1 FROM TBL_User WHERE USR_Id=?").arg(column), *config, {zhang});
      return rows && rows->RecordCount() > 0 ? rows->Value(0, 0).ToString() : QString();
    };
    // Kept to put the row back at the end of the round; the next case looks for 张三 by name again.
    const QString before = stored();
    {
      auto config = Database::GetTemplateConnect(Database::ConfigKind);
      // Written straight to the table, because the box would not take so long a text by typing.
      // The result 1 confirms that exactly one row was changed.
      ASSERT_EQ(Database::ExecuteTemplate(QStringLiteral("UPDATE TBL_User SET %1=? WHERE USR_Id=?").arg(column), *config,
                                          {c.stored, zhang}),
                1);
    }
    prompter.Clear();
    // Searching reads the list anew, which brings the changed name into the grid before it is
    // looked up there.
    Child<QPushButton>(list, "cmdSearch")->click();
    Select(list, column == QLatin1String("USR_Name") ? c.stored : QStringLiteral("张三"));
    WhenEditor([&c](frmUserEdit* editor) {
      // Only the password case has a text of its own in shown: 25 letters are stored, but the box
      // holds eight stars.
      EXPECT_EQ(Child<QLineEdit>(editor, c.box)->text(), c.shown.isEmpty() ? c.stored : c.shown);
      // Saves with nothing changed. In the name case the 22 characters break the limit of 20, so
      // the save is refused and WhenEditor cancels the editor.
      QTest::keyClick(Child<QLineEdit>(editor, "txtUsrDesc"), Qt::Key_F3);
    });
    Child<QPushButton>(list, "cmdUpdate")->click();
    EXPECT_EQ(prompter.Texts(), c.messages);
    // The same expectation holds for three reasons: the description is written back uncut, the
    // password is not touched, and the long name is refused.
    EXPECT_EQ(stored(), c.stored);
    auto config = Database::GetTemplateConnect(Database::ConfigKind);
    Database::ExecuteTemplate(QStringLiteral("UPDATE TBL_User SET %1=? WHERE USR_Id=?").arg(column), *config,
                              {before, zhang});
  }
  EXPECT_EQ(editorSteps, 3);
}

TEST_F(UserWindows, TheProtectedUsersAndOneselfAreRefused) {
  // 钱七 is a 主管 by role but not one of the built-in users, so he may use the list and can meet the
  // rule about deleting oneself.
  LogOn(QStringLiteral("钱七"));
  frmUserList* list = OpenList();
  ASSERT_NE(list, nullptr);
  struct Case {
    const char* name;
    const char* button;
    const char* message;
  };
  const Case cases[] = {
      {"管理员", "cmdUpdate", "不能修改系统定义角色。"},
      {"主管", "cmdUpdate", "不能修改系统定义角色。"},
      {"审核员", "cmdDelete", "不能删除系统定义角色。"},
      {"钱七", "cmdDelete", "不能删除自己。"},
  };
  bool editorOpened = false;
  for (const Case& c : cases) {
    prompter.Clear();
    Select(list, QString::fromUtf8(c.name));
    // Just a guard: no window should open. If one did, it would be closed here and noted, where
    // otherwise the click would not return.
    WhenModal([&editorOpened](QWidget* modal) {
      editorOpened = true;
      modal->close();
    });
    Child<QPushButton>(list, c.button)->click();
    // With no modal loop to run it, the timer is still waiting. It has to fire in this round,
    // before the next case sets its own.
    QApplication::processEvents();
    EXPECT_EQ(prompter.Texts(), QStringList{QString::fromUtf8(c.message)}) << c.name;
  }
  EXPECT_FALSE(editorOpened);
  // The refused deletions removed nobody from the list.
  EXPECT_EQ(Rows(list).size(), 6);

  // Anyone else goes, after the question.
  prompter.Clear();
  Select(list, QStringLiteral("张三"));
  // The answer is laid ready first, because the question is asked and answered while the key press
  // is being handled.
  prompter.Answer(Msg::OK);
  QTest::keyClick(list->Grid(), Qt::Key_F4);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("确定删除该记录吗？")});
  EXPECT_FALSE(Rows(list).contains(QStringLiteral("张三|输入员")));
  // The row is gone from the table, not just from the grid.
  EXPECT_TRUE(Stored(zhang).isEmpty());
}

TEST_F(UserWindows, ASelfEditRenamesTheOperatorInTheStatusBar) {
  LogOn(QStringLiteral("钱七"));
  // The panel still shows the operator from before the new log on until it is filled again.
  main->ShowStatusBar();
  EXPECT_EQ(OperatorPanel(), QStringLiteral("当前操作员：钱七"));
  frmUserList* list = OpenList();
  ASSERT_NE(list, nullptr);
  Select(list, QStringLiteral("钱七"));
  WhenEditor([](frmUserEdit* editor) {
    // His own password, never his own role.
    EXPECT_TRUE(Child<QLineEdit>(editor, "txtUsrPwd")->isEnabled());
    EXPECT_FALSE(Child<QComboBox>(editor, "cmbUsrAuth")->isEnabled());
    Child<QLineEdit>(editor, "txtUsrName")->setText(QStringLiteral("钱七七"));
    QTest::keyClicks(Child<QLineEdit>(editor, "txtUsrPwd"), QStringLiteral("new"));
    Child<QPushButton>(editor, "cmdSave")->click();
  });
  // A double click on a row opens the editor as the change button does. The signal is sent
  // directly, so no place in the grid has to be worked out for a mouse click.
  Q_EMIT list->Grid()->cellDoubleClicked(list->Grid()->CurrentRow(), 1);
  EXPECT_EQ(editorSteps, 1);
  EXPECT_EQ(OperatorPanel(), QStringLiteral("当前操作员：钱七七"));
  // The operator held in memory is updated along with the table; the rest of the program reads the
  // name from there.
  EXPECT_EQ(ModCommon::CurrentUser()->UserName, QStringLiteral("钱七七"));
  const QString hash = ModCommon::CurrentUser()->UserPwd;
  EXPECT_EQ(Passwords::Check(hash, QStringLiteral("new")), Passwords::Verdict::Right);
  // Memory and table must hold the same hash. Role 4 is unchanged, as the role box was closed to
  // him.
  EXPECT_EQ(Stored(qian), QStringLiteral("钱七七|") + hash + QStringLiteral("|4"));
}

// The password a user has is shown as the same dots whatever it is; he keeps it by leaving the box
// alone, replaces it by typing, and logs on with the new one.
TEST_F(UserWindows, ASelfEditKeepsOrReplacesThePasswordByTyping) {
  {
    auto config = Database::GetTemplateConnect(Database::ConfigKind);
    // Stored as plain text, so that the first case can compare it letter by letter: a save that
    // hashed it, or stored the dots, would show.
    ASSERT_EQ(Database::ExecuteTemplate(QStringLiteral("UPDATE TBL_User SET USR_Pwd='pw7' WHERE USR_Id=?"), *config, {qian}),
              1);
  }
  LogOn(QStringLiteral("钱七"));
  frmUserList* list = OpenList();
  ASSERT_NE(list, nullptr);
  struct Case {
    const char* label;
    std::function<void(QLineEdit*)> type;
    const char* password;  // the new one; nullptr where the stored one stays as it was
  };
  // The order matters: the first case expects pw7 still in the table, and the second one replaces
  // it.
  const Case cases[] = {
      {"left alone, even with the dots clicked into", [](QLineEdit* box) { QTest::keyClick(box, Qt::Key_End); }, nullptr},
      {"replaced by typing",
       [](QLineEdit* box) {
         // Clears the dots first, so that the new password is n3w alone and not dots with n3w
         // behind them.
         QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
         QTest::keyClick(box, Qt::Key_Backspace);
         QTest::keyClicks(box, QStringLiteral("n3w"));
       },
       "n3w"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Select(list, QStringLiteral("钱七"));
    WhenEditor([&c](frmUserEdit* editor) {
      auto* password = Child<QLineEdit>(editor, "txtUsrPwd");
      // Eight characters for a password of three, so the box does not give away its length either.
      EXPECT_EQ(password->text(), QStringLiteral("********"));
      EXPECT_EQ(password->echoMode(), QLineEdit::Password);
      password->setFocus();
      c.type(password);
      AppWindows::Screenshot(editor, QStringLiteral("frmUserEdit-own-password"));
      QTest::keyClick(password, Qt::Key_F3);
      EXPECT_FALSE(editor->isVisible());
    });
    Child<QPushButton>(list, "cmdUpdate")->click();
    EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'\n').toStdString();
    // Field 1 of name|password|role is the password.
    const QString stored = Stored(qian).section(u'|', 1, 1);
    if (c.password) {
      // The replaced password is stored as a hash, and the operator in memory has to carry the
      // same one, or his next self-edit would start from the old value.
      EXPECT_EQ(Passwords::Check(stored, QString::fromUtf8(c.password)), Passwords::Verdict::Right) << stored.toStdString();
      EXPECT_EQ(ModCommon::CurrentUser()->UserPwd, stored);
    } else {
      EXPECT_EQ(stored, QStringLiteral("pw7"));
    }
  }
  EXPECT_EQ(editorSteps, 2);
}

TEST_F(UserWindows, AFailedSaveKeepsTheEditorOpen) {
  frmUserList* list = OpenList();
  ASSERT_NE(list, nullptr);
  {
    auto config = Database::GetTemplateConnect(Database::ConfigKind);
    // The trigger aborts an update of the user table but not a read. The list and the editor open
    // as usual, and just the save fails.
    ASSERT_GE(Database::ExecuteTemplate(
                  QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON TBL_User BEGIN SELECT RAISE(ABORT, 'x'); END"),
                  *config),
              0);
  }
  Select(list, QStringLiteral("张三"));
  bool stayedOpen = false;
  WhenEditor([&stayedOpen](frmUserEdit* editor) {
    Child<QLineEdit>(editor, "txtUsrName")->setText(QStringLiteral("张三丰"));
    // Called directly to get at its result, which a click on the button would not hand back.
    EXPECT_FALSE(editor->cmdSave_Click());
    // Noted inside the step, because WhenEditor cancels the open editor right after it.
    stayedOpen = editor->isVisible();
    EXPECT_EQ(Child<QLineEdit>(editor, "txtUsrName")->text(), QStringLiteral("张三丰"));
  });
  Child<QPushButton>(list, "cmdUpdate")->click();
  EXPECT_EQ(editorSteps, 1);
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("程序发生内部错误！")});
  // The new name reached neither the table nor, as the next check shows, the list.
  EXPECT_EQ(Stored(zhang), QStringLiteral("张三| pw |2"));
  EXPECT_TRUE(Rows(list).contains(QStringLiteral("张三|输入员")));
}

// A user table that cannot be read lists nobody, and says so each time the list is read.
TEST_F(UserWindows, AListThatCannotBeReadIsSaid) {
  const QString config = ProgramFolder::ConfigDbPath();
  const QString kept = config + QStringLiteral(".kept");
  // Moving the file away makes the read fail while the main window is already up. It is moved back
  // at the end.
  ASSERT_TRUE(QFile::rename(config, kept));
  // The message names the file and carries the reason given by the database layer between the
  // brackets.
  const QString said = QStringLiteral("无法从配置数据库") + config + QStringLiteral("读取用户列表（database file not found: ") +
                       config + QStringLiteral("），不能列出用户。请退出本系统后重新启动，系统启动时会检查配置数据库。");
  frmUserList* list = OpenList();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(Rows(list).isEmpty());
  EXPECT_EQ(prompter.Texts(), QStringList{said});
  // Without this the second reading could not be told from the first, as both give the same
  // message.
  prompter.Clear();
  Child<QPushButton>(list, "cmdSearch")->click();
  EXPECT_EQ(prompter.Texts(), QStringList{said});
  // A search that finds nobody opens frmLoading. A failed read must not, since it would tell the
  // user that there are no such users.
  EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmLoading")), nullptr) << "no note of an empty result";
  ASSERT_TRUE(QFile::rename(kept, config));
}

TEST_F(UserWindows, SearchAndClear) {
  frmUserList* list = OpenList();
  ASSERT_NE(list, nullptr);
  auto* name = Child<QLineEdit>(list, "txtUsrName");
  auto* role = Child<QComboBox>(list, "cmbUsrAuth");
  // The name is searched as a part: 员 fits 管理员, 输入员 and 审核员. Role 2 fits 输入员 and 张三. The two
  // conditions apply together, which leaves 输入员.
  name->setText(QStringLiteral("员"));
  role->setCurrentIndex(2);
  Child<QPushButton>(list, "cmdSearch")->click();
  EXPECT_EQ(Rows(list), QStringList{QStringLiteral("输入员|输入员")});

  // An add outside the conditions in force is stored but not listed.
  WhenEditor([](frmUserEdit* editor) {
    Child<QLineEdit>(editor, "txtUsrName")->setText(QStringLiteral("孙八"));
    // 孙八 has the role searched for, but no 员 in his name.
    Child<QComboBox>(editor, "cmbUsrAuth")->setCurrentIndex(2);
    editor->cmdSave_Click();
  });
  Child<QPushButton>(list, "cmdAdd")->click();
  EXPECT_EQ(editorSteps, 1);
  // The list was read again under the same conditions, so the new user does not appear although he
  // is stored; the full list at the end counts him.
  EXPECT_EQ(Rows(list), QStringList{QStringLiteral("输入员|输入员")});

  name->setText(QStringLiteral("无此人"));
  Child<QPushButton>(list, "cmdSearch")->click();
  EXPECT_TRUE(Rows(list).isEmpty());
  EXPECT_TRUE(ModWindows::FindLoaded(QStringLiteral("frmLoading")));

  // Enter goes on to the next box, as Tab would.
  QApplication::setActiveWindow(main);
  // hasFocus() is true only in the active window, so the focus check below would fail without
  // waiting for this.
  ASSERT_TRUE(AppWindows::WaitActive(main));
  name->setFocus();
  QTest::keyClick(name, Qt::Key_Return);
  EXPECT_TRUE(role->hasFocus());

  Child<QPushButton>(list, "cmdClear")->click();
  // Clearing empties both conditions, with place 0 standing for any role, and reads the list
  // again.
  EXPECT_TRUE(name->text().isEmpty());
  EXPECT_EQ(role->currentIndex(), 0);
  // The six users of the fixture and 孙八.
  EXPECT_EQ(Rows(list).size(), 7);
}

TEST_F(UserWindows, TheEditorsNameBoxTakesNoPaste) {
  frmUserList* list = OpenList();
  ASSERT_NE(list, nullptr);
  // The clipboard needs a text, or a paste that did work would leave no trace in the box.
  QApplication::clipboard()->setText(QStringLiteral("粘贴"));
  WhenEditor([](frmUserEdit* editor) {
    for (const char* box : {"txtUsrName", "txtUsrDesc"}) {
      auto* edit = Child<QLineEdit>(editor, box);
      edit->setFocus();
      QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
      QTest::keyClicks(edit, "a*b");
      // One comparison covers two rules: the pasted text is missing, and the star was dropped from
      // a*b while the letters around it stayed.
      EXPECT_EQ(edit->text(), QStringLiteral("ab")) << box;
      // The context menu would be another way to paste, so it is switched off as well.
      EXPECT_EQ(edit->contextMenuPolicy(), Qt::NoContextMenu) << box;
    }
  });
  Child<QPushButton>(list, "cmdAdd")->click();
  EXPECT_EQ(editorSteps, 1);
}

// Saves pictures of the list inside the main window, the list alone and the editor, to be looked
// at by a person. The one check at the end makes sure that the editor really opened for its
// picture.
TEST_F(UserWindows, Screenshots) {
  frmUserList* list = OpenList();
  ASSERT_NE(list, nullptr);
  Select(list, QStringLiteral("张三"));
  QApplication::processEvents();
  AppWindows::Screenshot(main, QStringLiteral("frmUserListInMain"));
  AppWindows::Screenshot(list, QStringLiteral("frmUserList"));
  WhenEditor([](frmUserEdit* editor) {
    QApplication::processEvents();
    AppWindows::Screenshot(editor, QStringLiteral("frmUserEdit"));
  });
  Child<QPushButton>(list, "cmdUpdate")->click();
  EXPECT_EQ(editorSteps, 1);
}

}  // namespace
