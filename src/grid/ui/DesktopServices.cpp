/*
 * Fills each of the three ports in DesktopPorts that is still empty with a lambda, so nothing is
 * asked of the desktop until a port is used. The file opener puts its path through HasHandlerFor
 * before handing it to Qt.
 */
#include "grid/ui/DesktopServices.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "grid/ui/FileDialogs.h"
#include "report/DesktopPorts.h"

namespace DesktopServices {
namespace {

// Whether the desktop names a program for the file's type; without xdg-mime nobody can tell,
// and the desktop is asked all the same.
bool HasHandlerFor(const QString& path) {
  const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (xdgMime.isEmpty()) return true;
  const QString type = QMimeDatabase().mimeTypeForFile(path).name();
  QProcess query;
  query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), type});
  // Blocks the caller for up to five seconds; a query that fails to start or runs longer counts as
  // "has a program", so the opening is still tried.
  if (!query.waitForFinished(5000)) return true;
  return !query.readAllStandardOutput().trimmed().isEmpty();
}

}  // namespace

void InstallIfMissing() {
  if (!DesktopPorts::HasSaveFileChooser()) {
    // The parent is looked up at each call, since no window exists yet at installation.
    DesktopPorts::SetSaveFileChooser([](const QString& caption, const QString& suggested, const QString& filter) {
      return FileDialogs::SaveFile(QApplication::activeWindow(), caption, suggested, filter);
    });
  }
  if (!DesktopPorts::HasOpenFileChooser()) {
    DesktopPorts::SetOpenFileChooser([](const QString& caption, const QString& start, const QString& filter) {
      return FileDialogs::OpenFile(QApplication::activeWindow(), caption, start, filter);
    });
  }
  if (!DesktopPorts::HasFileOpener()) {
    DesktopPorts::SetFileOpener([](const QString& path) {
      // A missing file answers false before any process is started.
      if (!QFileInfo::exists(path) || !HasHandlerFor(path)) return false;
      return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    });
  }
}

}  // namespace DesktopServices
