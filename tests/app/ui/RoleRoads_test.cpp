// The windows kept for some roles, reached by the roads besides the menus: the set home page's
// function keys, a window opened by another, the backup and restore of the system page.

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "admin/Rights.h"
#include "app/MenuRules.h"
#include "app/ui/MainCommands.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Messages.h"
#include "data/User.h"

namespace {

class RoleRoads : public MainWindowFixture {
 protected:
  // The program as the user finds it after logging on: the main window built for him.
  void LogOnAnew(const char* name) { LogOnAnew(QString::fromUtf8(name)); }
  void LogOnAnew(const QString& name) {
    AppWindows::CloseAll();
    LogOn(name);
    main = frmMain::ShowNew();
  }
};

// F6 and F8 of the home page open 权限管理 for the roles its menu offers it to, and nothing, with
// the refusal said, for the enterer and the reviewer: neither can make himself 主管 from there.
TEST_F(RoleRoads, TheHomePageKeysOpenTheUserListOnlyForTheRolesThatManageUsers) {
  const struct {
    const char* user;
    bool opens;
  } cases[] = {{"输入员", false}, {"审核员", false}, {"主管", true}, {"管理员", true}};
  for (const auto& c : cases) {
    LogOnAnew(c.user);
    for (Qt::Key key : {Qt::Key_F6, Qt::Key_F8}) {
      SCOPED_TRACE(std::string(c.user) + (key == Qt::Key_F6 ? " F6" : " F8"));
      QWidget* home = ModWindows::ShowChildFront(QStringLiteral("frmAccountWrapInfo"));
      ASSERT_NE(home, nullptr);
      prompter.Clear();
      QTest::keyClick(home, key);
      QWidget* list = ModWindows::FindLoaded(QStringLiteral("frmUserList"));
      EXPECT_EQ(list != nullptr, c.opens);
      EXPECT_EQ(prompter.Texts(), c.opens ? QStringList() : QStringList{ModRights::kRefusal});
      if (list) {
        EXPECT_TRUE(ModWindows::IsChild(list));
        EXPECT_TRUE(ModWindows::Unload(list));
      }
    }
    // The page's other keys are the enterer's as before.
    if (QString::fromUtf8(c.user) == QStringLiteral("输入员")) {
      QTest::keyClick(ModWindows::FindLoaded(QStringLiteral("frmAccountWrapInfo")), Qt::Key_F7);
      EXPECT_NE(ModWindows::FindLoaded(QStringLiteral("frmCustomerInfo")), nullptr);
    }
  }
}

// Whatever opens a kept window (a page, another window, a key), the window registry asks the one
// rule: the window is built for the roles the operation admits and for no one else.
TEST_F(RoleRoads, EveryKeptWindowIsBuiltOnlyForTheRolesItsOperationAdmits) {
  const char* windows[] = {"frmUserList", "frmBackup", "frmCertificatePosting", "frmClose", "frmProfitLoss",
                           "frmAdjustRate", "frmAutoBill", "frmCreateNew", "frmGDZCJTZJ"};
  // Stand-ins: this test is about who gets a window, not about what the windows do on load.
  for (const char* name : windows) {
    ModWindows::RegisterFactory(QString::fromLatin1(name), [](QWidget*) { return new QWidget; });
  }
  for (const char* user : {"管理员", "输入员", "审核员", "主管"}) {
    LogOn(QString::fromUtf8(user));
    const int role = ModCommon::CurrentUser()->UserAuth;
    for (const char* name : windows) {
      SCOPED_TRACE(std::string(name) + " as " + user);
      const QString form = QString::fromLatin1(name);
      const bool may = ModRights::Allows(*ModRights::ForWindow(form), role, true);
      prompter.Clear();
      QWidget* window = ModWindows::Create(form, nullptr);
      EXPECT_EQ(window != nullptr, may);
      EXPECT_EQ(prompter.Texts(), may ? QStringList() : QStringList{ModRights::kRefusal});
      if (window) {
        ModWindows::Unregister(window);
        delete window;
      }
    }
  }
  ModWindowCatalog::RegisterAll();
}

// A user whose role is none of the four (0, as a NULL reads; 5, from a year file made elsewhere)
// finds off every menu item some role goes without and no picture button; the roads that reach a
// role's window anyway (a command run, a page's key, a page's word) meet the program's refusal.
TEST_F(RoleRoads, AUserOfNoRoleGetsTheMenusAndRightsOfNoRole) {
  for (const int role : {0, 5}) {
    ClsUser stray;
    stray.UserName = QStringLiteral("角色%1").arg(role);
    stray.UserAuth = role;
    ASSERT_TRUE(stray.Save());
  }
  for (const int role : {0, 5}) {
    SCOPED_TRACE(role);
    LogOnAnew(QStringLiteral("角色%1").arg(role));
    for (const char* off : {"MenuBillNew", "MenuBillOffen", "MenuBillCheck", "WangLaiC", "MainMenuBasic",
                            "MenuSystemUser", "MenuYearEndHandle", "MainMenuBill", "MainWangLai", "MainMenuSystem",
                            "MainMenuBook"}) {
      EXPECT_FALSE(main->MenuAction(QString::fromLatin1(off))->isEnabled()) << off;
    }
    for (const char* on : {"MainMenuWrap", "MenuWrapLogin", "MenuWrapSelect", "MainMenuHelp"}) {
      EXPECT_TRUE(main->MenuAction(QString::fromLatin1(on))->isEnabled()) << on;
    }
    for (int button = 0; button < 5; ++button) {
      EXPECT_TRUE(main->findChild<QWidget*>(QStringLiteral("picMenu%1").arg(button))->isHidden()) << button;
    }
    AppWindows::Screenshot(main, QStringLiteral("frmMain-role%1").arg(role));

    // The page the window opens with offers no word; a click on one opens nothing.
    QWidget* book = ModWindows::FindLoaded(QStringLiteral("frmBook"));
    ASSERT_NE(book, nullptr);
    for (const QString& name : ModMenuRules::BookFlowLabels() + ModMenuRules::BookLabels()) {
      EXPECT_FALSE(book->findChild<QLabel*>(name)->isEnabled()) << name.toStdString();
    }
    prompter.Clear();
    QTest::mouseClick(book->findChild<QLabel*>(QStringLiteral("lblBillNew")), Qt::LeftButton);
    EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmBillNew")), nullptr);

    // Commands run and keys pressed whatever the menus show.
    const struct {
      const char* road;
      std::function<void()> take;
      const char* window;
    } roads[] = {
        {"凭证输入", [] { ModMainCommands::Run(QStringLiteral("MenuBillNew")); }, "frmBillNew"},
        {"简易输入", [] { ModMainCommands::Run(QStringLiteral("MenuBillOffen")); }, "frmBillSimple"},
        {"往来核销", [] { ModMainCommands::Run(QStringLiteral("WangLaiC")); }, "frmWLCheckSearch"},
        {"客户", [] { ModMainCommands::Run(QStringLiteral("MenuBasicCustomer")); }, "frmCustomerInfo"},
        {"初始余额", [] { ModMainCommands::Run(QStringLiteral("numMu")); }, "frmInitialData"},
        {"the home page's F7",
         [] { QTest::keyClick(ModWindows::ShowChildFront(QStringLiteral("frmAccountWrapInfo")), Qt::Key_F7); },
         "frmCustomerInfo"},
        {"the home page's F6",
         [] { QTest::keyClick(ModWindows::ShowChildFront(QStringLiteral("frmAccountWrapInfo")), Qt::Key_F6); },
         "frmUserList"},
    };
    for (const auto& r : roads) {
      SCOPED_TRACE(r.road);
      prompter.Clear();
      // A dialog the road should not have opened is closed again, so that the test goes on; the
      // watch ends with the road, to leave no later dialog to it.
      QTimer closer;
      closer.setSingleShot(true);
      QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
      });
      closer.start(0);
      r.take();
      closer.stop();
      EXPECT_EQ(ModWindows::FindLoaded(QString::fromLatin1(r.window)), nullptr);
      EXPECT_EQ(prompter.Texts(), QStringList{ModRights::kRefusal});
    }
  }
}

// 备份与恢复 refused to a role is refused before its question, so that his open windows stay.
TEST_F(RoleRoads, ARefusedBackupLeavesTheOpenWindowsAlone) {
  LogOnAnew("输入员");
  ASSERT_NE(ModWindows::ShowChildFront(QStringLiteral("frmCustomerInfo")), nullptr);
  prompter.Clear();
  ModMainCommands::OpenBackupRestore();
  EXPECT_EQ(prompter.Texts(), QStringList{ModRights::kRefusal});
  EXPECT_NE(ModWindows::FindLoaded(QStringLiteral("frmCustomerInfo")), nullptr);
  EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmBackup")), nullptr);
}

}  // namespace
