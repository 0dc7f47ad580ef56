#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include "AppWindows.h"
#include "admin/PendingUpgrade.h"
#include "admin/ExternalPrograms.h"
#include "app/HelpDownload.h"
#include "app/MainTimer.h"
#include "app/MenuPictures.h"
#include "widgets/TabManager.h"
#include "app/ui/frmLogon.h"
#include "app/ui/frmMain.h"
#include "app/ui/MainCommands.h"
#include "app/ui/Skin.h"
#include "app/ui/WindowCatalog.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Database.h"
#include "data/ProgramFolder.h"
#include "support/AppTestFolder.h"

namespace {

// A window of another part of the program, as far as the main window is concerned.
QWidget* MainPlain(const QString& name, const QString& caption) {
  auto* w = new QWidget;
  w->setObjectName(name);
  w->setWindowTitle(caption);
  return w;
}

// A window that closes itself and may refuse, as a window with unsaved edits does.
class SelfClosing : public QWidget {
 public:
  int asked = 0;
  bool refuse = false;

 protected:
  void closeEvent(QCloseEvent* event) override {
    ++asked;
    if (refuse) event->ignore();
  }
};

// Runs one test of this program again in a process of its own on the offscreen display configured
// with the screens given (Qt's offscreen configuration: name, x, y, width, height each), where
// QUORVANE_SCREENS is set: true when that run passed, what it printed otherwise.
::testing::AssertionResult PassesOnScreens(const char* test, const QByteArray& screens) {
  QTemporaryDir dir;
  if (!dir.isValid()) return ::testing::AssertionFailure() << "no temporary folder";
  QFile config(dir.filePath(QStringLiteral("screens.json")));
  if (!config.open(QIODevice::WriteOnly)) return ::testing::AssertionFailure() << "no configuration file";
  config.write(R"({"screens": [)" + screens + "]}");
  config.close();
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config.fileName());
  env.insert(QStringLiteral("QUORVANE_SCREENS"), QStringLiteral("1"));
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + QLatin1String(test)});
  if (!child.waitForFinished(60000)) return ::testing::AssertionFailure() << "the run did not end";
  const QByteArray said = child.readAll();
  if (child.exitCode() != 0 || !said.contains("[  PASSED  ] 1 test")) {
    return ::testing::AssertionFailure() << said.toStdString();
  }
  return ::testing::AssertionSuccess();
}

// One offscreen screen as the configuration names it.
QByteArray Screen(const char* name, int x, int width, int height) {
  return QStringLiteral(R"({"name": "%1", "x": %2, "y": 0, "width": %3, "height": %4, "logicalDpi": 96, )"
                        R"("logicalBaseDpi": 96, "dpr": 1})")
      .arg(QLatin1String(name)).arg(x).arg(width).arg(height)
      .toUtf8();
}

class MainWindow : public AppTestFolder {
 protected:
  void SetUp() override {
    AppTestFolder::SetUp();
    ModWindowCatalog::RegisterAll();
    frmLogon::Reset();
    ModSkin::EnsureSkinFiles();
    OpenSet(QStringLiteral("星光"), 2009, state);
    LogOn(QStringLiteral("主管"));
    main = frmMain::ShowNew();
  }
  void TearDown() override {
    for (const char* name : {"frmTest", "frmAccountantInfo", "frmGDZCEdit"}) ModWindows::RemoveFactory(QString::fromLatin1(name));
    AppWindows::CloseAll();
    AppTestFolder::TearDown();
  }

  QStringList Tabs() const {
    QStringList tabs;
    for (int i = 0; i < strip()->count(); ++i) tabs << strip()->tabText(i);
    return tabs;
  }
  QTabBar* strip() const { return main->TabStrip(); }
  QString ActiveCaption() const {
    QMdiSubWindow* frame = main->MdiArea()->activeSubWindow();
    return frame ? frame->windowTitle() : QString();
  }
  QStringList WindowMenuEntries() const {
    QMenu* menu = main->findChild<QMenu*>(QStringLiteral("MainMenuWindow"));
    Q_EMIT menu->aboutToShow();
    QStringList entries;
    for (QAction* a : menu->actions()) {
      if (a->property("windowEntry").toBool() && !a->isSeparator()) entries << a->text();
    }
    return entries;
  }
  void ClickTab(int index) {
    QTest::mouseClick(strip(), Qt::LeftButton, Qt::NoModifier, strip()->tabRect(index).center());
  }

  SetState state;
  frmMain* main = nullptr;
};

