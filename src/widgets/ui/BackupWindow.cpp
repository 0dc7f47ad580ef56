/*
 * Creates the registered backup window, passes its mode and follow-up work as properties, runs it
 * and disposes of it.
 */
#include "widgets/ui/BackupWindow.h"

#include <QDialog>
#include <QVariant>

#include "widgets/ui/WindowRegistry.h"

namespace ModBackupWindow {

bool CanShow() { return ModWindows::HasFactory(QStringLiteral("frmBackup")); }

void Show(const QString& mode, const QString& then) {
  QWidget* backup = ModWindows::Create(QStringLiteral("frmBackup"), ModWindows::FindLoaded(QStringLiteral("frmMain")));
  if (!backup) return;
  if (!mode.isEmpty()) backup->setProperty("Mode", mode);
  if (!then.isEmpty()) backup->setProperty("Then", then);
  // exec() blocks until the dialog closes, so the properties are set before it and the window is
  // deleted after.
  if (auto* dialog = qobject_cast<QDialog*>(backup)) dialog->exec();
  ModWindows::Unregister(backup);
  delete backup;
}

}  // namespace ModBackupWindow
