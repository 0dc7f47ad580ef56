#pragma once

#include <QMainWindow>
#include <QPixmap>
#include <array>
#include <map>

#include "app/MenuPictures.h"
#include "app/MenuRules.h"
#include "widgets/ui/MainWindowPort.h"

class ClickLabel;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QScreen;
class QTabBar;
class QTimer;

// The main window: menus, the picture menu on the left, the banner with its help label, the tab
// strip of open windows above the child windows, and the status bar. It opens the first page for
// the user's role and the set's state, and decides which menus and picture buttons he may use.
class frmMain : public QMainWindow, public MainWindowPort {
  Q_OBJECT

 public:
  explicit frmMain(QWidget* parent = nullptr);
  ~frmMain() override;

  // The loaded main window; nullptr while there is none.
  static frmMain* Instance();
  // Builds, loads and shows the main window (after a logon or a switch of set).
  static frmMain* ShowNew();

  // Enables the menus and shows the picture buttons for the current user and the open set.
  void SetMenu();
  // Refills the three panels of the status bar.
  void ShowStatusBar() override;

  // True while a close is under way (until the user cancels it).
  bool IsClose() const { return isClose_; }
  void SetIsClose(bool value) { isClose_ = value; }
  // Whether the close under way asks the user first; windows that restart the program clear it.
  bool NeedTip = true;
  // The installation upgrades itself automatically (the downloader runs on the timer).
  bool IsAutoUpdate = false;
  void SetAutoUpdate(bool automatic) override { IsAutoUpdate = automatic; }

  // Unloads the main window without asking: every window goes and the shared connection is
  // closed. The program goes on (the caller shows the logon or a new main window).
  void UnloadFromProgram();
  // The same after NeedTip is cleared: the way out of a restart.
  void UnloadWithoutAsking() override;

  // A menu command or item by its control name ("MenuWrapSelect"), the menus by theirs
  // ("MainMenuBill"), and the popup menus ("MainMenuPanel", "MnuInput", "mnuInitPop").
  QAction* MenuAction(const QString& control) const;
  QMenu* PopupMenu(const QString& name) const override;
  const ModMenuRules::MenuState& MenuRuleState() const { return menuState_; }

  // A click on picture button i: its page to the front, then its selected picture.
  void ClickMenuButton(int index);
  // What the minute timer does.
  void OnTimerTick();
  // The help label's click.
  void OpenHelp();
  // 凭证打印: the voucher query dialog in its print mode. No menu item offers it; it is there for
  // the parts of the program that print vouchers.
  Q_INVOKABLE void OpenVoucherPrintQuery();

  QMdiArea* MdiArea() const { return mdiArea_; }
  QTabBar* TabStrip() const override { return tsFrmList_; }

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  void BuildPictureMenu();
  void BuildCentre();
  void Load();
  void LoadSkin();
  void OpenFirstPage();
  void SyncTabStrip();
  // The left bar's selected button follows the pages: the page in front selects its button, and
  // a button whose page has closed is selected no more.
  void FollowPagesInBar();
  void SelectMenuButton(int index);
  // The title bar: the caption of the maximised child window, then the program's name.
  void ShowTitle();
  void OnSubWindowActivated(QMdiSubWindow* frame);
  void FillWindowMenu();
  void SetMenuBarWidth(int pixels);
  void PlaceMenuButtons();
  // The smallest inside: the whole window's minimum less the frame, never more than the screen's
  // free area (`available`, the screen's own when empty).
  void FitMinimumToScreen(const QSize& available = QSize());
  // Takes the minimum again whenever the free area of the window's screen changes (a panel shown,
  // a monitor's resolution changed) and when the window goes to another screen.
  void FollowScreen(QScreen* screen);

  QMdiArea* mdiArea_ = nullptr;
  QTabBar* tsFrmList_ = nullptr;
  QWidget* picTab_ = nullptr;
  QLabel* picTop_ = nullptr;
  ClickLabel* lblHelp_ = nullptr;
  QLabel* picMenuBar_ = nullptr;
  std::array<ClickLabel*, 5> picMenu_{};
  std::array<QLabel*, 5> imgDot_{};
  mduGraphic::MenuButtons buttons_{};
  std::array<QLabel*, 3> panels_{};
  QTimer* TimRumtime_ = nullptr;
  QMenu* windowMenu_ = nullptr;
  std::map<QString, QAction*> actions_;
  std::map<QString, QMenu*> popups_;
  ModMenuRules::MenuState menuState_;
  bool isClose_ = false;
  bool closingFromProgram_ = false;
  bool syncingStrip_ = false;
  bool screenFollowed_ = false;
  QMetaObject::Connection screenArea_;
};
