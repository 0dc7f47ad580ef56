#include "accountsets/WrapFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <vector>

#include "accountsets/AccountWrap.h"
#include "accountsets/FormerNames.h"
#include "accountsets/WrapOpen.h"
#include "accountsets/WrapRecovery.h"
#include "accountsets/TemplateFiles.h"
#include "admin/RestoreSwap.h"
#include "admin/SetTransfer.h"
#include "admin/UpdataList.h"
#include "data/BusyText.h"
#include "data/DamagedYear.h"
#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/DbFiles.h"
#include "data/FileHelpers.h"
#include "data/FileHolders.h"
#include "data/InTheWay.h"
#include "data/LockClaim.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/ProgramFolder.h"
#include "data/User.h"
#include "data/WorkNames.h"
#include "platform/Clock.h"
#include "platform/LockFiles.h"
#include "platform/StepPoints.h"

namespace ModAccountWrap {
namespace {

bool IsDataFile(const QString& name) { return name.toUpper().endsWith(QLatin1String(".QZR")); }
bool IsWorkbook(const QString& name) {
  const QString upper = name.toUpper();
  return upper.endsWith(QLatin1String(".XLSX")) || upper.endsWith(QLatin1String(".XLS"));
}
bool IsLockFile(const QString& name) { return name.toUpper().endsWith(QLatin1String(".LDB")); }

QStringList FilesOf(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

}  // namespace

bool IsLiveLock(const QString& path) { return Platform::IsLockHeld(path); }

QString CreatingFolder(const QString& name) { return WorkNames::CreatingFolder(ProgramFolder::DbFolder(), name); }
QString DeletingFolder(const QString& name) { return WorkNames::DeletingFolder(ProgramFolder::DbFolder(), name); }

QStringList GetWrapList() {
  // Hidden folders are sets being made or removed; a folder without a year file is no set.
  QStringList names;
  const QStringList folders = QDir(ProgramFolder::DbFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& name : folders) {
    if (name == QLatin1String("Config") || name == QLatin1String("Template") || name.startsWith(QLatin1Char('.'))) {
      continue;
    }
    if (!GetWrapYears(name).isEmpty()) names << name;
  }
  return names;
}

QString GetYearOfFile(const QString& fileName) { return fileName.right(8).left(4); }

QStringList GetWrapYears(const QString& wrapName) {
  QStringList years;
  // The years of the set's data files, and a folder under a year file's name is listed as that year: left out, the set vanished without a
  // word and its name could not be taken again; chosen, the opening says what stands there.
  const QStringList entries =
      QDir(ProgramFolder::WrapFolder(wrapName)).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& file : entries) {
    if (IsDataFile(file)) years << GetYearOfFile(file);
  }
  years.sort();
  return years;
}

void TellWrapInUse(const ClsWrap& wrap, const QString& host) {
  ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModAccountWrap"), QStringLiteral("in use: ") + FileHolders::LockHolder(LockFilePath(wrap)) +
                                                                           QStringLiteral("; ") +
                                                                           FileHolders::Describe(LockFilePath(wrap))));
  ModCommon::MsgBox(QLatin1Char('[') + wrap.FUllName() + QStringLiteral("]正在使用中，请重新登录后重试。") +
                        ModLockClaim::ComputerLine(QStringLiteral("使用它的计算机"), host),
                    Msg::OKOnly + Msg::Exclamation, QStringLiteral("提示信息"));
}

void TellWrapLockUnusable(const QString& lockPath, int error, const QString& what) {
  const QString yearFile = QFileInfo(lockPath).completeBaseName() + QStringLiteral(".qzr");
  // The path on a line of its own, as the program folder's lock gives it.
  ModCommon::MsgBox(QLatin1Char('[') + yearFile + QStringLiteral("]的锁文件无法使用（") + ModLockClaim::ReasonText(error) +
                        QStringLiteral("），不能") + what + QStringLiteral("。\n锁文件：") +
                        QDir::toNativeSeparators(lockPath) + QStringLiteral("\n请检查这个文件和它所在的文件夹。"),
                    Msg::OKOnly + Msg::Critical, QStringLiteral("提示信息"));
}

