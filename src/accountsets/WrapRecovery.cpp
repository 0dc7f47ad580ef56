#include "accountsets/WrapRecovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "accountsets/IdentityTaking.h"
#include "accountsets/WrapCreation.h"
#include "accountsets/WrapDelete.h"
#include "accountsets/WrapFiles.h"
#include "accountsets/WrapJournal.h"
#include "admin/BackupJournal.h"
#include "admin/PendingUpgrade.h"
#include "admin/RestoreSwap.h"
#include "admin/SchemaUpgrade.h"
#include "admin/SetTransfer.h"
#include "admin/UpdataList.h"
#include "data/DbFiles.h"
#include "data/FileHelpers.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/ProgramFolder.h"
#include "data/WorkNames.h"
#include "periodend/CloseJournal.h"
#include "platform/LockFiles.h"

namespace ModAccountWrap {
namespace {

void Note(const QString& what) {
  ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModAccountWrap.SettleInterruptedWork"), what));
}

void FinishJournaled() {
  if (!QFileInfo::exists(ModWrapJournal::Path())) return;
  const auto entry = ModWrapJournal::Read();
  if (!entry) {
    ModWrapJournal::Remove();  // Read has logged it; nothing can be done with it
    return;
  }
  bool finished = false;
  switch (entry->operation) {
    case ModWrapJournal::Operation::Create:
      finished = ModCreateWrap::FinishCreate(*entry, true);
      break;
    case ModWrapJournal::Operation::Rename:
      finished = FinishRename(*entry, true);
      break;
    case ModWrapJournal::Operation::Delete:
      finished = FinishDelete(*entry, true) != DeleteResult::Failed;
      break;
  }
  if (!finished) Note(QStringLiteral("an interrupted operation could not be finished: ") + entry->name);
}

// Files of a set folder that no finished operation leaves: a year file caught being deleted, built
// as next year's, copied in by an import, or restored (until the one rename the year file is whole
// and untouched, and after it this name is gone, so the year file is never only here); a file
// half-written beside its target (its set may have been renamed since); and engine journals whose
// year file is gone (left, they would be played into a later file of the same name).
bool IsLeftover(const QString& folder, const QString& file) {
  if (WorkNames::IsUnfinished(file)) return true;
  // A log beside its file holds commits and stays: the file's next opening takes them in.
  const QString owner = DbFiles::OwnerOf(file);
  return !owner.isEmpty() && !QFileInfo::exists(folder + QLatin1Char('/') + owner);
}

void RemoveLeftovers() {
  // What a restore's note still names waits for that note: the copy beside a year file moved
  // aside may be all that is left of the year.
  QStringList held;
  for (const QString& file : ModRestore::FilesOfUnsettledSwaps()) held << QDir::cleanPath(file);
  // So does what an import's note still names: the copies are the set's imported years.
  for (const QString& file : ModSetTransfer::FilesOfUnfinishedImports()) held << QDir::cleanPath(file);
  const QDir db(ProgramFolder::DbFolder());
  for (const QString& name : db.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
    const QString path = db.filePath(name);
    if (WorkNames::IsSetFolderInMaking(name)) {
      if (!ModCommon::DeleteFolder(path)) Note(QStringLiteral("cannot remove ") + path);
      continue;
    }
    if (name == QLatin1String("Config") || name == QLatin1String("Template")) continue;
    for (const QString& file : QDir(path).entryList(QDir::Files | QDir::Hidden)) {
      // A lock whose program died with it (one that held a set through a rename or a restore) is
      // taken and let go, which removes it; one a running program holds stays.
      if (file.endsWith(QLatin1String(".ldb"), Qt::CaseInsensitive)) {
        IsLiveLock(QDir(path).filePath(file));
        continue;
      }
      if (held.contains(QDir::cleanPath(QDir(path).filePath(file)))) continue;
      if (!IsLeftover(path, file)) continue;
      // A file written whole beside its target stays while a running program writes it.
      const bool removed = WorkNames::IsTempBeside(file)
                               ? Platform::RemoveUnlessWritten(QDir(path).filePath(file)) != Platform::LeftoverRemoval::Failed
                               : QFile::remove(QDir(path).filePath(file));
      if (!removed) Note(QStringLiteral("cannot remove ") + QDir(path).filePath(file));
    }
  }
}

// The copies through which a killed program read databases not its own (StillReading): only ever
// copies, whatever set operation waits.
void RemoveReadingCopies() {
  const QDir db(ProgramFolder::DbFolder());
  for (const QString& name : db.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
    if (WorkNames::IsReadingFolder(name) && !ModCommon::DeleteFolder(db.filePath(name))) {
      Note(QStringLiteral("cannot remove ") + db.filePath(name));
    }
  }
}

}  // namespace

void SettleInterruptedWork() {
  // A transaction a kill cut short in a side database is undone, and a journal that held nothing
  // to undo goes, before the close's settling writes to them.
  for (const QString& path : {ProgramFolder::ConfigDbPath(), ProgramFolder::StatisticsDbPath()}) {
    QString why;
    if (!DbFiles::Settle(path, &why)) Note(why);
  }
  // Backups and safety copies stand apart from the sets: they are settled whatever a set
  // operation left. A restore killed between its renames gets its year file back in place before
  // the copy it was putting there counts as a leftover.
  ModBackup::SettleInterruptedBackups();
  ModRestore::SettleInterruptedRestores();
  // An import killed while it put its copies in place is finished before they count as leftovers.
  ModSetTransfer::SettleInterruptedImports();
  // After them: the identity a restore or an import noted is taken by the years they put in place.
  SettleInterruptedIdentityTakings();
  ModDatabaseUpdate::RemoveUnfinishedSafetyCopies();
  RemoveReadingCopies();
  // The program's own files written whole outside the sets' folders: what a kill left of the
  // next content of each goes, beside the file as it was.
  for (const QString& file : {ProgramFolder::ModesMarkPath(), ModUpdataList::UploadedLogPath(), ModPendingUpgrade::DriveOriginPath()}) {
    ModCommon::RemoveUnfinishedSave(file);
  }
  // A journal whose own write was cut off was never in place: its operation had not begun.
  ModCommon::RemoveUnfinishedSave(ModWrapJournal::Path());
  FinishJournaled();
  ModCloseJournal::SettleInterrupted();
  // An operation that could not be finished keeps its journal and what it has built or hidden,
  // for the next start to try again.
  if (QFileInfo::exists(ModWrapJournal::Path())) return;
  RemoveLeftovers();
}

namespace {

QString Describe(const ModWrapJournal::Entry& entry) {
  switch (entry.operation) {
    case ModWrapJournal::Operation::Create:
      return QStringLiteral("新建账套[") + entry.name + QLatin1Char(']');
    case ModWrapJournal::Operation::Rename:
      return QStringLiteral("账套[") + entry.name + QStringLiteral("]更名为[") + entry.newName + QLatin1Char(']');
    case ModWrapJournal::Operation::Delete:
      return QStringLiteral("删除账套[") + entry.name + QLatin1Char(']');
  }
  return entry.name;
}

}  // namespace

bool RefuseWhileUnfinished() {
  if (!ModWrapJournal::Waiting()) return false;
  const auto entry = ModWrapJournal::Read();
  // One that cannot be read cannot be finished either; the next start would only remove it.
  if (!entry) return !ModWrapJournal::Remove();
  // A start that cannot finish it keeps it for ever: without a way to give it up, no set could
  // be created, renamed or deleted again.
  const int answer = ModCommon::ShowMsg(QStringLiteral("上一次的账套操作（") + Describe(*entry) +
                                            QStringLiteral("）还没有完成，重新启动系统时将继续完成。\n"
                                                           "是否放弃完成它，继续现在的操作？"),
                                        Msg::YesNo + Msg::Question + Msg::DefaultButton2);
  if (answer != Msg::Yes) return true;
  Note(QStringLiteral("an unfinished operation given up by the user: ") + Describe(*entry));
  return !ModWrapJournal::Remove();
}

}  // namespace ModAccountWrap
