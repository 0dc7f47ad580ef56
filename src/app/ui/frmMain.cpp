/*
 * Builds the program's main window, loads it for the current user and the open set, and takes it
 * down again. Two tables of entries become menus whose items run a command by control name;
 * SetMenu switches these and the five picture buttons by the menu rules. Child windows live in the
 * MDI area, while the tab manager holds the list of tabs; its listener brings the strip, and then
 * the left bar's selected button, into line with that list. The constructor builds with default
 * pictures, and Load must follow to reset the state kept outside the window, open the first page
 * and apply the skin. Closing takes one of two ways: the user's close asks and ends the program,
 * the program's own close unloads the windows and the connection.
 */
#include "app/ui/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "accountsets/AccountWrap.h"
#include "widgets/AppState.h"
#include "app/HelpDownload.h"
#include "app/MainTimer.h"
#include "app/MainWindowSize.h"
#include "app/StatusBar.h"
#include "widgets/TabManager.h"
#include "admin/UpgradeMode.h"
#include "widgets/ui/frmLoading.h"
#include "widgets/ui/ChildCloseKeys.h"
#include "widgets/ui/ClickLabel.h"
#include "app/ui/MainCommands.h"
#include "app/ui/MainMenus.h"
#include "app/ui/Skin.h"
#include "app/ui/TabHost.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Database.h"
#include "data/InTheWay.h"
#include "data/Messages.h"
#include "data/User.h"
#include "report/DesktopPorts.h"

namespace {

// The pointer empties itself when the window is destroyed, so Instance returns nullptr afterwards
// without anyone clearing it. A second main window simply takes the place of the first here.
QPointer<frmMain>& TheMain() {
  static QPointer<frmMain> main;
  return main;
}

// Fifteen twips count as one pixel: 2655 / 15 = 177, and 100 / 15 = 6.67, rounded to 7.
constexpr int kBarWidth = 177;    // 2655 twips
constexpr int kBarFolded = 7;     // 100 twips
constexpr int kButtonWidth = 178;  // 2670 twips
constexpr int kButtonHeight = 70;  // 1050 twips

// These names open menus and run no command of their own. SetMenu therefore leaves them out of its
// test for an available command, which would otherwise grey a whole menu.
bool IsMenuHeader(const QString& control) {
  return control.startsWith(QLatin1String("MainMenu")) || control == QLatin1String("MenuYearEndHandle") ||
         control == QLatin1String("MainWangLai") || control == QLatin1String("MenuTools") ||
         control == QLatin1String("MenuBasicExp") || control == QLatin1String("MenuAnalyze") ||
         control == QLatin1String("MainMenuPanel") || control == QLatin1String("MnuInput") ||
         control == QLatin1String("mnuInitPop");
}

}  // namespace

frmMain* frmMain::Instance() { return TheMain(); }

// The window owns itself: an accepted close deletes it, so callers must not delete it or keep the
// pointer beyond the close.
frmMain* frmMain::ShowNew() {
  auto* main = new frmMain;
  main->setAttribute(Qt::WA_DeleteOnClose);
  main->Load();
  return main;
}

// Only builds; nothing is shown, and no page opened, until Load. The first call for the minimum
// size runs before there is a window handle and so counts the frame as zero; showEvent takes it
// again with the real frame.
frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("frmMain"));
  // The caption stays empty: a maximised child window writes its own caption into it, and the
  // title bar adds the program's name (ShowTitle).
  FitMinimumToScreen();
  // Set before the window is registered and its parts are built, so that Instance already answers
  // with this window during those steps. The destructor compares against it to see whether a newer
  // window has taken over.
  TheMain() = this;
  ModMainWindow::Fill(this, this);
  ModWindows::Register(this);
  ModTabHost::Install();
  BuildMenus();
  BuildCentre();
  ModChildKeys::InstallCloseChild(this);

  statusBar()->setObjectName(QStringLiteral("StatusBar1"));
  statusBar()->setSizeGripEnabled(true);
  // A width of 0 marks the panel that stretches over the remaining space. The order is the one
  // ShowStatusBar fills: set, period, user.
  const int widths[] = {ModCommon::TwipsToPixels(6450), ModCommon::TwipsToPixels(2550), 0};
  for (int i = 0; i < 3; ++i) {
    auto* panel = new QLabel(statusBar());
    panel->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
    panel->setContentsMargins(6, 0, 6, 0);
    panel->setAlignment(i == 0 ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter);
    if (widths[i] > 0) {
      panel->setFixedWidth(widths[i]);
      statusBar()->addWidget(panel);
    } else {
      statusBar()->addWidget(panel, 1);
    }
    panels_[i] = panel;
  }

  TimRumtime_ = new QTimer(this);
  TimRumtime_->setObjectName(QStringLiteral("TimRumtime"));
  TimRumtime_->setInterval(ModMainTimer::IntervalMs);
  connect(TimRumtime_, &QTimer::timeout, this, &frmMain::OnTimerTick);
  TimRumtime_->start();
}

