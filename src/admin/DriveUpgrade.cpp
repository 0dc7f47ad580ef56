/*
 * Stages an upgrade from a removable drive into the program's update folder. UpgradeFromDrive
 * takes the drive FindUpdateDrive picks, compares the version it offers with the running one, and
 * then makes three writes in a fixed order: the record of the drive, the files, the marker. The
 * first write that fails ends the chain, so the marker is written only after the files are in.
 */
#include "admin/DriveUpgrade.h"

#include <QFile>
#include <QFileInfo>

#include "accountsets/WrapFiles.h"
#include "admin/PendingUpgrade.h"
#include "admin/RemovableDrives.h"
#include "admin/UpdateFolder.h"
#include "data/Messages.h"
#include "data/ModLog.h"

namespace ModUdriveAuth {
namespace {

// The first line of Update/version.txt, trimmed; "" when it cannot be read.
QString OfferedVersion(const QString& root) {
  QFile file(root + QStringLiteral("/Update/version.txt"));
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readLine()).trimmed();
}

// "/media/stick//" becomes "/media/stick"; a lone "/" stays, since chopping it would leave an
// empty path.
QString WithoutClosingSlash(QString root) {
  while (root.size() > 1 && root.endsWith(QLatin1Char('/'))) root.chop(1);
  return root;
}

void LogFailure(const char* where, const QString& why) {
  ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModUdriveAuth.") + QString::fromLatin1(where), why));
}

void TellWriteFailure(const char* where, const QString& why) {
  LogFailure(where, why);
  ModCommon::MsgBox(QStringLiteral("写入文件失败。"), Msg::Exclamation);
}

}  // namespace

std::optional<UpdateDrive> FindUpdateDrive(const QString& /*passport*/) {
  for (const QString& candidate : ModRemovableDrives::RemovableMountPoints()) {
    const QString root = WithoutClosingSlash(candidate);
    if (!QFileInfo(root + QStringLiteral("/Update/Client")).isDir()) continue;
    const QString offered = OfferedVersion(root);
    // A volume with the folder but no readable version is passed over and the search goes on. The
    // first volume that fits is taken, even if a later one offers a newer version.
    if (offered.isEmpty()) continue;
    return UpdateDrive{root, offered};
  }
  return std::nullopt;
}

bool IsVersionCurrent(const QString& version, const QString& offered) {
  // Equal versions count as current, so the running version is not staged over itself.
  return ModAccountWrap::CompareVersions(version, offered) >= 0;
}

bool UpgradeFromDrive(const QString& passport, const QString& version) {
  const auto drive = FindUpdateDrive(passport);
  if (!drive) {
    ModCommon::ShowMsg(QStringLiteral("没有找到升级U盘。请插入根目录下有 Update/Client 文件夹和 Update/version.txt "
                                      "文件的U盘后再试。"),
                       Msg::Exclamation);
    return false;
  }
  if (IsVersionCurrent(version, drive->Offered)) {
    ModCommon::MsgBox(QStringLiteral("当前版本已是最新版本。"), Msg::Information, QStringLiteral("提示信息"));
    return false;
  }
  // Filled by whichever of the three steps fails; the || chain keeps the later ones from running.
  QString why;
  // Recorded before the first file comes in: a file of the drive's is never in the update folder
  // unknown as one, whatever cuts the copy short or is staged over it later.
  if (!ModPendingUpgrade::RecordDriveOrigin({drive->Root, drive->Offered}, &why) ||
      !ModUpdateFolder::Install(drive->Root + QStringLiteral("/Update/Client"), &why, ModUpdateFolder::Modes::Owned) ||
      !ModUpdateFolder::WriteMarker(&why)) {
    TellWriteFailure("UpgradeFromDrive", why);
    return false;
  }
  return true;
}

}  // namespace ModUdriveAuth
