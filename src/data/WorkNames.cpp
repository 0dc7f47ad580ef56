/*
 * Composes and recognises the names that files and folders carry while work on them is under way.
 * The builders take a path and add a suffix or a dotted prefix; the tests take a bare name and
 * look for the same constants. Changing a constant therefore keeps both sides in step, but names
 * already on disk would no longer be recognised. IsUnfinished gathers the tests for files, while
 * folders have tests of their own.
 */
#include "data/WorkNames.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include "data/DbFiles.h"

namespace WorkNames {
namespace {

const QString kNewFile = QStringLiteral(".new");
const QString kBackupCopy = QStringLiteral(".part");
const QString kEarlierBackup = QStringLiteral(".earlier");
const QString kRestoring = QStringLiteral(".restoring");
const QString kNewYear = QStringLiteral(".building");
const QString kDeleting = QStringLiteral(".deleting");
const QString kCreatingFolder = QStringLiteral(".creating-");
const QString kDeletingFolder = QStringLiteral(".deleting-");
const QString kReadingFolder = QStringLiteral(".reading-");
const QString kTemp = QStringLiteral(".tmp");
const QString kYearFile = QStringLiteral(".qzr");

// The database a name belongs to: the name itself, or the owner of an engine companion.
QString Owner(const QString& fileName) {
  const QString owner = DbFiles::OwnerOf(fileName);
  return owner.isEmpty() ? fileName : owner;
}

// A year file's work name, whatever copy or companion the engine made of it since.
bool HoldsYearFileWork(const QString& fileName, const QString& suffix) {
  // Searching anywhere in the name, not just at its end, lets "2024.qzr.building-journal" match as
  // well. Requiring ".qzr" in front keeps out a file such as "notes.part".
  return fileName.contains(kYearFile + suffix, Qt::CaseInsensitive);
}

// A copy of a hidden file under BackupCopy: what lies hidden in a set's folder is the program's own
// (the set's record of former names an import brings, say), never a file of the user's.
bool IsHiddenFileCopy(const QString& fileName) {
  // The length test demands at least one character between the leading dot and the suffix, so
  // ".part" alone does not count.
  return fileName.startsWith(QLatin1Char('.')) && fileName.endsWith(kBackupCopy) && fileName.size() > 1 + kBackupCopy.size();
}

// isLetterOrNumber accepts letters of every script; the 0x80 bound narrows it to ASCII.
bool IsTag(QStringView text) {
  return text.size() == kTagLength &&
         std::all_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 0x80; });
}

}  // namespace

QString EngineCopy(const QString& target) { return target + kNewFile; }
QString BackupCopy(const QString& target) { return target + kBackupCopy; }
QString EarlierBackup(const QString& target) { return target + kEarlierBackup; }
QString Restoring(const QString& yearFile) { return yearFile + kRestoring; }
QString NewYear(const QString& yearFile) { return yearFile + kNewYear; }

// The result stays in the same folder, so a rename to it does not cross file systems:
// "/data/2024.qzr" gives "/data/.2024.qzr.deleting".
QString Deleting(const QString& yearFile) {
  const QFileInfo file(yearFile);
  return file.path() + QStringLiteral("/.") + file.fileName() + kDeleting;
}

QString CreatingFolder(const QString& dbFolder, const QString& setName) { return dbFolder + QLatin1Char('/') + kCreatingFolder + setName; }
QString DeletingFolder(const QString& dbFolder, const QString& setName) { return dbFolder + QLatin1Char('/') + kDeletingFolder + setName; }
QString PendingWorkbook(const QString& workbook, int year) {
  return workbook + QLatin1Char('.') + QString::number(year) + kNewFile;
}

// The run of X must be kTagLength long, because IsReadingFolder accepts only a tag of that length
// after the prefix.
QString ReadingFolderTemplate(const QString& dbFolder) {
  return dbFolder + QLatin1Char('/') + kReadingFolder + QString(kTagLength, QLatin1Char('X'));
}

QString SafetyCopyBuilding(const QString& stampFolder) { return stampFolder + kBackupCopy; }