frmMain::~frmMain() {
  // After a switch of set the new main window is built before this one is deleted: the strip and
  // the MDI area are then the new window's and stay connected.
  if (TheMain() != this) return;
  // Both listeners capture this window. Left in place, the next change of tabs or windows would
  // call into a deleted object.
  ModTabHost::SetStripListener({});
  if (ModWindows::MdiArea() == mdiArea_) ModWindows::SetMdiArea(nullptr);
  ModWindows::SetChangeListener({});
}

// ---- building -------------------------------------------------------------------------------

void frmMain::BuildMenus() {
  // Entries of the menu bar and of the popups go into the same map, so SetMenu reaches both. The
  // control name is the key for the rules, the command and the lookup alike; of two entries with
  // one name, the map would keep the later.
  auto addAction = [this](QMenu* menu, const ModMainMenus::Entry& e) {
    QAction* action = menu->addAction(QString::fromUtf8(e.caption));
    action->setObjectName(QString::fromLatin1(e.control));
    action->setVisible(!e.hidden);
    const QString control = action->objectName();
    connect(action, &QAction::triggered, this, [control] { ModMainCommands::Run(control); });
    actions_[control] = action;
  };

  const std::vector<ModMainMenus::Entry>& bar = ModMainMenus::MenuBar();
  QMenu* top = nullptr;
  QMenu* sub = nullptr;
  for (size_t i = 0; i < bar.size(); ++i) {
    const ModMainMenus::Entry& e = bar[i];
    // The table is flat, so an entry is known to open a submenu only by the deeper entry after it.
    // With levels 0, 1, 2, 1 the first 1 becomes a submenu, the 2 goes into it, and the last 1
    // becomes a plain item of the top menu. The table must start with a level 0 entry, as there is
    // no top menu before one.
    const bool opensSubmenu = i + 1 < bar.size() && bar[i + 1].level > e.level;
    if (e.level == 0) {
      top = menuBar()->addMenu(QString::fromUtf8(e.caption));
      top->setObjectName(QString::fromLatin1(e.control));
      top->menuAction()->setObjectName(QString::fromLatin1(e.control));
      actions_[top->objectName()] = top->menuAction();
      // Forgets the previous menu's submenu, so a level 2 entry with no submenu before it lands in
      // its own top menu and not in the neighbour's.
      sub = nullptr;
      if (top->objectName() == QLatin1String("MainMenuWindow")) windowMenu_ = top;
    } else if (e.level == 1 && opensSubmenu) {
      sub = top->addMenu(QString::fromUtf8(e.caption));
      sub->setObjectName(QString::fromLatin1(e.control));
      sub->menuAction()->setObjectName(QString::fromLatin1(e.control));
      actions_[sub->objectName()] = sub->menuAction();
    } else {
      addAction(e.level == 2 && sub ? sub : top, e);
    }
  }
  // Relies on the table holding a level 0 entry named MainMenuWindow. The list of windows is made
  // afresh at each opening, so nothing has to update it when windows come and go.
  connect(windowMenu_, &QMenu::aboutToShow, this, &frmMain::FillWindowMenu);

  QMenu* popup = nullptr;
  for (const ModMainMenus::Entry& e : ModMainMenus::Popups()) {
    if (e.level == 0) {
      popup = new QMenu(QString::fromUtf8(e.caption), this);
      popup->setObjectName(QString::fromLatin1(e.control));
      popups_[popup->objectName()] = popup;
      // Availability is asked again at each opening and overwrites what SetMenu last set on these
      // items; the menu rules for user and set are not consulted here.
      connect(popup, &QMenu::aboutToShow, this, [this, popup] {
        for (QAction* a : popup->actions()) a->setEnabled(ModMainCommands::IsAvailable(a->objectName()));
      });
    } else {
      addAction(popup, e);
    }
  }
}

