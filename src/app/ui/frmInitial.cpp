/*
 * Lays clickable labels over a background picture and turns each click into a main-window command,
 * a popup menu or the end of initialisation. The constructor fills labels_ from the layout table,
 * keyed by object name; SetMenu and OnLabel recognise labels by comparing those names with
 * literals, so a name changed in the table must change here too. Ending initialisation passes
 * callbacks to Opening::EndInitialisation and touches the windows only when that reports Started.
 */
#include "app/ui/frmInitial.h"

#include <QCursor>
#include <QDialog>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>

#include "app/ui/PicturePage.h"
#include "app/MenuRules.h"
#include "widgets/TabManager.h"
#include "app/ui/frmMain.h"
#include "widgets/ui/ClickLabel.h"
#include "app/ui/MainCommands.h"
#include "widgets/ui/BackupWindow.h"
#include "app/ui/MenuFocus.h"
#include "app/ui/PageLayout.h"
#include "app/ui/Skin.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/User.h"
#include "opening/EndInitialisation.h"
#include "opening/ui/frmInitialData.h"

namespace {

// The main window's command behind each word: the same checks and the same window.
QString LabelCommand(const QString& label) {
  // An empty result means the label has no main-window command: lblBalance and lblEndInit fall
  // through to it and are handled by name in OnLabel.
  if (label == QLatin1String("lblAccount")) return QStringLiteral("MenuBasicAccount");
  if (label == QLatin1String("lblRate")) return QStringLiteral("MenuBasicRate");
  return {};
}

}  // namespace

frmInitial::frmInitial(QWidget* parent) : QWidget(parent) {
  QWidget* canvas = PreparePicturePage(this, QStringLiteral("frmInitial"), QStringLiteral("初始设置"),
                                       QSize(PageLayout::FlowWidth, PageLayout::FlowHeight));

  // Made before the labels, because later siblings stack on top; created after them, the picture
  // would cover them and take their clicks.
  imgInit_ = new QLabel(canvas);
  imgInit_->setObjectName(QStringLiteral("imgInit"));
  imgInit_->setGeometry(0, 0, PageLayout::FlowWidth, PageLayout::FlowHeight);
  imgInit_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  imgInit_->setPixmap(ModSkin::DefaultPixmap(QStringLiteral("initial")));
  imgInit_->setMouseTracking(true);
  imgInit_->setAttribute(Qt::WA_NoMousePropagation);

  QFont font;
  font.setFamilies({QStringLiteral("宋体"), ModSkin::UiFontFamily()});
  font.setPointSizeF(10.5);
  for (const PageLayout::Spot& s : PageLayout::kInitial) {
    // The caption stands under the icon the picture draws at the top of the label's place.
    auto* label = new ClickLabel(QStringLiteral("\n\n\n\n") + QString::fromUtf8(s.caption), canvas);
    label->setObjectName(QString::fromLatin1(s.name));
    label->setGeometry(s.x, s.y, PageLayout::FlowLabelWidth, PageLayout::FlowLabelHeight);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setFont(font);
    label->AnswerOnlyOver(PageLayout::FlowIconPlace());
    label->setCursor(ModSkin::DefaultPointer());
    connect(label, &ClickLabel::mouseMoved, this, [label] { ModMenuFocus::HighlightLabel(label); });
    // The name is captured by value, since the handler outlives this pass of the loop.
    connect(label, &ClickLabel::clicked, this, [this, name = label->objectName()] { OnLabel(name); });
    labels_[label->objectName()] = label;
  }
  // 修改账套 is part of the page but never shown.
  lblWrap_ = new ClickLabel(QStringLiteral("修改账套"), canvas);
  // Kept out of labels_ and left unconnected, so SetMenu never touches it and a click would do
  // nothing.
  lblWrap_->setObjectName(QStringLiteral("lblWrap"));
  lblWrap_->hide();

  ModWindows::Register(this);
  SetMenu();
  ModCommon::LoadImage(imgInit_, QStringLiteral("initial"));
  ModColor::SetFormColor(this);
  for (const auto& [name, label] : labels_) ModCommon::LoadMouseIcon(label, QStringLiteral("MouseIcon"));
}