TEST_F(MainWindow, ChildWindowsOpenActivateAndCloseByCaption) {
  ASSERT_EQ(Tabs(), QStringList{QStringLiteral("账务处理")});
  ModWindows::AddChild(MainPlain(QStringLiteral("frmA"), QStringLiteral("窗口甲")));
  ModWindows::AddChild(MainPlain(QStringLiteral("frmB"), QStringLiteral("窗口乙")));
  EXPECT_EQ(Tabs(), (QStringList{QStringLiteral("账务处理"), QStringLiteral("窗口甲"), QStringLiteral("窗口乙")}));
  EXPECT_EQ(strip()->currentIndex(), 2);
  EXPECT_EQ(ActiveCaption(), QStringLiteral("窗口乙"));
  EXPECT_TRUE(ModCommon::IsChildOpen(QStringLiteral("窗口甲")));

  ClickTab(0);
  EXPECT_EQ(ActiveCaption(), QStringLiteral("账务处理"));
  EXPECT_EQ(strip()->currentIndex(), 0);
  EXPECT_EQ(ModTabManager::Instance().CurrentCaption, QStringLiteral("账务处理"));
  EXPECT_EQ(ModTabManager::Instance().PreviousCaption, QStringLiteral("窗口乙"));

  // Closing the current window brings back the one before it.
  ModWindows::Unload(ModWindows::FindLoaded(QStringLiteral("frmBook")));
  EXPECT_EQ(Tabs(), (QStringList{QStringLiteral("窗口甲"), QStringLiteral("窗口乙")}));
  EXPECT_EQ(ActiveCaption(), QStringLiteral("窗口乙"));
  EXPECT_EQ(strip()->currentIndex(), 1);
  EXPECT_FALSE(ModCommon::IsFormLoaded(QStringLiteral("frmBook")));
}

TEST_F(MainWindow, ActivatingAChildSelectsItsTab) {
  ModWindows::AddChild(MainPlain(QStringLiteral("frmA"), QStringLiteral("窗口甲")));
  QMdiSubWindow* book = ModWindows::FrameOf(ModWindows::FindLoaded(QStringLiteral("frmBook")));
  main->MdiArea()->setActiveSubWindow(book);
  EXPECT_EQ(strip()->currentIndex(), 0);
  EXPECT_EQ(ModTabManager::Instance().CurrentCaption, QStringLiteral("账务处理"));
}

TEST_F(MainWindow, ThePopupClosesOneTabOrTheOthers) {
  ModWindows::AddChild(MainPlain(QStringLiteral("frmA"), QStringLiteral("窗口甲")));
  ModWindows::AddChild(MainPlain(QStringLiteral("frmB"), QStringLiteral("窗口乙")));
  ModTabManager::Instance().PopupTab = 2;
  main->PopupMenu(QStringLiteral("MainMenuPanel"))->findChild<QAction*>(QStringLiteral("MainMenuPanelClose"));
  ModMainCommands::Run(QStringLiteral("MainMenuPanelClose"));
  EXPECT_EQ(Tabs(), (QStringList{QStringLiteral("账务处理"), QStringLiteral("窗口乙")}));
  EXPECT_FALSE(ModCommon::IsFormLoaded(QStringLiteral("frmA")));
  ModTabManager::Instance().PopupTab = 2;
  ModMainCommands::Run(QStringLiteral("MainMenuPanelCloseOther"));
  EXPECT_EQ(Tabs(), QStringList{QStringLiteral("窗口乙")});
  EXPECT_FALSE(ModCommon::IsFormLoaded(QStringLiteral("frmBook")));
}

TEST_F(MainWindow, ARightClickOnATabRemembersItForThePopup) {
  ModWindows::AddChild(MainPlain(QStringLiteral("frmA"), QStringLiteral("窗口甲")));
  QTest::mousePress(strip(), Qt::RightButton, Qt::NoModifier, strip()->tabRect(1).center());
  EXPECT_EQ(ModTabManager::Instance().PopupTab, 2);
  EXPECT_EQ(strip()->currentIndex(), 1) << "a right click activates nothing";
  // Each press let go again: a button left down would hold every later test's clicks.
  QTest::mouseRelease(strip(), Qt::RightButton, Qt::NoModifier, strip()->tabRect(1).center());
  QTest::mousePress(strip(), Qt::RightButton, Qt::NoModifier, QPoint(strip()->width() - 2, 2));
  EXPECT_EQ(ModTabManager::Instance().PopupTab, 0);
  QTest::mouseRelease(strip(), Qt::RightButton, Qt::NoModifier, QPoint(strip()->width() - 2, 2));
}

TEST_F(MainWindow, CommandsWithoutTheirWindowStayDisabledUntilItExists) {
  // The department list is built by a later part of the program; here a stand-in arrives.
  ModWindows::RemoveFactory(QStringLiteral("frmDepartmentInfo"));
  main->SetMenu();
  QAction* departments = main->MenuAction(QStringLiteral("MenuBasicDepartment"));
  EXPECT_FALSE(departments->isEnabled());
  ModWindows::RegisterFactory(QStringLiteral("frmDepartmentInfo"), [](QWidget*) {
    return MainPlain(QStringLiteral("frmDepartmentInfo"), QStringLiteral("部门"));
  });
  main->SetMenu();
  ASSERT_TRUE(departments->isEnabled());
  departments->trigger();
  QWidget* list = ModWindows::FindLoaded(QStringLiteral("frmDepartmentInfo"));
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(ModWindows::FrameOf(list)->isMaximized());
  EXPECT_EQ(Tabs().last(), QStringLiteral("部门"));
  // A second time brings the same window forward.
  departments->trigger();
  EXPECT_EQ(Tabs().count(QStringLiteral("部门")), 1);
  ModWindows::RemoveFactory(QStringLiteral("frmDepartmentInfo"));
}

