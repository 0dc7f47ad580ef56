#pragma once

#include <QString>

// The backup window, which the administration part of the program registers (frmBackup): offered
// before work that is hard to take back, as a month's close or the end of the initialisation.
namespace ModBackupWindow {

// Whether the program has its backup window.
bool CanShow();
// Shows it over the main window, modal, until it closes. `mode` "backup" offers the backup alone;
// empty offers backup and restore. `then` names the work that goes on when the window closes
// ("结束初始化"), which the window tells the user once the backup is done.
void Show(const QString& mode = QString(), const QString& then = QString());

}  // namespace ModBackupWindow