bool WrapFolderExists(const QString& name) {
  const QStringList folders = QDir(ProgramFolder::DbFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& folder : folders) {
    if (folder.compare(name, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

bool SettleJournals(const QString& folder, QString* told) {
  for (const QString& file : FilesOf(folder)) {
    if (!IsDataFile(file)) continue;
    const QString path = folder + QLatin1Char('/') + file;
    // A journal left by a crash undoes a half transaction; a write-ahead log holds commits the
    // user saw saved. Both belong to their file by name: the file is settled with them before it
    // is renamed or deleted alone.
    QString why;
    Database::ClearFailure();
    if (!DbFiles::Settle(path, &why)) {
      ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModAccountWrap.SettleJournals"),
                                              QStringLiteral("cannot settle ") + path + QStringLiteral("   ") + why));
      // A damaged year keeps its log, which may hold the last work in it: the user is told which
      // files stop the work and why.
      if (told && Database::LastFailureKind() == DbFailure::Damaged) {
        const QString kept = Database::KeptLogLine(path);
        *told = QStringLiteral("年度文件已损坏：") + QDir::toNativeSeparators(path) + kept +
                (kept.isEmpty() ? QString() : QStringLiteral("\n请把日志移到别处保存后再重试。"));
      }
      return false;
    }
  }
  return true;
}

namespace {

const QString kWrapFilesCaption = QStringLiteral("提示信息");

// The name a file of the set takes under the set's new name; empty for files that keep theirs.
QString RenamedFile(const QString& file, const QString& oldName, const QString& newName) {
  if (IsDataFile(file)) return newName + file.right(9);
  // A year file's journal or log, should one appear after the settling, keeps its file's name.
  const QString owner = DbFiles::OwnerOf(file);
  if (!owner.isEmpty() && IsDataFile(owner)) return RenamedFile(owner, oldName, newName) + file.mid(owner.size());
  // The set's own workbook; other workbooks kept in the folder keep their names. The sheet opens
  // <set>.xlsx by exactly that spelling: the extension stays lower case.
  const QString stem = file.left(file.lastIndexOf(QLatin1Char('.')));
  if (IsWorkbook(file) && stem.compare(oldName, Qt::CaseInsensitive) == 0) {
    return newName + file.mid(file.lastIndexOf(QLatin1Char('.'))).toLower();
  }
  // A saved sheet's workbook still waiting to take its place goes with the set, or the next
  // opening of the sheet would not find it.
  if (WorkNames::IsPendingWorkbook(file, oldName + QStringLiteral(".xlsx"))) return newName + file.mid(oldName.size());
  return QString();
}

// Moves the set's folder and files to the new name, from wherever an earlier, interrupted run
// stopped. Each move done is added to *done, so that a failure can put them back; *inTheWay then
// names the file that stopped it, where it lies once the moves are put back.
bool MoveSetFiles(const QString& oldName, const QString& newName, std::vector<std::pair<QString, QString>>* done,
                  QString* inTheWay, WrapHold* hold) {
  const QString oldFolder = ProgramFolder::WrapFolder(oldName);
  const QString newFolder = ProgramFolder::WrapFolder(newName);
  const auto stop = [inTheWay](const QString& line) {
    *inTheWay = line;
    return false;
  };
  bool folderMoved = false;
  if (QFileInfo(oldFolder).isDir()) {
    if (QFileInfo::exists(newFolder)) return stop(InTheWay::kTargetTaken + newFolder);
    if (!QDir().rename(oldFolder, newFolder)) return stop(InTheWay::kCannotMove + oldFolder);
    done->emplace_back(oldFolder, newFolder);
    if (hold) hold->FolderMoved(oldFolder, newFolder);
    folderMoved = true;
    ModCommon::SyncToDisk(ProgramFolder::DbFolder(), true);
    Platform::StepDone("rename.folder");
  }
  if (!QFileInfo(newFolder).isDir()) return stop(InTheWay::kFolderAway + newFolder);
  const QString putBackTo = (folderMoved ? oldFolder : newFolder) + QLatin1Char('/');
  for (const QString& file : FilesOf(newFolder)) {
    const QString target = RenamedFile(file, oldName, newName);
    if (target.isEmpty() || target == file) continue;
    const QString from = newFolder + QLatin1Char('/') + file;
    const QString to = newFolder + QLatin1Char('/') + target;
    ModCommon::SetFileAttr(from, ModCommon::FileAttr::Normal);
    if (QFileInfo::exists(to)) return stop(InTheWay::kTargetTaken + putBackTo + target);
    if (!QFile::rename(from, to)) return stop(InTheWay::kCannotMove + putBackTo + file);
    done->emplace_back(from, to);
    Platform::StepDone("rename.file");
  }
  ModCommon::SyncToDisk(newFolder, true);
  return true;
}

void LogRename(const ModWrapJournal::Entry& entry) {
  ModLog::WriteOperationLogOnce(QStringLiteral("账套[") + entry.name + QStringLiteral("] ") + QStringLiteral("变更为") +
                                    QStringLiteral("账套[") + entry.newName + QStringLiteral("] "),
                                QStringLiteral("成功"), entry.user, entry.loggedAfter.value_or(ModLog::OperationLogSize()));
  ModUpdataList::CopyLogToUpload();
  Platform::StepDone("rename.logged");
}

}  // namespace

WrapHold::WrapHold() = default;
WrapHold::~WrapHold() = default;

void WrapHold::FolderMoved(const QString& from, const QString& to) {
  const QString prefix = from + QLatin1Char('/');
  for (const auto& lock : locks_) {
    if (lock->Path().startsWith(prefix)) lock->Moved(to + QLatin1Char('/') + lock->Path().mid(prefix.size()));
  }
}

namespace {

// The attempt on one lock file of a set, asking the user or not.
using LockTaker = std::function<Platform::LockAttempt(const QString& lockPath)>;

// TakeWrapHold, each lock taken through `take`. Nothing, with the refused attempt in *refused and
// its file in *refusedPath, when one is not to be had: a running program holds it, it names
// another computer whose copy is not taken over, or it cannot be used at all.
std::unique_ptr<WrapHold> HoldThrough(const ClsWrap& wrap, const QStringList& moreFiles, const QString& ownLock,
                                      const LockTaker& take, Platform::LockAttempt* refused, QString* refusedPath) {
  const QString folder = wrap.FullFolder();
  const auto lockOf = [&folder](const QString& dataFile) -> QString {
    return folder + QLatin1Char('/') + QStringView(dataFile).chopped(4) + QStringLiteral(".ldb");
  };
  QStringList paths;
  for (const QString& file : FilesOf(folder) + moreFiles) {
    if (IsDataFile(file)) paths << lockOf(file);
  }
  // Any other lock file in the folder: one of a year file of another spelling, or of one gone.
  for (const QString& file : FilesOf(folder)) {
    if (IsLockFile(file)) paths << folder + QLatin1Char('/') + file;
  }
  paths.removeDuplicates();
  const QString own = ownLock.isEmpty() ? QString() : QFileInfo(ownLock).absoluteFilePath();
  paths.removeIf([&own](const QString& path) { return !own.isEmpty() && QFileInfo(path).absoluteFilePath() == own; });
  auto hold = std::make_unique<WrapHold>();
  // A set not yet there (one being imported anew) has no file to hold, and no lock can be made.
  if (!QFileInfo(folder).isDir()) return hold;
  for (const QString& path : paths) {
    Platform::LockAttempt attempt = take(path);
    switch (attempt.outcome) {
      case Platform::LockOutcome::Taken:
        hold->Keep(std::move(attempt.lock));
        break;
      case Platform::LockOutcome::Unobtainable:
        // Without the lock nothing keeps another copy off the files this work moves or replaces
        // (and one whose own lock failed the same way would not see this one either).
      case Platform::LockOutcome::Held:
      case Platform::LockOutcome::OtherComputer:
        *refused = std::move(attempt);
        *refusedPath = path;
        return nullptr;
    }
  }
  return hold;
}

}  // namespace

void WrapHold::Keep(std::unique_ptr<Platform::HeldLock> lock) { locks_.push_back(std::move(lock)); }

std::unique_ptr<WrapHold> TakeWrapHold(const ClsWrap& wrap, const QStringList& moreFiles, const QString& what,
                                       QString* heldLock, const QString& ownLock) {
  Platform::LockAttempt refused;
  QString refusedPath;
  auto hold = HoldThrough(
      wrap, moreFiles, ownLock, [](const QString& path) { return Platform::TryLockFile(path); }, &refused,
      &refusedPath);
  if (hold) return hold;
  if (refused.outcome == Platform::LockOutcome::Unobtainable) {
    TellWrapLockUnusable(refusedPath, refused.error, what);
  } else if (heldLock) {
    *heldLock = QFileInfo(refusedPath).fileName();
  }
  return hold;
}

bool NothingCanWrite(const ClsWrap& wrap) {
  const QString folder = wrap.FullFolder();
  if (!QFileInfo(folder).isDir() || QFileInfo(folder).isWritable()) return false;
  if (wrap.Yeared != 0) return !QFileInfo(wrap.FullPath()).isWritable();
  const QStringList files = FilesOf(folder);
  return std::none_of(files.begin(), files.end(), [&folder](const QString& file) {
    return IsDataFile(file) && QFileInfo(folder + QLatin1Char('/') + file).isWritable();
  });
}

std::unique_ptr<WrapHold> HoldWrapToRead(const ClsWrap& wrap, const QString& what, QString* heldLock,
                                         const QString& ownLock) {
  Platform::LockAttempt refused;
  QString refusedPath;
  auto hold = HoldThrough(
      wrap, {}, ownLock, [](const QString& path) { return Platform::TryLockFile(path); }, &refused, &refusedPath);
  if (hold) return hold;
  // A lock another running program holds is still its own: only one that cannot be made is passed
  // over, and only where nothing could write the set.
  if (refused.outcome == Platform::LockOutcome::Unobtainable && NothingCanWrite(wrap)) {
    return std::make_unique<WrapHold>();
  }
  if (refused.outcome == Platform::LockOutcome::Unobtainable) {
    TellWrapLockUnusable(refusedPath, refused.error, what);
  } else if (heldLock) {
    *heldLock = QFileInfo(refusedPath).fileName();
  }
  return hold;
}

std::unique_ptr<WrapHold> HoldWrap(const ClsWrap& wrap, const QString& what, const QString& newName) {
  QStringList renamed;
  if (!newName.isEmpty()) {
    for (const QString& file : FilesOf(wrap.FullFolder())) {
      if (IsDataFile(file)) renamed << RenamedFile(file, wrap.Named, newName);
    }
  }
  // The user is at hand: a lock another computer's copy left is his to take over, as on opening.
  Platform::LockAttempt refused;
  QString refusedPath;
  auto hold = HoldThrough(
      wrap, renamed, QString(),
      [](const QString& path) { return ClaimYearLock(path, QStringLiteral("继续操作")); }, &refused, &refusedPath);
  // A user who keeps another computer's lock has answered; a running holder is told.
  if (!hold && refused.outcome == Platform::LockOutcome::Held) TellWrapInUse(wrap, refused.host);
  if (!hold && refused.outcome == Platform::LockOutcome::Unobtainable) {
    TellWrapLockUnusable(refusedPath, refused.error, what);
  }
  return hold;
}

bool FinishRename(ModWrapJournal::Entry entry, bool resuming, WrapHold* hold, bool recorded) {
  // Given up before the set takes the name: its record holds what it held before.
  const auto forgetName = [&entry, recorded] {
    QString why;
    if (recorded && !ForgetFormerName(entry.name, entry.name, &why)) {
      ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModAccountWrap.RenameWrap"), why));
    }
  };
  std::vector<qint64> queued;
  if (!entry.told) {
    // The management end hears of the new name before the set takes it, once: a start finishing
    // a rename killed right after the queueing finds the news above the journal's mark.
    const auto ids = ModUpdataList::QueueUpdateSqls({ModUpdataList::GetRenameStatSql(entry.newName, entry.name),
                                                     ModUpdataList::GetRenameClientSql(entry.newName, entry.name)},
                                                    entry.queuedAfter);
    if (!ids) {
      ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModAccountWrap.RenameWrap"), Database::LastError()));
      if (resuming) return false;
      forgetName();
      ModWrapJournal::Remove();
      ModCommon::ShowMsg(QStringLiteral("账套更名失败，账套仍保留原来的名称。"));
      return false;
    }
    queued = *ids;
    entry.told = true;
    ModWrapJournal::Write(entry);  // failing, a restart looks for the news above the mark again
    Platform::StepDone("rename.queued");
  }
  std::vector<std::pair<QString, QString>> done;
  QString inTheWay;
  if (!MoveSetFiles(entry.name, entry.newName, &done, &inTheWay, hold)) {
    ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModAccountWrap.RenameWrap"),
                                            entry.name + QStringLiteral(" -> ") + entry.newName +
                                                QStringLiteral("   ") + inTheWay));
    if (resuming) return false;  // the journal stays: the next start tries again
    bool undone = true;
    for (auto it = done.rbegin(); it != done.rend(); ++it) {
      const bool folder = QFileInfo(it->second).isDir();
      const bool back = folder ? QDir().rename(it->second, it->first) : QFile::rename(it->second, it->first);
      if (folder && back && hold) hold->FolderMoved(it->second, it->first);
      undone = undone && back;
    }
    if (!undone) {
      // Half renamed and not to be put back: the journal (the news already told) lets the next
      // start finish the rename instead of leaving a set that cannot be opened.
      ModCommon::ShowMsg(QStringLiteral("账套更名没有完成，系统下次启动时将继续完成更名。"));
      return false;
    }
    forgetName();
    if (!ModUpdataList::WithdrawUpdateSql(queued)) {
      ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModAccountWrap.RenameWrap"),
                                              QStringLiteral("queued news not taken back: ") + Database::LastError()));
    }
    ModWrapJournal::Remove();
    ModCommon::ShowMsg(InTheWay::Under(QStringLiteral("账套更名失败，账套仍保留原来的名称。"), inTheWay));
    return false;
  }
  // A rename killed before its record was written is finished with the name recorded. A record
  // that will not take it keeps the set no less renamed: it is logged, and the journal goes.
  QString why;
  if (!RecordFormerName(entry.newName, entry.name, &why)) {
    ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModAccountWrap.RenameWrap"), why));
  }
  LogRename(entry);
  ModWrapJournal::Remove();
  return true;
}

