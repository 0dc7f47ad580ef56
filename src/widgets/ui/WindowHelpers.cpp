/*
 * Finds, closes, sizes and centres windows through the registry in ModWindows, and holds the
 * shared pieces for keys, icons, headings and buttons. Windows are told apart by object name or
 * caption, so changing either changes what these functions match. Functions that close several
 * windows walk a guarded copy of the list, because closing one can destroy others. KeyCode turns a
 * key event into the code that the character filters judge.
 */
#include "widgets/ui/WindowHelpers.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "widgets/KeyFilters.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Messages.h"
#include "data/ProgramFolder.h"

namespace ModCommon {
namespace {

// A function-local static is built on first use, so the source can be set at any point of
// start-up.
IconSource& TheIconSource() {
  static IconSource source;
  return source;
}

// HasDataWindow does not count these pages, and UnloadChildren can spare them; the match is by
// exact object name.
const QStringList& PicturePages() {
  static const QStringList pages{QStringLiteral("frmBook"), QStringLiteral("frmSystem"), QStringLiteral("frmReport"),
                                 QStringLiteral("frmInitial")};
  return pages;
}

// Centres its window as it first shows.
class CentredOnShow : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto* window = static_cast<QWidget*>(watched);
      // The filter serves one showing. It is deleted later rather than here because its own code
      // is still running.
      window->removeEventFilter(this);
      deleteLater();
      // Taken into a frame meanwhile (the asset card), it is placed by its frame.
      if (window->isWindow()) CenterForm(window);
    }
    return QObject::eventFilter(watched, event);
  }
};

// A window destroyed while the list is being walked turns its entry null instead of leaving a
// dangling pointer.
QList<QPointer<QWidget>> Guarded(const QList<QWidget*>& windows) {
  QList<QPointer<QWidget>> guarded;
  for (QWidget* w : windows) guarded << QPointer<QWidget>(w);
  return guarded;
}

}  // namespace

bool HasDataWindow() {
  for (QWidget* w : ModWindows::LoadedWindows()) {
    if (ModWindows::IsChild(w) && !PicturePages().contains(w->objectName())) return true;
  }
  return false;
}

int ShowModalAndUnload(QWidget* window) {
  if (!window) return QDialog::Rejected;
  QPointer<QWidget> guard(window);
  int result = QDialog::Rejected;
  if (auto* dialog = qobject_cast<QDialog*>(window)) {
    // exec returns once the dialog is hidden, which normally leaves the object alive; the end of
    // this function then deletes it.
    result = dialog->exec();
  } else {
    // A plain window has no loop of its own. Closing it deletes it, and its destruction ends the
    // local loop; merely hiding it would leave the loop running.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    loop.exec();
  }
  // The guard is null when closing has already destroyed the window, which prevents a second
  // delete.
  if (guard) {
    ModWindows::Unregister(guard);
    delete guard.data();
  }
  return result;
}

bool UnloadChildren(bool keepPages) {
  bool all = true;
  const QString last = QStringLiteral("frmInitialData");
  for (int pass = 0; pass < 2; ++pass) {
    for (const QPointer<QWidget>& w : Guarded(ModWindows::LoadedWindows())) {
      // The first pass takes every child but frmInitialData and the second takes that one alone:
      // the name test must equal the pass test, so frmInitialData gives true against false in pass
      // 0 and is skipped.
      if (!w || !ModWindows::IsChild(w) || (w->objectName() == last) != (pass == 1)) continue;
      if (keepPages && PicturePages().contains(w->objectName())) continue;
      // Unload stands before the &&, so the remaining windows are still asked to close after one
      // has refused.
      all = ModWindows::Unload(w) && all;
    }
  }
  return all;
}