TEST_F(MainWindow, RuleAndAvailabilityTogether) {
  // Mine: the password change, the set switch, the about box, the window menu.
  for (const char* on : {"MenuWrapLogin", "MenuWrapChangePassword", "MenuWrapSelect", "MenuAbout",
                         "MenuTileHorizontal", "MenuCascade", "MenuArrangeIcons", "MenuHelpOnline", "MenuAuTo",
                         "MenuBillNew", "MenuPostBill", "MenuBlance", "MenuAccountRest", "MenuGenLed", "MenuDetail",
                         "MenuCurrency", "MenuQuantity", "MenuAsset", "MenuProfit", "MenuTax", "MenuReceive", "MenuFinanceFee",
                         "MenuAssitCheck", "WangLaiC", "MenuSystemUser", "MenuSystemBackupRestore", "Menu_UpdateMethod",
                         "MenuMemory"}) {
    EXPECT_TRUE(main->MenuAction(QString::fromLatin1(on))->isEnabled()) << on;
  }
}

TEST_F(MainWindow, LogonAgainIsRefusedWhileAnAssetCardIsOpen) {
  QWidget* card = MainPlain(QStringLiteral("frmGDZCEdit"), QStringLiteral("新增固定资产"));
  card->setProperty("FrmCaption", QStringLiteral("新增固定资产"));
  ModWindows::AddChild(card);
  ModMainCommands::Run(QStringLiteral("MenuWrapLogin"));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("请先关闭新增固定资产窗口。")});
  EXPECT_EQ(frmMain::Instance(), main);
  prompter.Clear();
  ModMainCommands::Run(QStringLiteral("MenuWrapSelect"));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("请先关闭新增固定资产窗口。")});
}

TEST_F(MainWindow, TheOpeningBalanceWindowIsNamedFirstBySwitchSet) {
  ModWindows::AddChild(MainPlain(QStringLiteral("frmGDZCCut"), QStringLiteral("固定资产减少")));
  ModWindows::AddChild(MainPlain(QStringLiteral("frmInitialData"), QStringLiteral("初始数据录入")));
  ModMainCommands::Run(QStringLiteral("MenuWrapSelect"));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("请先关闭初始数据录入窗口。")});
}

TEST_F(MainWindow, LogonAgainUnloadsEverythingAndShowsTheLogon) {
  ModWindows::AddChild(MainPlain(QStringLiteral("frmA"), QStringLiteral("窗口甲")));
  ModMainCommands::Run(QStringLiteral("MenuWrapLogin"));
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(frmMain::Instance(), nullptr);
  EXPECT_FALSE(ModCommon::IsFormLoaded(QStringLiteral("frmA")));
  EXPECT_FALSE(Database::Connection().IsOpen());
  EXPECT_TRUE(frmLogon::Instance()->isVisible());
  EXPECT_TRUE(prompter.Messages().empty()) << "no exit question";
  EXPECT_EQ(endRequests, 0);
}

TEST_F(MainWindow, SwitchingSetRebuildsTheMainWindow) {
  const QString other = MakeSetFile(QStringLiteral("明月"), 2010);
  SetState notStarted;
  notStarted.started = false;
  notStarted.startDate = QStringLiteral("2010-04-01");
  WriteSetState(other, 2010, notStarted);
  frmLogon::SetChooser([](QWidget*) { return -1; });
  ModMainCommands::Run(QStringLiteral("MenuWrapSelect"));
  EXPECT_EQ(frmMain::Instance(), main) << "a cancelled choice changes nothing";

  frmLogon::SetChooser([](QWidget*) { return OpenAsCurrentSet(QStringLiteral("明月"), 2010) ? 0 : -1; });
  ModMainCommands::Run(QStringLiteral("MenuWrapSelect"));
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  frmMain* rebuilt = frmMain::Instance();
  ASSERT_NE(rebuilt, nullptr);
  main = rebuilt;
  EXPECT_EQ(rebuilt->findChild<QLabel*>(QStringLiteral("Panel1"))->text(), QStringLiteral("当前账套名称：明月"));
  EXPECT_EQ(rebuilt->findChild<QLabel*>(QStringLiteral("Panel2"))->text(), QStringLiteral("当前期间：2010年4期"));
  // Not started: no voucher menu, the initialisation hub's button instead of the books'.
  EXPECT_FALSE(rebuilt->MenuAction(QStringLiteral("MainMenuBill"))->isEnabled());
  EXPECT_TRUE(rebuilt->findChild<QWidget*>(QStringLiteral("picMenu0"))->isVisibleTo(rebuilt));
  EXPECT_FALSE(rebuilt->findChild<QWidget*>(QStringLiteral("picMenu1"))->isVisibleTo(rebuilt));
  EXPECT_FALSE(ModCommon::IsFormLoaded(QStringLiteral("frmBook")));
  EXPECT_TRUE(ModCommon::IsFormLoaded(QStringLiteral("frmInitial"))) << "a set under preparation opens on its page";

  // The old main window's end leaves the new one's tab strip working.
  ModWindows::AddChild(MainPlain(QStringLiteral("frmA"), QStringLiteral("窗口甲")));
  ModWindows::AddChild(MainPlain(QStringLiteral("frmB"), QStringLiteral("窗口乙")));
  EXPECT_EQ(Tabs(), (QStringList{QStringLiteral("初始设置"), QStringLiteral("窗口甲"), QStringLiteral("窗口乙")}));
  EXPECT_EQ(strip()->currentIndex(), 2);
  EXPECT_EQ(WindowMenuEntries(),
            (QStringList{QStringLiteral("&1 初始设置"), QStringLiteral("&2 窗口甲"), QStringLiteral("&3 窗口乙")}));
}

