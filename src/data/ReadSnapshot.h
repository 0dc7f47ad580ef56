#pragma once

#include "data/Database.h"
#include "data/DbConnection.h"

// The reads made while it lives, on the shared connection, all see the year file as it stood at
// the first of them: a figure worked out from several queries never mixes what another copy of
// the program commits between two of them. Inside a transaction already open it does nothing.
// Nothing is written while it lives. Keep it to the reads: a message box waiting meanwhile holds
// this copy on an old view of the file, and the file's log from being copied into it, until it is
// answered.
class ReadSnapshot {
 public:
  ReadSnapshot() : db_(Database::Connection()), begun_(db_.BeginRead()) {}
  ~ReadSnapshot() {
    if (begun_) db_.EndRead();
  }
  ReadSnapshot(const ReadSnapshot&) = delete;
  ReadSnapshot& operator=(const ReadSnapshot&) = delete;

 private:
  DbConnection& db_;
  bool begun_;
};