// Stacks the banner over a row of two: the picture bar at the left, and at the right the tab strip
// above the MDI area. The MDI area takes the height and width left over, being the part with a
// stretch factor.
void frmMain::BuildCentre() {
  auto* centre = new QWidget(this);
  centre->setObjectName(QStringLiteral("centre"));
  auto* column = new QVBoxLayout(centre);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  picTop_ = new QLabel(centre);
  picTop_->setObjectName(QStringLiteral("picTop"));
  picTop_->setFixedHeight(ModCommon::TwipsToPixels(1215));
  picTop_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  picTop_->setPixmap(ModSkin::DefaultPixmap(QStringLiteral("TOPImage")));
  picTop_->setMinimumWidth(1);
  // A label asks for the size of its picture. Ignoring that for the width lets the window become
  // narrower than the banner picture, which is then cut at its right end.
  picTop_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  lblHelp_ = new ClickLabel(QStringLiteral("\n\n\n\n 帮助"), picTop_);
  lblHelp_->setObjectName(QStringLiteral("lblHelp"));
  lblHelp_->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
  lblHelp_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
  lblHelp_->SetIcon(ModSkin::Glyph(QStringLiteral("help"), 40));
  lblHelp_->setFixedSize(64, ModCommon::TwipsToPixels(1215) - 6);
  lblHelp_->setCursor(Qt::PointingHandCursor);
  connect(lblHelp_, &ClickLabel::clicked, this, &frmMain::OpenHelp);
  // The banner's own layout keeps the label at its right end at every width: placed by hand from the
  // window's resize, it read the banner's width before the banner had taken the new one.
  auto* banner = new QHBoxLayout(picTop_);
  banner->setContentsMargins(0, 3, 24, 0);
  banner->addStretch(1);
  banner->addWidget(lblHelp_, 0, Qt::AlignTop);
  column->addWidget(picTop_);

  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  // The bar is made without a parent; it gets one when the row is added to the column, whose
  // layout already belongs to the centre widget.
  BuildPictureMenu();
  row->addWidget(picMenuBar_);

  auto* right = new QVBoxLayout;
  right->setContentsMargins(0, 0, 0, 0);
  right->setSpacing(0);
  picTab_ = new QWidget(centre);
  picTab_->setObjectName(QStringLiteral("picTab"));
  picTab_->setFixedHeight(ModCommon::TwipsToPixels(435));
  picTab_->setAutoFillBackground(true);
  QPalette tabPalette = picTab_->palette();
  tabPalette.setColor(QPalette::Window, QColor(236, 243, 247));
  picTab_->setPalette(tabPalette);
  auto* tabRow = new QHBoxLayout(picTab_);
  tabRow->setContentsMargins(4, 3, 4, 0);
  tsFrmList_ = new QTabBar(picTab_);
  tsFrmList_->setObjectName(QStringLiteral("tsFrmList"));
  tsFrmList_->setFocusPolicy(Qt::NoFocus);
  tsFrmList_->setExpanding(false);
  tsFrmList_->setDrawBase(false);
  tsFrmList_->setElideMode(Qt::ElideNone);
  tsFrmList_->setUsesScrollButtons(true);
  // The filter takes the mouse presses before the tab bar sees them, so that the tab manager
  // decides which page comes to the front.
  tsFrmList_->installEventFilter(this);
  tabRow->addWidget(tsFrmList_);
  tabRow->addStretch();
  right->addWidget(picTab_);

  mdiArea_ = new QMdiArea(centre);
  mdiArea_->setObjectName(QStringLiteral("mdiArea"));
  mdiArea_->setBackground(QColor(226, 234, 240));
  mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  right->addWidget(mdiArea_, 1);
  row->addLayout(right, 1);
  column->addLayout(row, 1);
  setCentralWidget(centre);

  // Registered last, because the listeners use the strip, the MDI area and the picture buttons,
  // which must exist by then. They replace those of an earlier main window.
  ModWindows::SetMdiArea(mdiArea_);
  ModTabHost::SetStripListener([this] { SyncTabStrip(); });
  // A page's window gone, its button is selected no more.
  ModWindows::SetChangeListener([this] { FollowPagesInBar(); });
  connect(mdiArea_, &QMdiArea::subWindowActivated, this, &frmMain::OnSubWindowActivated);
}

