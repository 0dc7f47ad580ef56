#include "admin/UpdateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "admin/ExternalPrograms.h"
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

constexpr QFileDevice::Permissions kOwnerFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser |
    QFileDevice::WriteUser | QFileDevice::ExeUser;
constexpr QFileDevice::Permissions kOwnerFile =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;

// The program's own mode for a file that will lie at `final`: runnable only when the program
// starts it from there.
QFileDevice::Permissions OwnedFileMode(const QString& final) {
  const bool runs = final == ExternalPrograms::Updater() || final == ExternalPrograms::ManagerUpdater();
  return runs ? kOwnerFolder : kOwnerFile;
}

bool MakeStagingFolder(const QString& path, Modes modes) {
  if (!ModCommon::CreateFolder(path)) return false;
  return modes == Modes::AsCopied || QFile::setPermissions(path, kOwnerFolder);
}

// Copies everything below `from` into `to` byte for byte, hidden files too, each copy on disk
// before it counts: an upgrade may carry any file; none is left out or rewritten. `final` is
// where `to`'s content will lie once in place.
bool CopyTree(const QString& from, const QString& to, const QString& final, Modes modes, QString* why) {
  if (!MakeStagingFolder(to, modes)) return Fail(why, QStringLiteral("cannot create ") + to);
  const QDir source(from);
  if (!source.exists()) return Fail(why, QStringLiteral("no such folder: ") + from);
  const bool top = final == Path();
  for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
    if (top && entry.fileName().compare(QLatin1String("download"), Qt::CaseInsensitive) == 0) continue;
    // A link would bring in whatever it points at on this computer, not what the upgrade carries.
    if (entry.isSymLink()) return Fail(why, QStringLiteral("symbolic link: ") + entry.filePath());
    const QString target = to + QLatin1Char('/') + entry.fileName();
    const QString finalTarget = final + QLatin1Char('/') + entry.fileName();
    if (entry.isDir()) {
      if (!CopyTree(entry.filePath(), target, finalTarget, modes, why)) return false;
      continue;
    }
    if (!QFile::copy(entry.filePath(), target) ||
        (modes == Modes::Owned && !QFile::setPermissions(target, OwnedFileMode(finalTarget))) ||
        !ModCommon::SyncToDisk(target, false)) {
      return Fail(why, QStringLiteral("cannot copy ") + entry.filePath());
    }
    Platform::StepDone("upgrade: file staged");
  }
  return true;
}

// Moves everything below `from` into `to`, each file renamed over its namesake. As copied, a file
// replaced keeps its permissions (an updater stays executable when a download brings its new
// version); owned, each keeps the mode it was staged with.
bool MoveInto(const QString& from, const QString& to, Modes modes, QString* why) {
  if (!MakeStagingFolder(to, modes)) return Fail(why, QStringLiteral("cannot create ") + to);
  const QDir source(from);
  for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
    const QString target = to + QLatin1Char('/') + entry.fileName();
    if (entry.isDir() && !entry.isSymLink()) {
      if (!MoveInto(entry.filePath(), target, modes, why)) return false;
      continue;
    }
    if (modes == Modes::AsCopied && QFileInfo::exists(target)) {
      QFile::setPermissions(entry.filePath(), QFile::permissions(target) | QFileDevice::WriteOwner);
    }
    if (!ModCommon::RenameOver(entry.filePath(), target, why)) return false;
    Platform::StepDone("upgrade: file in place");
  }
  return true;
}

}  // namespace

QString Path() { return ProgramFolder::Path() + QStringLiteral("/Update"); }

bool Install(const QString& from, QString* why, Modes modes) {
  const QString update = Path();
  const QString staging = update + QLatin1Char('/') + QLatin1String(kStaging);
  // What an earlier copy cut short left behind is no part of this one.
  if (QFileInfo::exists(staging)) ModCommon::DeleteFolder(staging);
  bool done = MakeStagingFolder(update, modes) || Fail(why, QStringLiteral("cannot create ") + update);
  done = done && CopyTree(from, staging, update, modes, why);
  // From the first file replaced on, an upgrade waiting here is no longer complete.
  const QString marker = ProgramFolder::PendingUpgradeMarker();
  if (done && QFileInfo::exists(marker) && !QFile::remove(marker)) {
    done = Fail(why, QStringLiteral("cannot remove ") + marker);
  }
  done = done && MoveInto(staging, update, modes, why);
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
  const QString marker = ProgramFolder::PendingUpgradeMarker();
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
