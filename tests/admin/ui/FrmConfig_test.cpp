// 系统设置向导 as the user meets it: opened from 系统管理, shown in the stored mode, standalone
// keeping the stored address, connected accepted only where the management end's database
// opens, a failed write told with the dialog left open, the address fetched from the web
// service, and pictures of both modes.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "../ConfigRows.h"
#include "admin/ui/FrmConfig.h"
#include "app/ui/frmLogon.h"
#include "app/ui/frmMain.h"
#include "app/ui/AppWindows.h"
#include "app/ui/Skin.h"
#include "app/ui/WindowCatalog.h"
#include "widgets/ui/WindowRegistry.h"
#include "support/AppTestFolder.h"

namespace {

// Drives the settings dialog through clicks and keys, then compares the stored row and the
// messages the prompter caught. A stored row reads as flag|address, with 1 for standalone and 0
// for connected.
class ConfigWindow : public AppTestFolder {
 protected:
  void SetUp() override {
    AppTestFolder::SetUp();
    // Earlier tests in this process may have put stand-ins in place of the real windows.
    ModWindowCatalog::RegisterAll();
    frmLogon::Reset();
  }
  // The windows go first, while the folder and the databases they work on are still there.
  void TearDown() override {
    AppWindows::CloseAll();
    AppTestFolder::TearDown();
  }

  // The dialog as the menu makes it, shown without its own loop so that the test can drive it.
  static std::unique_ptr<FrmConfig> Open() {
    // Made by its registered name, as the program makes it, so the registration in SetUp is tested
    // along with it. Without a parent, nobody but the returned pointer owns the dialog.
    auto* dialog = qobject_cast<FrmConfig*>(ModWindows::Create(QStringLiteral("FrmConfig"), nullptr));
    EXPECT_NE(dialog, nullptr);
    if (!dialog) return nullptr;
    dialog->show();
    // Lets the show events be handled before a test sends clicks.
    QApplication::processEvents();
    return std::unique_ptr<FrmConfig>(dialog);
  }

  // Looks a widget up by object name and type; a right name with another type counts as missing
  // too. The names are thus part of what these tests rely on.
  template <typename T>
  static T* Child(QWidget* window, const char* name) {
    T* child = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  // Sends a mouse press and release to the middle of the button, so the dialog has to be shown.
  static void Click(QWidget* window, const char* name) { QTest::mouseClick(Child<QAbstractButton>(window, name), Qt::LeftButton); }
  static QLineEdit* Box(QWidget* window) { return Child<QLineEdit>(window, "TxtServerPath"); }
  // Selects the old text first, because keyClicks would otherwise add to it at the cursor.
  static void Type(QWidget* window, const QString& text) {
    QLineEdit* box = Box(window);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);  // ASCII only
  }

  // A folder holding DB/admin.qzr, as a share mounted by hand.
  QString AdminFolder(const QString& name) const {
    const QString folder = PathOf(QStringLiteral("mnt/") + name);
    // The management end's database is looked for under DB in a typed folder.
    ConfigRows::MakeDatabase(folder + QStringLiteral("/DB/admin.qzr"));
    return folder;
  }