void frmMain::BuildPictureMenu() {
  picMenuBar_ = new QLabel;
  picMenuBar_->setObjectName(QStringLiteral("picMenuBar"));
  picMenuBar_->setFixedWidth(kBarWidth);
  picMenuBar_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  picMenuBar_->setAutoFillBackground(true);
  // The height of the picture is ignored for the same reason as the banner's width: it must not
  // set the window's smallest height.
  picMenuBar_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
  picMenuBar_->setPixmap(ModSkin::DefaultPixmap(QStringLiteral("LeftImage")));
  // Without tracking, move events come only while a button is held, and a folded bar would not
  // open when the mouse passes over it.
  picMenuBar_->setMouseTracking(true);
  picMenuBar_->installEventFilter(this);
  auto* Label1 = new QLabel(QStringLiteral("主功能"), picMenuBar_);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setStyleSheet(QStringLiteral("color: white; background: transparent; font-size: 12pt;"));
  Label1->setGeometry(12, 2, 120, 24);

  for (int i = 0; i < 5; ++i) {
    auto* button = new ClickLabel(picMenuBar_);
    button->setObjectName(QStringLiteral("picMenu%1").arg(i));
    button->setFixedSize(kButtonWidth, kButtonHeight);
    button->setPixmap(ModSkin::DefaultPixmap(mduGraphic::MenuKey(i, QString())));
    button->setCursor(ModSkin::DefaultPointer());
    auto* dot = new QLabel(button);
    dot->setObjectName(QStringLiteral("imgDot%1").arg(i));
    dot->setPixmap(ModSkin::DefaultPixmap(QStringLiteral("Dot")));
    dot->setGeometry(static_cast<int>(mduGraphic::DotLeft), static_cast<int>(mduGraphic::DotTop), 10, 10);
    // The dot lies on top of the button; letting the mouse through keeps clicks and moves on that
    // spot with the button.
    dot->setAttribute(Qt::WA_TransparentForMouseEvents);
    dot->hide();
    connect(button, &ClickLabel::clicked, this, [this, i] { ClickMenuButton(i); });
    // One dot is shown at a time: the answer names the dot to hide and the one to show. A number
    // to hide outside 0 to 4 means there is none to hide, as when no button had the dot before.
    auto moveDot = [this, i] {
      const mduGraphic::DotMove move = mduGraphic::MoveMenuDot(i);
      if (move.hide >= 0 && move.hide < 5) imgDot_[move.hide]->hide();
      imgDot_[move.show]->move(static_cast<int>(mduGraphic::DotLeft), static_cast<int>(mduGraphic::DotTop));
      imgDot_[move.show]->show();
    };
    connect(button, &ClickLabel::mouseMoved, this, moveDot);
    connect(button, &ClickLabel::released, this, [moveDot](Qt::MouseButton b) {
      if (b == Qt::LeftButton) moveDot();
    });
    picMenu_[i] = button;
    imgDot_[i] = dot;
  }
  PlaceMenuButtons();
}

// Carries the positions and visibility held in buttons_ over to the widgets. Changing buttons_
// alone moves nothing on the screen.
void frmMain::PlaceMenuButtons() {
  for (int i = 0; i < 5; ++i) {
    picMenu_[i]->move(buttons_[i].left, buttons_[i].top);
    picMenu_[i]->setVisible(buttons_[i].visible);
  }
}

// ---- load -----------------------------------------------------------------------------------

void frmMain::Load() {
  NeedTip = true;
  showMaximized();
  // Tabs and button state live outside the window and would outlast a switch of set, so they are
  // reset before the first page opens. Were LastMenuIndex still 2 and the new page also that of
  // button 2, FollowPagesInBar would see no change and leave the button unselected.
  ModTabManager::Instance().ClearTabs();
  mduGraphic::State().HotButton = -1;
  mduGraphic::State().LastMenuIndex = -1;  // the first page selects its button as it opens
  ShowStatusBar();
  SetMenu();
  OpenFirstPage();
  LoadSkin();
  isClose_ = false;
  setWindowIcon(ModCommon::GetIcon());
  ModColor::SetFormColor(this);
  // Read once per load. Later changes arrive through SetAutoUpdate and count from the next tick of
  // the timer.
  IsAutoUpdate = ModUpgradeMode::GetUpdateMethod() == ModUpgradeMode::Automatic;
}

// An administrator gets frmSystem whatever the state of the set. Any other role gets frmBook once
// the set's start status is true and frmInitial before that; with no current user the role is
// taken as 0.
void frmMain::OpenFirstPage() {
  const ClsUser* user = ModCommon::CurrentUser();
  const int role = user ? user->UserAuth : 0;
  QString page;
  if (role == ClsUser::Admin) {
    page = QStringLiteral("frmSystem");
  } else {
    page = ModAccountWrap::AccountWrap().IsStartStatusTrue() ? QStringLiteral("frmBook") : QStringLiteral("frmInitial");
  }
  ModWindows::ShowChildFront(page);
}