bool RenameWrap(const QString& newName, const ClsWrap& wrap) {
  // Held to the end: a copy that opened the set after the check would write into files that are
  // moved under it, and keep its log under a name that no longer goes with its file.
  const std::unique_ptr<WrapHold> hold = HoldWrap(wrap, QStringLiteral("更改这个账套的名称"), newName);
  if (!hold) return false;
  if (WrapFolderExists(newName)) {
    ModCommon::MsgBox(QLatin1Char('[') + newName + QStringLiteral("]已存在，请重新输入。"),
                      Msg::OKOnly + Msg::Exclamation, kWrapFilesCaption);
    return false;
  }
  if (RefuseWhileUnfinished()) return false;
  // The files a restore's note names stay where it names them until it is settled.
  if (const QString unsettled = ModRestore::UnsettledBeforeChange(wrap.Named); !unsettled.isEmpty()) {
    ModCommon::MsgBox(InTheWay::Under(QStringLiteral("账套更名失败，账套仍保留原来的名称。"), unsettled),
                      Msg::OKOnly + Msg::Exclamation, kWrapFilesCaption);
    return false;
  }
  // So do the copies an unfinished import's note names: the note names them by the set's name, which
  // a rename would leave behind, and the next start would put them beside the renamed years.
  if (const QString unfinished = ModSetTransfer::UnfinishedImportText(wrap.Named); !unfinished.isEmpty()) {
    ModCommon::MsgBox(InTheWay::Under(QStringLiteral("账套更名失败，账套仍保留原来的名称。"), unfinished),
                      Msg::OKOnly + Msg::Exclamation, kWrapFilesCaption);
    return false;
  }
  const auto refuse = [&wrap](const QString& why, const QString& told = QString()) {
    if (!why.isEmpty()) ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModAccountWrap.RenameWrap"), why));
    const QString own = QStringLiteral("账套更名失败，账套仍保留原来的名称。");
    ModCommon::ShowMsg(told.isEmpty() ? ModCommon::FailureText(own, QStringLiteral("ModAccountWrap.RenameWrap"), wrap.Named)
                                      : InTheWay::Under(own, told));
    return false;
  };
  Database::ClearFailure();
  if (QString told; !SettleJournals(wrap.FullFolder(), &told)) return refuse(QString(), told);
  Platform::StepDone("rename.settled");
  ModWrapJournal::Entry entry{ModWrapJournal::Operation::Rename, wrap.Named, newName, 0, false,
                              ModUser::GetCurrentUserName()};
  entry.queuedAfter = ModUpdataList::LastQueuedId();
  entry.loggedAfter = ModLog::OperationLogSize();
  if (!entry.queuedAfter) return refuse(Database::LastError());
  if (!ModWrapJournal::Write(entry)) return refuse(QStringLiteral("cannot write ") + ModWrapJournal::Path());
  Platform::StepDone("rename.journal");
  // Recorded under the journal and before anything moves, in the folder that moves with the set: a
  // year of it that cannot be read later still finds its backups, which keep the name they were
  // made under; a rename that never happens leaves no name in it. A record that cannot be read is
  // not started afresh: the names it holds would be lost.
  bool recorded = false;
  if (QFileInfo(wrap.FullFolder()).isDir()) {
    QString why;
    QString told;
    if (!RecordFormerName(wrap.Named, wrap.Named, &why, &told, &recorded)) {
      ModWrapJournal::Remove();
      return refuse(why, told);
    }
    Platform::StepDone("rename.recorded");
  }
  return FinishRename(entry, false, hold.get(), recorded);
}

