/*
 * Ties a backup path to its drive when chosen.
 */
#include "admin/BackupTarget.h"

#include <QFileInfo>

namespace ModBackup {

Target ChosenTarget(const QString& path) {
  const QString trimmed = path.trimmed();
  if (trimmed.isEmpty()) return {};
  // Purely textual: /a/b.db gives /a, whether or not the file exists.
  return {trimmed, Volumes::DriveOf(QFileInfo(trimmed).absolutePath())};
}

}  // namespace ModBackup