TEST_F(MainWindow, ClosingAsksFirst) {
  prompter.Answer(Msg::Cancel);
  main->close();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("是否退出程序?")});
  EXPECT_EQ(prompter.Messages()[0].icon, Msg::Question);
  EXPECT_EQ(prompter.Messages()[0].buttons, Msg::OKCancel);
  EXPECT_TRUE(main->isVisible());
  EXPECT_FALSE(main->IsClose());
  EXPECT_EQ(endRequests, 0);
  prompter.Answer(Msg::OK);
  main->close();
  EXPECT_EQ(endRequests, 1);
  EXPECT_TRUE(ModCommon::IsFormLoaded(QStringLiteral("frmBook"))) << "ending unloads nothing first";
}

// The window restored down, made smaller and larger again: 帮助 keeps its place at the banner's right
// end, clear of the logo at its left, at every width; also when the banner takes its width after the
// window's own resize, as at the first showing of a window that is not maximised.
TEST_F(MainWindow, TheHelpLabelStaysAtTheRightOfTheBannerAtEveryWidth) {
  auto* banner = main->findChild<QLabel*>(QStringLiteral("picTop"));
  const QWidget* help = main->findChild<QWidget*>(QStringLiteral("lblHelp"));
  ASSERT_TRUE(banner && help);
  ASSERT_TRUE(AppWindows::Restore(main));
  const auto placed = [&](int bannerWidth) {
    EXPECT_EQ(help->geometry().right(), bannerWidth - 24 - 1);
    EXPECT_GT(help->x(), 400) << "over the logo";
    EXPECT_TRUE(help->isVisible());
  };
  for (const int width : {1440, 960, 1200}) {
    SCOPED_TRACE(width);
    ASSERT_TRUE(AppWindows::Resize(main, QSize(width, 640)));
    ASSERT_EQ(main->width(), width);
    placed(banner->width());
    banner->resize(width - 300, banner->height());
    placed(width - 300);
  }
}

TEST_F(MainWindow, PictureMenuButtonsBringTheirPagesForward) {
  ModWindows::Unload(ModWindows::FindLoaded(QStringLiteral("frmBook")));
  ASSERT_FALSE(ModCommon::IsFormLoaded(QStringLiteral("frmBook")));
  main->ClickMenuButton(4);
  EXPECT_TRUE(ModCommon::IsFormLoaded(QStringLiteral("frmSystem")));
  EXPECT_EQ(ActiveCaption(), QStringLiteral("系统管理"));
  main->ClickMenuButton(1);
  EXPECT_EQ(ActiveCaption(), QStringLiteral("账务处理"));
  EXPECT_EQ(mduGraphic::State().LastMenuIndex, 1);
  main->ClickMenuButton(2);
  EXPECT_TRUE(ModCommon::IsFormLoaded(QStringLiteral("frmReport")));
  EXPECT_EQ(ActiveCaption(), QStringLiteral("报表分析"));
  // A page that is not part of the program yet: the button is disabled and does nothing.
  ModWindows::RemoveFactory(QStringLiteral("frmSystem"));
  ModWindows::Unload(ModWindows::FindLoaded(QStringLiteral("frmSystem")));
  main->SetMenu();
  EXPECT_FALSE(main->findChild<QWidget*>(QStringLiteral("picMenu4"))->isEnabled());
  const QString before = ActiveCaption();
  main->ClickMenuButton(4);
  EXPECT_EQ(ActiveCaption(), before);
  EXPECT_FALSE(ModCommon::IsFormLoaded(QStringLiteral("frmSystem")));
}

