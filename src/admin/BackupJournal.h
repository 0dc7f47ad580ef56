#pragma once

#include <QList>
#include <QString>

#include "admin/BackupTarget.h"

class DbConnection;
enum class DbFailure;

// Backups that span several files (the copy, the set's workbook beside the backups, the file the
// copy replaces, the list) are noted first (BackupNote.h), so that a kill anywhere leaves a backup
// listed whole or not at all once its note is settled: by the next start, or before the next
// backup or restore. Settling removes only what it can prove is the backup's own, and a note whose
// target's drive is away, or has another drive standing at its mount point, waits for it.
namespace ModBackup {

// A note that is still there after settling, and why.
struct Unsettled {
  QString target;
  QString why;     // for the log and the status line
  QString toUser;  // the reason in the user's terms, with the path of the file in the way
  // Where the note waits for its drive: the drive as the user knows it (InTheWay's kinds of name);
  // "" otherwise.
  QString waitsFor;
  // Where it waits, whether a backup of the name was listed (the new one, or the earlier one it was
  // to replace): only then is it a backup that waits, else the work the failed one left.
  bool listedWaits = false;
  // Where, besides, the drive cannot be known again by its identity (the system gave none), so
  // that mounted elsewhere it would not be found: the target's path below the drive's mount root.
  QString placeOnDrive;
};

// The user's line naming what keeps a file from being written whole: the file, or its folder, or
// a disk with no room left, naming the folder. "" when none refuses (a folder that is not there,
// say), and the log alone says why. The reason for the log in *why.
QString Unwritable(const QString& path, QString* why = nullptr);
// The same for a write that failed as `failure` says: a full disk named as such whatever room a
// failed copy left once it was taken away again.
QString Unwritable(const QString& path, DbFailure failure, QString* why = nullptr);

// Copies the connection's database to `target` as a backup of the set: the set's notes settled
// first, the target's folder made on the drive it was chosen on, noted, built and checked beside
// the target, the set's workbook copied beside the backups, put in place and listed. Refused
// before anything is written while the target's folder is not on the drive it was chosen on, while
// a note of the same target cannot be settled (its earlier backup waiting for its drive said as
// such), while a work file of the backup's names stands at the target that no note accounts for,
// or while the target's folder, or the file of its name, takes no change. False, with the reason
// (and, where something is in the way, the user's line in *toUser), and nothing of it left. The
// copy is of a year file, judged as one (YearCopy): where its schema is not the program's own,
// what differs in *notOwn.
bool TakeListedCopy(DbConnection& connection, const QString& setName, const Target& target, QString* why = nullptr,
                    QString* toUser = nullptr, QString* notOwn = nullptr);

// Settles every note of the set: a backup finished, or taken away with the file it replaced put
// back. A note whose drive stands at another mount point now (found by the identity the note
// records) is settled there: a backup not yet listed is taken away and the earlier backup of its
// name put back, for nobody chose that place. What is left waits for its drive or for a file that
// cannot be moved now.
QList<Unsettled> SettleInterrupted(const QString& setName);

// At the start, before anything is opened: every set's notes settled.
void SettleInterruptedBackups();

}  // namespace ModBackup
