#pragma once

#include <QString>

// The names under which the program builds a file or takes one away until the step is whole. Each
// is made here and recognised here, so that what writes such a file and what the start removes
// cannot drift apart: the start removes only what carries one of these names (or what a note of
// the program names), never a file of the user's that merely looks alike.
namespace WorkNames {

// A database the engine copies, until the copy is complete: "<target>.new".
QString EngineCopy(const QString& target);
// A database copy until it is checked (or set up) and takes its name: "<target>.part". A backup's,
// an imported set's year file, a new set's first year file.
QString BackupCopy(const QString& target);
// A file a backup is to replace, kept aside until the new copy is listed: "<target>.earlier".
QString EarlierBackup(const QString& target);
// A chosen backup copied beside the year file it is to replace: "<year file>.restoring".
QString Restoring(const QString& yearFile);
// The next year's file while it is prepared: "<year file>.building".
QString NewYear(const QString& yearFile);
// A year file the moment it is deleted: "<folder>/.<file name>.deleting".
QString Deleting(const QString& yearFile);
// A set's folder while it is made or taken away, in the DB folder: ".creating-<set>", ".deleting-<set>".
QString CreatingFolder(const QString& dbFolder, const QString& setName);
QString DeletingFolder(const QString& dbFolder, const QString& setName);
// A saved sheet's workbook of one year, complete and waiting to be settled against that year's
// file at the set's next opening: "<workbook>.<year>.new". Not unfinished: it goes where its set goes.
QString PendingWorkbook(const QString& workbook, int year);
// A safety copy's stamped folder while its files are copied: "<stamp>.part".
QString SafetyCopyBuilding(const QString& stampFolder);
// A folder in the DB folder holding the copy through which a database that is not the program's own
// is read (StillReading), until the reading ends: a template for QTemporaryDir,
// "<DB folder>/.reading-XXXXXX", its six letters or digits chosen when it is made.
QString ReadingFolderTemplate(const QString& dbFolder);
// A file written whole beside its target and renamed over it: ".<name>.<six letters or digits>.tmp".
QString TempBeside(const QString& target, const QString& tag);
inline constexpr int kTagLength = 6;

// Recognisers, on a bare file or folder name (the engine's companions of a database count as the
// database: "x.qzr.restoring-wal" is a restoring file).
bool IsRestoring(const QString& fileName);
// A year file's copy being made under BackupCopy ("<x>.qzr.part", its engine copy and companions).
bool IsYearFileCopy(const QString& fileName);
// Any of the names above that a set's folder may hold and no finished step leaves there: a year file
// being deleted, built as next year's, restored or copied, a copy of one of the program's hidden
// files there, and a file half written beside its target.
bool IsUnfinished(const QString& fileName);
// A PendingWorkbook of the named workbook ("<set>.xlsx"), of any year.
bool IsPendingWorkbook(const QString& fileName, const QString& workbookName);
bool IsNewYear(const QString& fileName);
bool IsDeleting(const QString& fileName);
bool IsSetFolderInMaking(const QString& folderName);
// A folder of ReadingFolderTemplate, by its name in the DB folder.
bool IsReadingFolder(const QString& folderName);
// A temporary file of TempBeside, of any target when `targetName` is empty.
bool IsTempBeside(const QString& fileName, const QString& targetName = QString());
// The target's file name a TempBeside name stands for; empty for any other name.
QString TempBesideTarget(const QString& fileName);
// "yyyyMMddhhmmss" or "yyyyMMddhhmmss-<n>", the name of a finished safety copy.
bool IsStampFolder(const QString& folderName);
// A stamped folder still being built ("<stamp>.part").
bool IsSafetyCopyBuilding(const QString& folderName);

}  // namespace WorkNames
