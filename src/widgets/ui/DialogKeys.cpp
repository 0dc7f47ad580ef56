/*
 * Routes Enter and Esc presses to per-window actions through one event filter on the application,
 * so they are handled before the focused control gets them. Registering a window fills its entry
 * in a shared map; the filter climbs from the widget receiving the key to the nearest registered
 * window and acts on that entry. F12 goes through an ordinary shortcut instead, and the focus
 * helpers at the end walk Qt's focus chain.
 */
#include "widgets/ui/DialogKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QShortcut>
#include <QWidget>
#include <map>

#include "widgets/ui/WindowHelpers.h"

namespace ModDialogKeys {
namespace {

CellEditorTest& TheCellEditorTest() {
  static CellEditorTest test;
  return test;
}

// An empty test would throw when called, so it is checked first.
bool InCellEditor(const QWidget* widget) { return TheCellEditorTest() && TheCellEditorTest()(widget); }

struct WindowKeys {
  QPointer<QWidget> window;
  bool enterWalks = false;
  std::function<void()> onEscape;
};

class KeyPreview : public QObject {
 public:
  std::map<const QWidget*, WindowKeys> windows;

  // The keys of the nearest window around the widget that has some; a window inside the main
  // window (a child window) has its own before the main window's.
  WindowKeys* KeysOf(QWidget* widget) {
    // The climb ends at the first top-level widget, so a dialog without an entry does not fall
    // back on its parent window's keys.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
      if (const auto it = windows.find(w); it != windows.end() && it->second.window) return &it->second;
      if (w->isWindow()) break;
    }
    return nullptr;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    WindowKeys* keys = KeysOf(static_cast<QWidget*>(watched));
    if (!keys) return false;
    QWidget* window = keys->window;
    auto* key = static_cast<QKeyEvent*>(event);
    if (keys->enterWalks && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      if (auto* button = qobject_cast<QAbstractButton*>(window->focusWidget()); button && button->isEnabled()) {
        button->click();
      } else {
        ModSendKey::SendTab(window);
      }
      // Swallowed even when no control could take the focus, so Enter never reaches the control
      // itself.
      return true;
    }
    // Esc in a grid's open cell editor takes the edit back; the next one is the window's.
    if (keys->onEscape && key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier &&
        !InCellEditor(static_cast<QWidget*>(watched))) {
      // Run from a copy: the cancel may delete the window, whose destroyed signal erases the map
      // entry and the function stored in it.
      const std::function<void()> cancel = keys->onEscape;
      cancel();
      return true;
    }
    return false;
  }
};

KeyPreview* Preview() {
  static QPointer<KeyPreview> preview;
  if (!preview) {
    preview = new KeyPreview;
    preview->setParent(qApp);
    qApp->installEventFilter(preview);
  }
  return preview;
}

}  // namespace

void SetCellEditorTest(CellEditorTest test) { TheCellEditorTest() = std::move(test); }

namespace {

// Install and CloseKeys share one entry per window, in either order. A null `window` marks a fresh
// entry, the only time the destroyed signal is connected; that handler uses the pointer merely as
// a map key.
WindowKeys& WindowKeysFor(QWidget* window) {
  WindowKeys& keys = Preview()->windows[window];
  if (!keys.window) {
    keys = {window, false, {}};
    QObject::connect(window, &QObject::destroyed, [window] { Uninstall(window); });
  }
  return keys;
}

}  // namespace

void Install(QWidget* window, std::function<void()> onEscape) {
  if (!window) return;
  WindowKeys& keys = WindowKeysFor(window);
  keys.enterWalks = true;
  // An empty `onEscape` leaves in place one set earlier, such as by CloseKeys.
  if (onEscape) keys.onEscape = std::move(onEscape);
}

void CloseKeys(QWidget* window, std::function<void()> close) {
  if (!window) return;
  auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), window);
  f12->setContext(Qt::WindowShortcut);
  QObject::connect(f12, &QShortcut::activated, window, close);
  // Moved only here, after the shortcut's connection has taken its own copy.
  WindowKeysFor(window).onEscape = std::move(close);
}

void Uninstall(QWidget* window) {
  // A window may outlive the application object, and Preview() would then try to install its
  // filter on null.
  if (qApp) Preview()->windows.erase(window);
}

bool ClaimPlainKeys(QKeyEvent* key, std::initializer_list<int> keys) {
  if (!ModCommon::IsPlainKey(key)) return false;
  for (const int wanted : keys) {
    if (key->key() == wanted) {
      key->accept();
      return true;
    }
  }
  return false;
}

}  // namespace ModDialogKeys

namespace ModSendKey {

void SendTab(QWidget* window) {
  if (!window) return;
  QWidget* from = window->focusWidget() ? window->focusWidget() : window;
  QWidget* next = from->nextInFocusChain();
  // The focus chain is a ring: coming back to `from` means nothing else qualifies, and the focus
  // stays put.
  while (next && next != from) {
    // The editor inside a date or number box is part of the box, not the next control.
    if (next->window() == window && next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus) &&
        !from->isAncestorOf(next) && next->focusProxy() != from) {
      next->setFocus(Qt::TabFocusReason);
      return;
    }
    next = next->nextInFocusChain();
  }
}

void SkipNoTabStop(QWidget* window) {
  if (!window) return;
  QWidget* active = window->focusWidget();
  if (active && (!active->isEnabled() || !(active->focusPolicy() & Qt::TabFocus))) SendTab(window);
}

}  // namespace ModSendKey

namespace ModCommon {

bool EnterToFocus(int key, QWidget* control, bool flag) {
  // 13 is the carriage return character code, not Qt::Key_Return (0x01000004), so a Qt key value
  // does not match.
  if (key == 13 && control) control->setFocus();
  return flag;
}

}  // namespace ModCommon
