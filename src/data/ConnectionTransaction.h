#pragma once

#include "data/Database.h"
#include "data/DbConnection.h"

// A write transaction on a connection of its own (not the shared one), undone unless committed,
// whichever way the work is left. A failure to begin or to commit is remembered as Database's last
// failure.
class ConnectionTransaction {
 public:
  explicit ConnectionTransaction(DbConnection& db) : db_(db) {
    open_ = db_.Begin();
    if (!open_) Database::NoteFailure(db_);
  }
  ~ConnectionTransaction() {
    if (open_) db_.Rollback();
  }
  ConnectionTransaction(const ConnectionTransaction&) = delete;
  ConnectionTransaction& operator=(const ConnectionTransaction&) = delete;
  bool IsOpen() const { return open_; }
  bool Commit() {
    if (!open_) return false;
    open_ = false;
    if (db_.Commit()) return true;
    Database::NoteFailure(db_);
    db_.Rollback();
    return false;
  }

 private:
  DbConnection& db_;
  bool open_ = false;
};
