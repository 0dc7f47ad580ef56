#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class ClsWrap;

// Account sets on disk: <p>/DB/<set>/ holds one <set>_<year>.qzr per fiscal year and the set's
// entrusting-unit workbook <set>.xlsx. While a year file is open, a lock file <set>_<year>.ldb
// beside it marks the set as in use.
namespace ModAccountWrap {

// The set folders under DB, except Config and Template (compared exactly), sorted by name.
QStringList GetWrapList();
// The years of the set's data files (the four characters before ".qzr"), sorted.
QStringList GetWrapYears(const QString& wrapName);
// The four characters before the extension of a data-file name.
QString GetYearOfFile(const QString& fileName);

// Whether a lock file is held by a program that still runs (a crashed program's lock is stale
// and is removed).
bool IsLiveLock(const QString& lockPath);

// True, after the warning "[<file>]正在使用中，请重新登录后重试。", when a live lock file stands in
// the set's folder. A lock left by a program that no longer runs is removed and does not count.
bool IsWrapInUse(const ClsWrap& wrap);
// Whether a folder of that name is under DB, in any letter case.
bool WrapFolderExists(const QString& name);

// Renames the set's folder, data files and workbook to the new name. Refused (false, after its
// warning) while the set is in use or when a set of the new name exists. When a step fails,
// everything already renamed is put back and the answer is false.
bool RenameWrap(const QString& newName, const ClsWrap& wrap);

enum class DeleteResult {
  Refused,      // in use, or no set named: its message was shown
  Cancelled,    // the user answered No
  YearDeleted,  // the chosen year file of a set with several years
  SetDeleted,   // the whole set folder
  Failed,       // the files could not be removed (logged "失败")
};
// Asks, then deletes the chosen year file (when the set has more than one) or the whole set,
// and writes the operation log with the true outcome.
DeleteResult DeleteWrap(const ClsWrap& wrap);

// The last day of the open set's current period; today when the set has no year.
QDate GetCurrentRangeEndDate();

// Schema versions of the open year file and of the template ("" when unreadable).
QString GetWrapVersion();
QString GetTemplateVersion();
// Compares dotted versions part by part as numbers ("9" < "10", "1.2" < "1.10"); a missing part
// counts as 0, an empty version is lower than any other. Negative, zero or positive.
int CompareVersions(const QString& left, const QString& right);
// True when the open file's schema is as new as the template's.
bool IsWrapVersionCurrent();

}  // namespace ModAccountWrap

namespace ModCommon {
// Creates <p>/DB/<name>/ and copies the template database into <name>_<year>.qzr and the template
// workbook into <name>.xlsx. False (nothing copied) when the template database is missing or a
// copy fails.
bool CopyNewWrap(const QString& name, int year);
}  // namespace ModCommon