// The highlight is remembered outside the page, so it is dropped here, before the child labels are
// destroyed.
frmInitial::~frmInitial() { ModMenuFocus::ResetHighlight(); }

void frmInitial::SetMenu() {
  // With nobody logged on the role counts as 0.
  const ClsUser* user = ModCommon::CurrentUser();
  const bool role = ModMenuRules::InitialPageLabelsEnabled(user ? user->UserAuth : 0);
  for (const auto& [name, label] : labels_) {
    const QString command = LabelCommand(name);
    // A label without a command passes this test, so lblEndInit depends on the role alone, while
    // lblRate also needs MenuBasicRate to be available.
    bool exists = command.isEmpty() || ModMainCommands::IsAvailable(command);
    // lblBalance has no command either and would always count as existing; its window's factory
    // decides instead.
    if (name == QLatin1String("lblBalance")) exists = ModWindows::HasFactory(QStringLiteral("frmInitialData"));
    label->setEnabled(role && exists);
  }
}

void frmInitial::OnActivated() {
  // A minimised page takes neither the focus nor the active tab.
  if (QMdiSubWindow* frame = ModWindows::FrameOf(this); frame && frame->isMinimized()) return;
  setFocus();
  ModTabManager::ActivateTab(windowTitle(), false);
}

void frmInitial::mouseMoveEvent(QMouseEvent* event) {
  ModMenuFocus::ResetHighlight();
  QWidget::mouseMoveEvent(event);
}

void frmInitial::OnLabel(const QString& name) {
  if (name == QLatin1String("lblBalance")) {
    ShowBalancePopup();
  } else if (name == QLatin1String("lblEndInit")) {
    EndInitialisation();
  } else if (const QString command = LabelCommand(name); !command.isEmpty()) {
    ModMainCommands::Run(command);
  }
}

void frmInitial::ShowBalancePopup() {
  frmMain* main = frmMain::Instance();
  // The menu belongs to the main window; without that window, or without the menu, the click does
  // nothing.
  QMenu* menu = main ? main->PopupMenu(QStringLiteral("mnuInitPop")) : nullptr;
  if (menu) menu->popup(QCursor::pos());
}

bool frmInitial::EndInitialisation() {
  Opening::EndInitHooks hooks;
  // An open opening-balance window stores what is typed there first; without one the rows are
  // rolled up by the end itself.
  if (auto* opening = qobject_cast<frmInitialData*>(ModWindows::FindLoaded(QStringLiteral("frmInitialData")))) {
    // The raw pointer is good only while that window lives; the hooks are local and go when this
    // call ends.
    hooks.commitOpeningWindow = [opening] { return opening->DoSummary(false, true); };
  }
  if (ModBackupWindow::CanShow()) {
    hooks.offerBackup = [] { ModBackupWindow::Show(QStringLiteral("backup"), QStringLiteral("结束初始化")); };
  }
  // Looks the main window up afresh at each call, so a window that has gone in the meantime reads
  // as not closing.
  hooks.mainWindowClosing = [] { return frmMain::Instance() && frmMain::Instance()->IsClose(); };
  hooks.closeOtherWindows = [this] { ModTabManager::CloseOtherForms(windowTitle()); };
  if (Opening::EndInitialisation(hooks) != Opening::EndOutcome::Started) return false;

  // The set is started: the page goes, the menus and the status bar follow, and the month's work
  // comes to the front.
  frmMain* main = frmMain::Instance();
  if (QMdiSubWindow* frame = ModWindows::FrameOf(this)) {
    frame->close();
  } else {
    // A page without a frame has nothing to close it, so it unregisters itself. Deletion is
    // deferred because this runs inside the click handler of one of its own labels.
    ModWindows::Unregister(this);
    deleteLater();
  }
  if (main) {
    main->SetMenu();
    main->ShowStatusBar();
  }
  ModWindows::ShowChildFront(QStringLiteral("frmBook"));
  return true;
}
