#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <functional>

#include "accounts/LeafAccountCache.h"
#include "app/ui/AppWindows.h"
#include "widgets/ui/WindowRegistry.h"
#include "assets/ui/AssetListFixture.h"
#include "transfers/ui/frmAutoBillEdit.h"

// Every window a user types into, each reached as the user reaches it: a table test opens each in
// turn, runs its step on it and closes it. The editor's set with its four asset cards.
class WindowRoadsFixture : public AssetListFixture {
 public:
  // The check run on a window once it is up.
  using Step = std::function<void(QWidget* window)>;

 protected:

  // A window the opener shows and returns, closed after the step.
  static std::function<void(const Step&)> Shown(std::function<QWidget*()> opener) {
    return [opener = std::move(opener)](const Step& step) {
      QPointer<QWidget> window = opener();
      ASSERT_NE(window, nullptr);
      QApplication::processEvents();
      QApplication::setActiveWindow(window->window());
      ASSERT_TRUE(AppWindows::WaitActive(window->window()));
      step(window);
      if (!window) return;
      window->setProperty("IsChanged", false);
      if (!ModWindows::Unload(window) && window) {
        ModWindows::Unregister(window);
        delete window.data();
      }
      QApplication::processEvents();
    };
  }
  // A modal dialog the opener shows, closed after the step.
  static std::function<void(const Step&)> Modal(std::function<void()> opener) {
    return [opener = std::move(opener)](const Step& step) {
      bool seen = false;
      WhenModal([&](QWidget* modal) {
        seen = true;
        QApplication::setActiveWindow(modal);
        ASSERT_TRUE(AppWindows::WaitActive(modal));
        step(modal);
        if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible()) dialog->reject();
      });
      opener();
      QApplication::processEvents();
      EXPECT_TRUE(seen) << "no dialog came up";
    };
  }
  std::function<void()> Menu(const char* item) const {
    return [this, item] {
      QAction* action = main->MenuAction(QString::fromLatin1(item));
      ASSERT_TRUE(action && action->isEnabled()) << item;
      action->trigger();
    };
  }
  // A window the menu item opens, found by name.
  std::function<QWidget*()> MenuChild(const char* item, const char* window) const {
    return [this, item, window] {
      Menu(item)();
      QApplication::processEvents();
      return ModWindows::FindLoaded(QString::fromLatin1(window));
    };
  }
  // A new transfer scheme in its editor.
  std::function<void(const Step&)> SchemeEditor() {
    return Modal([this] {
      frmAutoBillEdit editor(main);
      editor.InitForm(QStringLiteral("新增自动转账"), 0);
      editor.exec();
    });
  }
  // 银行存款 kept in dollars, at 6.8 to the yuan; 现金 kept by quantity.
  static void KeepInDollars() {
    Exec(QStringLiteral("UPDATE TBL_Account SET ACC_WBHS = 1, ACC_BZ = 'USD' WHERE ACC_Code = '1002'"));
    Exec(QStringLiteral("INSERT INTO TBL_Rate (Rat_Code, RAT_Type, RAT_Date, RAT_Rate) VALUES ('USD', '美元', "
                        "'2009-01-01', 6.8)"));
    ModAccountCache::TimAccount_Timer();
  }
  static void KeepCashByQuantity() {
    Exec(QStringLiteral("UPDATE TBL_Account SET ACC_Quantity = 1, ACC_Unit = '件' WHERE ACC_Code = '1001'"));
    ModAccountCache::TimAccount_Timer();
  }
  // Every window closed and the main window made again, for the next window of a table.
  void MainWindowAfresh() {
    AppWindows::CloseAll();
    main = frmMain::ShowNew();
    main->activateWindow();
    ASSERT_TRUE(AppWindows::WaitActive(main));
  }
};