// The left bar's buttons show which page is in front: the first page's from the start, 系统管理's
// once it is clicked, and once its page is closed 账务处理's, in front again; with no page left, none.
TEST_F(MainWindow, TheBarsSelectedButtonFollowsThePageInFrontAndLeavesAClosedPage) {
  const auto selected = [this] {
    QList<int> shown;
    for (int i = 0; i < 5; ++i) {
      const auto* button = main->findChild<QLabel*>(QStringLiteral("picMenu%1").arg(i));
      const QImage picture = button->pixmap().toImage();
      for (int tag = 0; tag < 5; ++tag) {
        const QImage on = ModSkin::DefaultPixmap(mduGraphic::OnMenuKey(i, QString::number(tag))).toImage();
        if (!on.isNull() && picture.convertToFormat(on.format()) == on) {
          shown << i;
          break;
        }
      }
    }
    return shown;
  };
  const auto closePage = [](const char* name) {
    QWidget* page = ModWindows::FindLoaded(QString::fromLatin1(name));
    ASSERT_NE(page, nullptr) << name;
    ModWindows::FrameOf(page)->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  // The first page, opened with the main window, selects its button.
  EXPECT_EQ(selected(), QList<int>{1});
  auto* system = main->findChild<QLabel*>(QStringLiteral("picMenu4"));
  QTest::mouseClick(system, Qt::LeftButton, Qt::NoModifier, system->rect().center());
  QApplication::processEvents();
  ASSERT_EQ(ActiveCaption(), QStringLiteral("系统管理"));
  EXPECT_EQ(selected(), QList<int>{4});
  AppWindows::Screenshot(main, QStringLiteral("frmMain-bar-system-page"));

  closePage("frmSystem");
  EXPECT_EQ(ActiveCaption(), QStringLiteral("账务处理"));
  EXPECT_EQ(selected(), QList<int>{1});
  AppWindows::Screenshot(main, QStringLiteral("frmMain-bar-system-page-closed"));

  closePage("frmBook");
  EXPECT_EQ(ActiveCaption(), QString());
  EXPECT_EQ(selected(), QList<int>{});
}

// On a screen smaller than the window's minimum, or as tall, the whole window with its title bar
// stays on the screen's free area, maximised and restored down and made as small as it goes: the
// status bar stays in sight and the work area does not scroll. Under X with a window manager the
// frame is the manager's; offscreen there is none and the screen is 800 x 600.
TEST_F(MainWindow, TheWholeWindowFitsTheScreensFreeArea) {
  ASSERT_NE(main->screen(), nullptr);
  const QRect area = main->screen()->availableGeometry();
  const bool display = QGuiApplication::platformName() == QLatin1String("xcb");
  const auto fits = [&] {
    const QMargins frame = main->windowHandle()->frameMargins();
    EXPECT_LE(main->minimumWidth() + frame.left() + frame.right(), area.width());
    EXPECT_LE(main->minimumHeight() + frame.top() + frame.bottom(), area.height());
    EXPECT_TRUE(area.contains(main->frameGeometry())) << "window " << main->frameGeometry().width() << " x "
                                                       << main->frameGeometry().height();
    const QStatusBar* status = main->statusBar();
    EXPECT_LE(status->mapToGlobal(QPoint(0, status->height() - 1)).y(), area.bottom()) << "the status bar is cut";
  };
  // Under a window manager the window is maximised once the manager has made it fill the free area
  // with its frame; one whose least size does not let it is judged after the wait.
  if (display) {
    static_cast<void>(QTest::qWaitFor([&] { return main->isMaximized() && main->frameGeometry() == area; }, 20000));
  }
  QApplication::processEvents();
  EXPECT_TRUE(main->isMaximized());
  fits();
  AppWindows::Screenshot(main, QStringLiteral("main-maximised-%1x%2").arg(area.width()).arg(area.height()));
  ASSERT_TRUE(AppWindows::Restore(main));
  ASSERT_TRUE(AppWindows::Resize(main, QSize(100, 100)));
  if (display) {
    ASSERT_TRUE(AppWindows::Move(main, area.topLeft()));
  }
  fits();
  AppWindows::Screenshot(main, QStringLiteral("main-smallest-%1x%2").arg(area.width()).arg(area.height()));
}

// The first page, 账务处理, stands whole in the work area of a main window maximised on a 1000 x 667
// screen under a window manager with a 19 px title bar (openbox's), 1000 x 648 inside: neither
// scroll bar shows. Offscreen the frame is 2 px a side: a screen of 1000 x 652 leaves the same
// height inside.
TEST_F(MainWindow, TheFirstPageFitsAThousandBySixHundredSixtySevenScreen) {
  const bool display = QGuiApplication::platformName() == QLatin1String("xcb");
  if (!display && qEnvironmentVariableIsEmpty("QUORVANE_SCREENS")) {
    EXPECT_TRUE(PassesOnScreens("MainWindow.TheFirstPageFitsAThousandBySixHundredSixtySevenScreen",
                                Screen("only", 0, 1000, 652)));
    return;
  }
  const QSize inside(display ? 1000 : 996, 648);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
  QTest::qWait(300);
  QApplication::processEvents();
  ASSERT_EQ(main->size(), inside);
  QMdiArea* area = main->MdiArea();
  const QMdiSubWindow* frame = area->activeSubWindow();
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->widget()->objectName(), QStringLiteral("frmBook"));
  const QSize page = frame->widget()->minimumSizeHint();
  const QSize room = area->viewport()->size();
  EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << page.width() << " in " << room.width();
  EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << page.height() << " in " << room.height();
  AppWindows::Screenshot(main, QStringLiteral("first-page-1000x667"));
}

