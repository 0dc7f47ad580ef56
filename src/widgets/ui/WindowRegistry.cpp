#include "widgets/ui/WindowRegistry.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <algorithm>
#include <map>
#include <vector>

#include "widgets/TabManager.h"

namespace ModWindows {
namespace {

struct Entry {
  const QWidget* raw = nullptr;  // to recognise the window while it is being destroyed
  QPointer<QWidget> form;
  QString caption;  // the caption its tab was added under
  bool hasTab = false;
};

struct Registry {
  std::vector<Entry> entries;
  std::map<QString, Factory> factories;
  QPointer<QMdiArea> area;
  std::function<void()> listener;
  OpenRule openRule;
  int closingChildren = 0;
  int ownSizeChildren = 0;  // child windows open at their own size
};

Registry& Reg() {
  static Registry registry;
  return registry;
}

void Changed() {
  if (Reg().listener) Reg().listener();
}

Entry* EntryOf(const QWidget* form) {
  for (Entry& e : Reg().entries) {
    if (e.raw == form && e.form) return &e;
  }
  return nullptr;
}

// Keeps a child's tab in step with its caption.
class TitleWatcher : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowTitleChange) {
      auto* form = static_cast<QWidget*>(watched);
      if (Entry* e = EntryOf(form); e && e->hasTab && e->caption != form->windowTitle()) {
        const QString old = e->caption;
        e->caption = form->windowTitle();
        ModTabManager::Instance().RenameTab(old, e->caption);
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

// The frame of a child window: its close is the child's unload, which removes its tab.
class ChildFrame : public QMdiSubWindow {
 public:
  explicit ChildFrame(QWidget* parent = nullptr) : QMdiSubWindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    // Each frame's system menu carries Ctrl+F4 for its 关闭: with two windows open the key was
    // every frame's, and the toolkit ran none. The main window's Ctrl+F4 closes the window in
    // front; the menu's item answers the key only while the menu is open, and still shows it.
    if (QMenu* menu = systemMenu()) {
      for (QAction* item : menu->actions()) {
        if (!item->shortcuts().isEmpty()) item->setShortcutContext(Qt::WidgetShortcut);
      }
    }
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
      // A control hidden with the keys in it passes them on by itself, and the frame gives them to
      // a control it noted as it is maximised or restored: neither is the user's choice.
      if (changingState_ > 0) {
        movedByState_ = movedByState_ || Holds(now);
        return;
      }
      if (old != nullptr && !old->isVisible() && Holds(old)) return;
      Remember(now);
    });
  }

  bool Holds(const QWidget* control) const {
    return control != nullptr && widget() != nullptr && (control == widget() || widget()->isAncestorOf(control));
  }

  // The control the keys were last in, inside the window; a cell's editor counts as its grid,
  // which keeps its current cell when the editor goes.
  void Remember(QWidget* keys) {
    if (!Holds(keys)) return;
    for (QWidget* up = keys->parentWidget(); up != nullptr && up != widget(); up = up->parentWidget()) {
      if (auto* view = qobject_cast<QAbstractItemView*>(up)) keys = view;
    }
    keys_ = keys;
  }

  // Brought forward again, the window takes the keys where the user left them: the toolkit would
  // give them to the control that took them when the one the user was in was hidden with the
  // window, or to the first of the tab order (the voucher's type box instead of line 1).
  void ReturnKeys() {
    if (mdiArea() == nullptr || mdiArea()->activeSubWindow() != this) return;
    if (!keys_ || !keys_->isVisible() || !keys_->isEnabled() || keys_->focusPolicy() == Qt::NoFocus) return;
    const QWidget* now = window()->focusWidget();
    if (now == keys_ || keys_->isAncestorOf(now)) return;
    keys_->setFocus(Qt::OtherFocusReason);
  }

