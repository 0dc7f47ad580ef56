#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "accountsets/WrapJournal.h"

class ClsWrap;
namespace Platform {
class HeldLock;
}

// Account sets on disk: <p>/DB/<set>/ holds one <set>_<year>.qzr per fiscal year and the set's
// entrusting-unit workbook <set>.xlsx. While a year file is open, a lock file <set>_<year>.ldb
// beside it marks the set as in use.
namespace ModAccountWrap {

// The set folders under DB that hold a year file, except Config and Template (compared exactly)
// and hidden folders, sorted by name.
QStringList GetWrapList();
// The years of the set's data files (the four characters before ".qzr"), sorted.
QStringList GetWrapYears(const QString& wrapName);
// The four characters before the extension of a data-file name.
QString GetYearOfFile(const QString& fileName);

// Whether a lock file is held by a program that still runs (Platform::IsLockHeld). A lock left by a
// program that was killed is free, and removed.
bool IsLiveLock(const QString& lockPath);

// Where a set is built before it takes its name, and where a set goes the moment it is deleted:
// hidden folders under DB that no set list shows and the next start removes.
QString CreatingFolder(const QString& name);
QString DeletingFolder(const QString& name);

// Leaves every year file of the folder whole and alone: the engine undoes the half transactions
// that crashes left in journals, the commits still in a write-ahead log are copied into the file,
// and the companion files go. False when a year file cannot be opened for it, is damaged (its log
// stays; *told then says which file and why, for the user) or another program still has it open.
bool SettleJournals(const QString& folder, QString* told = nullptr);

// The warning itself: "[<file>]正在使用中，请重新登录后重试。" (exclamation, "提示信息"), followed by the
// computer that uses it when the lock file names another.
void TellWrapInUse(const ClsWrap& wrap, const QString& host = QString());
// A year file's lock that cannot be made, opened for writing or locked (another user's file, a
// folder in its place, an immutable file): nobody can then tell whether another copy works on the
// year, so the work `what` ("打开这个账套") is refused with the reason and the file's path:
// "[<file>]的锁文件无法使用（<reason>），不能<what>。\n锁文件：<path>\n请检查这个文件和它所在的文件夹。"
// (critical, "提示信息").
void TellWrapLockUnusable(const QString& lockPath, int error, const QString& what);

// The locks of every year file of a set, held through a rename or a delete of the set: a copy of
// the program that opens a year of it meanwhile is refused as it would be by a copy that has the
// set open, so that nothing is written into a file being moved away. Let go (their files removed)
// when destroyed.
class WrapHold {
 public:
  WrapHold();
  ~WrapHold();
  WrapHold(const WrapHold&) = delete;
  WrapHold& operator=(const WrapHold&) = delete;
  // The set's folder was moved, with the locks in it.
  void FolderMoved(const QString& from, const QString& to);
  // One more lock held, let go with the others.
  void Keep(std::unique_ptr<Platform::HeldLock> lock);

 private:
  std::vector<std::unique_ptr<Platform::HeldLock>> locks_;
};
// The set in use is asked and held in one step: the lock of each year file in the set's folder is
// taken, and for a rename (`newName` not empty) the lock each year file takes under its new name
// as well, since the folder moves with them. A lock file that another computer's copy left and
// nobody here holds is taken over when the user says yes to the question the opening asks
// (ModAccountWrap::ClaimYearLock). Nothing, after the warning of TellWrapInUse (naming the other
// computer), when a running program holds one of them or any other lock in the folder; after
// TellWrapLockUnusable (`what` the work refused) when one cannot be used; without a further word
// when the user keeps another computer's lock.
std::unique_ptr<WrapHold> HoldWrap(const ClsWrap& wrap, const QString& what, const QString& newName = QString());
// The same for work that tells a set in use in its own way: the locks of the year files named in
// `moreFiles` (files about to come into the folder under those names) are taken as well, and the
// name of the lock another program holds goes to *heldLock. A lock that cannot be used is told
// (TellWrapLockUnusable, `what` the work refused) and *heldLock left empty. `ownLock`, the lock
// this program holds for its open set (its connection closed for the work), is not another
// program's.
std::unique_ptr<WrapHold> TakeWrapHold(const ClsWrap& wrap, const QStringList& moreFiles, const QString& what,
                                       QString* heldLock = nullptr, const QString& ownLock = QString());
// A set whose folder and year files this user cannot write (permissions, an immutable flag, a
// read-only volume): no lock file can be made beside it, and no copy of the program run by this user
// can change, move or replace it. Such a set is only read, and every road that only reads it reads
// it without its lock: the opening (read-only), the backup of the set so opened, and the export.
// Every other road refuses it for its lock. `wrap` names a year, or every year of the set (year 0).
bool NothingCanWrite(const ClsWrap& wrap);
// TakeWrapHold for work that only reads the set and writes elsewhere (the export): a set nothing
// can write is read as it stands, with nothing held (an empty hold), where TakeWrapHold would refuse
// its lock as one that cannot be used.
std::unique_ptr<WrapHold> HoldWrapToRead(const ClsWrap& wrap, const QString& what, QString* heldLock = nullptr,
                                         const QString& ownLock = QString());
// Whether a folder of that name is under DB, in any letter case.
bool WrapFolderExists(const QString& name);

// Renames the set's folder, data files and workbook to the new name, and queues the news for the
// management end before the set takes it. Refused (false, after its warning) while the set is in
// use or when a set of the new name exists; the set is held (HoldWrap) from that check to the end.
// When a step fails, everything already renamed is put back, the news is taken back, the set's
// record of former names is as it was and the answer is false. Journaled: a rename the program did not live to finish is finished at the next
// start.
bool RenameWrap(const QString& newName, const ClsWrap& wrap);
// Carries a journaled rename to its end, from wherever it stopped, and removes the journal; the
// renamed set's record of former names holds its old name then.
// `resuming`: run at start for a killed program; a failure then keeps the journal and asks nobody.
// `hold`: the set's locks the rename holds, which go with its folder. `recorded`: this rename added
// the old name to the set's record, which an undone rename takes out again.
bool FinishRename(ModWrapJournal::Entry entry, bool resuming, WrapHold* hold = nullptr, bool recorded = false);

// The last day of the open set's current period; today when the set has no year.
QDate GetCurrentRangeEndDate();
// The last day of `period` of `year`; the year's last day once every period is closed.
QDate PeriodEndDate(int year, int period);

// Schema versions of the open year file and of the template ("" when unreadable).
QString GetWrapVersion();
QString GetTemplateVersion();
// Compares dotted versions part by part as numbers ("9" < "10", "1.2" < "1.10"); a missing part
// counts as 0, an empty version is lower than any other. Negative, zero or positive.
int CompareVersions(const QString& left, const QString& right);
// True when the open file has had every template script this program carries (its PRAGMA
// user_version, a number), or cannot be asked.
bool IsWrapVersionCurrent();
// The same for a year file that is not open; true for a file that cannot be read (opening it
// will say so).
bool IsYearFileCurrent(const QString& path);

}  // namespace ModAccountWrap

namespace ModCommon {
// Creates <p>/DB/<name>/ (or intoFolder) and copies the template database into <name>_<year>.qzr
// and the template workbook into <name>.xlsx. False (nothing copied) when the template database is
// missing or a copy fails.
bool CopyNewWrap(const QString& name, int year, const QString& intoFolder = QString());
}  // namespace ModCommon
