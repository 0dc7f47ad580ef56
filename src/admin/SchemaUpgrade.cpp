#include "admin/SchemaUpgrade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <memory>

#include "accountsets/AccountWrap.h"
#include "accountsets/WrapFiles.h"
#include "accountsets/WrapOpen.h"
#include "admin/BackupJournal.h"
#include "admin/SetTransfer.h"
#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/FileHelpers.h"
#include "data/InTheWay.h"
#include "data/ModLog.h"
#include "data/ProgramFolder.h"
#include "data/WorkNames.h"
#include "platform/StepPoints.h"

namespace ModDatabaseUpdate {
namespace {

bool Fail(QString* why, const QString& text) {
  if (why) *why = text;
  return false;
}

const QString kExtension = QStringLiteral(".qzr");

bool IsDataFolder(const QString& name) {
  return name != QLatin1String("Config") && name != QLatin1String("Template") && !name.startsWith(QLatin1Char('.'));
}

// The set's year files held for the conversion: a copy of the program that opened a year of it
// meanwhile would write into a file being rewritten or put back from the safety copy. This
// program's own lock on the open set does not count, since the converter closes that connection
// first. Nothing, with the lock another program holds in *why (and its name in *heldLock), when the
// set is in use; nothing after the lock's own refusal when one cannot be used.
std::unique_ptr<ModAccountWrap::WrapHold> HoldSet(const QString& setName, QString* why, QString* heldLock = nullptr) {
  QString held;
  auto hold = ModAccountWrap::TakeWrapHold(ClsWrap(setName, 0), {}, QStringLiteral("升级这个账套"), &held,
                                           ModAccountWrap::OwnLockPath());
  if (heldLock) *heldLock = held;
  const QString folder = ProgramFolder::WrapFolder(setName);
  if (!hold) {
    Fail(why, held.isEmpty() ? QString(QStringLiteral("a lock cannot be used in ") + folder)
                             : QString(QStringLiteral("in use: ") + folder + QLatin1Char('/') + held));
  }
  return hold;
}

// Runs the pending scripts on a year file of a set this program holds.
bool UpgradeHeldFile(const QString& stem, QString* why) {
  const QString path = GetFilePath(stem);
  if (path.isEmpty() || !QFileInfo(path).isFile()) return Fail(why, QStringLiteral("no such year file: ") + stem);
  DbConnection db;
  if (!db.Open(path)) return Fail(why, path + QStringLiteral(": ") + db.LastError());
  return ProgramFolder::UpgradeYearFile(db, why, ProgramFolder::YearFileCopy::None);
}

void Log(const QString& text) { ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModDatabaseUpdate"), text)); }

// Puts the files back from the safety copy; every one is tried, and those that fail are logged.
void PutBack(const QStringList& stems, const QString& safetyCopy) {
  for (const QString& stem : stems) {
    const QString target = GetFilePath(stem);
    const QString copy = safetyCopy + QLatin1Char('/') + ModSetTransfer::SetNameOfStem(stem) + QLatin1Char('/') +
                         QFileInfo(target).fileName();
    QString why;
    if (!ModSetTransfer::CopyDatabase(copy, target, &why)) {
      Log(QStringLiteral("cannot put back ") + target + QStringLiteral(" from ") + copy + QStringLiteral(": ") + why);
    }
  }
}

}  // namespace

int NewestVersion() { return ProgramFolder::NewestYearVersion(); }

QStringList GetAllFileStems() {
  QStringList stems;
  const QDir db(ProgramFolder::DbFolder());
  for (const QString& folder : db.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    if (!IsDataFolder(folder)) continue;
    for (const QString& file : QDir(db.filePath(folder)).entryList(QDir::Files, QDir::Name)) {
      if (!file.endsWith(kExtension, Qt::CaseInsensitive)) continue;
      const QString stem = file.left(file.size() - kExtension.size());
      // Only the set's own year files: another name could not be found again from its stem.
      if (ModSetTransfer::SetNameOfStem(stem) == folder) stems << stem;
    }
  }
  return stems;
}

QString GetFilePath(const QString& stem) {
  const QString setName = ModSetTransfer::SetNameOfStem(stem);
  if (setName.isEmpty()) return QString();
  const QString folder = ProgramFolder::WrapFolder(setName);
  const QString path = folder + QLatin1Char('/') + stem + kExtension;
  if (QFileInfo::exists(path)) return path;
  for (const QString& file : QDir(folder).entryList(QDir::Files)) {
    if (file.compare(stem + kExtension, Qt::CaseInsensitive) == 0) return folder + QLatin1Char('/') + file;
  }
  return path;
}

FileVersion GetFileVersion(const QString& path) {
  FileVersion version;
  if (!QFileInfo(path).isFile()) return version;
  DbConnection db;
  if (!db.Open(path)) return version;
  const auto schema = db.Query(QStringLiteral("PRAGMA user_version"));
  if (!schema || schema->RecordCount() == 0) return version;
  version.schema = schema->Value(0, 0).ToInt();
  const auto text = db.Query(QStringLiteral("SELECT AWI_Version FROM TBL_AccountWrapInfo"));
  if (text && text->RecordCount() > 0) version.text = text->Value(0, 0).ToString().trimmed();
  return version;
}

std::vector<ClsKeyValue> GetUpgradeList() {
  std::vector<ClsKeyValue> list;
  const int newest = NewestVersion();
  for (const QString& stem : GetAllFileStems()) {
    const FileVersion version = GetFileVersion(GetFilePath(stem));
    if (version.schema <= 0 || version.text.isEmpty() || version.schema >= newest) continue;
    list.push_back({version.text, stem, QString()});
  }
  return list;
}

QString BackupDB(QString* why) {
  const QString parent = ProgramFolder::BackupFolder();
  const QString folder = parent + QLatin1Char('/') + ProgramFolder::NewStampFolder(parent);
  const QString building = WorkNames::SafetyCopyBuilding(folder);
  for (const QString& name : ModSetTransfer::DataFolders()) {
    if (!ModSetTransfer::CopyFolder(ProgramFolder::DbFolder() + QLatin1Char('/') + name,
                                    building + QLatin1Char('/') + name, why)) {
      return QString();
    }
  }
  if (!QDir().mkpath(building)) {
    Fail(why, QStringLiteral("cannot create ") + building);
    return QString();
  }
  Platform::StepDone("safety copy: folders copied");
  if (!QDir().rename(building, folder)) {
    Fail(why, QStringLiteral("cannot rename ") + building);
    return QString();
  }
  return folder;
}

bool UpgradeFile(const QString& stem, QString* why) {
  const auto hold = HoldSet(ModSetTransfer::SetNameOfStem(stem), why);
  return hold && UpgradeHeldFile(stem, why);
}

UpgradeOutcome UpgradeAll(const QStringList& stems) {
  UpgradeOutcome outcome;
  // Every set of the run is held from before its safety copy until its files are converted or put
  // back, so that nothing another copy writes meanwhile is copied over.
  std::map<QString, std::unique_ptr<ModAccountWrap::WrapHold>> holds;
  for (const QString& stem : stems) {
    const QString setName = ModSetTransfer::SetNameOfStem(stem);
    if (setName.isEmpty() || holds.count(setName)) continue;
    auto hold = HoldSet(setName, &outcome.why, &outcome.heldLock);
    if (!hold) {
      Log(stem + QStringLiteral(": ") + outcome.why);
      outcome.failedStem = stem;
      return outcome;
    }
    holds.emplace(setName, std::move(hold));
  }
  outcome.safetyCopy = BackupDB(&outcome.why);
  if (outcome.safetyCopy.isEmpty()) {
    Log(QStringLiteral("safety copy: ") + outcome.why);
    // Judged for a folder the copy would have made below Backup: Backup itself, or what holds it.
    const QFileInfo backup(ProgramFolder::BackupFolder());
    outcome.told = backup.exists() && !backup.isDir()
                       ? InTheWay::kTargetTaken + backup.filePath()
                       : ModBackup::Unwritable(backup.filePath() + QStringLiteral("/copy"));
    return outcome;
  }
  // The open set's file is among those rewritten; its connection opens again on the next access.
  Database::CloseConnection();
  QStringList upgraded;
  for (const QString& stem : stems) {
    if (!UpgradeHeldFile(stem, &outcome.why)) {
      Log(stem + QStringLiteral(": ") + outcome.why);
      PutBack(upgraded, outcome.safetyCopy);
      outcome.failedStem = stem;
      return outcome;
    }
    upgraded << stem;
    Platform::StepDone("converter: file upgraded");
  }
  outcome.ok = true;
  return outcome;
}

void RemoveUnfinishedSafetyCopies() {
  // Only the stamped folders are the program's: anything else in Backup is the user's own.
  const QDir backup(ProgramFolder::BackupFolder());
  for (const QString& name : backup.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
    if (!WorkNames::IsSafetyCopyBuilding(name)) continue;
    const QString path = backup.filePath(name);
    if (!ModCommon::DeleteFolder(path)) Log(QStringLiteral("cannot remove ") + path);
  }
}

QString OpenUpgradesQuestion(const ClsWrap& opening) {
  return QStringLiteral("账套【") + opening.Named + QStringLiteral("】") + QString::number(opening.Yeared) +
         QStringLiteral("年度的数据文件版本低于本系统，要升级后才能打开。\n"
                        "关闭数据转换器后，系统将只升级这一个文件，升级前把它备份到程序目录的 Backup 文件夹中；"
                        "列表中的其他文件不升级。\n是否升级并打开它？选择“否”将不打开这个账套，也不升级任何文件。");
}

}  // namespace ModDatabaseUpdate
