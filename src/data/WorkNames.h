#pragma once

#include <QString>

// The names under which the program builds a file or takes one away until the step is whole. Each
// is made here and recognised here, so that what writes such a file and what the start removes
// cannot drift apart: the start removes only what carries one of these names (or what a note of
// the program names), never a file of the user's that merely looks alike.
namespace WorkNames {

// A database the engine copies, until the copy is complete: "<target>.new".
QString EngineCopy(const QString& target);
// A backup's copy until it is checked and takes its name: "<target>.part".
QString BackupCopy(const QString& target);
// A chosen backup copied beside the year file it is to replace: "<year file>.restoring".
QString Restoring(const QString& yearFile);
// The next year's file while it is prepared: "<year file>.building".
QString NewYear(const QString& yearFile);
// A year file the moment it is deleted: "<folder>/.<file name>.deleting".
QString Deleting(const QString& yearFile);
// A set's folder while it is made or taken away, in the DB folder: ".creating-<set>", ".deleting-<set>".
QString CreatingFolder(const QString& dbFolder, const QString& setName);
QString DeletingFolder(const QString& dbFolder, const QString& setName);
// A safety copy's stamped folder while its files are copied: "<stamp>.part".
QString SafetyCopyBuilding(const QString& stampFolder);
// A file written whole beside its target and renamed over it: ".<name>.<six letters or digits>.tmp".
QString TempBeside(const QString& target, const QString& tag);
inline constexpr int kTagLength = 6;

// Recognisers, on a bare file or folder name (the engine's companions of a database count as the
// database: "x.qzr.restoring-wal" is a restoring file).
bool IsRestoring(const QString& fileName);
bool IsNewYear(const QString& fileName);
bool IsDeleting(const QString& fileName);
bool IsSetFolderInMaking(const QString& folderName);
// A temporary file of TempBeside, of any target when `targetName` is empty.
bool IsTempBeside(const QString& fileName, const QString& targetName = QString());
// "yyyyMMddhhmmss" or "yyyyMMddhhmmss-<n>", the name of a finished safety copy.
bool IsStampFolder(const QString& folderName);
// A stamped folder still being built ("<stamp>.part").
bool IsSafetyCopyBuilding(const QString& folderName);

}  // namespace WorkNames
