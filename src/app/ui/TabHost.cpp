/*
 * Answers the tab bookkeeping's questions about the loaded windows and carries out its orders on
 * them. A window's address serves as its id: it goes out in the list of windows and comes back
 * with each order, where it is matched against the registry's current list before use. Orders act
 * on the MDI frame when the window has one, otherwise on the window itself. News travels the other
 * way through one stored callback, which runs when the strip changes.
 */
#include "app/ui/TabHost.h"

#include <QMdiSubWindow>
#include <QWidget>

#include "widgets/TabManager.h"
#include "widgets/ui/WindowRegistry.h"

namespace ModTabHost {
namespace {

// The id is compared with the addresses of loaded windows and is not turned back into a pointer,
// so the id of a window that has left the list gives nullptr and the order is dropped.
QWidget* Find(quintptr id) {
  for (QWidget* w : ModWindows::LoadedWindows()) {
    if (reinterpret_cast<quintptr>(w) == id) return w;
  }
  return nullptr;
}

class Host : public ModTabManager::WindowHost {
 public:
  std::function<void()> listener;

  std::vector<Window> LoadedWindows() const override {
    std::vector<Window> windows;
    for (QWidget* w : ModWindows::LoadedWindows()) {
      // The main window is left out, so it gets no entry in the list.
      if (w->objectName() == QStringLiteral("frmMain")) continue;
      QMdiSubWindow* frame = ModWindows::FrameOf(w);
      windows.push_back({reinterpret_cast<quintptr>(w), w->objectName(), w->windowTitle(), frame != nullptr,
                         frame ? frame->isMinimized() : w->isMinimized()});
    }
    return windows;
  }

  void Maximize(quintptr id) override {
    QWidget* w = Find(id);
    if (!w) return;
    if (QMdiSubWindow* frame = ModWindows::FrameOf(w)) {
      frame->showMaximized();
    } else {
      w->showMaximized();
    }
  }

  void BringToFront(quintptr id) override {
    QWidget* w = Find(id);
    if (!w) return;
    if (QMdiSubWindow* frame = ModWindows::FrameOf(w)) {
      ModWindows::BringToFront(frame);
    } else {
      w->show();
      w->raise();
      w->activateWindow();
    }
  }

  void Unload(quintptr id) override {
    if (QWidget* w = Find(id)) ModWindows::Unload(w);
  }

  void SetState(quintptr id, int state) override {
    QWidget* w = Find(id);
    if (!w) return;
    // A framed window is sized by its frame, so the state must go to the frame.
    QWidget* target = ModWindows::FrameOf(w) ? static_cast<QWidget*>(ModWindows::FrameOf(w)) : w;
    switch (state) {
      case ModTabManager::StateMinimized: target->showMinimized(); break;
      case ModTabManager::StateMaximized: target->showMaximized(); break;
      // A state other than minimized or maximized restores the window to its normal size.
      default: target->showNormal(); break;
    }
  }

  void StripChanged() override {
    if (listener) listener();
  }
};

Host& TheHost() {
  // Built on first use and kept until the program ends, so the pointer given to SetHost stays
  // valid, and Install and SetStripListener may come in either order.
  static Host host;
  return host;
}

}  // namespace

void Install() { ModTabManager::Instance().SetHost(&TheHost()); }

void SetStripListener(std::function<void()> listener) { TheHost().listener = std::move(listener); }

}  // namespace ModTabHost