// Works in a fixed order: the rules fill menuState_, the actions and buttons take their state from
// it, then the buttons are laid out and repainted. Role and set are read at the time of the call,
// so after a change of either it must run again.
void frmMain::SetMenu() {
  const ClsUser* user = ModCommon::CurrentUser();
  const int role = user ? user->UserAuth : 0;
  const ClsAccountWrap& set = ModAccountWrap::AccountWrap();
  ModMenuRules::ApplySetMenu(menuState_, role, set.IsStartStatusTrue(), set.GetHY());

  for (const auto& [control, action] : actions_) {
    // A menu such as MainMenuBill follows the rule alone; a command such as MenuWrapSelect needs
    // both the rule and an available command.
    bool on = menuState_.IsEnabled(control);
    // A command whose window is not part of the program yet stays disabled.
    if (!IsMenuHeader(control) && !ModMainCommands::IsAvailable(control)) on = false;
    action->setEnabled(on);
  }
  for (int i = 0; i < 5; ++i) {
    // Visible and enabled are separate: a button may be shown but grey. It is enabled only if the
    // rules allow it and a window can be made for its page, since a click would otherwise open
    // nothing.
    buttons_[i].visible = menuState_.buttonVisible[i];
    picMenu_[i]->setEnabled(menuState_.buttonEnabled[i] && ModWindows::HasFactory(ModMenuRules::PageForm(i)));
  }
  // The layout gets the array after the visible flags are set; PlaceMenuButtons must follow to
  // bring the new positions to the widgets.
  mduGraphic::LayoutMenuButtons(buttons_);
  PlaceMenuButtons();
  LoadSkin();
}

void frmMain::LoadSkin() {
  ModCommon::LoadPictureBox(picTop_, QStringLiteral("TOPImage"));
  ModCommon::LoadPictureBox(picMenuBar_, QStringLiteral("LeftImage"));
  // The selected button keeps its selected picture.
  for (int i = 0; i < 5; ++i) {
    // With LastMenuIndex at -1 no button matches, and all five get their unselected picture.
    const bool selected = i == mduGraphic::State().LastMenuIndex;
    ModCommon::LoadPictureBox(picMenu_[i], selected ? mduGraphic::OnMenuKey(i, buttons_[i].tag)
                                                    : mduGraphic::MenuKey(i, buttons_[i].tag));
  }
  for (int i = 0; i < 5; ++i) {
    ModCommon::LoadImage(imgDot_[i], QStringLiteral("Dot"));
    ModCommon::LoadMouseIcon(imgDot_[i], QStringLiteral("MouseIcon"));
    ModCommon::LoadMouseIcon(picMenu_[i], QStringLiteral("MouseIcon"));
  }
}

void frmMain::ShowStatusBar() {
  // A text that is not set leaves its panel as it was instead of emptying it.
  const mduGraphic::StatusTexts texts = mduGraphic::StatusBarTexts(mduGraphic::CurrentStatusFacts());
  if (texts.wrap) panels_[0]->setText(*texts.wrap);
  if (texts.period) panels_[1]->setText(*texts.period);
  if (texts.user) panels_[2]->setText(*texts.user);
}

// Returns nullptr for an unknown name. The lookup must not use the map's brackets: they would add
// an empty entry, which SetMenu would then call through.
QAction* frmMain::MenuAction(const QString& control) const {
  const auto it = actions_.find(control);
  return it == actions_.end() ? nullptr : it->second;
}

QMenu* frmMain::PopupMenu(const QString& name) const {
  const auto it = popups_.find(name);
  return it == popups_.end() ? nullptr : it->second;
}

// ---- picture menu, help, timer --------------------------------------------------------------

void frmMain::ClickMenuButton(int index) {
  // Callers other than the buttons can reach this method, so the range is checked before the array
  // is used, and a disabled button is refused here too.
  if (index < 0 || index > 4 || !picMenu_[index]->isEnabled()) return;
  // The picture changes only after the page has come to the front; if it could not, the earlier
  // button stays selected.
  if (!ModWindows::ShowChildFront(ModMenuRules::PageForm(index))) return;
  SelectMenuButton(index);
}

// Repaints only the buttons named in the returned changes. An index of -1 means that no button is
// to be selected.
void frmMain::SelectMenuButton(int index) {
  for (const mduGraphic::PictureChange& change : mduGraphic::SelectMenuPicture(buttons_, index)) {
    ModCommon::LoadPictureBox(picMenu_[change.button], change.key);
  }
}

