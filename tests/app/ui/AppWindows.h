#pragma once

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QString>
#include <QTest>
#include <QWidget>

#include "app/ui/frmLogon.h"
#include "app/ui/frmMain.h"
#include "app/ui/WindowRegistry.h"

// Helpers of the window tests of the start-up and the main window.
namespace AppWindows {

// Saves a picture of the window as a user would see it when QUORVANE_SCREENSHOTS names a folder.
// On a real display (an X server with its window manager) the whole screen is saved beside it,
// title bars and the windows around included.
inline void Screenshot(QWidget* window, const QString& name) {
  const QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOTS");
  if (folder.isEmpty() || !window) return;
  QDir().mkpath(folder);
  window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  (void)QTest::qWaitForWindowExposed(window->window());
  QTest::qWait(400);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QPixmap shot = screen->grabWindow(0);
    if (!shot.save(folder + QLatin1Char('/') + name + QStringLiteral("-screen.png"))) qWarning("screen grab failed %d", int(shot.isNull()));
  }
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