// The screen's free area changes under the window (a panel shown, a resolution changed) without
// the window being moved or resized: the smallest size follows at once, so the whole window, its
// frame included, still fits.
TEST_F(MainWindow, TheSmallestSizeFollowsTheScreensFreeAreaAsItChanges) {
  QScreen* screen = main->screen();
  ASSERT_NE(screen, nullptr);
  const QRect area = screen->availableGeometry();
  ASSERT_GE(area.height(), 560);
  const QMargins frame = main->windowHandle()->frameMargins();
  Q_EMIT screen->availableGeometryChanged(QRect(area.topLeft(), QSize(area.width(), 540)));
  EXPECT_EQ(main->minimumHeight() + frame.top() + frame.bottom(), 540);
  Q_EMIT screen->availableGeometryChanged(area);
  EXPECT_EQ(main->minimumHeight() + frame.top() + frame.bottom(),
            std::min(area.height(), ModCommon::TwipsToPixels(9999)));
}

// The window taken to another screen of another size takes that screen's free area as its bound:
// on a two-screen display, 1440 x 900 beside 800 x 560, the window moved to the smaller screen may
// be made as small as that screen, and moved back, no smaller than its own minimum. The display is
// the offscreen one, configured with two screens, in a process of its own.
TEST_F(MainWindow, TheSmallestSizeFollowsTheWindowToAnotherScreen) {
  if (qEnvironmentVariableIsEmpty("QUORVANE_SCREENS")) {
    EXPECT_TRUE(PassesOnScreens("MainWindow.TheSmallestSizeFollowsTheWindowToAnotherScreen",
                                Screen("large", 0, 1440, 900) + ", " + Screen("small", 1440, 800, 560)));
    return;
  }
  const QList<QScreen*> screens = QGuiApplication::screens();
  ASSERT_EQ(screens.size(), 2);
  QScreen* large = screens.at(0);
  QScreen* small = screens.at(1);
  ASSERT_EQ(small->availableGeometry().size(), QSize(800, 560));
  const QSize own(ModCommon::TwipsToPixels(13535), ModCommon::TwipsToPixels(9999));
  main->showNormal();
  const QMargins frame = main->windowHandle()->frameMargins();
  const auto whole = [&] { return main->minimumSize().grownBy(frame); };
  main->windowHandle()->setScreen(large);
  QApplication::processEvents();
  EXPECT_EQ(whole(), own);
  main->windowHandle()->setScreen(small);
  QApplication::processEvents();
  EXPECT_EQ(whole(), QSize(800, 560));
  main->windowHandle()->setScreen(large);
  QApplication::processEvents();
  EXPECT_EQ(whole(), own);
}

TEST_F(MainWindow, TheWindowMenuListsTheChildWindows) {
  ModWindows::AddChild(MainPlain(QStringLiteral("frmA"), QStringLiteral("窗口甲")));
  EXPECT_EQ(WindowMenuEntries(), (QStringList{QStringLiteral("&1 账务处理"), QStringLiteral("&2 窗口甲")}));
}

TEST_F(MainWindow, TheTitleBarNamesTheWindowInFrontThenTheProgramOnce) {
  QWindow* handle = main->windowHandle();
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->title(), QStringLiteral("账务处理 - Quorvane"));
  QWidget* accounts = MainPlain(QStringLiteral("frmA"), QStringLiteral("会计科目"));
  ModWindows::AddChild(accounts);
  EXPECT_EQ(handle->title(), QStringLiteral("会计科目 - Quorvane"));
  accounts->setWindowTitle(QStringLiteral("会计科目表"));
  EXPECT_EQ(handle->title(), QStringLiteral("会计科目表 - Quorvane"));
  ClickTab(0);
  EXPECT_EQ(handle->title(), QStringLiteral("账务处理 - Quorvane"));
  ModCommon::UnloadChildren();
  EXPECT_EQ(handle->title(), QStringLiteral("Quorvane"));
}

TEST_F(MainWindow, AWindowThatClosesItselfTakesItsFrameAlongUnlessItRefuses) {
  auto* form = new SelfClosing;
  form->setObjectName(QStringLiteral("frmSelf"));
  form->setWindowTitle(QStringLiteral("窗口甲"));
  ModWindows::AddChild(form);
  QPointer<QWidget> guard(form);
  form->refuse = true;
  EXPECT_FALSE(form->close());
  EXPECT_EQ(form->asked, 1);
  EXPECT_EQ(main->MdiArea()->subWindowList().size(), 2);
  EXPECT_EQ(Tabs(), (QStringList{QStringLiteral("账务处理"), QStringLiteral("窗口甲")}));

  form->refuse = false;
  EXPECT_TRUE(form->close());
  EXPECT_EQ(form->asked, 2) << "asked once per close";
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isNull());
  EXPECT_EQ(main->MdiArea()->subWindowList().size(), 1);
  EXPECT_EQ(Tabs(), QStringList{QStringLiteral("账务处理")});
  EXPECT_EQ(ActiveCaption(), QStringLiteral("账务处理"));
}