// Finds the page in front by comparing the captions of the five pages with the caption of the
// selected tab, so a page's title and its tab text must agree. If the front window is none of the
// five, the present button stays selected as long as its page is still open somewhere behind.
void frmMain::FollowPagesInBar() {
  if (picMenu_[0] == nullptr) return;  // windows registered before the bar is built
  const ModTabManager::TabManager& strip = ModTabManager::Instance();
  const int selected = mduGraphic::State().LastMenuIndex;
  // The manager counts tabs from 1, with 0 for none: a selected tab of 3 is the caption at
  // position 2. Outside the range the caption stays empty.
  const QString front = strip.SelectedTab() > 0 && strip.SelectedTab() <= strip.Tabs().size()
                            ? strip.Tabs().at(strip.SelectedTab() - 1)
                            : QString();
  int follow = selected;
  for (int i = 0; i < 5; ++i) {
    const QWidget* page = ModWindows::FindLoaded(ModMenuRules::PageForm(i));
    if (page && page->windowTitle() == front) follow = i;
  }
  // Reached with a closed page only when nothing in front matched. With button 2 selected, its
  // page closed and another kind of window in front, follow is still 2, finds no loaded page and
  // becomes -1.
  if (follow == selected && selected >= 0 && selected < 5 &&
      !ModWindows::FindLoaded(ModMenuRules::PageForm(selected))) {
    follow = -1;
  }
  if (follow != selected) SelectMenuButton(follow);
}

void frmMain::SetMenuBarWidth(int pixels) { picMenuBar_->setFixedWidth(pixels); }

void frmMain::OnTimerTick() { ModMainTimer::OnTick(IsAutoUpdate); }

void frmMain::OpenVoucherPrintQuery() { ModMainCommands::Run(QStringLiteral("OpenVoucherPrintQuery")); }

// A help file on disk is opened at once. Otherwise the offline check comes first, and only if it
// does not refuse is the user asked about a download; a finished download is reported but not
// opened, which takes another click.
void frmMain::OpenHelp() {
  const QString help = ModHelp::HelpFilePath();
  if (QFile::exists(help)) {
    ModApp::SetHelpFile(help);
    // Shown by the program the desktop has for the file's type; without one, the user is told so.
    if (!DesktopPorts::OpenWithDesktop(help)) {
      ModCommon::ShowMsg(InTheWay::Under(QStringLiteral("打开帮助失败！"),
                                         QStringLiteral("没有找到可以打开帮助文件的程序：") + QDir::toNativeSeparators(help)));
    }
  } else if (!ModMainCommands::RefusedOffline(
                 QStringLiteral("从服务器下载帮助文件"),
                 QStringLiteral("没有找到帮助文件，可把它放在：") + QDir::toNativeSeparators(help)) &&
             ModCommon::ShowMsg(QStringLiteral("没有找到帮助文件，是否从服务器下载？"), Msg::YesNo) == Msg::Yes) {
    frmLoading::ShowMessage(QStringLiteral("正在从服务器下载帮助文件，请稍候..........."));
    const bool downloaded = ModHelp::Download(ModHelp::DownloadUrl(), help);
    // The waiting notice goes before the result is shown, on success and failure alike.
    ModCommon::UnloadForms(QStringLiteral("frmLoading"));
    ModCommon::ShowMsg(downloaded ? QStringLiteral("下载完成！") : QStringLiteral("下载失败!"));
  }
  QFont font = lblHelp_->font();
  font.setUnderline(false);
  lblHelp_->setFont(font);
  lblHelp_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
}

// ---- windows and the tab strip --------------------------------------------------------------

void frmMain::SyncTabStrip() {
  // Changing the strip or the bar below can bring another call in here; the flag turns it away, so
  // the strip is not refilled halfway through a refill.
  if (syncingStrip_) return;
  syncingStrip_ = true;
  const ModTabManager::TabManager& strip = ModTabManager::Instance();
  QStringList shown;
  for (int i = 0; i < tsFrmList_->count(); ++i) shown << tsFrmList_->tabText(i);
  // The tabs are rebuilt only when the captions or their order differ. A mere change of selection
  // leaves them standing and just moves the current index, from the manager's count from 1 to the
  // tab bar's from 0.
  if (shown != strip.Tabs()) {
    while (tsFrmList_->count() > 0) tsFrmList_->removeTab(0);
    for (const QString& caption : strip.Tabs()) tsFrmList_->addTab(caption);
  }
  if (strip.SelectedTab() > 0) tsFrmList_->setCurrentIndex(strip.SelectedTab() - 1);
  FollowPagesInBar();
  syncingStrip_ = false;
}

