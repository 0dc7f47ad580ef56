#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The note a backup writes in <p>/Back/<set>/ before its copy is begun, so that a backup is listed
// whole or not at all whoever meets the note next. The note's name tells how far the backup got:
//   DB_Back.pending  under way: it is finished once its copy is checked, else taken away;
//   DB_Back.failing  failed: while no copy is being built beside the target, a file there of the
//                    copy's content is the copy, to be taken back before the file it replaced is
//                    put back;
//   DB_Back.failed   nothing of the backup is at the target any more: what is left beside it goes.
// Each move from one to the next is a rename, which asks no room of a full disk, and no note names
// a file of the target's name as the backup's once the copy has left it: unchanged books backed up
// twice are the same bytes, and content alone cannot tell the new copy from the earlier backup.
// A set keeps one note a backup: a note that waits for its drive, or cannot be settled, stands
// apart from the next backup's, whose note is "DB_Back.<n>.pending" (n = 2, 3, ...).
namespace ModBackup {

enum class Phase { Pending, Failing, Failed };

struct Pending {
  QString setName;
  QString target;         // where the copy goes, built beside it under BuildingPath(target)
  bool checked = false;   // the copy is built, sound and settled: it only has to take its name
  qint64 listSize = 0;    // DB_Back.txt's size before the backup: its line, once written, is after it
  QByteArray copyId;      // the checked copy's identity (CopyIdentity)
  QString mountRoot;      // where the target's drive was mounted (Volumes::MountRoot); "" in the
                          // notes of older releases
  QString drive;          // what identifies the target's drive (Volumes::DriveIdentity); "" where
                          // the system gave nothing, and in the notes of earlier releases, which
                          // take the drive at their mount point for theirs, as those releases did
  QString label;          // the drive's label, where the system gave one (Volumes::DriveLabel): how
                          // the user is told which drive a waiting backup waits for
  QString note;           // the note's file
};

// The note of a slot (1, 2, ...) in the given phase.
QString NotePath(const QString& setName, int slot, Phase phase);
// A note's phase and slot, from its file name; nothing for any other name.
std::optional<Phase> PhaseOf(const QString& notePath);
int SlotOf(const QString& notePath);
// The set's notes, in the order of their slots.
QStringList Notes(const QString& setName);
// The pending note of the first slot no note holds.
QString FreeNote(const QString& setName);
// Removes what writing a note left half done when the program was killed.
void RemoveUnfinishedNotes(const QString& setName);

// The mount root a note records for a folder: the one above it as the user's path names it, where
// the path below it is the folder's place on the drive; else, for a path that reaches the drive
// through a link into one of its folders, the drive's own mount root, under which the user's path
// has no place. A drive found at another mount point is settled at the note's place below its
// mount root: through a link that place is not where the backup wrote, and nothing is followed.
QString NotedMountRoot(const QString& folder);

// Written whole or not at all at pending.note, replacing what was there. The target and the mount
// root are noted below the program folder where they lie there (BackupList::LineFor).
bool WriteNote(const Pending& pending, QString* why = nullptr);
// The note at `path`; nothing when it cannot be read. Places noted below the program folder are
// taken below it as it is now, so that a note a kill left is settled wherever the folder is found
// next (moved, copied); the drive of such a target, noted above the program folder and not holding
// the target's folder now, is the drive the program folder has been moved to, where that folder lies.
std::optional<Pending> ReadNote(const QString& setName, const QString& path);

// DB_Back.txt's size now, 0 when it is missing.
qint64 ListSize(const QString& setName);
// Whether the backup's line stands in DB_Back.txt after the size the list had when it began.
bool IsListed(const Pending& pending);
// Whether a line of its own names the file at the path in the set's DB_Back.txt after its first
// `from` bytes, however a release wrote that line (BackupList::Names).
bool IsInList(const QString& setName, const QString& target, qint64 from = 0);

// A digest of the file's content, which a removable drive's remount or a copy elsewhere and back
// leaves as it was (a device number does not survive either). Empty when the file cannot be read.
QByteArray CopyIdentity(const QString& path);
// CopyIdentity's digest alone, for a reading of the copy that runs beside other work and is
// counted as a reading of the copy once that work is done.
QByteArray ContentDigest(const QString& path);
// Whether the file at `path` is the copy the identity names.
bool IsTheCopy(const QString& path, const QByteArray& copyId);

}  // namespace ModBackup
