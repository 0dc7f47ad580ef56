// The windows kept for some roles, reached by the roads besides the menus: the set home page's
// function keys, a window opened by another, the backup and restore of the system page.

#include <QTest>
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "admin/Rights.h"
#include "app/ui/MainCommands.h"
#include "app/ui/WindowRegistry.h"
#include "data/User.h"

namespace {

class RoleRoads : public MainWindowFixture {
 protected:
  // The program as the user finds it after logging on: the main window built for him.
  void LogOnAnew(const char* name) {
    AppWindows::CloseAll();
    LogOn(QString::fromUtf8(name));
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
