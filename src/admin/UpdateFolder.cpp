#include "admin/UpdateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "app/StartChecks.h"
#include "data/FileHelpers.h"
#include "data/Messages.h"
#include "data/ProgramFolder.h"
#include "platform/StepPoints.h"

namespace ModUpdateFolder {
namespace {

// Inside the update folder, so that every move is a rename on one volume; hidden, so that the
// updater does not take it for part of the upgrade.
constexpr char kStaging[] = ".staging";

bool Fail(QString* why, const QString& text) {
  if (why) *why = text;
  return false;
}

// Copies everything below `from` into `to` as it is: hidden files too, byte for byte, each copy
// on disk before it counts. An upgrade may carry any file; none is left out or rewritten.
bool CopyTree(const QString& from, const QString& to, QString* why) {
  if (!ModCommon::CreateFolder(to)) return Fail(why, QStringLiteral("cannot create ") + to);
  const QDir source(from);
  if (!source.exists()) return Fail(why, QStringLiteral("no such folder: ") + from);
  for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
    const QString target = to + QLatin1Char('/') + entry.fileName();
    if (entry.isDir() && !entry.isSymLink()) {
      if (!CopyTree(entry.filePath(), target, why)) return false;
      continue;
    }
    if (!QFile::copy(entry.filePath(), target) || !ModCommon::SyncToDisk(target, false)) {
      return Fail(why, QStringLiteral("cannot copy ") + entry.filePath());
    }
    Platform::StepDone("upgrade: file staged");
  }
  return true;
}

// Moves everything below `from` into `to`, each file renamed over its namesake. A file replaced
// keeps its permissions (an updater stays executable when a download brings its new version).
bool MoveInto(const QString& from, const QString& to, QString* why) {
  if (!ModCommon::CreateFolder(to)) return Fail(why, QStringLiteral("cannot create ") + to);
  const QDir source(from);
  for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
    const QString target = to + QLatin1Char('/') + entry.fileName();
    if (entry.isDir() && !entry.isSymLink()) {
      if (!MoveInto(entry.filePath(), target, why)) return false;
      continue;
    }
    if (QFileInfo::exists(target)) {
      QFile::setPermissions(entry.filePath(), QFile::permissions(target) | QFileDevice::WriteOwner);
    }
    if (!ModCommon::RenameOver(entry.filePath(), target, why)) return false;
    Platform::StepDone("upgrade: file in place");
  }
  return true;
}

}  // namespace

QString Path() { return ProgramFolder::Path() + QStringLiteral("/Update"); }

bool Install(const QString& from, QString* why) {
  const QString update = Path();
  const QString staging = update + QLatin1Char('/') + QLatin1String(kStaging);
  // What an earlier copy cut short left behind is no part of this one.
  if (QFileInfo::exists(staging)) ModCommon::DeleteFolder(staging);
  bool done = ModCommon::CreateFolder(update) || Fail(why, QStringLiteral("cannot create ") + update);
  done = done && CopyTree(from, staging, why);
  // From the first file replaced on, an upgrade waiting here is no longer complete.
  const QString marker = ModStartup::PendingUpgradeMarker();
  if (done && QFileInfo::exists(marker) && !QFile::remove(marker)) {
    done = Fail(why, QStringLiteral("cannot remove ") + marker);
  }
  done = done && MoveInto(staging, update, why);
  ModCommon::DeleteFolder(staging);
  return done;
}

bool AskRestart() {
  const int answer = ModCommon::MsgBox(
      QStringLiteral("已成功下载升级文件。点击 【确定】 重新启动Quorvane后，系统自动升级到最新版本。"),
      Msg::OKCancel + Msg::Information, QStringLiteral("系统升级"));
  if (answer == Msg::OK) return true;
  ModCommon::MsgBox(QStringLiteral("系统将在下次启动时自动升级到最新版本。"), Msg::Information, QStringLiteral("提示信息"));
  return false;
}

bool WriteMarker(QString* why) {
  const QString marker = ModStartup::PendingUpgradeMarker();
  if (QFileInfo(marker).isFile()) return true;
  const QString folder = QFileInfo(marker).absolutePath();
  if (!ModCommon::CreateFolder(folder)) return Fail(why, QStringLiteral("cannot create ") + folder);
  QSaveFile file(marker);
  if (!file.open(QIODevice::WriteOnly) || !ModCommon::CommitWhole(file)) {
    return Fail(why, marker + QStringLiteral(": ") + file.errorString());
  }
  ModCommon::SyncToDisk(folder, true);
  return true;
}

}  // namespace ModUpdateFolder
