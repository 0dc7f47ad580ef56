#pragma once

#include <QString>
#include <optional>

// The backup under way, noted in <p>/Back/<set>/DB_Back.pending before its copy is begun, so that
// a backup is listed whole or not at all: a start after a kill finishes one whose copy was checked
// and takes away one whose copy was not.
namespace ModBackup {

struct Pending {
  QString setName;
  QString target;         // where the copy goes, built beside it under BuildingPath(target)
  bool checked = false;   // the copy is built, sound and settled: it only has to take its name
  qint64 listSize = 0;    // DB_Back.txt's size before the backup: larger, its line is written
};

QString PendingPath(const QString& setName);  // <p>/Back/<set>/DB_Back.pending
// Written whole or not at all, replacing the note before it.
bool WritePending(const Pending& pending, QString* why = nullptr);
std::optional<Pending> ReadPending(const QString& setName);
// DB_Back.txt's size now, 0 when it is missing.
qint64 ListSize(const QString& setName);

// Puts a checked copy in its place (when it is not there yet), copies the set's workbook beside
// the backups, lists the copy and drops the note. Each step done is not done twice, so a start may
// call it again for a backup that was killed anywhere in it. A copy that cannot take its name is
// taken away with the note; a failure after that keeps the note for the next start.
bool CompleteChecked(const Pending& pending, QString* why = nullptr);

// At the start, before anything is opened: every set's noted backup finished or taken away, and
// the half-built copies nothing will finish removed from <p>/Back/<set>/.
void SettleInterruptedBackups();

}  // namespace ModBackup