TEST_F(MainWindow, TheEntrustingUnitSheetsReturnLeavesNoEmptyWindow) {
  QWidget* sheet = ModWindows::ShowChildFront(QStringLiteral("frmWrapInfo"));
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(Tabs(), (QStringList{QStringLiteral("账务处理"), QStringLiteral("委托单位基本信息")}));
  sheet->findChild<QPushButton*>(QStringLiteral("cmdReturn"))->click();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(ModCommon::IsFormLoaded(QStringLiteral("frmWrapInfo")));
  EXPECT_EQ(Tabs(), QStringList{QStringLiteral("账务处理")});
  EXPECT_EQ(main->MdiArea()->subWindowList().size(), 1);
  EXPECT_EQ(WindowMenuEntries(), QStringList{QStringLiteral("&1 账务处理")});
  EXPECT_EQ(ActiveCaption(), QStringLiteral("账务处理"));
}

TEST_F(MainWindow, AltOnTheSetHomePageOpensTheMenuBarsMenusAndItsButtonsKeepLettersOfTheirOwn) {
  QWidget* home = ModWindows::ShowChildFront(QStringLiteral("frmAccountWrapInfo"));
  ASSERT_NE(home, nullptr);
  const auto focusOn = [this](QWidget* control) {
    QApplication::setActiveWindow(main);
    control->setFocus();
    return AppWindows::WaitActive(main) && control->hasFocus();
  };
  // Notes the dialog a key opens, and closes it.
  QString opened;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&opened] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      opened = modal->objectName();
      modal->close();
    }
  });
  watch.start(10);
  int switches = 0;
  frmLogon::SetChooser([&switches](QWidget*) {
    ++switches;
    return -1;
  });

  // 账套(&Z) and 账簿(&V) open from the page as from anywhere: 系统登录, 修改密码 and 切换账套 are
  // reached by their letters.
  for (const auto& [letter, menu] : {std::pair{Qt::Key_Z, "MainMenuWrap"}, std::pair{Qt::Key_V, "MainMenuBook"}}) {
    SCOPED_TRACE(menu);
    ASSERT_TRUE(focusOn(home->findChild<QPushButton*>(QStringLiteral("Command1"))));
    QTest::keyClick(QApplication::focusWidget(), letter, Qt::AltModifier);
    QApplication::processEvents();
    QMenu* shown = main->findChild<QMenu*>(QString::fromLatin1(menu));
    EXPECT_TRUE(shown->isVisible());
    shown->close();
    QTest::qWait(50);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(switches, 0);
  }

  // The buttons' own letters press them.
  ASSERT_TRUE(focusOn(home->findChild<QPushButton*>(QStringLiteral("Command1"))));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&opened] { return !opened.isEmpty(); }, 2000));
  EXPECT_EQ(opened, QStringLiteral("frmViewWrapInfo"));
  ASSERT_TRUE(focusOn(home->findChild<QPushButton*>(QStringLiteral("Command1"))));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&switches] { return switches > 0; }, 2000));
  EXPECT_EQ(switches, 1);
}

TEST_F(MainWindow, TheTimerStartsTheDownloaderInTheAutomaticMode) {
  ModMainTimer::Ticker() = {};
  main->IsAutoUpdate = true;
  QFile tool(ExternalPrograms::Downloader());
  ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
  tool.close();
  QFile::setPermissions(ExternalPrograms::Downloader(), QFile::ReadOwner | QFile::ExeOwner);
  for (int i = 0; i < 12; ++i) main->OnTimerTick();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].second, QStringList{QStringLiteral("星光,2009")});
  ModMainTimer::Ticker() = {};
}

// The help label without the help file: offline it says that no service is set up and where the
// file belongs, offering no download; with a service set up it offers the download.
TEST_F(MainWindow, HelpWithoutTheFileOffersTheDownloadOnlyWhereAServiceIsSetUp) {
  auto* label = main->findChild<QWidget*>(QStringLiteral("lblHelp"));
  ASSERT_NE(label, nullptr);
  QTest::mouseClick(label, Qt::LeftButton);
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].text,
            QStringLiteral("本机未设置网络服务（DB/Config/config.txt），不能从服务器下载帮助文件。"
                           "没有找到帮助文件，可把它放在：") +
                QDir::toNativeSeparators(ModHelp::HelpFilePath()));
  EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("提示信息"));
  EXPECT_FALSE(ModCommon::IsFormLoaded(QStringLiteral("frmLoading")));

  const QString config = ProgramFolder::DbFolder() + QStringLiteral("/Config/config.txt");
  {
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("http://127.0.0.1:9/\n");
  }
  prompter.Clear();
  prompter.Answer(Msg::No);
  QTest::mouseClick(label, Qt::LeftButton);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("没有找到帮助文件，是否从服务器下载？")});
  prompter.Clear();
  prompter.Answer(Msg::Yes);
  QTest::mouseClick(label, Qt::LeftButton);  // nothing answers at that address: the download fails
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("没有找到帮助文件，是否从服务器下载？"), QStringLiteral("下载失败!")}));
  EXPECT_FALSE(ModCommon::IsFormLoaded(QStringLiteral("frmLoading")));
  QFile::remove(config);
}

