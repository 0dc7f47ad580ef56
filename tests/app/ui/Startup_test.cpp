/*
 * Runs the program's start as a user goes through it: the start checks, the logon, the choice of a
 * set and the main window. The fixture's helpers open the logon and press its buttons, and a
 * chooser given to frmLogon stands in for the set window where a test is not about it. Messages go
 * to a scripted prompter that records them, except in the later tests, which install the real
 * message boxes. Those boxes block their caller, so the answer is put on a timer before the call
 * that brings the box up. Requests to end the program are counted, and the test goes on after
 * them.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>

#include "AppWindows.h"
#include "accountsets/IdentityTaking.h"
#include "admin/PendingUpgrade.h"
#include "admin/ExternalPrograms.h"
#include "app/MenuRules.h"
#include "app/StartChecks.h"
#include "app/ui/frmLogon.h"
#include "app/ui/frmMain.h"
#include "app/ui/WindowCatalog.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/DbConnection.h"
#include "data/ModLog.h"
#include "data/ProgramFolder.h"
#include "data/User.h"
#include "platform/ui/QtPrompter.h"
#include "support/AppTestFolder.h"
#include "support/GoneConfiguration.h"
#include "support/Unremovable.h"

namespace {

// Answers the box the program shows once the event loop turns, as a user at the keyboard would.
void AnswerNextBox(QTimer& timer, const std::function<void(QMessageBox*)>& answer) {
  // The timer is the caller's, so that it can be stopped when no box came. With a delay of 0 it
  // fires at the first turn of an event loop, which is the loop of the modal box itself.
  timer.setSingleShot(true);
  // The answer is copied into the slot, because the std::function made from the caller's lambda is
  // gone when this helper returns, before the timer fires.
  QObject::connect(&timer, &QTimer::timeout, [answer] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) answer(box);
  });
  timer.start(0);
}

// From a fresh program folder: the logon window, the chooser, the main window.
class Startup : public AppTestFolder {
 protected:
  // The logon is reached through a static Instance, so each test resets it once the program folder
  // and the window catalogue are in place.
  void SetUp() override {
    AppTestFolder::SetUp();
    ModWindowCatalog::RegisterAll();
    frmLogon::Reset();
  }
  // The reverse of SetUp: the windows go before the folder they work on.
  void TearDown() override {
    AppWindows::CloseAll();
    AppTestFolder::TearDown();
  }

  // The version and computer name are fixed here and not read from the machine, so that the start
  // checks come out the same wherever the tests run.
  frmLogon* StartProgram() {
    frmLogon* logon = frmLogon::Instance({ModStartup::MinimumSqliteVersion, QStringLiteral("testhost")});
    logon->ShowForm();
    return logon;
  }
  // The click runs the whole logon, chooser included, before it returns, so callers check the
  // outcome on the next line. A user not in the list gives index -1, which leaves the box with no
  // choice.
  void Choose(frmLogon* logon, const QString& user, const QString& password) {
    auto* box = logon->findChild<QComboBox*>(QStringLiteral("ComboUserName"));
    box->setCurrentIndex(box->findText(user));
    logon->findChild<QLineEdit*>(QStringLiteral("txtUserPwd"))->setText(password);
    logon->findChild<QPushButton*>(QStringLiteral("cmdConfirm"))->click();
  }
  // The label has to exist, as the result of findChild is used unchecked; the tests ask for 1 to
  // 3.
  QString Panel(frmMain* main, int i) {
    return main->findChild<QLabel*>(QStringLiteral("Panel%1").arg(i))->text();
  }
};

TEST_F(Startup, TheLogonOffersTheUsersWithTheDefaultPreselected) {
  frmLogon* logon = StartProgram();
  EXPECT_TRUE(logon->isVisible());
  EXPECT_EQ(logon->windowTitle(), QStringLiteral("系统登录"));
  auto* box = logon->findChild<QComboBox*>(QStringLiteral("ComboUserName"));
  ASSERT_EQ(box->count(), 4);
  EXPECT_EQ(box->currentText(), QStringLiteral("管理员"));
  EXPECT_FALSE(box->isEditable());
  EXPECT_EQ(logon->findChild<QPushButton*>(QStringLiteral("cmdConfirm"))->text(), QStringLiteral("确 定(&N)"));
  EXPECT_EQ(logon->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->text(), QStringLiteral("取 消(ESC)"));
  EXPECT_EQ(logon->findChild<QLabel*>(QStringLiteral("lblUpdateDate"))->text(), QStringLiteral("更新日期：2009.04.09"));
  // The name handed over in StartProgram is the one the rest of the program now reports.
  EXPECT_EQ(ModCommon::GetComputerName(), QStringLiteral("testhost"));
  AppWindows::Screenshot(logon, QStringLiteral("frmLogon"));
}

// The logon reads the users afresh at each showing. A list it cannot read (the configuration
// database replaced or removed while the program ran) is said, naming the file and why, and never
// shown as a list of nobody.
TEST_F(Startup, AUserListTheLogonCannotReadIsSaid) {
  const QString path = ProgramFolder::ConfigDbPath();
  const QString year = MakeSetFile(QStringLiteral("甲公司"), 2009);
  const std::vector<GoneConfiguration> cases = WaysTheConfigurationGoes(year);
  for (const GoneConfiguration& c : cases) {
    SCOPED_TRACE(c.name);
    AppWindows::CloseAll();
    frmLogon::Reset();
    // The order matters: Prepare puts a good configuration in place, the case then spoils it, and
    // only after that is the logon shown, which is when the list is read.
    ASSERT_TRUE(ProgramFolder::Prepare());
    prompter.Clear();
    c.put();
    frmLogon* logon = StartProgram();
    // Asserted, not expected, because the next lines index the first message. Exactly one also
    // means that the failure is not reported twice.
    ASSERT_EQ(prompter.Messages().size(), 1u) << prompter.Texts().join(u'\n').toStdString();
    EXPECT_EQ(prompter.Messages()[0].text,
              UnreadUserListText(c.why, QStringLiteral("不能登录")));
    EXPECT_EQ(prompter.Messages()[0].icon, Msg::Exclamation);
    // The window stays for its 取 消, which ends the program.
    EXPECT_TRUE(logon->isVisible());
    EXPECT_EQ(logon->findChild<QComboBox*>(QStringLiteral("ComboUserName"))->count(), 0);
    // A file the case left at this path would otherwise still be there when the next turn calls
    // Prepare.
    QFile::remove(path);
  }
}

TEST_F(Startup, TheSupervisorReachesTheChooser) {
  frmLogon* logon = StartProgram();
  QWidget* caller = nullptr;
  // The chooser's result decides what follows: -1, as here, is a choice cancelled; 0, in the tests
  // below, is a set opened and leads on to the main window.
  frmLogon::SetChooser([&caller](QWidget* c) {
    caller = c;
    return -1;
  });
  Choose(logon, QStringLiteral("主管"), QString());
  EXPECT_EQ(caller, logon);
  ASSERT_NE(ModCommon::CurrentUser(), nullptr);
  EXPECT_EQ(ModCommon::CurrentUser()->UserAuth, ClsUser::Supervisor);
  // Cancelled: the logon stays, and the user is already the default.
  EXPECT_TRUE(logon->isVisible());
  EXPECT_EQ(frmMain::Instance(), nullptr);
  const std::vector<ClsUser> stored = ClsUser::GetUsers().value();
  // In a fresh folder 管理员 is the preselected user. The mark has to move, not be added: on for 主管
  // and off for the other users.
  for (const ClsUser& user : stored) {
    EXPECT_EQ(user.IsDefault, user.UserName == QStringLiteral("主管"));
  }
  EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(Startup, TheRealChooserOpensOverTheLogon) {
  frmLogon* logon = StartProgram();
  QString seen;
  QRect chooser;
  // Queued before Choose, which does not return while the chooser is up. No chooser is set in this
  // test, so the logon opens the real window.
  QTimer::singleShot(0, [&seen, &chooser] {
    QWidget* modal = QApplication::activeModalWidget();
    // With no modal window the name stays empty, and the comparison after Choose fails instead of
    // the test hanging.
    if (!modal) return;
    seen = modal->objectName();
    // On a real display the window manager frames the chooser once it is up.
    if (QTest::qWaitForWindowExposed(modal)) QTest::qWait(200);
    // The frame is measured, not the client area, since it is the framed window that has to cover
    // the logon.
    chooser = modal->frameGeometry();
    AppWindows::Screenshot(modal, QStringLiteral("frmSelectWrap-over-frmLogon"));
    // Closing without a choice ends the modal loop, so Choose returns with the logon still up and
    // no main window made.
    modal->close();
  });
  Choose(logon, QStringLiteral("主管"), QString());
  EXPECT_EQ(seen, QStringLiteral("frmSelectWrap"));
  // The chooser hides the logon whole: no edge of it (its version strip) shows around the chooser.
  EXPECT_TRUE(chooser.contains(logon->frameGeometry())) << "chooser " << chooser.width() << "x" << chooser.height()
                                                          << " at " << chooser.x() << "," << chooser.y() << ", logon "
                                                          << logon->frameGeometry().width() << "x"
                                                          << logon->frameGeometry().height() << " at "
                                                          << logon->frameGeometry().x() << ","
                                                          << logon->frameGeometry().y();
  EXPECT_TRUE(logon->isVisible());
  EXPECT_EQ(frmMain::Instance(), nullptr);
}

TEST_F(Startup, WithASetTheMainWindowShowsTheSupervisorsMenus) {
  const QString path = MakeSetFile(QStringLiteral("星光"), 2009);
  SetState state;
  // With periods 1 and 2 closed the set stands in period 3, which the second panel is expected to
  // show as 2009年3期.
  state.closedThrough = 2;
  WriteSetState(path, 2009, state);
  frmLogon* logon = StartProgram();
  // A set that fails to open is reported as a cancelled choice, so the test then stops at the
  // missing main window.
  frmLogon::SetChooser([](QWidget*) { return OpenAsCurrentSet(QStringLiteral("星光"), 2009) ? 0 : -1; });
  Choose(logon, QStringLiteral("主管"), QString());

  frmMain* main = frmMain::Instance();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->isVisible());
  EXPECT_FALSE(logon->isVisible());
  // The logon is still used through the same pointer after it was unloaded: unloading takes it out
  // of the registry but keeps the object, which 系统登录 shows again later.
  EXPECT_TRUE(logon->IsClose());
  EXPECT_FALSE(ModWindows::IsRegistered(logon)) << "the logon is unloaded, not merely hidden";

  // Role 4 on a started set: every ruled menu enabled, the four pages but the initialisation hub.
  for (const QString& control : ModMenuRules::RuledControls()) {
    EXPECT_TRUE(main->MenuRuleState().IsEnabled(control)) << control.toStdString();
  }
  for (const char* menu : {"MainMenuWrap", "MainMenuBasic", "MainMenuGDZC", "MainMenuBill", "MainMenuBook",
                           "MenuYearEndHandle", "MainMenuReport", "MainMenuSystem", "MainWangLai", "MenuTools",
                           "MainMenuWindow", "MainMenuHelp"}) {
    EXPECT_TRUE(main->MenuAction(QString::fromLatin1(menu))->isEnabled()) << menu;
  }
  EXPECT_TRUE(main->MenuAction(QStringLiteral("MenuWrapSelect"))->isEnabled());
  EXPECT_TRUE(main->MenuAction(QStringLiteral("MenuAbout"))->isEnabled());
  // isVisibleTo asks whether the button would show with the main window, so the answer does not
  // depend on what the display has drawn so far.
  EXPECT_FALSE(main->findChild<QWidget*>(QStringLiteral("picMenu0"))->isVisibleTo(main));
  for (int i = 1; i <= 4; ++i) {
    EXPECT_TRUE(main->findChild<QWidget*>(QStringLiteral("picMenu%1").arg(i))->isVisibleTo(main)) << i;
  }

  // The first page is the accounting-process page, with its tab.
  auto* strip = main->findChild<QTabBar*>(QStringLiteral("tsFrmList"));
  // Asserted because the text of tab 0 is read next; a count of 1 also shows that no second page
  // was opened at the start.
  ASSERT_EQ(strip->count(), 1);
  EXPECT_EQ(strip->tabText(0), QStringLiteral("账务处理"));
  EXPECT_TRUE(ModWindows::IsChild(ModWindows::FindLoaded(QStringLiteral("frmBook"))));

  EXPECT_EQ(Panel(main, 1), QStringLiteral("当前账套名称：星光"));
  EXPECT_EQ(Panel(main, 2), QStringLiteral("当前期间：2009年3期"));
  EXPECT_EQ(Panel(main, 3), QStringLiteral("当前操作员：主管"));

  // A fixed size makes the pictures comparable from run to run.
  ASSERT_TRUE(AppWindows::Resize(main, QSize(1280, 800)));
  AppWindows::Screenshot(main, QStringLiteral("frmMain"));
}

TEST_F(Startup, TheAdministratorStartsOnTheSystemPage) {
  const QString path = MakeSetFile(QStringLiteral("A"), 2009);
  WriteSetState(path, 2009, SetState{});
  frmLogon* logon = StartProgram();
  frmLogon::SetChooser([](QWidget*) { return OpenAsCurrentSet(QStringLiteral("A"), 2009) ? 0 : -1; });
  Choose(logon, QStringLiteral("管理员"), QString());
  frmMain* main = frmMain::Instance();
  ASSERT_NE(main, nullptr);
  EXPECT_NE(ModWindows::FindLoaded(QStringLiteral("frmSystem")), nullptr);
  // The page must not be loaded at all; being hidden behind the system page would not do.
  EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmBook")), nullptr);
  EXPECT_FALSE(main->MenuAction(QStringLiteral("MainMenuBill"))->isEnabled());
  EXPECT_TRUE(main->MenuAction(QStringLiteral("MainMenuSystem"))->isEnabled());
  ASSERT_TRUE(AppWindows::Resize(main, QSize(1280, 800)));
  AppWindows::Screenshot(main, QStringLiteral("frmMain-system"));
}

// 系统登录 shows the same window again after the other windows went: the user box offers the one
// who logged on last, and the password box is empty, so Enter does not log him on again.
TEST_F(Startup, ShownAgainTheLogonHoldsNoPassword) {
  std::vector<ClsUser> users = ClsUser::GetUsers().value();
  const auto supervisor = std::find_if(users.begin(), users.end(),
                                       [](const ClsUser& u) { return u.UserName == QStringLiteral("主管"); });
  ASSERT_NE(supervisor, users.end());
  // Set on the copy that GetUsers returned; UpData is what writes it to the database. This has to
  // happen before the logon shows and reads its users.
  supervisor->UserPwd = QStringLiteral("k7");
  ASSERT_TRUE(supervisor->UpData());
  WriteSetState(MakeSetFile(QStringLiteral("星光"), 2009), 2009, SetState{});
  // Counts the logons that got as far as the chooser, which is how the end of the test tells a
  // refused logon from an accepted one.
  int choices = 0;
  frmLogon::SetChooser([&choices](QWidget*) {
    ++choices;
    return OpenAsCurrentSet(QStringLiteral("星光"), 2009) ? 0 : -1;
  });
  frmLogon* logon = StartProgram();
  // The keys below go to the application's focus widget, and there is none until the window is
  // active.
  ASSERT_TRUE(AppWindows::WaitActive(logon));
  auto* user = logon->findChild<QComboBox*>(QStringLiteral("ComboUserName"));
  auto* password = logon->findChild<QLineEdit*>(QStringLiteral("txtUserPwd"));
  user->setCurrentIndex(user->findText(QStringLiteral("主管")));
  password->setFocus();
  QTest::keyClicks(password, QStringLiteral("k7"));
  // Enter moves on to 确 定(&N); Enter there logs on.
  for (int i = 0; i < 2; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  frmMain* main = frmMain::Instance();
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(choices, 1);

  main->MenuAction(QStringLiteral("MenuWrapLogin"))->trigger();
  // Deferred deletions wait for an event loop, and none turns here by itself. Sending them now
  // lets the main window go before the check on the next line.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(frmMain::Instance(), nullptr);
  ASSERT_TRUE(AppWindows::WaitActive(logon));
  EXPECT_EQ(user->currentText(), QStringLiteral("主管"));
  EXPECT_EQ(password->text(), QString());
  EXPECT_TRUE(password->hasFocus());
  AppWindows::Screenshot(logon, QStringLiteral("frmLogon-shown-again"));

  // The same two keys as before: the first leaves the empty password box, the second presses 确
  // 定(&N). The count of choices has to stay at 1.
  for (int i = 0; i < 2; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(choices, 1) << "nobody logs on without a password";
  EXPECT_EQ(frmMain::Instance(), nullptr);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("您输入的密码不正确，请重新输入。")});
}

TEST_F(Startup, TheFifthWrongPasswordEndsTheProgram) {
  frmLogon* logon = StartProgram();
  auto* password = logon->findChild<QLineEdit*>(QStringLiteral("txtUserPwd"));
  // Four wrong tries are still allowed: each empties the password box and none asks for the end.
  for (int i = 1; i <= 4; ++i) {
    Choose(logon, QStringLiteral("主管"), QStringLiteral("wrong"));
    EXPECT_TRUE(password->text().isEmpty());
  }
  EXPECT_EQ(endRequests, 0);
  // Starts as a text the box never holds, so that a limit message that did not come cannot pass
  // for an empty password box.
  QString typedAtTheLimit = QStringLiteral("not shown");
  // The box is read while the message is being shown; a look after Choose could not tell whether
  // it was emptied before or after the announcement.
  prompter.OnShow([&typedAtTheLimit, password](const ScriptedPrompter::Shown& shown) {
    if (shown.text == QStringLiteral("错误次数超过限制。")) typedAtTheLimit = password->text();
  });
  Choose(logon, QStringLiteral("主管"), QStringLiteral("wrong"));
  // The hook refers to local variables of this test, so it is taken off once it has done its work.
  prompter.OnShow({});
  EXPECT_EQ(endRequests, 1);
  EXPECT_EQ(prompter.Texts().last(), QStringLiteral("错误次数超过限制。"));
  // Five tries give six texts: one refusal for each wrong password, and the limit announced after
  // the fifth.
  EXPECT_EQ(prompter.Texts().size(), 6);
  EXPECT_EQ(typedAtTheLimit, QString()) << "the password box is empty while the limit is announced";
}

TEST_F(Startup, CancelOrTheCloseBoxEndsTheProgram) {
  frmLogon* logon = StartProgram();
  logon->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
  EXPECT_EQ(endRequests, 1);
  // The request to end is only counted here, so the window is still there to be closed, and the
  // count goes from 1 to 2.
  logon->close();
  EXPECT_EQ(endRequests, 2);
}

TEST_F(Startup, ASecondCopyIsRefusedBeforeTheLogonShows) {
  QLockFile running(ModStartup::InstanceLockPath());
  running.setStaleLockTime(0);
  // The test plays the first copy by holding the program's lock file; the lock is let go when the
  // variable leaves its scope at the end.
  ASSERT_TRUE(running.tryLock());
  // ShowForm is not called: making the logon is enough to run the checks, so the refusal comes
  // before any window is seen.
  frmLogon::Instance({ModStartup::MinimumSqliteVersion, QStringLiteral("testhost")});
  EXPECT_EQ(endRequests, 1);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Quorvane代理版单机版会计端正在运行中！")});
}

}  // namespace

// The start-up's two boxes about the lock file as the program shows them: another computer's lock
// asks, with 否 the answer of Enter, and an unusable lock file is refused with its reason; both end
// the start and leave the file as it was.
TEST_F(Startup, TheLockBoxesAskAndRefuseInTheProgramsOwnBoxes) {
  Platform::QtPrompter boxes;
  Platform::InstallPrompter(&boxes);
  // A guard, not an owner: its deleter installs the scripted prompter again and frees nothing.
  // Declared after the boxes, it is destroyed before them, so the program is not left with a
  // prompter that is gone, even when an assertion leaves the test early.
  const std::unique_ptr<Platform::Prompter, void (*)(Platform::Prompter*)> scripted(
      &prompter, [](Platform::Prompter* back) { Platform::InstallPrompter(back); });
  const QString path = ModStartup::InstanceLockPath();
  const struct {
    const char* picture;
    std::function<void()> make;
    const char* begins;
    QMessageBox::Icon icon;
    int buttons;
  } cases[] = {
      {"start-lock-other-computer",
       [&path] {
         // The lines are those QLockFile writes: process number, program name, computer name. The
         // third one differs from testhost, and the box's text has to begin with it.
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         file.write("4242\nquorvane\nold-laptop\n");
       },
       "计算机[old-laptop]上的", QMessageBox::Question, 2},
      {"start-lock-unusable", [&path] { ASSERT_TRUE(QDir().mkdir(path)); }, "程序锁文件", QMessageBox::Critical, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    // Set back for each case, so that the count of 1 expected below is this start's own.
    endRequests = 0;
    c.make();
    const QFileInfo before(path);
    QString shown;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    // The box is pictured, then answered with Enter, as a user at the keyboard would.
    QTimer answer;
    AnswerNextBox(answer, [&](QMessageBox* box) {
      shown = box->text();
      icon = box->icon();
      buttons = int(box->buttons().size());
      AppWindows::Screenshot(box, QString::fromLatin1(c.picture));
      QTest::keyClick(box, Qt::Key_Return);
    });
    // Returns only after the box is answered: the timer fires inside the box's loop and fills in
    // the variables compared below. False means that the start does not go on.
    EXPECT_FALSE(ModStartup::RunStartChecks({ModStartup::MinimumSqliteVersion, QStringLiteral("testhost")}));
    // If no box came, the timer may still be waiting and would answer a box of the next case.
    answer.stop();
    EXPECT_TRUE(shown.startsWith(QString::fromUtf8(c.begins))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(path)) << shown.toStdString();
    EXPECT_EQ(icon, c.icon);
    EXPECT_EQ(buttons, c.buttons);
    EXPECT_EQ(endRequests, 1);
    EXPECT_EQ(QFileInfo(path).lastModified(), before.lastModified()) << "the lock file stays as it was";
    // One case leaves a file at the path and the other a folder. Each call clears its own kind and
    // fails on the other, so both are made.
    QFile::remove(path);
    QDir().rmdir(path);
  }
}

// The start's question about an upgrade staged from a drive, in the program's own box over no
// window, in the automatic mode: Enter (its default is 否) starts the program as it is and leaves
// the upgrade waiting, Esc chooses nothing; only 是 starts the updater.
TEST_F(Startup, TheDriveUpgradeRunsOnlyOnTheUsersYes) {
  Platform::QtPrompter boxes;
  Platform::InstallPrompter(&boxes);
  const std::unique_ptr<Platform::Prompter, void (*)(Platform::Prompter*)> scripted(
      &prompter, [](Platform::Prompter* back) { Platform::InstallPrompter(back); });
  QDir().mkpath(PathOf(QStringLiteral("Update/download")));
  QFile updater(ExternalPrograms::Updater());
  ASSERT_TRUE(updater.open(QIODevice::WriteOnly));
  updater.write("#!/bin/sh\n");
  updater.close();
  // The permissions are replaced as a whole, so reading and writing are named along with the right
  // to run.
  QFile::setPermissions(ExternalPrograms::Updater(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QFile mode(PathOf(QStringLiteral("DB/Config/UpdateMethod.txt")));
  ASSERT_TRUE(mode.open(QIODevice::WriteOnly));
  mode.write("1\r\n");
  mode.close();
  // The folder and the version recorded here are the two facts the question has to name to the
  // user.
  ASSERT_TRUE(ModPendingUpgrade::RecordDriveOrigin({QStringLiteral("/media/accountant/QUORVANE"), QStringLiteral("2.0003.0000")}));
  // The marker is left empty; the check at the end of each turn looks only at whether it exists.
  QFile marker(ProgramFolder::PendingUpgradeMarker());
  ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
  marker.close();

  const struct {
    const char* name;
    std::function<void(QMessageBox*)> answer;
    bool runs;
  } cases[] = {
      {"Enter", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }, false},
      {"Esc, which leaves the question up, then Enter",
       [](QMessageBox* box) {
         // Esc must not count as 否, so the box has to be still visible after it. The Enter that
         // follows is needed as well: without it the box would stay up and the start checks would
         // not return.
         QTest::keyClick(box, Qt::Key_Escape);
         EXPECT_TRUE(box->isVisible());
         QTest::keyClick(box, Qt::Key_Return);
       },
       false},
      {"是",
       [](QMessageBox* box) {
         // Found by its label, because Enter would take the default, which is 否.
         for (QAbstractButton* button : box->buttons()) {
           if (button->text() == QStringLiteral("是")) button->click();
         }
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    endRequests = 0;
    started.clear();
    // The start checks take the instance lock; it is released so that no turn meets the lock of
    // the turn before.
    ModStartup::ReleaseInstanceLock();
    QString shown;
    QTimer answer;
    AnswerNextBox(answer, [&](QMessageBox* box) {
      shown = box->text();
      // The question is the same in all three turns, so one picture is enough.
      if (c.runs) AppWindows::Screenshot(box, QStringLiteral("start-drive-upgrade"));
      c.answer(box);
    });
    // With Enter the start goes on: true, nothing started, no request to end. With 是 it gives way
    // to the updater: false, one program started, one request.
    EXPECT_EQ(ModStartup::RunStartChecks({ModStartup::MinimumSqliteVersion, QStringLiteral("testhost")}), !c.runs);
    answer.stop();
    EXPECT_TRUE(shown.contains(QStringLiteral("2.0003.0000"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("/media/accountant/QUORVANE"))) << shown.toStdString();
    EXPECT_EQ(started.size(), c.runs ? 1u : 0u);
    EXPECT_EQ(endRequests, c.runs ? 1 : 0);
    // The marker outlasts every answer, 是 included, which is also why one preparation serves all
    // three turns.
    EXPECT_TRUE(QFile::exists(ProgramFolder::PendingUpgradeMarker()));
  }
}

// An import the last start could not finish, told in the program's own box before the logon: the
// copy that waits, where it goes and what stands there; the copy stays for the next start.
TEST_F(Startup, AnImportLeftUnfinishedIsToldBeforeTheLogon) {
  const QString folder = ProgramFolder::WrapFolder(QStringLiteral("北京华信商贸有限公司"));
  const QString year = folder + QStringLiteral("/北京华信商贸有限公司_2009.qzr");
  // A folder with another one inside stands at the year file's own path, so the waiting copy
  // cannot be moved there.
  ASSERT_TRUE(QDir().mkpath(year + QStringLiteral("/inside")));
  // The state of an interrupted import: .importing names the year file being brought in, and the
  // .part file beside that file's place holds its contents.
  for (const auto& [path, text] :
       {std::pair<QString, QByteArray>{folder + QStringLiteral("/.importing"), "北京华信商贸有限公司_2009.qzr"},
        std::pair<QString, QByteArray>{year + QStringLiteral(".part"), "the year brought in"}}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  Platform::QtPrompter boxes;
  Platform::InstallPrompter(&boxes);
  const std::unique_ptr<Platform::Prompter, void (*)(Platform::Prompter*)> scripted(
      &prompter, [](Platform::Prompter* back) { Platform::InstallPrompter(back); });
  QString shown;
  QTimer answer;
  AnswerNextBox(answer, [&](QMessageBox* box) {
    shown = box->text();
    AppWindows::Screenshot(box, QStringLiteral("start-import-unfinished"));
    QTest::keyClick(box, Qt::Key_Return);
  });
  // The result is not checked, since this test is about the message; the lock is released right
  // after, whichever way the start went.
  ModStartup::RunStartChecks({ModStartup::MinimumSqliteVersion, QStringLiteral("testhost")});
  ModStartup::ReleaseInstanceLock();
  answer.stop();
  EXPECT_TRUE(shown.startsWith(QStringLiteral("账套【北京华信商贸有限公司】上一次的导入没有完成"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("年度文件的位置上是一个文件夹，不是年度文件：") + year + QStringLiteral("\n请把这个文件夹移到别处或改名，再重试。"))) << shown.toStdString();
  // The copy is the only place the imported year exists, so a start that cannot finish must leave
  // it there.
  EXPECT_TRUE(QFileInfo(year + QStringLiteral(".part")).isFile());
}

// A restore that took an old set's identity and could not give it to every year of the set said
// that the next start would go on; the start that cannot either says which year file stands in
// the way, before the logon, as it says what keeps an import unfinished.
TEST_F(Startup, AnIdentityTheStartCannotGiveEveryYearIsToldBeforeTheLogon) {
  const QString set = QStringLiteral("北京华信商贸有限公司");
  for (const int year : {2009, 2010}) {
    DbConnection db;
    ASSERT_TRUE(db.Open(MakeSetFile(set, year)));
    // Both years carry the same identity, and each its own year. There is no WHERE, so every row
    // is set; a negative result means that the statement failed.
    ASSERT_GE(db.Execute(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_SetId='made-anew', AWI_KJND='%1'").arg(year)), 0)
        << db.LastError().toStdString();
  }
  QString why;
  // The note pairs the identity the files carry now, made-anew, with the one they are to get,
  // old-set; the start reads it to go on with the change.
  ASSERT_TRUE(ModAccountWrap::NoteIdentityTaken(set, QStringLiteral("made-anew"), QStringLiteral("old-set"), &why))
      << why.toStdString();
  const QString year = ProgramFolder::WrapFilePath(set, 2010);
  // Only 2010 is held, so the start has one year it can change and one it cannot, and the message
  // has to name the latter.
  Unremovable unwritable(year);
  // Without the flag the file could be written, the change would succeed and there would be no
  // message to check.
  if (!unwritable.Held()) GTEST_SKIP() << "the file system keeps no immutable flag here";
  Platform::QtPrompter boxes;
  Platform::InstallPrompter(&boxes);
  const std::unique_ptr<Platform::Prompter, void (*)(Platform::Prompter*)> scripted(
      &prompter, [](Platform::Prompter* back) { Platform::InstallPrompter(back); });
  QString shown;
  QTimer answer;
  AnswerNextBox(answer, [&](QMessageBox* box) {
    shown = box->text();
    QTest::keyClick(box, Qt::Key_Return);
  });
  ModStartup::RunStartChecks({ModStartup::MinimumSqliteVersion, QStringLiteral("testhost")});
  ModStartup::ReleaseInstanceLock();
  answer.stop();
  // Released before the checks and the teardown, since a file still held could not be removed with
  // its folder.
  unwritable.Release();
  EXPECT_TRUE(shown.contains(QDir::toNativeSeparators(year))) << shown.toStdString();
  // The note has to stay as long as a year lacks the identity, so that a later start can take the
  // work up again.
  EXPECT_TRUE(QFileInfo::exists(ModAccountWrap::IdentityTakenNotePath(set)));
}
