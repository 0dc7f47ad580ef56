#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// A restore's copy put in place of the year file, and the year file moved aside as the kept backup
// of what it held, by two renames on one file system: not a byte copied. The year file is closed
// and whole by itself by then, so the file moved aside is the kept backup as it stands. A note in
// <p>/Back/<set>/ is written to the disk before the first rename: a restore killed anywhere leaves
// the old year file or the new one in place once the note is settled, at the next start (before
// the leftovers of a restore are taken away), before the set's next restore or the delete of one of
// its years, and the kept file listed wherever the new one took its place. The note names its files
// below the program folder, so that it is settled wherever that folder is found next. Once the copy
// has the year file's name the note is renamed to say so (a rename asks no room of a full disk):
// from then on it only lists the kept file and never moves one again, whatever happens to the year
// file meanwhile.
namespace ModRestore {

// How the year file moved aside is kept.
enum class KeptAs {
  Backup,   // listed, the backup of what the year held
  Damaged,  // it fails the check: kept apart under a name that says so, never listed
  NotOwn,   // its schema is not the program's own, which no restore takes: kept apart as well
};

struct Swap {
  QString setName;
  QString yearFile;     // the set's year file; the copy waits beside it (WorkNames::Restoring)
  QString kept;         // where the year file goes, in the set's backup folder (KeepAsidePath)
  qint64 listSize = 0;  // DB_Back.txt's size before: the kept file's line, once written, is after it
  KeptAs keptAs = KeptAs::Backup;
};

// <p>/Back/<set>/DB_Restore.pending: the note while the renames may move a file.
QString SwapNotePath(const QString& setName);
// <p>/Back/<set>/DB_Restore.listing: the note once the copy has the year file's name.
QString ListingNotePath(const QString& setName);

// Whether the two folders lie on one file system, so that a file moves from one to the other by a
// rename. False when either is not there.
bool OnOneFileSystem(const QString& folder, const QString& other);

enum class SwapOutcome {
  Done,       // the copy is the year file, the old one kept at `kept` (and listed, or the note
              // stays for the next settling to list it: the log says so)
  OtherDrive, // the year file cannot be renamed to `kept`: another file system; nothing changed
  Failed,     // nothing changed, or the year file was put back; the reason in *why and, where a
              // file stands in the way, the user's line in *toUser
};

// The note written, the year file renamed to `kept` (never over a file there), the copy renamed
// to the year file, the kept file listed in DB_Back.txt and the note removed. The caller holds
// the set's lock and its backup folder (no backup lists at the same time), and has left both files
// whole by themselves.
SwapOutcome SwapIn(const Swap& swap, QString* why, QString* toUser);

// Settles a note of the set that a killed restore left: the copy put in place where the year file
// was already moved aside, else the year file put back where the copy is gone, else the restore's
// copy taken away; the kept file listed; the note removed. A note past the copy's rename only lists.
// False, logged, while a note is left (what it names cannot be moved now, or neither the year file
// nor the kept one is there).
bool SettleInterruptedSwap(const QString& setName);

// At the start, before anything is opened: every set's note settled.
void SettleInterruptedRestores();

// Before the set's files change otherwise (a year deleted): its note settled, the set's backup
// folder held meanwhile so that no backup lists beside it. False while a note that may still move
// a file is left; one that only lists stops nothing.
bool SettleBeforeChange(const QString& setName);
// SettleBeforeChange for a change of the set's files that waits for the note (its rename, the
// delete of the set or one of its years): "" when nothing stops it, else the user's line naming
// the note and its files.
QString UnsettledBeforeChange(const QString& setName);

// The files the set's note that is still there names (the year file, the copy beside it and the
// kept year file, those that exist): nothing of them is a leftover to take away. Empty without a note.
QStringList FilesOfUnsettledSwap(const QString& setName);
// The same for every set.
QStringList FilesOfUnsettledSwaps();
// What the user reads of a set's note that could not be settled, naming its files, or, for a note
// that only lists, the kept file and what keeps the list from taking it; "" without one (or with
// one that cannot be read, which names no file).
QString UnsettledSwapText(const QString& setName);
// At the start, once everything is settled: each note still left told to the user.
void TellUnsettledRestores();

}  // namespace ModRestore
