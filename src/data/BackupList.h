#pragma once

#include <QString>
#include <QStringList>

// A set's list of backups, <p>/Back/<set>/DB_Back.txt, one backup a line. A backup that lies in the
// program folder is named below it ("Back/演示/[20090331102030]演示.bak"), so that a program folder
// moved or copied elsewhere still finds every backup its list names; one that lies elsewhere (on a
// stick) by its whole path. Every reader and writer of the list, and of the backup notes that name a
// target, turns paths into lines and lines into paths here.
namespace BackupList {

// <p>/Back/<set>/DB_Back.txt
QString Path(const QString& setName);

// The line naming the file at `path`: below the program folder, with '/' between the folders,
// where it lies there; else its whole path.
QString LineFor(const QString& path);

// The path a line names as written: below the program folder as it is now, for a line written
// below it; as it stands, cleaned, for a whole path. "" for an empty line, and for one that leads
// out of the program folder ("../x") or names the folder itself, which the program never writes.
QString PlaceOf(const QString& line);

// The backup a line of the list names: PlaceOf, except that the whole path an older list named a
// backup of a program folder by, moved or copied since, is taken in this program folder's Back
// where that backup stands now.
QString Listed(const QString& line);

// Whether the line names the file at `path`: two lines that name one file (an older list's whole
// path and this one's line below the program folder) count as one.
bool Names(const QString& line, const QString& path);

// The backups the set's list names, in its order, blank lines and lines that name nothing passed
// over. Empty where the list is missing or cannot be read.
QStringList Backups(const QString& setName);

}  // namespace BackupList
