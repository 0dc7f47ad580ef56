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

#include "app/ui/frmLogon.h"
#include "app/ui/frmMain.h"
#include "app/ui/WindowRegistry.h"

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
  return QTest::qWaitFor([window] { return QApplication::activeWindow() == window->window(); }, 5000);
}

// Resizes a top-level window, in its normal state, and waits until the window system has given it
// that size. Under a window manager a resize is a request, answered later: until then the window
// shows the size asked, and an answer that comes late (to this request, or an earlier one still on
// its way) sizes it again under whatever the test reads or arranges meanwhile. Each answer reaches
// the window's handle as a resize event of the window system. A maximised window is restored first:
// a window manager would restore it at the request, and offscreen it would keep the screen's size.
// True once the window holds the size asked, as its own least and largest sizes allow; false when
// the window system gave it another.
inline bool Resize(QWidget* window, const QSize& size) {
  class Answers : public QObject {
   public:
    QSize last;

   protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Resize && event->spontaneous()) last = static_cast<QResizeEvent*>(event)->size();
      return QObject::eventFilter(watched, event);
    }
  };
  QWindow* handle = window->windowHandle();
  const QSize before = window->size();
  Answers answers;
  if (handle) handle->installEventFilter(&answers);
  if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) window->showNormal();
  window->resize(size);
  const QSize asked = window->size();
  // A window already at that size asks the window system nothing, and nothing comes back.
  bool answered = true;
  if (handle && asked != before) {
    answered = QTest::qWaitFor([&answers, asked] { return answers.last == asked; }, 20000);
  } else {
    QApplication::processEvents();
  }
  if (handle) handle->removeEventFilter(&answers);
  return answered && window->size() == asked;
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
