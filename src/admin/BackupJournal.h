#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class DbConnection;

// The backup under way, noted in <p>/Back/<set>/DB_Back.pending before its copy is begun, so that
// a backup is listed whole or not at all: a start after a kill finishes one whose copy was checked
// and takes away one whose copy was not. A backup that failed (the user told so, or a start that
// could not finish it) has its note renamed DB_Back.failed: that one is only ever taken away. A
// set has one note at a time: a new backup settles the note an earlier one left before it writes
// its own.
namespace ModBackup {

struct Pending {
  QString setName;
  QString target;         // where the copy goes, built beside it under BuildingPath(target)
  bool checked = false;   // the copy is built, sound and settled: it only has to take its name
  qint64 listSize = 0;    // DB_Back.txt's size before the backup: larger, its line is written
  QByteArray copyId;      // the checked copy's identity (CopyIdentity): the file at the target is
                          // this backup's only while it holds that content
};

QString PendingPath(const QString& setName);  // <p>/Back/<set>/DB_Back.pending
QString FailedPath(const QString& setName);   // <p>/Back/<set>/DB_Back.failed
// Written whole or not at all, replacing the note before it.
bool WritePending(const Pending& pending, QString* why = nullptr);
// The note at `path` (PendingPath or FailedPath of the set); nothing when it cannot be read.
std::optional<Pending> ReadPending(const QString& setName, const QString& path);
// DB_Back.txt's size now, 0 when it is missing.
qint64 ListSize(const QString& setName);
// The identity CompleteChecked knows the copy by once it has taken its name: a digest of its
// content, which a removable drive's remount or a copy elsewhere and back leaves as it was (a
// device number does not survive either). Empty when the file cannot be read.
QByteArray CopyIdentity(const QString& path);

// Puts a checked copy in its place (the set's workbook copied beside the backups first, a file of
// the target's name stepped aside), lists it and drops the note and the file it replaced. Each step
// done is not done twice, so a start may call it again for a backup that was killed anywhere in it.
// When a step fails, the note becomes a failed one and nothing of the backup stays: its copy is
// taken away, wherever it got to, the file it was to replace put back, and then the note goes;
// only a copy that cannot be removed keeps the failed note, for a later start to take it away. So
// a backup is listed, or gone with the target as it was before.
bool CompleteChecked(const Pending& pending, QString* why = nullptr);

// Copies the connection's database to `target` as a backup of the set: noted, built and checked
// beside the target, the set's workbook copied beside the backups, put in place and listed. False,
// with the reason, and nothing of it left (an earlier backup's note settled first stays settled).
bool TakeListedCopy(DbConnection& connection, const QString& setName, const QString& target, QString* why = nullptr);

// Finishes or takes away the backup the set's note tells of, and takes away the one a failed note
// tells of. True when no note of the set is left.
bool SettleInterrupted(const QString& setName);

// At the start, before anything is opened: every set's noted backup finished or taken away.
void SettleInterruptedBackups();

}  // namespace ModBackup
