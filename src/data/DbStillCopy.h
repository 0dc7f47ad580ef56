#pragma once

#include <QString>

#include "data/DbConnection.h"

// A database file that is not the program's own (a backup the user chose, a set's folder brought in)
// read as the engine reads it, without a byte written in it or beside it. The file is copied
// together with the write-ahead log or rollback journal beside it (never the log's index, which the
// engine makes anew) into a place of the program's, and the copy is opened there: the engine plays
// the log's commits into it, or rolls back the transaction a hot journal holds. Another program may
// be writing the files meanwhile, and no lock of theirs is taken: the copy counts only when a second
// reading of every file finds it as copied, which makes it the files' state at one moment.
namespace DbStillCopy {

enum class Outcome {
  Copied,      // the copy is the database, a file alone (no log or journal beside it), on disk
  Moving,      // the files changed while they were read, each of the few times they were read
  Unreadable,  // the file or its log cannot be read, or together they are no database the engine opens
  Unwritable,  // the copy cannot be written; `failure` says how (DiskFull, ReadOnly, ...)
};

struct Result {
  Outcome outcome = Outcome::Copied;
  QString why;
  DbFailure failure = DbFailure::None;
  // Unreadable: the file of the source (the database, its log or its journal) the system would not
  // read; empty where every file was read and together they are no database.
  QString unreadable = {};
};

// Copies the database `source` to `copy`, whose name and companions' names must be work names the
// program's start removes (a kill leaves them half made). Whatever was at `copy` or beside it goes
// first; on every outcome but Copied nothing is left there.
Result Take(const QString& source, const QString& copy);

}  // namespace DbStillCopy
