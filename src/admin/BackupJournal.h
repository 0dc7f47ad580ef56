#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class DbConnection;

// The backup under way, noted in <p>/Back/<set>/DB_Back.pending before its copy is begun, so that
// a backup is listed whole or not at all: a start after a kill finishes one whose copy was checked
// and takes away one whose copy was not. A set has one note at a time: a new backup settles the
// note an earlier one left before it writes its own.
namespace ModBackup {

struct Pending {
  QString setName;
  QString target;         // where the copy goes, built beside it under BuildingPath(target)
  bool checked = false;   // the copy is built, sound and settled: it only has to take its name
  qint64 listSize = 0;    // DB_Back.txt's size before the backup: larger, its line is written
  QByteArray copyId;      // the checked copy's identity on its volume: the file at the target is
                          // this backup's only while it is that same file
};

QString PendingPath(const QString& setName);  // <p>/Back/<set>/DB_Back.pending
// Written whole or not at all, replacing the note before it.
bool WritePending(const Pending& pending, QString* why = nullptr);
std::optional<Pending> ReadPending(const QString& setName);
// DB_Back.txt's size now, 0 when it is missing.
qint64 ListSize(const QString& setName);
// The identity CompleteChecked knows the copy by once it has taken its name; empty when the file
// is missing.
QByteArray CopyIdentity(const QString& path);

// Puts a checked copy in its place (the set's workbook copied beside the backups first), lists it
// and drops the note. Each step done is not done twice, so a start may call it again for a
// backup that was killed anywhere in it. When a step fails, nothing of the backup stays: its copy
// is taken away, wherever it got to, and then its note; only a copy that cannot be removed keeps
// the note, for the next start to try again. So a backup is listed, or gone.
bool CompleteChecked(const Pending& pending, QString* why = nullptr);

// Copies the connection's database to `target` as a backup of the set: noted, built and checked
// beside the target, the set's workbook copied beside the backups, put in place and listed. False,
// with the reason, and nothing of it left (an earlier backup's note settled first stays settled).
bool TakeListedCopy(DbConnection& connection, const QString& setName, const QString& target, QString* why = nullptr);

// Finishes or takes away the backup the set's note tells of. True when no note of the set is left.
bool SettleInterrupted(const QString& setName);

// At the start, before anything is opened: every set's noted backup finished or taken away.
void SettleInterruptedBackups();

}  // namespace ModBackup
