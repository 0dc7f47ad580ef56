#pragma once

#include "data/Database.h"

// A transaction on the shared connection that is undone unless committed, whatever way the work
// is left. It is a savepoint, so the batches run inside it (Database::ExecuteBatch) nest in it and
// a caller's own transaction may hold it.
class SharedTransaction {
 public:
  SharedTransaction() : db_(Database::Connection()) {
    open_ = db_.EnsureOpen() && db_.Begin();
    // What failed before has nothing to say about this transaction's failures.
    if (open_) Database::ClearFailure();
    else Database::NoteFailure(db_);
  }
  ~SharedTransaction() {
    if (open_) db_.Rollback();
  }
  SharedTransaction(const SharedTransaction&) = delete;
  SharedTransaction& operator=(const SharedTransaction&) = delete;

  bool IsOpen() const { return open_; }
  DbConnection& Connection() const { return db_; }

  bool Commit() {
    if (!open_) return false;
    if (!db_.Commit()) {
      Database::NoteFailure(db_);
      return false;
    }
    open_ = false;
    return true;
  }

 private:
  DbConnection& db_;
  bool open_ = false;
};