void frmMain::OnSubWindowActivated(QMdiSubWindow* frame) {
  // Qt reports no frame when no child is active any more. While a child is closing, Qt activates
  // its neighbour on its own, and following that would change the tab in the middle of the unload.
  if (!frame || !frame->widget() || frame->isMinimized() || ModWindows::IsChildClosing()) return;
  QWidget* form = frame->widget();
  ModTabManager::ActivateTab(form->windowTitle(), false);
  // The hook is optional and found by name: a form takes part by declaring OnActivated without
  // arguments as a slot or invokable method. An ordinary method of that name is not found.
  if (form->metaObject()->indexOfMethod("OnActivated()") >= 0) QMetaObject::invokeMethod(form, "OnActivated");
}

void frmMain::FillWindowMenu() {
  // The property marks the entries added by an earlier opening, so the menu's fixed items survive.
  // They leave the menu at once, while their deletion waits for the event loop.
  for (QAction* action : windowMenu_->actions()) {
    if (action->property("windowEntry").toBool()) {
      windowMenu_->removeAction(action);
      action->deleteLater();
    }
  }
  const QList<QMdiSubWindow*> frames = mdiArea_->subWindowList();
  if (frames.isEmpty()) return;
  QAction* separator = windowMenu_->addSeparator();
  separator->setProperty("windowEntry", true);
  int n = 0;
  for (QMdiSubWindow* frame : frames) {
    // Numbers start at 1 and serve as the access key. The title is filled in last, so a percent
    // sign in it is not taken for a placeholder.
    QAction* entry = windowMenu_->addAction(QStringLiteral("&%1 %2").arg(++n).arg(frame->windowTitle()));
    entry->setProperty("windowEntry", true);
    entry->setCheckable(true);
    entry->setChecked(frame == mdiArea_->activeSubWindow());
    connect(entry, &QAction::triggered, this, [this, frame] {
      // Restored before it is activated, because OnSubWindowActivated passes over a minimised
      // frame and the tab would not follow.
      if (frame->isMinimized()) frame->showNormal();
      mdiArea_->setActiveSubWindow(frame);
    });
  }
}

// ---- events ---------------------------------------------------------------------------------

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tsFrmList_) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const int index = tsFrmList_->tabAt(mouse->position().toPoint());
      // A press outside the tabs gives index -1 and so stores 0, meaning none; a press on the
      // third tab stores 3. The release reads this value, so the popup belongs to the tab that was
      // pressed, wherever the mouse is let go.
      ModTabManager::Instance().PopupTab = index + 1;
      if (mouse->button() == Qt::LeftButton && tsFrmList_->count() > 0 && index >= 0) {
        ModTabManager::Instance().Click(index + 1);
      }
      // Swallows the press, or the tab bar would change its current tab by itself without the
      // manager knowing.
      return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const int popup = ModTabManager::Instance().PopupTab;
      // The count is checked again because tabs may have gone between press and release. The menu
      // opens at the lower left corner of the tab.
      if (mouse->button() == Qt::RightButton && popup > 0 && popup <= tsFrmList_->count()) {
        const QRect tab = tsFrmList_->tabRect(popup - 1);
        PopupMenu(QStringLiteral("MainMenuPanel"))->popup(tsFrmList_->mapToGlobal(QPoint(tab.left(), tab.height())));
      }
      return true;
    }
  } else if (watched == picMenuBar_) {
    // A double click folds the bar from 177 to 7 pixels, and a mouse move over the folded strip
    // opens it again.
    if (event->type() == QEvent::MouseButtonDblClick) {
      if (picMenuBar_->width() != kBarFolded) SetMenuBarWidth(kBarFolded);
      return true;
    }
    if (event->type() == QEvent::MouseMove && picMenuBar_->width() == kBarFolded) SetMenuBarWidth(kBarWidth);
  }
  return QMainWindow::eventFilter(watched, event);
}

void frmMain::FitMinimumToScreen(const QSize& available) {
  // The window manager tells the frame only after the window is shown, and may change it later; a
  // move or a resize follows each time, so the minimum is taken again there.
  const QWindow* handle = windowHandle();
  const QScreen* where = screen();
  // The size handed in wins, then the free area of the window's own screen; with neither, the area
  // stays empty.
  const QSize area = !available.isEmpty() ? available : where ? where->availableGeometry().size() : QSize();
  const QSize minimum = ModMainWindowSize::InnerMinimum(
      {ModCommon::TwipsToPixels(13535), ModCommon::TwipsToPixels(9999)}, handle ? handle->frameMargins() : QMargins(),
      area);
  // A new minimum can resize the window, and resizeEvent calls this method again. The comparison
  // ends that circle once the value no longer changes.
  if (minimum != minimumSize()) setMinimumSize(minimum);
}

