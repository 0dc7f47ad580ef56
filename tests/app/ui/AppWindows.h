#pragma once

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <functional>

#include "app/ui/frmLogon.h"
#include "app/ui/frmMain.h"
#include "widgets/ui/WindowRegistry.h"

// Helpers of the window tests of the start-up and the main window.
namespace AppWindows {

// Saves a picture of the window as a user would see it when QUORVANE_SCREENSHOTS names a folder.
// On a real display (an X server such as Xvfb) the picture is the whole screen, with the window
// manager's frames and whatever else is open, as the user sees it; offscreen it is the window.
inline void Screenshot(QWidget* window, const QString& name) {
  const QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOTS");
  if (folder.isEmpty() || !window) return;
  QDir().mkpath(folder);
  const bool display = QGuiApplication::platformName() == QLatin1String("xcb") && window->screen();
  if (display) {
    // Drawn, and framed by the window manager, before the screen is read.
    static_cast<void>(QTest::qWaitForWindowExposed(window->window()));
    QTest::qWait(200);
  }
  QApplication::processEvents();
  const QPixmap picture = display ? window->screen()->grabWindow(0) : window->grab();
  picture.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Waits until the program has taken in the window's activation. Under a window manager the
// display gives the window the keys first (all that QTest::qWaitForWindowActive waits for) and the
// program hears of it later: until then the keys, the focus changes the window follows and a
// control's setFocus stay with the window active before.
inline bool WaitActive(QWidget* window) {
  return QTest::qWaitFor([window] { return QApplication::activeWindow() == window->window(); }, 20000);
}

// Activates the window, again while it is not, until the program has taken in its activation: a
// dialog that has just opened its own loop may be activated before its owner lets go, and one that a
// closed picker leaves behind gets the activation back from the window manager.
inline bool Activate(QWidget* window) {
  return QTest::qWaitFor([window] {
    if (QApplication::activeWindow() != window->window()) window->activateWindow();
    return QApplication::activeWindow() == window->window();
  }, 20000);
}

// A top-level window's requests to the window system to restore, move or resize it, and the
// answers, as each reaches the window's handle. Under a window manager such a request is answered
// later: until then the window shows what was asked, and an answer that comes late (to this request,
// or to an earlier one still on its way) places it again under whatever the test reads or arranges
// meanwhile; a resize asked of a window still maximised is refused. The window may ask again itself
// while it takes a size in (its least size follows the frame the window manager gives it): the size
// asked last is the one waited for.
class WindowSystemAnswers : public QObject {
 public:
  explicit WindowSystemAnswers(QWidget* window) : window_(window), handle_(window->windowHandle()) {
    window_->installEventFilter(this);
    if (handle_) handle_->installEventFilter(this);
  }
  ~WindowSystemAnswers() override {
    if (window_) window_->removeEventFilter(this);
    if (handle_) handle_->removeEventFilter(this);
  }
  WindowSystemAnswers(const WindowSystemAnswers&) = delete;
  WindowSystemAnswers& operator=(const WindowSystemAnswers&) = delete;

  // Whether anything answers: on X without a window manager (no frame) a window's state is nobody's.
  bool Answering() const {
    return handle_ && (QGuiApplication::platformName() != QLatin1String("xcb") || !handle_->frameMargins().isNull());
  }
  // Waits until `answered` holds of the requests and answers so far; false when it did not in time.
  bool WaitFor(const std::function<bool(const WindowSystemAnswers&)>& answered) const {
    return QTest::qWaitFor([&] { return answered(*this); }, 20000);
  }

  QSize asked;                // the size the window asked for last
  QSize answer;               // the size the window system gave last, if it answered
  bool moved = false;         // the window system answered a move
  bool restored = false;      // the window system took the window out of its maximised or full-screen state

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Resize:
        // The window's own resizes are sent to it at once; the window system's come to the handle.
        if (watched == window_ && !event->spontaneous()) asked = static_cast<QResizeEvent*>(event)->size();
        if (watched == handle_ && event->spontaneous()) answer = static_cast<QResizeEvent*>(event)->size();
        break;
      case QEvent::Move:
        if (watched == handle_ && event->spontaneous()) moved = true;
        break;
      case QEvent::WindowStateChange:
        if (watched == handle_ && event->spontaneous() &&
            !(handle_->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
          restored = true;
        }
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QPointer<QWidget> window_;
  QPointer<QWindow> handle_;
};

// Restores a maximised or full-screen top-level window and waits until the window system has
// restored it and given it its normal size. True at once for a window in its normal state.
inline bool Restore(QWidget* window) {
  if (!(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return true;
  WindowSystemAnswers answers(window);
  window->showNormal();
  if (!answers.Answering()) {
    QApplication::processEvents();
    return true;
  }
  return answers.WaitFor([](const WindowSystemAnswers& a) { return a.restored && a.answer.isValid(); });
}

// Resizes a top-level window, restored first, and waits until the window system has given it the
// size it asked for. True once the window holds that size, as its own least and largest sizes allow;
// false when the window system gave it another.
inline bool Resize(QWidget* window, const QSize& size) {
  if (!Restore(window)) return false;
  const QSize before = window->size();
  WindowSystemAnswers answers(window);
  window->resize(size);
  answers.asked = window->size();
  // A window already at that size asks the window system nothing, and nothing comes back.
  if (!answers.Answering() || answers.asked == before) {
    QApplication::processEvents();
    return window->size() == answers.asked;
  }
  return answers.WaitFor([](const WindowSystemAnswers& a) { return a.answer == a.asked; }) &&
         window->size() == answers.asked;
}

// Moves a top-level window's frame to `place` and waits until the window system has put it there.
// True once it is there; false when the window system put it elsewhere.
inline bool Move(QWidget* window, const QPoint& place) {
  const WindowSystemAnswers answers(window);
  const bool asks = window->frameGeometry().topLeft() != place;
  window->move(place);
  if (!answers.Answering() || !asks) {
    QApplication::processEvents();
    return window->frameGeometry().topLeft() == place;
  }
  return answers.WaitFor([window, place](const WindowSystemAnswers& a) {
    return a.moved && window->frameGeometry().topLeft() == place;
  });
}

// Closes every window of the program the test left behind and forgets the logon window.
inline void CloseAll() {
  if (frmMain* main = frmMain::Instance()) {
    main->UnloadFromProgram();
    delete main;
  }
  QList<QPointer<QWidget>> left;
  for (QWidget* w : ModWindows::LoadedWindows()) left << w;
  for (const QPointer<QWidget>& w : left) {
    if (!w) continue;
    ModWindows::Unregister(w);
    if (w->objectName() != QStringLiteral("frmLogon")) delete w.data();
  }
  frmLogon::Reset();
  frmLogon::SetChooser({});
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace AppWindows