  // Holds the shares mounted by the desktop, where a computer name typed as address is looked up.
  ConfigRows::RuntimeFolder runtime;
};

TEST_F(ConfigWindow, ItOpensInTheStoredMode) {
  const struct {
    bool single;
    const char* checked;
    QString box;
  } cases[] = {
      {true, "OptSingle", QString()},  // the stored address shows only once connected is chosen
      {false, "OptAdmin", QStringLiteral("acct-server")},
  };
  for (const auto& c : cases) {
    // The row has to be stored before the dialog is made, which takes its mode and address from it
    // on opening.
    ConfigRows::Store(c.single, QStringLiteral("acct-server"));
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("系统设置向导"));
    auto* tabs = Child<QTabWidget>(dialog.get(), "SSTab1");
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("服务器设置"));
    EXPECT_TRUE(Child<QRadioButton>(dialog.get(), c.checked)->isChecked()) << c.checked;
    EXPECT_EQ(Box(dialog.get())->text(), c.box) << c.checked;
    // The box and the button that fetches an address belong to the connected mode and are disabled
    // in standalone.
    EXPECT_EQ(Box(dialog.get())->isEnabled(), !c.single);
    EXPECT_EQ(Child<QPushButton>(dialog.get(), "cmdGetManagementIP")->isEnabled(), !c.single);
    EXPECT_EQ(Child<QPushButton>(dialog.get(), "CmdSSOK")->text(), QStringLiteral("确定(&O)"));
    EXPECT_EQ(Child<QPushButton>(dialog.get(), "CmdExit")->text(), QStringLiteral("取消(&C)"));
  }
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(ConfigWindow, StandaloneKeepsTheStoredAddress) {
  ConfigRows::Store(true, QStringLiteral("old-server"));
  auto dialog = Open();
  ASSERT_TRUE(dialog);
  Click(dialog.get(), "OptAdmin");
  // Choosing connected fills the box with the stored address, which standalone had left empty.
  EXPECT_EQ(Box(dialog.get())->text(), QStringLiteral("old-server"));
  Type(dialog.get(), QStringLiteral("new-server"));
  // Back and forth: what was typed gives way to the stored address again.
  Click(dialog.get(), "OptSingle");
  Click(dialog.get(), "OptAdmin");
  EXPECT_EQ(Box(dialog.get())->text(), QStringLiteral("old-server"));
  Type(dialog.get(), QStringLiteral("new-server"));
  Click(dialog.get(), "OptSingle");
  // OK is pressed in standalone with new-server typed a moment before. The row must still hold
  // old-server, or a later change to connected would start from an address that was never
  // confirmed.
  Click(dialog.get(), "CmdSSOK");
  EXPECT_EQ(ConfigRows::Rows(), QStringList{QStringLiteral("1|old-server")});
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(ConfigWindow, ConnectedIsAcceptedWhereTheManagementEndsDatabaseOpens) {
  // The quote in the folder name has to survive the write to the database as part of the name.
  const QString quoted = AdminFolder(QStringLiteral("o'neil"));
  // The share is made in small letters and typed in capitals below: the lookup ignores case, but
  // the address is stored as typed. In a share the database lies at the top, not under DB.
  ConfigRows::MakeDatabase(runtime.Share(QStringLiteral("acct-srv")) + QStringLiteral("/admin.qzr"));
  const struct {
    QString typed;
    QString stored;
  } cases[] = {
      {QStringLiteral("  ") + quoted + QStringLiteral("  "), quoted},
      // A computer name reaches the share the desktop mounted for it.
      {QStringLiteral("ACCT-SRV"), QStringLiteral("ACCT-SRV")},
  };
  for (const auto& c : cases) {
    // Messages pile up over the rounds, so they are dropped before the next one is compared.
    prompter.Clear();
    ConfigRows::Store(true, QString());
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    Click(dialog.get(), "OptAdmin");
    Type(dialog.get(), c.typed);
    Click(dialog.get(), "CmdSSOK");
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("成功连接管理端！")}) << c.typed.toStdString();
    // The blanks around the folder are cut off before it is stored. The flag has changed from 1 to
    // 0.
    EXPECT_EQ(ConfigRows::Rows(), QStringList{QStringLiteral("0|") + c.stored});
    EXPECT_FALSE(dialog->isVisible());
  }
}

TEST_F(ConfigWindow, AnUnreachableManagementEndKeepsTheDialogOpen) {
  // The DB folder exists but holds no admin.qzr, so the refusal rests on the database and not on a
  // missing path.
  ASSERT_TRUE(QDir().mkpath(PathOf(QStringLiteral("mnt/empty/DB"))));
  ConfigRows::Store(true, QStringLiteral("old-server"));
  auto dialog = Open();
  ASSERT_TRUE(dialog);
  Click(dialog.get(), "OptAdmin");
  const QString typed = PathOf(QStringLiteral("mnt/empty"));
  Type(dialog.get(), typed);
  Click(dialog.get(), "CmdSSOK");
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].text, QStringLiteral("无法连接管理端。"));
  EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("提示信息"));
  EXPECT_EQ(ConfigRows::Rows(), QStringList{QStringLiteral("1|old-server")});
  EXPECT_TRUE(dialog->isVisible());
  // What was typed stays in the box, so the user can correct it or try again.
  EXPECT_EQ(Box(dialog.get())->text(), typed);

  // Once the management end has its database, the same OK goes through.
  ConfigRows::MakeDatabase(typed + QStringLiteral("/DB/admin.qzr"));
  // Drops the refusal, so that the message of the second try stands alone.
  prompter.Clear();
  Click(dialog.get(), "CmdSSOK");
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("成功连接管理端！")});
  EXPECT_EQ(ConfigRows::Rows(), QStringList{QStringLiteral("0|") + typed});
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(ConfigWindow, AFailedWriteIsToldAndTheDialogStays) {
  const QString folder = AdminFolder(QStringLiteral("admin"));
  ConfigRows::Store(true, QStringLiteral("old-server"));
  // Reading still works and the management end can be reached, so what fails is the storing step
  // alone. The user then gets the failure message without the one about a successful connection.
  ConfigRows::RefuseUpdates();
  auto dialog = Open();
  ASSERT_TRUE(dialog);
  Click(dialog.get(), "OptAdmin");
  Type(dialog.get(), folder);
  Click(dialog.get(), "CmdSSOK");
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("系统设置保存失败，请重试。")});
  EXPECT_EQ(ConfigRows::Rows(), QStringList{QStringLiteral("1|old-server")});
  EXPECT_TRUE(dialog->isVisible());
  // Rejected is also the value a dialog has before it is closed, so this says that it was not
  // accepted.
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  // Standalone keeps the address that is stored, not the one of the failed try.
  EXPECT_EQ(dialog->Record().ServerPath, QStringLiteral("old-server"));
}