void frmMain::FollowScreen(QScreen* screen) {
  // Drops the connection to the former screen, so that only the present one can set the minimum.
  // On the first call there is nothing connected, which does no harm.
  disconnect(screenArea_);
  // No move or resize need follow a change of the free area: the screen says it.
  if (screen) {
    screenArea_ = connect(screen, &QScreen::availableGeometryChanged, this,
                          [this](const QRect& area) { FitMinimumToScreen(area.size()); });
  }
  FitMinimumToScreen(screen ? screen->availableGeometry().size() : QSize());
}

void frmMain::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  FitMinimumToScreen();
}

void frmMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FitMinimumToScreen();
  if (isMinimized()) return;
  // Leaves room for the full bar even while it is folded. A window 100 pixels wide would give a
  // negative width, which a widget does not accept, hence the floor of 0.
  tsFrmList_->setMaximumWidth(std::max(0, width() - ModCommon::TwipsToPixels(200) - kBarWidth));
  QPalette palette = picMenuBar_->palette();
  palette.setColor(QPalette::Window, QColor(208, 227, 233));
  picMenuBar_->setPalette(palette);
  ShowStatusBar();
}

// closeEvent sets NeedTip anew from closingFromProgram_, so it is the call to UnloadFromProgram
// that keeps the question away; clearing NeedTip alone would not.
void frmMain::UnloadWithoutAsking() {
  NeedTip = false;
  UnloadFromProgram();
}

// The flag covers just the closeEvent that close runs at once; a later close by the user asks
// again. Writing it after close is possible because Qt deletes a window closed this way only
// later, from the event loop.
void frmMain::UnloadFromProgram() {
  closingFromProgram_ = true;
  close();
  closingFromProgram_ = false;
}

void frmMain::ShowTitle() {
  QWindow* handle = windowHandle();
  // Before the first showing there is no handle to write to; showEvent calls again once there is.
  if (!handle) return;
  const QString child = windowTitle();
  // Written to the native window and not with setWindowTitle: windowTitle keeps the bare caption,
  // and no new title change event is raised.
  handle->setTitle(child.isEmpty() ? ModCommon::AppTitle : child + QStringLiteral(" - ") + ModCommon::AppTitle);
}

void frmMain::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Qt hands the bare caption to the title bar on both: a new caption and a new modified flag.
  if (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::ModifiedChange) ShowTitle();
}

void frmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The window's handle, and with it its screen, exists once the window is first shown.
  if (QWindow* handle = windowHandle(); handle && !screenFollowed_) {
    screenFollowed_ = true;
    connect(handle, &QWindow::screenChanged, this, &frmMain::FollowScreen);
    FollowScreen(handle->screen());
  }
  FitMinimumToScreen();
  ShowTitle();
}

// On the user's way the event stays ignored whatever the answer: the program ends through
// EndProgram, not through this window's closing. Only the program's own way goes on to the
// unloading below and accepts the event.
void frmMain::closeEvent(QCloseEvent* event) {
  // Set before the question and before any window is unloaded, so that code asking IsClose
  // meanwhile sees the close. Each way of staying open must set it back to false.
  isClose_ = true;
  NeedTip = !closingFromProgram_;
  if (NeedTip) {
    event->ignore();
    if (ModCommon::MsgBox(QStringLiteral("是否退出程序?"), Msg::OKCancel + Msg::Question, QStringLiteral("提示信息")) ==
        Msg::OK) {
      // Unsaved work is asked about before anything goes; a window that refuses keeps the program.
      if (!ModWindows::UnloadChangedChildren()) {
        isClose_ = false;
        return;
      }
      ModApp::EndProgram();
    } else {
      isClose_ = false;
    }
    return;
  }
  // Every window goes with the main window; one that refuses stays.
  QList<QPointer<QWidget>> windows;
  // Works from a copy, since unloading changes the registry. The guarded pointers turn null if a
  // window is deleted along with another one.
  for (QWidget* w : ModWindows::LoadedWindows()) {
    if (w != this) windows << w;
  }
  // Child windows go first, then whatever is still registered; the second check skips windows that
  // left the registry during the first round.
  for (const QPointer<QWidget>& w : windows) {
    if (w && ModWindows::IsChild(w)) ModWindows::Unload(w);
  }
  for (const QPointer<QWidget>& w : windows) {
    if (w && ModWindows::IsRegistered(w)) ModWindows::Unload(w);
  }
  // Closed only after the windows are unloaded, as they may still need the database while going.
  Database::CloseConnection();
  ModWindows::Unregister(this);
  event->accept();
}