void KeepMinSize(QWidget* window, QWidget* separatorLine, bool wide) {
  if (!window) return;
  if (QWidget* main = ModWindows::FindLoaded(QStringLiteral("frmMain")); main && main->isMinimized()) return;
  QWidget* frame = ModWindows::FrameOf(window);
  // A child window inside a frame is sized through the frame, which carries the border; one
  // without a frame is sized itself.
  QWidget* sized = frame ? frame : window;
  if (!sized->isMaximized() && !sized->isMinimized()) {
    // 10800 twips give (10800 + 7) / 15 = 720 pixels and 5400 give 360; the height of 6800 gives
    // 453.
    const int minWidth = TwipsToPixels(wide ? 10800 : 5400);
    const int minHeight = TwipsToPixels(6800);
    if (sized->width() < minWidth) sized->resize(minWidth, sized->height());
    if (sized->height() < minHeight) sized->resize(sized->width(), minHeight);
  }
  // The line follows the window's width even when the window is maximised and the minimum was not
  // applied.
  if (separatorLine) separatorLine->resize(window->width(), separatorLine->height());
}

void UnloadForms(const QString& name, const QString& caption) {
  for (const QPointer<QWidget>& w : Guarded(ModWindows::LoadedWindows())) {
    if (!w || w->objectName().compare(name, Qt::CaseInsensitive) != 0) continue;
    // An empty caption matches every window of the name.
    if (!caption.isEmpty() && w->windowTitle().compare(caption, Qt::CaseInsensitive) != 0) continue;
    ModWindows::Unload(w);
  }
}

bool IsFormLoaded(const QString& name) { return ModWindows::FindLoaded(name) != nullptr; }

bool IsChildOpen(const QString& caption) {
  for (QWidget* w : ModWindows::LoadedWindows()) {
    if (ModWindows::IsChild(w) && w->windowTitle() == caption) return true;
  }
  return false;
}

bool HasMaximizedChild(const QString& name) {
  for (QWidget* w : ModWindows::LoadedWindows()) {
    if (w->objectName() == name) continue;
    // A loaded window without a frame cannot count as a maximised child.
    if (QMdiSubWindow* frame = ModWindows::FrameOf(w); frame && frame->isMaximized()) return true;
  }
  return false;
}

void CenterForm(QWidget* window) {
  if (!window) return;
  // Not shown yet, the window may still have a new widget's small default size: it is placed now,
  // so that the window manager keeps the place the program gave it, and centred again as it shows,
  // at its laid-out size. (The class has no meta-object of its own: qobject_cast would take any
  // child for it.)
  const QObjectList& children = window->children();
  // An earlier call may have left its filter waiting for the show; looking for it keeps repeated
  // calls from stacking filters.
  if (!window->isVisible() && std::none_of(children.begin(), children.end(), [](const QObject* child) {
        return dynamic_cast<const CentredOnShow*>(child) != nullptr;
      })) {
    window->installEventFilter(new CentredOnShow(window));
  }
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) {
    ShowInternalError();
    return;
  }
  const QRect area = screen->availableGeometry();
  const QSize size = window->frameGeometry().size();
  // The available area leaves out taskbars and may not start at 0,0, hence the added left and top.
  // An 800 by 600 window in a 1920 by 1040 area at the origin goes to 560, 220.
  window->move(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2);
}

void MakeFixedDialog(QWidget* dialog) {
  // setWindowFlags replaces all earlier flags and hides a window already on screen, so call this
  // before showing the dialog.
  dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  dialog->setWindowIcon(GetIcon());
}

QIcon GetIcon(const QString& /*name*/) {
  const QString file = ProgramFolder::Path() + QStringLiteral("/Wpl.ico");
  if (QFile::exists(file)) {
    QIcon icon(file);
    // An icon made from a file name is not null even when the file cannot be decoded; the list of
    // sizes shows whether a picture was read.
    if (!icon.isNull() && !icon.availableSizes().isEmpty()) return icon;
  }
  // An unset source is an empty function, and calling one would throw, so it is tested first.
  return TheIconSource() ? TheIconSource()() : QIcon();
}

void SetProgramIconSource(IconSource source) { TheIconSource() = std::move(source); }

