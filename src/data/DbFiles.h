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

// Whether the file's first bytes are a header the engine reads as its own: its name, a page size it
// knows, and the versions and fractions every database it writes has. False for a file shorter than
// a header, an empty one among them.
bool HeaderSound(const QString& path);
// Whether the file begins as every database file of the engine does: one that does and will not
// read is damaged, one that does not was never a database (or lost its beginning).
bool BeginsAsDatabase(const QString& path);
// The write-ahead log and the rollback journal that lie beside the file: work that the file alone
// does not hold, and that the engine plays into it at the first connection.
QStringList Logs(const QString& path);
bool HasLog(const QString& path);

// Leaves the file whole and alone, so that it can be copied, moved or deleted by itself: the
// engine undoes a half transaction a killed program left in a journal, the commits a write-ahead
// log holds are copied into the file, and the companions go. Nothing to do when there are none;
// the companions of a file that does not exist are removed.
// A file the engine's quick check finds damaged is left as it is, log and all: the log may be all that
// is left of the last work in it, and played into a damaged file it is lost with it.
// False, with the reason in *why, when the file cannot be opened, is damaged (its log stays), or
// another program still has it open (its log stays).
bool Settle(const QString& path, QString* why = nullptr);

}  // namespace DbFiles
