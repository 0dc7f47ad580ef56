#pragma once

#include <QString>
#include <QStringList>

// The files SQLite keeps beside a database: the rollback journal, and the write-ahead log with
// its shared-memory index. They belong to their database by name alone: a log moved or deleted
// apart from its file loses the commits it holds, and a log left behind is played into the next
// file that takes that name.
namespace DbFiles {

// "-journal", "-wal", "-shm".
const QStringList& Companions();
bool HasCompanions(const QString& path);
void RemoveCompanions(const QString& path);
// The database a companion file belongs to; empty for any other name.
QString OwnerOf(const QString& companionPath);
// The first of the file and its companions that is there and that this user may not read (another
// user's, kept from everybody else); empty when there is none.
QString Unreadable(const QString& path);

// Leaves the file whole and alone, so that it can be copied, moved or deleted by itself: the
// engine undoes a half transaction a killed program left in a journal, the commits a write-ahead
// log holds are copied into the file, and the companions go. Nothing to do when there are none;
// the companions of a file that does not exist are removed.
// False, with the reason in *why, when the file cannot be opened or another program still has it
// open (its log stays).
bool Settle(const QString& path, QString* why = nullptr);

}  // namespace DbFiles
