#pragma once

#include <QString>
#include <QTemporaryDir>
#include <optional>

#include "data/DbConnection.h"
#include "data/DbStillCopy.h"

// A database that is not the program's own (a backup the set's list names, which may lie on a
// user's stick, have been copied from elsewhere, or be another program's), opened for a few
// questions on its still copy (DbStillCopy): nothing is written in the file or beside it, and a log
// or journal a killed program left there is read as the engine reads it, in the copy. The copy lies
// in a folder of its own in the DB folder (WorkNames::ReadingFolderTemplate), which goes when the
// reading ends; one a kill left behind goes at the program's next start.
//
// A file with nothing beside it holds all that was committed: it is first read as it stands, where
// it lies (DbConnection::OpenAsItStands), which writes nothing either and costs no copy of a large
// file. Where that reading meets a change of the file, Ask takes the copy after all.
class StillReading {
 public:
  explicit StillReading(const QString& source);
  StillReading(const StillReading&) = delete;
  StillReading& operator=(const StillReading&) = delete;

  // The file (or its copy), open; nullptr where the file could not be copied (Copied() says why) or
  // the copy is no database the engine opens (OpenFailure() says how).
  DbConnection* Db() { return db_.IsOpen() ? &db_ : nullptr; }
  // The rows of the query; where the file, read where it lies, changed under it, the copy is taken
  // and asked instead. Nothing where it cannot be answered (Db()->LastError() says why, where open).
  std::optional<Recordset> Ask(const QString& sql);
  // How the copy went; Copied where it was made, whether it opens or not, and where none was needed.
  const DbStillCopy::Result& Copied() const { return copied_; }
  // The engine's failure to open the copy; None where it opened or was never made.
  DbFailure OpenFailure() const { return openFailure_; }
  // Why the file cannot be read, in the engine's or the system's words, for the log; "" where it can.
  const QString& Why() const { return why_; }

 private:
  void OpenCopy();

  // Made only for a copy: a file read where it lies leaves nothing in the data's folder, not even
  // for a moment. Destroyed last: the connection closes before the folder with its copy goes.
  std::optional<QTemporaryDir> place_;
  QString source_;
  DbStillCopy::Result copied_;
  DbFailure openFailure_ = DbFailure::None;
  QString why_;
  bool asItStands_ = false;
  DbConnection db_;
};
