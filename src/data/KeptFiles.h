#pragma once

#include <QString>

// Whether a place the user chose to write a file (a backup, a workbook, a PDF, a copy of the data)
// would replace or land among what the program keeps: the databases below the program folder's DB
// (the year files, the configuration, the template, the statistics), the program's own folders
// (logs, upgrade copies, upgrades, what the management end collects, the pictures) and the lock a
// running copy holds on the folder, and in the backup folders and wherever a set's list of backups
// points, the backups and the lists themselves.
//
// The place is judged as the system will write it, not as it is spelt: a link, "..", a relative
// path or a folder mounted a second time elsewhere lead to the same folders, and those are compared
// by the identity the file system gives them.
namespace KeptFiles {

// What a save may replace beyond what anybody may: the backup of a set's year may be made again
// under a name a backup of that year already has.
struct Allowance {
  // The set's names, its former ones among them: its backups (a .bak in its backup folder, or
  // listed) may be replaced, where the file there reads as a backup of `year`.
  QStringList ownBackupsOf;
  int year = 0;
};

// "" where nothing the program keeps is at or above `path`; otherwise the text that refuses it:
// what lies there, the file as chosen (and where it really lies when that is spelt otherwise), and
// what to do.
QString RefusalFor(const QString& path, const Allowance& allowance = {});

// The same for a folder a copy of the program's data is about to be written into, file by file:
// nothing may be written below what the program keeps, whatever is there now.
QString FolderRefusalFor(const QString& folder);

}  // namespace KeptFiles
