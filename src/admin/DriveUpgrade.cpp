#include "admin/DriveUpgrade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include "accountsets/WrapFiles.h"
#include "admin/SetTransfer.h"
#include "app/StartChecks.h"
#include "data/FileHelpers.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/ProgramFolder.h"
#include "platform/StepPoints.h"

namespace ModUdriveAuth {
namespace {

// Inside the target, hidden, so that nothing reads it as part of the upgrade.
constexpr const char* kStaging = ".staging";

DriveRootLister& Lister() {
  static DriveRootLister lister;
  return lister;
}

QStringList MountedRoots() {
  QStringList roots;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (!volume.isValid() || !volume.isReady() || volume.isRoot()) continue;
    roots << volume.rootPath();
  }
  return roots;
}

// The first line of Update/version.txt, trimmed; "" when it cannot be read.
QString OfferedVersion(const QString& root) {
  QFile file(root + QStringLiteral("/Update/version.txt"));
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readLine()).trimmed();
}

QString WithoutClosingSlash(QString root) {
  while (root.size() > 1 && root.endsWith(QLatin1Char('/'))) root.chop(1);
  return root;
}

void LogFailure(const char* where, const QString& why) {
  ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModUdriveAuth.") + QString::fromLatin1(where), why));
}

bool Fail(QString* why, const QString& text) {
  *why = text;
  return false;
}

// Moves everything below `from` into `to`, folder by folder, each file renamed over its
// namesake; both are on the same volume, so each move is one step.
bool MoveInto(const QString& from, const QString& to, QString* why) {
  if (!ModCommon::CreateFolder(to)) return Fail(why, QStringLiteral("cannot create ") + to);
  const QDir source(from);
  for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
    const QString target = to + QLatin1Char('/') + entry.fileName();
    if (entry.isDir() && !entry.isSymLink()) {
      if (!MoveInto(entry.filePath(), target, why)) return false;
      continue;
    }
    if (!ModCommon::RenameOver(entry.filePath(), target, why)) return false;
    Platform::StepDone("drive upgrade: file in place");
  }
  return true;
}

// The empty marker, written under a temporary name and renamed into place.
bool WriteMarker(QString* why) {
  const QString marker = ModStartup::PendingUpgradeMarker();
  if (!ModCommon::CreateFolder(QFileInfo(marker).path())) return Fail(why, QStringLiteral("cannot create ") + marker);
  QSaveFile file(marker);
  if (!file.open(QIODevice::WriteOnly) || !file.commit()) return Fail(why, marker + QStringLiteral(": ") + file.errorString());
  return true;
}

void TellWriteFailure(const char* where, const QString& why) {
  LogFailure(where, why);
  ModCommon::MsgBox(QStringLiteral("写入文件失败。"), Msg::Exclamation);
}

}  // namespace

void SetDriveRootLister(DriveRootLister lister) { Lister() = std::move(lister); }

std::optional<UpdateDrive> FindUpdateDrive(const QString& /*passport*/) {
  const QStringList roots = Lister() ? Lister()() : MountedRoots();
  for (const QString& candidate : roots) {
    const QString root = WithoutClosingSlash(candidate);
    if (!QFileInfo(root + QStringLiteral("/Update/Client")).isDir()) continue;
    const QString offered = OfferedVersion(root);
    if (offered.isEmpty()) continue;
    return UpdateDrive{root, offered};
  }
  return std::nullopt;
}

bool IsVersionCurrent(const QString& version, const QString& offered) {
  return ModAccountWrap::CompareVersions(version, offered) >= 0;
}

bool CopyFolderTo(const QString& source, const QString& target) {
  const QString staging = target + QLatin1Char('/') + QLatin1String(kStaging);
  QString why;
  // What an earlier copy cut short left behind is no part of this one.
  if (QFileInfo::exists(staging)) ModCommon::DeleteFolder(staging);
  bool done = ModCommon::CreateFolder(target) || Fail(&why, QStringLiteral("cannot create ") + target);
  done = done && ModSetTransfer::CopyFolder(source, staging, &why);
  if (done) Platform::StepDone("drive upgrade: files staged");
  done = done && MoveInto(staging, target, &why);
  ModCommon::DeleteFolder(staging);
  if (!done) TellWriteFailure("CopyFolderTo", why);
  return done;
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
  if (!CopyFolderTo(drive->Root + QStringLiteral("/Update/Client"), ProgramFolder::Path() + QStringLiteral("/Update"))) return false;
  QString why;
  if (!WriteMarker(&why)) {
    TellWriteFailure("UpgradeFromDrive", why);
    return false;
  }
  return true;
}

}  // namespace ModUdriveAuth