 protected:
  // The frame itself takes the keys only to hold them for its window (while a dialog was over the
  // main window, or as the window opened): they go on to the control the user was in, else to the
  // control the window's load chose, else to its first control, so that the window answers its
  // keys (F12, typing) at once and not only after a click into it. Tab and Shift+Tab pass through
  // the frame on their way from one of the window's controls to the next; the toolkit moves them
  // on, and sending them back to the control they came from would hold Tab in one box.
  void focusInEvent(QFocusEvent* event) override {
    QMdiSubWindow::focusInEvent(event);
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) return;
    if (!hasFocus() || isMinimized() || widget() == nullptr || !widget()->isVisible()) return;
    const auto takes = [](const QWidget* control) {
      return control != nullptr && control->isVisible() && control->isEnabled() && control->focusPolicy() != Qt::NoFocus;
    };
    for (QWidget* chosen : {keys_.data(), widget()->focusWidget()}) {
      if (chosen != widget() && takes(chosen) && widget()->isAncestorOf(chosen)) {
        chosen->setFocus(event->reason());
        return;
      }
    }
    for (QWidget* next = widget()->nextInFocusChain(); next != nullptr && next != widget();
         next = next->nextInFocusChain()) {
      if (widget()->isAncestorOf(next) && next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)) {
        next->setFocus(event->reason());
        return;
      }
    }
    widget()->setFocus(event->reason());
  }

  void changeEvent(QEvent* event) override {
    if (event->type() != QEvent::WindowStateChange) {
      QMdiSubWindow::changeEvent(event);
      return;
    }
    if (changingState_++ == 0) movedByState_ = false;
    QMdiSubWindow::changeEvent(event);
    if (--changingState_ == 0 && movedByState_) ReturnKeys();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // A window that closes itself (its 返回 button) takes its frame along; otherwise the frame
    // would stay behind, empty, in the MDI area and the 窗口 menu. The window answers its own
    // close first, so a refusal keeps both.
    if (watched == widget() && event->type() == QEvent::Close && !closing_) {
      static_cast<QObject*>(watched)->event(event);
      if (event->isAccepted()) close();
      return true;
    }
    return QMdiSubWindow::eventFilter(watched, event);
  }

  void closeEvent(QCloseEvent* event) override {
    // The MDI area activates a window of its own choosing as this one goes; the tab strip decides
    // which window comes back, once the closing window's tab is removed.
    ++Reg().closingChildren;
    closing_ = true;
    QMdiSubWindow::closeEvent(event);
    closing_ = false;
    --Reg().closingChildren;
    if (event->isAccepted() && widget()) Unregister(widget());
  }

 private:
  bool closing_ = false;
  QPointer<QWidget> keys_;
  int changingState_ = 0;      // the toolkit is maximising, restoring or minimising the frame
  bool movedByState_ = false;   // and has moved the keys into the window meanwhile
};

}  // namespace

void Register(QWidget* form) {
  if (!form || EntryOf(form)) return;
  Reg().entries.push_back({form, form, form->windowTitle(), false});
  QObject::connect(form, &QObject::destroyed, [form] { Unregister(form); });
  Changed();
}

void Unregister(QWidget* form) {
  std::vector<Entry>& entries = Reg().entries;
  const auto it = std::find_if(entries.begin(), entries.end(), [form](const Entry& e) { return e.raw == form; });
  if (it == entries.end()) return;
  if (it->hasTab) {
    // The unloading window still counts as loaded while its tab goes, as during its own unload.
    it->hasTab = false;
    const QString caption = it->caption;
    ModTabManager::RemoveTab(caption, true);
  }
  std::erase_if(entries, [form](const Entry& e) { return e.raw == form; });
  Changed();
}

bool IsRegistered(const QWidget* form) { return EntryOf(form) != nullptr; }

QList<QWidget*> LoadedWindows() {
  QList<QWidget*> windows;
  for (const Entry& e : Reg().entries) {
    if (e.form) windows << e.form.data();
  }
  return windows;
}

QWidget* FindLoaded(const QString& name) {
  for (QWidget* w : LoadedWindows()) {
    if (w->objectName() == name) return w;
  }
  return nullptr;
}

QMdiSubWindow* FrameOf(const QWidget* form) {
  return form ? qobject_cast<QMdiSubWindow*>(form->parentWidget()) : nullptr;
}

bool IsChild(const QWidget* form) { return FrameOf(form) != nullptr; }

bool WatchActivation(QWidget* form, const std::function<void()>& activated) {
  static const char* const kWatched = "activationWatched";
  if (form->property(kWatched).toBool()) return true;
  QMdiSubWindow* frame = FrameOf(form);
  if (!frame || !frame->mdiArea()) return false;
  form->setProperty(kWatched, true);
  QObject::connect(frame->mdiArea(), &QMdiArea::subWindowActivated, form, [form, activated](QMdiSubWindow* active) {
    if (active && active == FrameOf(form)) activated();
  });
  return true;
}

void RegisterFactory(const QString& name, Factory factory) { Reg().factories[name] = std::move(factory); }
bool HasFactory(const QString& name) { return Reg().factories.count(name) != 0; }
void RemoveFactory(const QString& name) { Reg().factories.erase(name); }
void SetOpenRule(OpenRule rule) { Reg().openRule = std::move(rule); }

QWidget* Create(const QString& name, QWidget* parent) {
  const auto it = Reg().factories.find(name);
  if (it == Reg().factories.end()) return nullptr;
  // The rule of rights, which the shell hands in at start.
  if (Reg().openRule && !Reg().openRule(name)) return nullptr;
  QWidget* form = it->second(parent);
  if (form) {
    if (form->objectName().isEmpty()) form->setObjectName(name);
    Register(form);
  }
  return form;
}

void SetMdiArea(QMdiArea* area) { Reg().area = area; }
QMdiArea* MdiArea() { return Reg().area.data(); }