void HookNoContextMenu(QWidget* control) {
  // A saved policy means the control is already hooked; saving again would overwrite the original
  // with NoContextMenu.
  if (!control || control->property("_savedContextMenuPolicy").isValid()) return;
  control->setProperty("_savedContextMenuPolicy", static_cast<int>(control->contextMenuPolicy()));
  control->setContextMenuPolicy(Qt::NoContextMenu);
}

void UnhookNoContextMenu(QWidget* control) {
  if (!control) return;
  const QVariant saved = control->property("_savedContextMenuPolicy");
  if (!saved.isValid()) return;
  control->setContextMenuPolicy(static_cast<Qt::ContextMenuPolicy>(saved.toInt()));
  // Setting an invalid variant removes the dynamic property, so the control can be hooked again.
  control->setProperty("_savedContextMenuPolicy", QVariant());
}

std::pair<QLabel*, QFrame*> MakePageHeading(QWidget* page, const QString& labelName, const QString& text) {
  page->setAutoFillBackground(true);
  QPalette white = page->palette();
  white.setColor(QPalette::Window, Qt::white);
  page->setPalette(white);
  auto* title = new QLabel(text, page);
  title->setObjectName(labelName);
  SetHeadingFont(title);
  auto* rule = new QFrame(page);
  rule->setObjectName(QStringLiteral("Line1"));
  rule->setFrameShape(QFrame::HLine);
  return {title, rule};
}

bool IsPlainKey(const QKeyEvent* key) {
  // Other modifiers are not looked at, so a key on the numeric keypad still counts as plain.
  return (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
}

bool IsEditingShortcut(const QKeyEvent* key) {
  for (const QKeySequence::StandardKey editing : {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut,
                                                   QKeySequence::Undo, QKeySequence::Redo}) {
    if (key->matches(editing)) return true;
  }
  return false;
}

int KeyCode(const QKeyEvent* key) {
  // Selecting and copying change nothing, a cut takes away only the selection, as Delete does, and
  // undo and redo bring back only what the box held before.
  if (IsEditingShortcut(key)) return -1;
  // Paste is tested before the text because a paste key such as Shift+Insert may carry no
  // character and would otherwise leave as -1.
  if (key->matches(QKeySequence::Paste)) return KeyPaste;
  switch (key->key()) {
    case Qt::Key_Backspace: return KeyBackspace;
    case Qt::Key_Return:
    case Qt::Key_Enter: return KeyEnter;
    default: break;
  }
  const QString text = key->text();
  if (text.isEmpty()) return -1;
  const char16_t c = text.at(0).unicode();
  // Tab, Esc and Delete can carry control characters as text; they count as keys without a
  // character. An ordinary key returns its UTF-16 code, so "5" gives 53.
  if (c == u'\t' || c == 0x1b || c == 0x7f) return -1;
  return c;
}

QPushButton* MakeRowButton(const char* name, const QString& text, QWidget* parent, int minimumWidth) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  // In a dialog, push buttons are auto-default unless told otherwise, and Enter could press one.
  button->setAutoDefault(false);
  button->setMinimumWidth(minimumWidth);
  return button;
}

void BindKeysToButtons(QWidget* window, std::initializer_list<std::pair<Qt::Key, QPushButton*>> keys) {
  for (const auto& [key, button] : keys) {
    auto* shortcut = new QShortcut(QKeySequence(key), window);
    // The shortcut answers while the focus is in this window or its children, so windows binding
    // the same key do not compete for it.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    // The button is the connection's context object: once it is destroyed the connection goes too,
    // and the captured pointer is not used again.
    QObject::connect(shortcut, &QShortcut::activated, button, [button] {
      // click() ignores a disabled button but would still press a hidden one.
      if (button->isVisible() && button->isEnabled()) button->click();
    });
  }
}

void SetHeadingFont(QLabel* title) {
  // Starting from the label's own font keeps attributes not set here, such as italics.
  QFont heading = title->font();
  heading.setFamily(QStringLiteral("宋体"));
  heading.setPointSize(12);
  heading.setBold(true);
  title->setFont(heading);
}

}  // namespace ModCommon

namespace ModColor {
void SetFormColor(QWidget* /*window*/) {}
}  // namespace ModColor
