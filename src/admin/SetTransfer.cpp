#include "admin/SetTransfer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "accountsets/AccountWrap.h"
#include "accountsets/FormerNames.h"
#include "accountsets/IdentityTaking.h"
#include "accountsets/ImportNote.h"
#include "accountsets/SetIdentity.h"
#include "accountsets/WrapFiles.h"
#include "accountsets/WrapOpen.h"
#include "admin/Backup.h"
#include "admin/BackupJournal.h"
#include "admin/NotOwnYear.h"
#include "admin/YearsApart.h"
#include "data/DamagedYear.h"
#include "data/DbConnection.h"
#include "data/DbFiles.h"
#include "data/DbStillCopy.h"
#include "data/FileHelpers.h"
#include "data/InTheWay.h"
#include "data/KeptFiles.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/ProgramFolder.h"
#include "data/TypedPasswords.h"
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

// What a copy of a folder carries: neither work under way (hidden entries, all but the record of
// the set's former names, without which a damaged year of it no longer finds its backups) nor what
// belongs to a moment.
bool IsCarried(const QFileInfo& entry) {
  if (entry.isHidden() && !(entry.isFile() && ModAccountWrap::IsFormerNamesFile(entry.fileName()))) return false;
  return entry.isDir() || !IsTransient(entry.fileName());
}

// A year file brought into the program holds only what the program's scripts make for its
// version: a trigger or a view of somebody else's would act on every entry made in it from then on.
bool IsOwnYearFile(const QString& copy, const QString& target, QString* why, QString* told) {
  DbConnection db;
  if (!db.Open(copy)) return Fail(why, db.LastError());
  return YearSchema::IsOwn(db, ModBackup::YearFileNamed(target), why, told);
}

// A log left beside the file being replaced would be played into the new one.
bool ClearPlace(const QString& to, QString* why) {
  QString reason;
  if (QFileInfo::exists(to) && !DbFiles::Settle(to, &reason)) return Fail(why, to + QStringLiteral(": ") + reason);
  DbFiles::RemoveCompanions(to);
  return true;
}

}  // namespace

bool CopyDatabase(const QString& from, const QString& to, QString* why, ModBackup::YearCopy* year) {
  if (!ClearPlace(to, why)) return false;
  QString reason;
  // A copy of the configuration database goes where the program no longer guards it: an export, a
  // safety copy a user may put back. Passwords an older release kept as typed, which the start
  // could not rewrite, are rewritten in the file itself first, so that no copy holds one even for
  // a moment; whoever puts the copy back still logs on with his password.
  if (ModBackup::SamePlace(from, ProgramFolder::ConfigDbPath()) && !TypedPasswords::HashAllIn(from, &reason)) {
    return Fail(why, from + QStringLiteral(": ") + reason);
  }
  // The program's own file, which another copy of the program may be writing: the engine's read
  // lock holds it still while it is copied, where two readings of its bytes might never agree.
  DbConnection source;
  if (!source.Open(from)) return Fail(why, from + QStringLiteral(": ") + source.LastError());
  // The file is judged only in its copy: until then its log is not played into it, and a copy
  // found damaged leaves both as they stand, the log perhaps all that holds the last work.
  if (!ModBackup::CopyChecked(source, to, &reason, year, CopyLog::Keep)) {
    source.CloseKeepingLog();
    return Fail(why, from + QStringLiteral(": ") + reason);
  }
  return true;
}

namespace {

// Brings the database `from` in beside `to` (ModBackup::BuildingPath), read with its log or journal
// as DbStillCopy reads it, checked and judged there, and leaves it whole beside its place, which it
// does not yet take. Nothing is left there where it fails.
bool Stage(const QString& from, const QString& to, QString* why, QString* told, const CopyJudge& judge) {
  // `from` may be another program's, or the user's: nothing is written in it or beside it.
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
      !DbFiles::Settle(building, &reason)) {
    ModBackup::DiscardBuilding(to);
    return Fail(why, from + QStringLiteral(": ") + reason);
  }
  return true;
}

