#include "admin/ui/BackupPicker.h"

#include <QDir>
#include <QFileInfo>

#include "admin/Backup.h"
#include "data/FileHelpers.h"
#include "data/ModLog.h"
#include "platform/Clock.h"
#include "report/DesktopPorts.h"

namespace ModBackupPicker {
namespace {

const QString kFilter = QStringLiteral("备份文件 (*.bak);;数据文件 (*.qzr);;所有文件 (*)");
const QString kSuffix = QStringLiteral(".bak");

}  // namespace

QString Choose(const QString& setName, bool isSave) {
  // Both pickers open where the backups are, so that a new one lands beside the others and the
  // restore's picker finds it there: the set's backup folder is made for a save when missing. A set
  // renamed since its last backup finds its backups under the name it had then.
  if (isSave) ModCommon::CreateFolder(ModBackup::BackFolder(setName));
  const QDir folder(isSave ? ModBackup::BrowseFolder(setName) : ModBackup::RestoreBrowseFolder(setName));
  const QString caption = QStringLiteral("选择路径");
  QString chosen = isSave ? DesktopPorts::ChooseSaveFile(
                                caption, folder.filePath(ModBackup::StampedName(setName, Platform::Now()) + kSuffix),
                                kFilter)
                          : DesktopPorts::ChooseOpenFile(caption, folder.path(), kFilter);
  // A name given without an extension is a backup's, which the restore's picker lists by its suffix.
  if (isSave && !chosen.isEmpty() && QFileInfo(chosen).suffix().isEmpty()) chosen += kSuffix;
  if (chosen.isEmpty()) {
    ModLog::WriteErrorLog(ModCommon::GeneralDateTime(Platform::Now()) + QStringLiteral("    Execute:   ") +
                          QStringLiteral("no file chosen"));
  }
  return chosen;
}

}  // namespace ModBackupPicker
