#pragma once

#include <QString>

struct sqlite3;

// A database copied as the bytes of its file: read once through the engine's own handle on it and
// written once, which is all a copy has to cost. The engine's page-by-page backup reads every page
// into its cache and writes it through a second pager with a journal of its own: several times the
// work. The file's bytes are a consistent database only while nothing can change them: with its
// write-ahead log copied in and empty, or with no log, and a read transaction holding the file
// still until the last byte is read.
namespace DbFileCopy {

enum class Outcome {
  Copied,    // the copy is written whole; *written is its open file, not yet synced to disk
  NotStill,  // the file could not be held still (a transaction open, a log another reader keeps):
             // nothing written, the caller copies through the engine
  Failed,    // reading or writing failed: nothing is left at `to`
};

// Why a copy failed: the text, and the engine's result code that says what kind of failure it is
// (SQLITE_FULL for a full disk, SQLITE_READONLY, SQLITE_IOERR).
struct Failure {
  QString why;
  int code = 0;
};

// Copies the main database of the open connection `db`, whose file is `path`, to the new file `to`
// (which must not exist). On Copied the caller owns *written: it syncs and closes it. On Failed,
// *failure says why. Without `foldLog` a log that holds commits is left as it is, and the file alone
// is not the database: NotStill.
Outcome CopyHeldStill(sqlite3* db, const QString& path, const QString& to, int* written, Failure* failure,
                      bool foldLog = true);

}  // namespace DbFileCopy