// Puts the copy Stage left beside `to` in its place; the copy goes where it cannot.
bool Place(const QString& to, QString* why) {
  QString reason;
  if (!ClearPlace(to, why)) {
    ModBackup::DiscardBuilding(to);
    return false;
  }
  if (!ModCommon::RenameOver(ModBackup::BuildingPath(to), to, &reason)) {
    ModBackup::DiscardBuilding(to);
    return Fail(why, to + QStringLiteral(": ") + reason);
  }
  return true;
}

}  // namespace

bool BringInDatabase(const QString& from, const QString& to, QString* why, QString* told, const CopyJudge& judge) {
  // The copy takes the file's place only once it is known to be sound.
  return Stage(from, to, why, told, judge) && Place(to, why);
}

namespace {

// Puts the file `from` in place of `to`.
using FileCopy = std::function<bool(const QString& from, const QString& to, QString* why)>;

// Copies databases as `database` does (CopyDatabase, BringInDatabase), and any other file whole.
FileCopy DatabasesBy(FileCopy database) {
  return [database = std::move(database)](const QString& from, const QString& to, QString* why) {
    return IsDatabase(QFileInfo(from).fileName()) ? database(from, to, why) : ModCommon::CopyWholeWritable(from, to, why);
  };
}

// CopyFolder, writing only while `to` lies on `drive` where one is given: a drive pulled out on the
// way leaves its mount point behind as a folder of the disk above, and what went there would lie
// hidden under the drive once it is back. A file written after the drive went is taken away there.
// Each file is put in place by `copyFile`.
bool CopyFolderOn(const QString& from, const QString& to, const Volumes::Drive* drive, QString* why,
                  const FileCopy& copyFile) {
  const auto away = [&] { return drive && !Volumes::IsOnDrive(to, *drive); };
  const auto gone = [&] { return Fail(why, QStringLiteral("the drive is not where it was chosen: ") + to); };
  const QDir source(from);
  if (!source.exists()) return Fail(why, QStringLiteral("no such folder: ") + from);
  if (away()) return gone();
  if (!ModCommon::CreateFolder(to)) return Fail(why, QStringLiteral("cannot create ") + to);
  for (const QFileInfo& entry :
       source.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
    if (!IsCarried(entry)) continue;
    const QString target = to + QLatin1Char('/') + entry.fileName();
    if (entry.isDir()) {
      if (!CopyFolderOn(entry.filePath(), target, drive, why, copyFile)) return false;
      continue;
    }
    if (away()) return gone();
    if (!copyFile(entry.filePath(), target, why)) return false;
    if (away()) {
      QFile::remove(target);
      return gone();
    }
    Platform::StepDone("transfer: file copied");
  }
  return true;
}

const FileCopy kOwnFiles = DatabasesBy([](const QString& from, const QString& to, QString* why) {
  return CopyDatabase(from, to, why);
});

// The folders of the data folder that hold no set, whose databases are no year files.
bool HoldsASet(const QString& folder) {
  return folder != QLatin1String("Config") && folder != QLatin1String("Template");
}

// The year files a copy of the set's folder carries, whose schema is not the program's own: each
// with what differs. Each is read as it stands, so that this look writes nothing in it or beside
// it (no log is copied into a year nobody has judged); one that cannot be read so (a log beside
// it) is left to the copy's check.
QList<std::pair<QString, QString>> NotOwnYears(const QString& folder) {
  QList<std::pair<QString, QString>> found;
  for (const QFileInfo& entry :
       QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
    if (!IsCarried(entry)) continue;
    if (entry.isDir()) {
      found << NotOwnYears(entry.filePath());
      continue;
    }
    if (!IsDatabase(entry.fileName())) continue;
    DbConnection db;
    QString why;
    QString notOwn;
    if (db.OpenAsItStands(entry.filePath()) && !YearSchema::IsOwn(db, QString(), &why, &notOwn) && !notOwn.isEmpty()) {
      ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModSetTransfer"), entry.filePath() + QStringLiteral(": ") + why));
      found.append({entry.filePath(), notOwn});
    }
  }
  return found;
}

}  // namespace