TEST_F(ConfigWindow, CancelAndEscapeStoreNothing) {
  const QString folder = AdminFolder(QStringLiteral("admin"));
  for (const char* way : {"CmdExit", "Esc"}) {
    ConfigRows::Store(true, QStringLiteral("old-server"));
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    Click(dialog.get(), "OptAdmin");
    Type(dialog.get(), folder);
    // Compared as QByteArray, because == on two char pointers would compare addresses and not the
    // text.
    if (QByteArray(way) == "Esc") {
      // The key goes to the box that has the focus, which passes Escape on to the dialog.
      QTest::keyClick(Box(dialog.get()), Qt::Key_Escape);
    } else {
      Click(dialog.get(), way);
    }
    EXPECT_FALSE(dialog->isVisible()) << way;
    EXPECT_EQ(ConfigRows::Rows(), QStringList{QStringLiteral("1|old-server")}) << way;
  }
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(ConfigWindow, TheAddressComesFromTheWebService) {
  // The first three characters of the reply are the status, with 000 for success; what follows is
  // the address.
  ConfigRows::AdminIpService service(QStringLiteral("000192.168.10.8"));
  ConfigRows::ConfigureService(service.BaseUrl());
  // Connected without an address asks at once.
  ConfigRows::Store(false, QString());
  auto dialog = Open();
  ASSERT_TRUE(dialog);
  // The call was made by opening alone, before any click: connected mode with an empty address
  // leads to it.
  EXPECT_EQ(service.Calls(), 1);
  EXPECT_EQ(Box(dialog.get())->text(), QStringLiteral("192.168.10.8"));

  // Something other than the address is put in first, so that the next check shows the button
  // replacing typed text.
  Type(dialog.get(), QStringLiteral("typed"));
  Click(dialog.get(), "cmdGetManagementIP");
  EXPECT_EQ(service.Calls(), 2);
  EXPECT_EQ(Box(dialog.get())->text(), QStringLiteral("192.168.10.8"));
  dialog.reset();

  // A stored address is not replaced by asking; a refusal of the service changes nothing.
  ConfigRows::AdminIpService refusing(QStringLiteral("001没有登记管理端"));
  ConfigRows::ConfigureService(refusing.BaseUrl());
  ConfigRows::Store(false, QStringLiteral("acct-server"));
  dialog = Open();
  ASSERT_TRUE(dialog);
  // Opening with an address at hand made no call; the one counted below comes from the button.
  EXPECT_EQ(refusing.Calls(), 0);
  Click(dialog.get(), "cmdGetManagementIP");
  EXPECT_EQ(refusing.Calls(), 1);
  EXPECT_EQ(Box(dialog.get())->text(), QStringLiteral("acct-server"));
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(ConfigWindow, TheSystemMenuOpensIt) {
  ModSkin::EnsureSkinFiles();
  OpenSet(QStringLiteral("星光"), 2009);
  // The operator is logged on before the main window is made, so that its menu is built for a 主管.
  LogOn(QStringLiteral("主管"));
  frmMain* main = frmMain::ShowNew();
  QAction* action = main->MenuAction(QStringLiteral("MenuSystemConfig"));
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->text(), QStringLiteral("系统设置(&S)"));
  auto* menu = main->findChild<QMenu*>(QStringLiteral("MainMenuSystem"));
  ASSERT_NE(menu, nullptr);
  const QList<QAction*> items = menu->actions();
  // The place in the menu matters, too: the item follows straight after Menu_UpdateMethod. indexOf
  // gives -1 for an entry that is not there.
  const qsizetype at = items.indexOf(main->MenuAction(QStringLiteral("Menu_UpdateMethod")));
  ASSERT_GE(at, 0);
  ASSERT_LT(at + 1, items.size());
  EXPECT_EQ(items[at + 1], action);
  ASSERT_TRUE(action->isEnabled());

  QString seen;
  bool modal = false;
  // trigger() does not return while the modal dialog is open. The timer is therefore set
  // beforehand; it fires inside the dialog's own loop, notes what is open and closes it.
  QTimer::singleShot(0, qApp, [&] {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
      seen = dialog->objectName();
      modal = dialog->isModal();
      dialog->close();
    }
  });
  action->trigger();
  QApplication::processEvents();
  // Checked after the dialog has gone, from the noted values. Had no modal window come up, seen
  // would still be empty.
  EXPECT_EQ(seen, QStringLiteral("FrmConfig"));
  EXPECT_TRUE(modal);
  EXPECT_FALSE(ModWindows::FindLoaded(QStringLiteral("FrmConfig")));
}

// Saves a picture in both modes for a person to look at; nothing compares the images.
TEST_F(ConfigWindow, Screenshots) {
  ConfigRows::Store(true, QStringLiteral("acct-server"));
  auto dialog = Open();
  ASSERT_TRUE(dialog);
  AppWindows::Screenshot(dialog.get(), QStringLiteral("FrmConfigStandalone"));
  Click(dialog.get(), "OptAdmin");
  QApplication::processEvents();
  AppWindows::Screenshot(dialog.get(), QStringLiteral("FrmConfigConnected"));
  SUCCEED();
}

}  // namespace