TEST_F(MainWindow, TheDriveUpgradeRestartsTheProgramOrWaits) {
  QFile mode(PathOf(QStringLiteral("DB/Config/UpdateMethod.txt")));
  ASSERT_TRUE(mode.open(QIODevice::WriteOnly));
  mode.write("2");
  mode.close();
  QStringList versions;
  // The drive's staging, as the real one leaves it: the files, and the drive they came from.
  ModMainCommands::SetDriveUpgrade([&versions](const QString&, const QString& version) {
    versions << version;
    return ModPendingUpgrade::RecordDriveOrigin({QStringLiteral("/media/u"), QStringLiteral("9.0001.0000")});
  });
  main->SetMenu();
  EXPECT_TRUE(main->MenuAction(QStringLiteral("MenuSystemUpgrade"))->isEnabled());

  prompter.Answer(Msg::No);
  ModMainCommands::Run(QStringLiteral("MenuSystemUpgrade"));
  ASSERT_EQ(prompter.Texts().size(), 2);
  EXPECT_TRUE(prompter.Texts()[0].contains(QStringLiteral("/media/u"))) << prompter.Texts()[0].toStdString();
  EXPECT_EQ(prompter.Texts()[1], QStringLiteral("系统将在下次启动时再次询问是否升级。"));
  EXPECT_EQ(endRequests, 0);

  // Without the updater the program says so and goes on; the staged upgrade waits.
  prompter.Clear();
  prompter.Answer(Msg::Yes);
  ModMainCommands::Run(QStringLiteral("MenuSystemUpgrade"));
  ASSERT_EQ(prompter.Texts().size(), 2);
  EXPECT_EQ(prompter.Texts()[1], QStringLiteral("没有找到升级程序") + ExternalPrograms::ManagerUpdater() +
                                     QStringLiteral("。升级文件已保存，装好升级程序后重新启动即可升级。"));
  EXPECT_EQ(endRequests, 0);
  EXPECT_TRUE(Database::Connection().IsOpen());

  QFile updater(ExternalPrograms::ManagerUpdater());
  ASSERT_TRUE(QDir().mkpath(QFileInfo(updater).path()));
  ASSERT_TRUE(updater.open(QIODevice::WriteOnly));
  updater.close();
  ASSERT_TRUE(updater.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  prompter.Clear();
  prompter.Answer(Msg::Yes);
  ModMainCommands::Run(QStringLiteral("MenuSystemUpgrade"));
  EXPECT_EQ(endRequests, 1);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].first, ExternalPrograms::ManagerUpdater());
  EXPECT_EQ(prompter.Texts().size(), 1) << "no exit question on the way out";
  EXPECT_FALSE(Database::Connection().IsOpen());
  EXPECT_EQ(versions.size(), 3);
  ModMainCommands::SetDriveUpgrade({});
}

// Offline (no DB/Config/config.txt) the network's work says no service is set up and what serves
// offline, in the program's box, and waits on nothing; with a service set up that does not answer,
// the network's own words.
TEST_F(MainWindow, TheNetworksWorkTellsWhetherAServiceIsSetUp) {
  const QString config = ProgramFolder::DbFolder() + QStringLiteral("/Config/config.txt");
  const QString offlineStart = QStringLiteral("本机未设置网络服务（DB/Config/config.txt），不能");
  struct Case {
    const char* item;
    bool online;
    QString text;
  };
  const Case cases[] = {
      {"MenuHelpOnline", false, offlineStart + QStringLiteral("使用在线帮助。本机的帮助请点击窗口上方的“帮助”。")},
      {"MenuAuTo", false, offlineStart + QStringLiteral("打开自助服务。")},
      {"MenuSystemUpgrade", false, offlineStart + QStringLiteral("在线升级。要用U盘升级，请在“升级模式”中选择“U盘升级”。")},
      {"MenuHelpOnline", true, QStringLiteral("无法访问服务器，请检查网络。")},
      {"MenuAuTo", true, QStringLiteral("无法打开自助服务！")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    QFile::remove(config);
    if (c.online) {
      QFile file(config);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("http://127.0.0.1:9/\n");
    }
    prompter.Clear();
    ModMainCommands::Run(QString::fromLatin1(c.item));
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0].text, c.text);
    EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("提示信息"));
    EXPECT_FALSE(ModCommon::IsFormLoaded(QStringLiteral("frmLoading")));
    EXPECT_FALSE(ModCommon::IsFormLoaded(QStringLiteral("frmDownload")));
  }
  QFile::remove(config);
}

}  // namespace