bool CopyFolder(const QString& from, const QString& to, QString* why) {
  return CopyFolderOn(from, to, nullptr, why, kOwnFiles);
}

QStringList DataFolders() {
  return QDir(ProgramFolder::DbFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

bool ExportData(const QString& target, QString* why, QString* heldLock, QString* told) {
  if (target.isEmpty()) return Fail(why, QStringLiteral("no folder"));
  // A copy into the data itself would copy its own copy without end; one anywhere the program keeps
  // its files would mix with them. Judged on the folder the system reaches, however it is spelt.
  if (const QString refusal = KeptFiles::FolderRefusalFor(target); !refusal.isEmpty()) {
    if (told) *told = refusal;
    return Fail(why, QStringLiteral("a folder the program keeps: ") + target);
  }
  // Each set goes into a folder of its name there, which may lead elsewhere than the one chosen: a
  // link of that name, or a set named as one of the program's folders when the program folder is
  // chosen. Every one is judged before anything is copied.
  const QStringList folders = DataFolders();
  for (const QString& name : folders) {
    const QString into = target + QLatin1Char('/') + name;
    if (const QString refusal = KeptFiles::FolderRefusalFor(into); !refusal.isEmpty()) {
      if (told) *told = refusal;
      return Fail(why, QStringLiteral("a folder the program keeps: ") + into);
    }
  }
  // Every set is held from here until the last file is copied, as a rename or a delete holds it: a
  // set restored, renamed or deleted meanwhile would be exported without its year file, or with
  // another set's. The open set's own lock (the converter is shown while a set opens) is this
  // program's. A set nothing can write is copied as it stands, as its backup is taken.
  const QString own = ModAccountWrap::OwnLockPath();
  std::vector<std::unique_ptr<ModAccountWrap::WrapHold>> holds;
  for (const QString& name : folders) {
    if (!HoldsASet(name)) continue;
    QString held;
    auto hold = ModAccountWrap::HoldWrapToRead(ClsWrap(name, 0), QStringLiteral("导出这个账套"), &held, own);
    if (!hold) {
      if (heldLock) *heldLock = held;
      return Fail(why, (held.isEmpty() ? QStringLiteral("a lock cannot be used in ") : QStringLiteral("in use: ")) +
                           ProgramFolder::WrapFolder(name) + QLatin1Char('/') + held);
    }
    holds.push_back(std::move(hold));
  }
  // The import refuses a year file whose schema is not the program's own: every year is judged
  // before anything is written, so that no export stands half made of sets it would take.
  QList<std::pair<QString, QString>> notOwn;
  for (const QString& name : folders) {
    if (HoldsASet(name)) notOwn << NotOwnYears(ProgramFolder::DbFolder() + QLatin1Char('/') + name);
  }
  const auto refuse = [&] {
    if (told) *told = ModBackup::NotOwnExportText(notOwn);
    return Fail(why, QStringLiteral("a year file's schema is not the program's own: ") + notOwn.first().first);
  };
  if (!notOwn.isEmpty()) return refuse();
  Platform::StepDone("transfer: years judged");
  // Each copy is judged again as it is made: what is written is what was judged.
  const FileCopy yearFiles = DatabasesBy([&notOwn](const QString& from, const QString& to, QString* reason) {
    ModBackup::YearCopy year;
    if (CopyDatabase(from, to, reason, &year)) return true;
    if (!year.notOwn.isEmpty()) notOwn.append({from, year.notOwn});
    return false;
  });
  // The drive is read as the folder was chosen, a moment ago.
  const Volumes::Drive drive = Volumes::DriveOf(target);
  for (const QString& name : folders) {
    if (!CopyFolderOn(ProgramFolder::DbFolder() + QLatin1Char('/') + name, target + QLatin1Char('/') + name, &drive,
                      why, HoldsASet(name) ? yearFiles : kOwnFiles)) {
      return notOwn.isEmpty() ? false : refuse();
    }
  }
  return true;
}

QString SetNameOfStem(const QString& stem) { return stem.size() > 5 ? stem.left(stem.size() - 5) : QString(); }

namespace {

// The year files an import brings for a set: the databases lying directly in its folder in the
// source that the copy carries.
QStringList YearFilesBrought(const QString& from) {
  QStringList files;
  for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
    if (IsCarried(entry) && IsDatabase(entry.fileName())) files << entry.fileName();
  }
  return files;
}

// The mark an import leaves in a set's folder it made itself, until the set is in place: a folder
// killed before its first year file was placed is the import's to take away, where an empty folder
// of somebody else's is not. Hidden, so no copy of the folder carries it.
QString MadeMark(const QString& setFolder) { return setFolder + QStringLiteral("/.importing-new"); }

// Settles the folder an import made for the set `name` new here, once nothing more of it is to be
// placed: with a year file in place it is the set, and loses the mark; with none it is no set, and
// all in it is what the import brought, taken away with it.
void SettleMadeFolder(const QString& name) {
  const QString folder = ProgramFolder::WrapFolder(name);
  if (!QFileInfo::exists(MadeMark(folder))) return;
  if (!ModAccountWrap::GetWrapYears(name).isEmpty()) {
    QFile::remove(MadeMark(folder));
  } else if (!ModCommon::DeleteFolder(folder)) {
    ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModSetTransfer"), QStringLiteral("cannot remove ") + folder));
  }
}

// Puts in place each copy the note names that is still beside its place, and removes the note.
bool FinishPlacing(const QString& setFolder, QString* why) {
  if (!ModImportNote::Readable(setFolder)) return Fail(why, QStringLiteral("cannot read ") + ModImportNote::Path(setFolder));
  for (const QString& target : ModImportNote::PlacesNoted(setFolder, why)) {
    if (!QFileInfo(ModBackup::BuildingPath(target)).isFile()) continue;  // placed before the kill
    QString reason;
    if (!ClearPlace(target, why)) return false;
    if (!ModCommon::RenameOver(ModBackup::BuildingPath(target), target, &reason)) {
      return Fail(why, target + QStringLiteral(": ") + reason);
    }
    Platform::StepDone("transfer: placed at start");
  }
  return QFile::remove(ModImportNote::Path(setFolder)) || Fail(why, QStringLiteral("cannot remove ") + ModImportNote::Path(setFolder));
}

// Copies brought in beside their places (Stage), each taken away again unless it was put in place.
class StagedCopies {
 public:
  StagedCopies() = default;
  StagedCopies(const StagedCopies&) = delete;
  StagedCopies& operator=(const StagedCopies&) = delete;
  ~StagedCopies() { Discard(); }
  void Discard() {
    for (const QString& target : targets_) ModBackup::DiscardBuilding(target);
    targets_.clear();
  }
  void Add(const QString& target) { targets_.insert(target); }
  bool Holds(const QString& target) const { return targets_.count(target) > 0; }
  bool Place(const QString& target, QString* why) {
    targets_.erase(target);
    return ModSetTransfer::Place(target, why);
  }

 private:
  std::set<QString> targets_;
};

// Said under what refused a set before any of its files was placed.
const QString kNothingOfTheSet = QStringLiteral("没有导入这个账套的任何文件。");

// Said where a year file brought in belongs to another set than the one of that name here.
QString OtherSetLines(const QString& file, const QString& theirName, const QString& setName) {
  return QStringLiteral("年度文件【") + QFileInfo(file).fileName() + QStringLiteral("】属于另一个名为【") + theirName +
         QStringLiteral("】的账套，不是这里的账套【") + setName + QStringLiteral("】的年度文件：") +
         QDir::toNativeSeparators(file) + QLatin1Char('\n') + kNothingOfTheSet + QStringLiteral("\n请选择账套【") + setName +
         QStringLiteral("】自己导出的文件夹。");
}

// Asked where the files brought call themselves by a name of the set here and carry another
// identity than its years, one no other set here carries (`carrier`, which may name a year file
// that could not say).
QString TakeIdentityQuestion(const QString& from, const QString& name, const ModAccountWrap::SetIdCarrier& carrier) {
  QString text = QStringLiteral("导入的账套【") + name + QStringLiteral("】与这里的账套【") + name +
                 QStringLiteral("】账套标识不同，不是这里的账套建立以后的文件：") + QDir::toNativeSeparators(from);
  if (carrier.NoneForCertain()) {
    text += QStringLiteral("\n这台计算机上没有别的账套使用导入文件的账套标识。如果这里的账套【") + name +
            QStringLiteral("】是删除、丢失或重新安装后重新建立的，导入的就是原来的账套。\n导入后，账套【") + name +
            QStringLiteral("】改用导入文件的账套标识，原来账套的备份也都可以用来恢复。");
  } else {
    text += QLatin1Char('\n') + carrier.unread.Told() + QStringLiteral("\n不能确认没有别的账套使用导入文件的账套标识，导入后，账套【") +
            name + QStringLiteral("】仍使用它自己的账套标识。");
  }
  return text + QStringLiteral("\n是否导入账套【") + name + QStringLiteral("】？");
}

// Said where the files imported took the set's own identity, or a fresh one, because a year file
// that could not be read may be another set's carrying theirs.
QString KeptOwnIdentityLine(const QString& name) {
  return QStringLiteral("导入的账套【") + name +
         QStringLiteral("】没有使用导入文件的账套标识（不能确认没有别的账套使用它），导入前所做的备份恢复时系统会再次询问。");
}

// Said where the set imported took an identity of its own beside `other`, which carried the one
// its files brought: the two were one set, and the backups made before it took its other name
// are that set's.
QString OwnIdentityLine(const QString& name, const QString& other) {
  return QStringLiteral("导入的账套【") + name + QStringLiteral("】与账套【") + other +
         QStringLiteral("】原是同一个账套，导入后作为另一个账套；账套【") + other +
         QStringLiteral("】更名前所做的备份属于账套【") + other + QStringLiteral("】，不能用来恢复账套【") + name +
         QStringLiteral("】。");
}

// What the import of the set `name` leaves apart: each year brought whose year before or after
// stays as it was here (`yearsHere`, the set's years before the import).
QStringList YearsLeftApart(const QString& name, const QStringList& yearsHere, const QStringList& filesBrought) {
  std::set<int> brought;
  for (const QString& file : filesBrought) {
    if (const int year = ModAccountWrap::GetYearOfFile(file).toInt(); year > 0) brought.insert(year);
  }
  const auto stays = [&](int year) {
    return !brought.count(year) && yearsHere.contains(QString::number(year));
  };
  QStringList lines;
  for (const int year : brought) {
    lines << ModYearsApart::Lines(ModYearsApart::ReplacedBy::Import, year, stays(year - 1), stays(year + 1), name);
  }
  return lines;
}

}  // namespace

ImportOutcome ImportSets(const QString& source, const QStringList& stems) {
  std::set<QString> done;
  QStringList apart;
  QStringList identity;
  const auto stop = [&apart, &identity](ImportResult result, const QString& setName, const QString& why,
                                        const QString& told = {}) {
    return ImportOutcome{result, setName, why, told, apart, identity};
  };
  for (const QString& stem : stems) {
    const QString name = SetNameOfStem(stem);
    if (name.isEmpty()) return stop(ImportResult::Missing, stem, QStringLiteral("no set in ") + stem);
    if (done.count(name)) continue;
    const QString from = source + QLatin1Char('/') + name;
    if (!QFileInfo(from).isDir()) return stop(ImportResult::Missing, name, QStringLiteral("no such folder: ") + from);
    const QString to = ProgramFolder::WrapFolder(name);
    // The set is asked whether it is in use and held in one step, and stays held until every file
    // is in place: a copy of the program that opened a year in between would write into a file
    // the import replaces, and leave its log beside the new one. The years the source brings are
    // held as well.
    QString held;
    const std::unique_ptr<ModAccountWrap::WrapHold> hold = ModAccountWrap::TakeWrapHold(
        ClsWrap(name, 0), QDir(from).entryList(QDir::Files), QStringLiteral("导入这个账套"), &held);
    if (!hold && held.isEmpty()) return stop(ImportResult::Failed, name, QStringLiteral("a lock cannot be used in ") + to);
    if (!hold) return stop(ImportResult::InUse, name, held);
    // An earlier import of the set whose copies were all noted is finished first, as the next
    // start would finish it: the copies of this one are brought in where that one's wait, and one
    // caught unjudged there would be put in place as that one's.
    if (QString unfinished; QFileInfo::exists(ModImportNote::Path(to)) && !FinishPlacing(to, &unfinished)) {
      return stop(ImportResult::Failed, name, unfinished);
    }
    // The set keeps the names it went by here and takes those its copy went by: a damaged year
    // finds its backups by them. A record that cannot be read, taken as empty or copied over the
    // set's own, would lose them; it refuses the set before anything is brought in.
    QString unreadNames;
    const std::optional<ModAccountWrap::FormerNamesMerge> names = ModAccountWrap::MergeFormerNames(name, from, &unreadNames);
    if (!names) {
      return stop(ImportResult::Failed, name, QStringLiteral("a record of former names: ") + unreadNames,
                  unreadNames + QLatin1Char('\n') + kNothingOfTheSet);
    }
    const QString record = ModAccountWrap::FormerNamesPath(name);
    // Which set the years here belong to, read before anything is brought in: a folder exported from
    // another set of the same name would leave the set with years of two companies, the next year
    // opened from another company's books. Where either side carries no identity, or the years here
    // do not agree on one, the set's name has decided, as it did before identities were kept.
    const ModAccountWrap::SetIdReading ownReading = ModAccountWrap::ReadSetIdOfOtherYears(name, 0);
    const QString ownId = ownReading.id;
    // A set that says none of its own may not take the identity of another set here: from then on
    // a damaged year of either would take the other's backups or refuse its own.
    ModAccountWrap::FreshWhereTaken fresh(name);
    bool byName = false;
    bool asked = false;
    QString taking;      // the identity the user let the files bring: the set's years here take it
    QString keepingOwn;  // one the user let them bring where another set may carry it: they take the set's
    const QStringList yearsHere = ModAccountWrap::GetWrapYears(name);
    QString why;
    QString told;
    bool foreign = false;
    const auto judge = [&](const QString& copy, const QString& target, QString* reason) {
      if (!IsOwnYearFile(copy, target, reason, &told)) {
        foreign = !told.isEmpty();
        return false;
      }
      const QString theirs = ModAccountWrap::SetIdInside(copy);
      if (ownId.isEmpty() && !theirs.isEmpty()) {
        byName = true;
        const bool yearFile = QFileInfo(target).absolutePath() == QFileInfo(to).absoluteFilePath();
        return !yearFile || fresh.Settle(copy, reason);
      }
      if (ownId.isEmpty() || theirs.isEmpty() || theirs == ownId || theirs == taking) return true;
      // The set here that carries it now is named by the name it goes by now: an export made before
      // a rename, of the set an earlier import was split from.
      const ModAccountWrap::SetIdCarrier carrier = ModAccountWrap::FindSetCarrying(theirs, name);
      // The set's own export from before it took its old backups' identity, carried by no other set
      // here: its own, under the one it carries now.
      if (carrier.set.isEmpty() && ModAccountWrap::IdentitiesGivenUp(name).contains(theirs)) {
        return ModAccountWrap::ReplaceSetId(copy, ownId, reason);
      }
      const QString inside = ModAccountWrap::NameInside(copy);
      const QString brought = from + QLatin1Char('/') + QFileInfo(target).fileName();
      // Called by a name of the set and carried by no other set: most likely the set's own from
      // before it was made anew here. No file can tell; the user is asked, once a set.
      if (carrier.set.isEmpty() && !asked && (inside == name || names->names.contains(inside))) {
        asked = true;
        if (ModCommon::MsgBox(TakeIdentityQuestion(from, name, carrier), Msg::YesNo + Msg::Question) == Msg::Yes) {
          if (carrier.NoneForCertain()) {
            taking = theirs;
            return true;
          }
          keepingOwn = theirs;
        }
      }
      // Where nothing could say the identity is nobody else's, the set keeps its own.
      if (theirs == keepingOwn) return ModAccountWrap::ReplaceSetId(copy, ownId, reason);
      const QString theirName = carrier.set.isEmpty() ? inside : carrier.set;
      told = OtherSetLines(brought, theirName, name);
      foreign = true;
      return Fail(reason, QStringLiteral("a year file of another set named ") + theirName + QStringLiteral(" (set ") +
                              theirs + QStringLiteral(", this set ") + ownId + QLatin1Char(')'));
    };
    const auto refused = [&] {
      if (!foreign) return stop(ImportResult::Failed, name, why, told);
      ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModSetTransfer"), QStringLiteral("refused ") + why));
      return stop(ImportResult::Refused, name, why, told);
    };
    // Every year file is brought in beside its place and judged before any takes it: one refused,
    // or one that cannot be read, leaves the set as it was. Read once, each is the copy placed.
    const QStringList brought = YearFilesBrought(from);
    const bool made = !QFileInfo(to).isDir();
    if (!ModCommon::CreateFolder(to)) return stop(ImportResult::Failed, name, QStringLiteral("cannot create ") + to);
    if (made && !ModCommon::WriteWhole(MadeMark(to), QByteArray(), &why)) {
      QDir().rmdir(to);
      return stop(ImportResult::Failed, name, why);
    }
    StagedCopies staged;
    // The merged record is made beside the set's own, and goes in with the years.
    if (names->grown) {
      const QString building = ModBackup::BuildingPath(record);
      if (!ModCommon::WriteWhole(building, ModAccountWrap::FormerNamesText(names->names), &why)) {
        told = ModBackup::Unwritable(building);
        SettleMadeFolder(name);
        return stop(ImportResult::Failed, name, why, told);
      }
      staged.Add(record);
    }
    for (const QString& file : brought) {
      const QString target = to + QLatin1Char('/') + file;
      if (!Stage(from + QLatin1Char('/') + file, target, &why, &told, judge)) {
        staged.Discard();
        // A folder made only for the copies goes with them: left empty, its name would refuse a
        // set made under it as one that exists.
        SettleMadeFolder(name);
        return refused();
      }
      staged.Add(target);
    }
    Platform::StepDone("transfer: staged");
    // Noted before anything takes its place: however the import ends from here, the set's years
    // here take the identity the placed files carry, as the user let them.
    if (!taking.isEmpty() && !ModAccountWrap::NoteIdentityTaken(name, ownId, taking, &why)) {
      staged.Discard();
      SettleMadeFolder(name);
      return stop(ImportResult::Failed, name, why,
                  InTheWay::kCannotWrite + QDir::toNativeSeparators(ModAccountWrap::IdentityTakenNotePath(name)));
    }
    const auto settleIdentity = [&] {
      if (taking.isEmpty()) return;
      if (const QString line = ModAccountWrap::SettleIdentityTaken(name); !line.isEmpty()) {
        identity << line + QStringLiteral("\n系统下次启动时将继续让账套【") + name + QStringLiteral("】的各个年度使用导入文件的账套标识。");
      }
    };
    // From the note on, the set is imported whole: a kill before every copy is in place leaves the
    // note, by which the next start puts the rest in place. A note that cannot be written leaves
    // the set as it was.
    const QStringList noted = (names->grown ? QStringList{QFileInfo(record).fileName()} : QStringList()) + brought;
    if (!noted.isEmpty() && !ModCommon::WriteWhole(ModImportNote::Path(to), noted.join(QLatin1Char('\n')).toUtf8(), &why)) {
      told = ModBackup::Unwritable(ModImportNote::Path(to));
      staged.Discard();
      SettleMadeFolder(name);
      return stop(ImportResult::Failed, name, why, told);
    }
    Platform::StepDone("transfer: noted");
    // The names go in first, so that no year brought stands without them.
    const auto placeNames = [&] {
      if (!staged.Holds(record)) return true;
      if (!staged.Place(record, &why)) return false;
      Platform::StepDone("transfer: names placed");
      return true;
    };
    // A database the folder gained meanwhile, or one in a subfolder, is brought in as it is met.
    const FileCopy bringIn = DatabasesBy([&](const QString& file, const QString& target, QString* reason) {
      if (staged.Holds(target)) return staged.Place(target, reason);
      return BringInDatabase(file, target, reason, &told, judge);
    });
    // The source's record of former names never replaces the set's, which holds its names as well.
    const auto placeOrBringIn = [&](const QString& file, const QString& target, QString* reason) {
      return target == record || bringIn(file, target, reason);
    };
    if (!placeNames() || !CopyFolderOn(from, to, nullptr, &why, placeOrBringIn)) {
      // The copies not yet in place are taken away with the note: what was placed stays, as a
      // failed copy of a later file leaves it.
      staged.Discard();
      QFile::remove(ModImportNote::Path(to));
      SettleMadeFolder(name);
      settleIdentity();
      return refused();
    }
    // Every copy the note names is in place.
    if (!noted.isEmpty() && !QFile::remove(ModImportNote::Path(to))) {
      ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModSetTransfer"), QStringLiteral("cannot remove ") + ModImportNote::Path(to)));
    }
    SettleMadeFolder(name);
    settleIdentity();
    apart << YearsLeftApart(name, yearsHere, brought);
    if (byName && ownReading.Unread()) identity << ownReading.Told();
    if (!fresh.OtherSet().isEmpty()) identity << OwnIdentityLine(name, fresh.OtherSet());
    if (fresh.Unread().Unread() || !keepingOwn.isEmpty()) identity << KeptOwnIdentityLine(name);
    done.insert(name);
  }
  return stop(ImportResult::Done, QString(), QString());
}

void SettleInterruptedImports() {
  for (const QString& name : DataFolders()) {
    const QString folder = ProgramFolder::WrapFolder(name);
    if (QFileInfo::exists(ModImportNote::Path(folder))) {
      QString why;
      if (!FinishPlacing(folder, &why)) {
        ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModSetTransfer"), QStringLiteral("import not finished: ") + why));
        continue;
      }
    }
    // A set new here whose note was never written had nothing placed: its folder is no set.
    SettleMadeFolder(name);
  }
}

QStringList FilesOfUnfinishedImports() {
  QStringList files;
  for (const QString& name : DataFolders()) {
    const QString folder = ProgramFolder::WrapFolder(name);
    if (!QFileInfo::exists(ModImportNote::Path(folder))) continue;
    files << ModImportNote::Path(folder);
    for (const QString& place : ModImportNote::PlacesWaiting(folder)) files << ModBackup::BuildingPath(place);
  }
  return files;
}

QString UnfinishedImportText(const QString& setName) {
  const QString folder = ProgramFolder::WrapFolder(setName);
  const QString note = ModImportNote::Path(folder);
  if (!QFileInfo::exists(note)) return QString();
  QString text = QStringLiteral("账套【") + setName + QStringLiteral("】上一次的导入没有完成，它的记录文件：") + note;
  if (!ModImportNote::Readable(folder)) text += QLatin1Char('\n') + InTheWay::kCannotRead + note;
  for (const QString& place : ModImportNote::PlacesWaiting(folder)) {
    const QString copy = ModBackup::BuildingPath(place);
    const bool yearInTheWay = QFileInfo(place).isDir() && !ModAccountWrap::IsFormerNamesFile(QFileInfo(place).fileName());
    const QString line = yearInTheWay ? Database::YearFolderLine(place) : ModBackup::Unwritable(place);
    text += QStringLiteral("\n导入的副本：") + copy + QStringLiteral("\n它要放到：") + place +
            QLatin1Char('\n') + (line.isEmpty() ? InTheWay::kCannotWrite + place : line);
  }
  return text + QStringLiteral("\n请不要移动或删除这些文件，检查它们所在的文件夹后重新启动本系统。");
}

QStringList UnfinishedImportTexts() {
  QStringList texts;
  for (const QString& name : DataFolders()) {
    if (const QString text = UnfinishedImportText(name); !text.isEmpty()) texts << text;
  }
  return texts;
}

}  // namespace ModSetTransfer
