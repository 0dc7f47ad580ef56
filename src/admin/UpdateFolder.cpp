#include "admin/UpdateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "admin/SetTransfer.h"
#include "app/StartChecks.h"
#include "data/FileHelpers.h"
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

// Moves everything below `from` into `to`, each file renamed over its namesake.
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
    Platform::StepDone("upgrade: file in place");
  }
  return true;
}

}  // namespace

QString Path() { return ProgramFolder::Path() + QStringLiteral("/Update"); }

bool Install(const QString& from, QString* why) {
  const QString update = Path();
  const QString marker = ModStartup::PendingUpgradeMarker();
  if (QFileInfo::exists(marker) && !QFile::remove(marker)) return Fail(why, QStringLiteral("cannot remove ") + marker);
  const QString staging = update + QLatin1Char('/') + QLatin1String(kStaging);
  // What an earlier copy cut short left behind is no part of this one.
  if (QFileInfo::exists(staging)) ModCommon::DeleteFolder(staging);
  bool done = ModCommon::CreateFolder(update) || Fail(why, QStringLiteral("cannot create ") + update);
  done = done && ModSetTransfer::CopyFolder(from, staging, why);
  if (done) Platform::StepDone("upgrade: files staged");
  done = done && MoveInto(staging, update, why);
  ModCommon::DeleteFolder(staging);
  return done;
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