QDate GetCurrentRangeEndDate() {
  const ClsAccountWrap& set = AccountWrap();
  const QString yearText = set.GetYear();
  if (yearText.isEmpty()) return Platform::Today();
  bool ok = false;
  const int year = yearText.toInt(&ok);
  if (!ok || !QDate(year, 1, 1).isValid()) {
    ModCommon::ShowInternalError(QStringLiteral("获取日期时"));
    return Platform::Today();
  }
  return PeriodEndDate(year, set.GetCurrentRange(false));
}

QDate PeriodEndDate(int year, int period) {
  if (period >= 12 || period < 1) return QDate(year, 12, 31);
  return QDate(year, period + 1, 1).addDays(-1);
}

QString GetWrapVersion() {
  const auto value = Database::GetValue(QStringLiteral("Select AWI_Version From TBL_AccountWrapInfo "));
  return value ? value->ToString() : QString();
}

QString GetTemplateVersion() {
  auto connection = Database::GetTemplateConnect(Database::TemplateKind);
  if (!connection) return QString();
  const QString version =
      Database::GetTemplateValue(QStringLiteral("Select AWI_Version From TBL_AccountWrapInfo "), *connection).ToString();
  Database::ReleaseConnection(connection);
  return version;
}

int CompareVersions(const QString& left, const QString& right) {
  const QString a = left.trimmed();
  const QString b = right.trimmed();
  if (a.isEmpty() || b.isEmpty()) return (a.isEmpty() ? 0 : 1) - (b.isEmpty() ? 0 : 1);
  const QStringList pa = a.split(QLatin1Char('.'));
  const QStringList pb = b.split(QLatin1Char('.'));
  for (qsizetype i = 0; i < std::max(pa.size(), pb.size()); ++i) {
    const qlonglong x = i < pa.size() ? pa.at(i).trimmed().toLongLong() : 0;
    const qlonglong y = i < pb.size() ? pb.at(i).trimmed().toLongLong() : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

// The schema is the scripts' business: PRAGMA user_version counts the template scripts a file has
// had. AWI_Version is what the user is shown, and no script raises it.
bool IsWrapVersionCurrent() {
  const auto value = Database::GetValue(QStringLiteral("PRAGMA user_version"));
  return !value || value->ToInt() >= ProgramFolder::NewestYearVersion();
}

bool IsYearFileCurrent(const QString& path) {
  if (!QFileInfo::exists(path)) return true;
  DbConnection db;
  if (!db.Open(path)) return true;
  const auto rows = db.Query(QStringLiteral("PRAGMA user_version"));
  return !rows || rows->RecordCount() == 0 || rows->Value(0, 0).ToInt() >= ProgramFolder::NewestYearVersion();
}

}  // namespace ModAccountWrap

namespace ModCommon {

bool CopyNewWrap(const QString& name, int year, const QString& intoFolder) {
  const QString folder = intoFolder.isEmpty() ? ProgramFolder::WrapFolder(name) : intoFolder;
  const QString target = folder + QLatin1Char('/') + ClsWrap(name, year).FUllName();
  const QString templateDb = ProgramFolder::TemplateDbPath();
  const QString workbook = ModTemplateFiles::CommissionTemplatePath();
  auto fail = [&](const QString& why) {
    ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModCommon.CopyNewWrap"),
                                            QStringLiteral("账套") + target + QStringLiteral("创建失败。") + why));
    return false;
  };
  if (!QFileInfo::exists(templateDb)) {
    ModCommon::ShowMsg(QStringLiteral("没有找到模板数据库！"));
    return fail(QString());
  }
  if (!ModCommon::CreateFolder(folder)) return fail(QString());
  // Copies go to a work name first, so that a half-written file never takes the real name.
  const auto copyYearFile = [](const QString& from, const QString& to) {
    const QString part = WorkNames::BackupCopy(to);
    QFile::remove(part);
    DbFiles::RemoveCompanions(part);
    // Another copy of the program may be writing the template (one that upgrades it as it starts):
    // the engine's read lock holds it still while it is copied, where the bytes of a file being
    // written make a torn database.
    {
      DbConnection source;
      if (!source.Open(from) || !source.CopyTo(part)) return false;
    }
    QFile::setPermissions(part, QFile::permissions(part) | QFileDevice::WriteOwner);
    // A year file keeps a write-ahead log from its first commit on (its last close removes the
    // log again).
    if (!Database::SetYearFileMode(part) || !ModCommon::RenameOver(part, to)) {
      QFile::remove(part);
      return false;
    }
    return true;
  };
  if (!copyYearFile(templateDb, target)) return fail(QStringLiteral(" 复制模板数据库失败"));
  const QString ownWorkbook = folder + QLatin1Char('/') + name + QStringLiteral(".xlsx");
  if (QFileInfo::exists(workbook)) {
    if (!ModCommon::CopyWholeWritable(workbook, ownWorkbook)) return fail(QStringLiteral(" 复制委托单位工作簿失败"));
  }
  return true;
}

}  // namespace ModCommon