namespace {

QMdiSubWindow* AddFrame(QWidget* form) {
  QMdiArea* area = MdiArea();
  Register(form);
  // The control the window's load chose for the first keys (line 1 of a voucher, say). Taken into
  // the frame, the window forgets it, and the frame's activation would give the keys to the first
  // control of the tab order instead; it is chosen again inside the frame, before the activation.
  const QPointer<QWidget> keys = form->focusWidget();
  auto* frame = new ChildFrame;
  frame->setWidget(form);
  if (keys && (keys == form || form->isAncestorOf(keys))) {
    keys->setFocus(Qt::OtherFocusReason);
    frame->Remember(keys);
  }
  form->setAttribute(Qt::WA_DeleteOnClose);
  if (!form->windowIcon().isNull()) frame->setWindowIcon(form->windowIcon());
  area->addSubWindow(frame);
  form->installEventFilter(new TitleWatcher(form));
  frame->show();
  // A child's load adds its tab, which brings it forward.
  if (Entry* e = EntryOf(form)) {
    e->caption = form->windowTitle();
    e->hasTab = true;
  }
  ModTabManager::AddTab(form->windowTitle());
  return frame;
}

}  // namespace

QMdiSubWindow* AddChild(QWidget* form) {
  if (!form || !MdiArea()) return nullptr;
  return AddFrame(form);
}

QMdiSubWindow* AddChildAtOwnSize(QWidget* form) {
  QMdiArea* area = MdiArea();
  if (!form || !area) return nullptr;
  const QSize size = form->size();
  // The area restores a maximised window when another comes to the front and maximises the one
  // that comes: while a window of its own size is open it leaves every window as it is. The last
  // such window to go gives the area its rule back.
  QList<QPointer<QMdiSubWindow>> maximised;
  for (QMdiSubWindow* other : area->subWindowList()) {
    if (other->isMaximized()) maximised << other;
  }
  ++Reg().ownSizeChildren;
  area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
  QMdiSubWindow* frame = AddFrame(form);
  // Counted down as the window itself goes: its frame may outlive it, and the windows brought to
  // the front meanwhile would not be maximised.
  QObject::connect(form, &QObject::destroyed, area, [area] {
    if (--Reg().ownSizeChildren == 0) area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, false);
  });
  // Whatever the area did as the new window first came forward is undone.
  for (const QPointer<QMdiSubWindow>& other : maximised) {
    if (other && !other->isMaximized()) other->showMaximized();
  }
  if (frame->isMaximized()) frame->showNormal();
  frame->resize(frame->size() - frame->contentsRect().size() + size);
  const QSize view = area->viewport()->size();
  frame->move(std::max(0, (view.width() - frame->width()) / 2), std::max(0, (view.height() - frame->height()) / 2));
  BringToFront(frame);
  return frame;
}

void BringToFront(QMdiSubWindow* frame) {
  if (!frame) return;
  if (!frame->isVisible()) frame->show();
  QMdiArea* area = frame->mdiArea();
  if (area && area->activeSubWindow() != frame) area->setActiveSubWindow(frame);
  frame->raise();
  if (auto* child = dynamic_cast<ChildFrame*>(frame)) child->ReturnKeys();
  // While a dialog is over the main window no child can take the keys: the main window only keeps
  // the control it gives them back to when the dialog goes, still one of the window that was in
  // front (restoring that window for the maximised new one records it again), and that control's
  // window would take the front back. The frame takes that place; it hands the keys on when they come.
  const QWidget* keys = frame->window()->focusWidget();
  if (keys != frame && !frame->isAncestorOf(keys)) frame->setFocus(Qt::OtherFocusReason);
}

QWidget* ShowChildFront(const QString& name) {
  QWidget* form = FindLoaded(name);
  if (!form || !IsChild(form)) {
    if (form) return nullptr;  // loaded, but not as a child window
    QMdiArea* area = MdiArea();
    if (!area || !HasFactory(name)) return nullptr;
    form = Create(name, nullptr);
    if (!form || !AddChild(form)) return nullptr;
  }
  QMdiSubWindow* frame = FrameOf(form);
  frame->show();
  if (!frame->isMaximized()) frame->showMaximized();
  BringToFront(frame);
  return form;
}

bool Unload(QWidget* form) {
  if (!form) return true;
  QPointer<QWidget> guard(form);
  if (QMdiSubWindow* frame = FrameOf(form)) {
    frame->close();
  } else if (form->close()) {
    Unregister(form);
  }
  return guard.isNull() || !IsRegistered(form);
}

void SetChangeListener(std::function<void()> listener) { Reg().listener = std::move(listener); }

bool UnloadChangedChildren() {
  QList<QPointer<QWidget>> children;
  for (QWidget* w : LoadedWindows()) {
    if (IsChild(w) && w->property("IsChanged").toBool()) children << w;
  }
  for (const QPointer<QWidget>& w : children) {
    if (w && !Unload(w)) return false;
  }
  return true;
}

bool IsChildClosing() { return Reg().closingChildren > 0; }

}  // namespace ModWindows