// The tag must be kTagLength ASCII letters or digits, or TempBesideTarget will not recognise the
// name.
QString TempBeside(const QString& target, const QString& tag) {
  const QFileInfo file(target);
  return file.path() + QStringLiteral("/.") + file.fileName() + QLatin1Char('.') + tag + kTemp;
}

bool IsRestoring(const QString& fileName) { return HoldsYearFileWork(fileName, kRestoring); }
bool IsNewYear(const QString& fileName) { return HoldsYearFileWork(fileName, kNewYear); }

bool IsYearFileCopy(const QString& fileName) { return HoldsYearFileWork(fileName, kBackupCopy); }

// Names ending in just ".new" or ".earlier" are not tested for here, so pending workbooks need
// IsPendingWorkbook.
bool IsUnfinished(const QString& fileName) {
  return IsDeleting(fileName) || IsTempBeside(fileName) || IsNewYear(fileName) || IsRestoring(fileName) ||
         IsYearFileCopy(fileName) || IsHiddenFileCopy(fileName);
}

bool IsPendingWorkbook(const QString& fileName, const QString& workbookName) {
  const QString stem = workbookName + QLatin1Char('.');
  if (!fileName.startsWith(stem, Qt::CaseInsensitive) || !fileName.endsWith(kNewFile)) return false;
  bool isYear = false;
  // For "a.xlsx.new" the stem and the suffix share a dot, so the length is 10 - 7 - 4 = -1; mid
  // then returns the rest, "new", which is no number, and the answer is false.
  fileName.mid(stem.size(), fileName.size() - stem.size() - kNewFile.size()).toInt(&isYear);
  return isYear;
}

bool IsDeleting(const QString& fileName) {
  // Going through the owner lets an engine companion of a file being deleted count as well.
  const QString owner = Owner(fileName);
  return owner.startsWith(QLatin1Char('.')) && owner.endsWith(kDeleting);
}

bool IsSetFolderInMaking(const QString& folderName) {
  return folderName.startsWith(kCreatingFolder) || folderName.startsWith(kDeletingFolder);
}

bool IsReadingFolder(const QString& folderName) {
  return folderName.startsWith(kReadingFolder) && IsTag(QStringView(folderName).mid(kReadingFolder.size()));
}

QString TempBesideTarget(const QString& fileName) {
  // "." + target + "." + tag + ".tmp"
  const qsizetype fixed = 1 + 1 + kTagLength + kTemp.size();
  // The length test rules out an empty target and keeps the positions below within the name.
  if (!fileName.startsWith(QLatin1Char('.')) || !fileName.endsWith(kTemp) || fileName.size() <= fixed) return {};
  const QStringView name(fileName);
  // The target is cut out by counting from both ends, so it may contain dots itself. In
  // ".2024.qzr." + tag + ".tmp" it is the 8 characters from index 1, the dot is at index 9 and the
  // tag starts at 10.
  const QStringView target = name.mid(1, name.size() - fixed);
  if (name.at(1 + target.size()) != QLatin1Char('.') || !IsTag(name.mid(2 + target.size(), kTagLength))) return {};
  return target.toString();
}

bool IsTempBeside(const QString& fileName, const QString& targetName) {
  const QString target = TempBesideTarget(fileName);
  // An empty targetName accepts a temporary file of any target; otherwise the comparison is
  // case-sensitive.
  return !target.isEmpty() && (targetName.isEmpty() || target == targetName);
}

bool IsStampFolder(const QString& folderName) {
  // Fourteen digits, with an optional dash and number: "20240131120000" and "20240131120000-2"
  // both match. Being static, the expression is built once.
  static const QRegularExpression stamp(QStringLiteral("^[0-9]{14}(-[0-9]+)?$"));
  return stamp.match(folderName).hasMatch();
}

bool IsSafetyCopyBuilding(const QString& folderName) {
  return folderName.endsWith(kBackupCopy) && IsStampFolder(folderName.chopped(kBackupCopy.size()));
}

}  // namespace WorkNames
