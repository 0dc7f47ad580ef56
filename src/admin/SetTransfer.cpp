#include "admin/SetTransfer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <set>
#include <vector>

#include "accountsets/AccountWrap.h"
#include "accountsets/FormerNames.h"
#include "accountsets/WrapFiles.h"
#include "accountsets/WrapOpen.h"
#include "admin/Backup.h"
#include "admin/BackupJournal.h"
#include "data/DbConnection.h"
#include "data/DbFiles.h"
#include "data/DbStillCopy.h"
#include "data/FileHelpers.h"
#include "data/InTheWay.h"
#include "data/ModLog.h"
#include "data/ProgramFolder.h"
#include "data/Volumes.h"
#include "data/WorkNames.h"
#include "data/YearSchema.h"
#include "platform/StepPoints.h"

namespace ModSetTransfer {
namespace {

bool Fail(QString* why, const QString& text) {
  if (why) *why = text;
  return false;
}

bool IsDatabase(const QString& name) { return name.endsWith(QStringLiteral(".qzr"), Qt::CaseInsensitive); }

// Files that belong to a moment, not to the data: locks, the engine's journals and logs (a copy
// made through the engine holds their commits), and what some earlier run did not finish.
bool IsTransient(const QString& name) {
  return name.endsWith(QLatin1String(".ldb"), Qt::CaseInsensitive) || !DbFiles::OwnerOf(name).isEmpty() ||
         WorkNames::IsUnfinished(name);
}

// A year file brought into the program holds only what the program's scripts make for its
// version: a trigger or a view of somebody else's would act on every entry made in it from then on.
bool IsOwnYearFile(const QString& copy, const QString& target, QString* why, QString* told) {
  DbConnection db;
  if (!db.Open(copy)) return Fail(why, db.LastError());
  return YearSchema::IsOwn(db, QStringLiteral("年度文件【") + QFileInfo(target).fileName() + QStringLiteral("】"), why,
                           told);
}

// A log left beside the file being replaced would be played into the new one.
bool ClearPlace(const QString& to, QString* why) {
  QString reason;
  if (QFileInfo::exists(to) && !DbFiles::Settle(to, &reason)) return Fail(why, to + QStringLiteral(": ") + reason);
  DbFiles::RemoveCompanions(to);
  return true;
}

}  // namespace

bool CopyDatabase(const QString& from, const QString& to, QString* why) {
  if (!ClearPlace(to, why)) return false;
  // The program's own file, which another copy of the program may be writing: the engine's read
  // lock holds it still while it is copied, where two readings of its bytes might never agree.
  QString reason;
  DbConnection source;
  if (!source.Open(from)) return Fail(why, from + QStringLiteral(": ") + source.LastError());
  if (!ModBackup::CopyChecked(source, to, &reason)) return Fail(why, from + QStringLiteral(": ") + reason);
  return true;
}

bool BringInDatabase(const QString& from, const QString& to, QString* why, QString* told, const CopyJudge& judge) {
  if (!ClearPlace(to, why)) return false;
  // The copy takes the file's place only once it is known to be sound. `from` may be another
  // program's, or the user's: nothing is written in it or beside it.
  QString reason;
  const QString building = ModBackup::BuildingPath(to);
  const DbStillCopy::Result copied = DbStillCopy::Take(from, building);
  if (copied.outcome != DbStillCopy::Outcome::Copied) {
    if (told && copied.outcome == DbStillCopy::Outcome::Moving) *told = InTheWay::kBeingWritten + from;
    if (told && !copied.unreadable.isEmpty()) *told = InTheWay::kCannotRead + copied.unreadable;
    // Where the copy could not be written, the source is not to blame: the user reads what refused it.
    if (told && copied.outcome == DbStillCopy::Outcome::Unwritable) {
      *told = ModBackup::Unwritable(building, copied.failure);
    }
    return Fail(why, from + QStringLiteral(": ") + copied.why);
  }
  Platform::StepDone("transfer: database copied");
  if (!ModBackup::IsSoundDatabase(building, &reason) || (judge && !judge(building, to, &reason)) ||
      !DbFiles::Settle(building, &reason) || !ModCommon::RenameOver(building, to, &reason)) {
    ModBackup::DiscardBuilding(to);
    return Fail(why, from + QStringLiteral(": ") + reason);
  }
  return true;
}

namespace {

// Puts the database `from` in place of `to`, as CopyDatabase or BringInDatabase does.
using DatabaseCopy = std::function<bool(const QString& from, const QString& to, QString* why)>;

// CopyFolder, writing only while `to` lies on `drive` where one is given: a drive pulled out on the
// way leaves its mount point behind as a folder of the disk above, and what went there would lie
// hidden under the drive once it is back. A file written after the drive went is taken away there.
// Each database is copied by `copyDatabase`.
bool CopyFolderOn(const QString& from, const QString& to, const Volumes::Drive* drive, QString* why,
                  const DatabaseCopy& copyDatabase) {
  const auto away = [&] { return drive && !Volumes::IsOnDrive(to, *drive); };
  const auto gone = [&] { return Fail(why, QStringLiteral("the drive is not where it was chosen: ") + to); };
  const QDir source(from);
  if (!source.exists()) return Fail(why, QStringLiteral("no such folder: ") + from);
  if (away()) return gone();
  if (!ModCommon::CreateFolder(to)) return Fail(why, QStringLiteral("cannot create ") + to);
  for (const QFileInfo& entry :
       source.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
    // Hidden files are work under way (a year being deleted), all but the record of the set's
    // former names, without which a damaged year of it no longer finds its backups.
    if (entry.isHidden() && !(entry.isFile() && ModAccountWrap::IsFormerNamesFile(entry.fileName()))) continue;
    const QString target = to + QLatin1Char('/') + entry.fileName();
    if (entry.isDir()) {
      if (!CopyFolderOn(entry.filePath(), target, drive, why, copyDatabase)) return false;
      continue;
    }
    if (IsTransient(entry.fileName())) continue;
    if (away()) return gone();
    const bool copied = IsDatabase(entry.fileName()) ? copyDatabase(entry.filePath(), target, why)
                                                      : ModCommon::CopyWholeWritable(entry.filePath(), target, why);
    if (!copied) return false;
    if (away()) {
      QFile::remove(target);
      return gone();
    }
    Platform::StepDone("transfer: file copied");
  }
  return true;
}

const DatabaseCopy kOwnDatabase = [](const QString& from, const QString& to, QString* why) {
  return CopyDatabase(from, to, why);
};

}  // namespace

bool CopyFolder(const QString& from, const QString& to, QString* why) {
  return CopyFolderOn(from, to, nullptr, why, kOwnDatabase);
}

QStringList DataFolders() {
  return QDir(ProgramFolder::DbFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

bool ExportData(const QString& target, QString* why, QString* heldLock) {
  if (target.isEmpty()) return Fail(why, QStringLiteral("no folder"));
  // A copy into the data itself would copy its own copy without end.
  const QString db = QDir::cleanPath(QFileInfo(ProgramFolder::DbFolder()).absoluteFilePath());
  const QString into = QDir::cleanPath(QFileInfo(target).absoluteFilePath());
  if (into == db || into.startsWith(db + QLatin1Char('/'))) return Fail(why, QStringLiteral("a folder inside ") + db);
  // Every set is held from here until the last file is copied, as a rename or a delete holds it: a
  // set restored, renamed or deleted meanwhile would be exported without its year file, or with
  // another set's. The open set's own lock (the converter is shown while a set opens) is this
  // program's. A set nothing can write is copied as it stands, as its backup is taken.
  const QStringList folders = DataFolders();
  const QString own = ModAccountWrap::OwnLockPath();
  std::vector<std::unique_ptr<ModAccountWrap::WrapHold>> holds;
  for (const QString& name : folders) {
    if (name == QLatin1String("Config") || name == QLatin1String("Template")) continue;
    QString held;
    auto hold = ModAccountWrap::HoldWrapToRead(ClsWrap(name, 0), QStringLiteral("导出这个账套"), &held, own);
    if (!hold) {
      if (heldLock) *heldLock = held;
      return Fail(why, (held.isEmpty() ? QStringLiteral("a lock cannot be used in ") : QStringLiteral("in use: ")) +
                           ProgramFolder::WrapFolder(name) + QLatin1Char('/') + held);
    }
    holds.push_back(std::move(hold));
  }
  // The drive is read as the folder was chosen, a moment ago.
  const Volumes::Drive drive = Volumes::DriveOf(target);
  for (const QString& name : folders) {
    if (!CopyFolderOn(ProgramFolder::DbFolder() + QLatin1Char('/') + name, target + QLatin1Char('/') + name, &drive,
                      why, kOwnDatabase)) {
      return false;
    }
  }
  return true;
}

QString SetNameOfStem(const QString& stem) { return stem.size() > 5 ? stem.left(stem.size() - 5) : QString(); }

ImportOutcome ImportSets(const QString& source, const QStringList& stems) {
  std::set<QString> done;
  for (const QString& stem : stems) {
    const QString name = SetNameOfStem(stem);
    if (name.isEmpty()) return {ImportResult::Missing, stem, QStringLiteral("no set in ") + stem, {}};
    if (done.count(name)) continue;
    const QString from = source + QLatin1Char('/') + name;
    if (!QFileInfo(from).isDir()) return {ImportResult::Missing, name, QStringLiteral("no such folder: ") + from, {}};
    const QString to = ProgramFolder::WrapFolder(name);
    // The set is asked whether it is in use and held in one step, and stays held until every file
    // is in place: a copy of the program that opened a year in between would write into a file
    // the import replaces, and leave its log beside the new one. The years the source brings are
    // held as well.
    QString held;
    const std::unique_ptr<ModAccountWrap::WrapHold> hold = ModAccountWrap::TakeWrapHold(
        ClsWrap(name, 0), QDir(from).entryList(QDir::Files), QStringLiteral("导入这个账套"), &held);
    if (!hold && held.isEmpty()) return {ImportResult::Failed, name, QStringLiteral("a lock cannot be used in ") + to, {}};
    if (!hold) return {ImportResult::InUse, name, held, {}};
    QString why;
    QString told;
    bool foreign = false;
    const auto ownYearFile = [&](const QString& copy, const QString& target, QString* reason) {
      const bool own = IsOwnYearFile(copy, target, reason, &told);
      foreign = !own && !told.isEmpty();
      return own;
    };
    const auto bringIn = [&](const QString& file, const QString& target, QString* reason) {
      return BringInDatabase(file, target, reason, &told, ownYearFile);
    };
    if (!CopyFolderOn(from, to, nullptr, &why, bringIn)) {
      if (!foreign) return {ImportResult::Failed, name, why, told};
      ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModSetTransfer"), QStringLiteral("refused ") + why));
      return {ImportResult::Refused, name, why, told};
    }
    done.insert(name);
  }
  return {};
}

}  // namespace ModSetTransfer
