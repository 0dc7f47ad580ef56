#pragma once

#include <QString>

// The file dialog of 备份与恢复, for choosing where a backup goes or which backup to restore.
namespace ModBackupPicker {

// Titled "选择路径", with the backup, data and all-files filters, opening where the set's backups
// are: a save proposes the stamped name there (the folder made when missing), and a name given
// without an extension gets ".bak". The chosen path, or "" when the dialog was cancelled (logged).
QString Choose(const QString& setName, bool isSave);

}  // namespace ModBackupPicker
