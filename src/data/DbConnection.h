#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/DbValue.h"
#include "data/FileStill.h"
#include "data/Recordset.h"

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

using DbParams = std::vector<DbValue>;

// What kind of failure the last one was, for callers that answer them differently: a damaged
// file is set aside and made again, a disk that is full or read-only is reported once.
// How a copy takes a file in write-ahead-log mode: the quicker way, its log played into it first so
// that its own bytes are the copy (Fold, the value-initialised one); or through the engine (Keep),
// the file and the log beside it left as they stand: a file not yet judged sound may be damaged,
// and its log hold the last work in it. Between them (Unfolded), a year judged when it was opened and
// perhaps damaged since: its own bytes where its log holds nothing, else through the engine; its log
// is never played into it.
enum class CopyLog : unsigned char { Fold, Keep, Unfolded };

enum class DbFailure {
  None,
  Damaged,      // the file is not a sound database (not one at all, damaged pages, no tables)
  Statement,    // the statement was refused: its text, a missing table or column, a constraint
  ReadOnly,     // the file or its folder cannot be written
  DiskFull,     // no room left for the change
  Unavailable,  // the file cannot be reached now: missing, an I/O error
  Busy,         // another program (or connection) held the file's lock longer than the wait for it
  Gone,         // the open file was renamed, removed or replaced (by another program) since it was opened
  Changed,      // a file opened only to be read was changed by another program since: a read that
                // failed then may have met the change, and tells nothing of the file's soundness
  CannotFollow,  // a file only to be read that its owner can still change, with a write-ahead log whose
                 // index cannot be made beside it (a folder this user cannot write): nothing would show
                 // the owner's changes, and the owner's next checkpoint would rewrite pages under a read
  Unsettled,  // a file only to be read, beside which a program killed in its work left a log without its
              // index or a journal of a transaction to undo, in a folder this user cannot write: only a
              // writer can settle them, and the file without them is not what was committed
};

// One SQL statement with its bound values ("?" placeholders, in order).
struct DbStatement {
  DbStatement(const QString& text) : sql(text) {}  // NOLINT: a bare text is a statement
  DbStatement(const char* text) : sql(QString::fromUtf8(text)) {}
  DbStatement(QString text, DbParams values) : sql(std::move(text)), params(std::move(values)) {}
  QString sql;
  DbParams params;
};

// The values of the rows DbConnection::InsertRows writes, given one after the other in the order of
// the columns: bound in place, with no list of values made for each row.
class DbRowValues {
 public:
  void Add(int value);
  void Add(double value);
  void Add(const QString& value);

 private:
  friend class DbConnection;
  // A text's place in texts_, bound once the statement's texts are all encoded and stay put.
  struct TextAt {
    int index;
    qsizetype offset;
    qsizetype length;
  };
  // A number bound at a place, which a statement keeps from one run to the next.
  struct Held {
    enum class Kind : quint8 { None, Integer, Real } kind = Kind::None;
    quint64 bits = 0;
  };
  // Starts the values of a run of `stmt`; the values of its last run are still bound unless it
  // is another statement.
  void Start(sqlite3_stmt* stmt, bool sameStatement);
  void BindTexts();
  // Binds a number unless the same one is bound there already: most of a close's item rows repeat
  // their zeros at the same places of each run.
  template <typename Bind>
  void AddNumber(Held::Kind kind, quint64 bits, Bind bind);
  sqlite3_stmt* stmt_ = nullptr;
  int bound_ = 0;
  bool ok_ = true;
  std::vector<Held> held_;
  // The statement's texts in UTF-8, one after the other: bound without a copy of each by the
  // engine, and without its conversion from UTF-16.
  QByteArray texts_;
  std::vector<TextAt> textsAt_;
};

// One value of a row read in place (DbRow::Field): its kind and its readings as DbRow gives them,
// without asking the statement for the column again at each; for the readers that take several
// readings of most values of many rows. Valid only while the row is being read.
class DbField {
 public:
  // The kind of the value as the engine holds it (never Empty). Asked before any other reading:
  // reading converts the value.
  DbValue::Kind Kind() const;
  qint64 Int64() const;
  double Double() const;
  // The text's bytes in UTF-8 where the engine keeps them: no copy, valid only until the next
  // reading of the value.
  QByteArrayView Utf8() const;
  // The value as a recordset would hold it.
  DbValue Value() const;

 private:
  friend class DbRow;
  explicit DbField(sqlite3_value* value) : value_(value) {}
  sqlite3_value* value_;
};

// One row of a query read in place (DbConnection::ForEachRow): each value is taken from the engine
// as it is asked for, valid only while the row is being read. Values convert as the engine
// converts them: NULL reads as 0 and as the empty text.
class DbRow {
 public:
  qint64 Int64(int column) const;
  double Double(int column) const;
  QString Text(int column) const;
  // The text's bytes in UTF-8 where the engine keeps them: no copy, valid only until the next
  // value of the row is asked for.
  QByteArrayView Utf8(int column) const;
  // The value as a recordset would hold it.
  DbValue Value(int column) const;
  // Whether the value is a text (not NULL, a number or a blob). Asked before any other reading of
  // the value: reading converts it.
  bool IsText(int column) const;
  // The value, taken from the engine once for all that is read of it.
  DbField Field(int column) const;

 private:
  friend class DbConnection;
  explicit DbRow(sqlite3_stmt* stmt) : stmt_(stmt) {}
  sqlite3_stmt* stmt_;
};

// One connection to one database file. It remembers its file, so that a closed connection can be
// opened again by whoever finds it closed. Every open connection has foreign keys on and the
// date and text functions the program's queries use.
class DbConnection {
 public:
  DbConnection();
  explicit DbConnection(QString path);
  ~DbConnection();
  DbConnection(const DbConnection&) = delete;
  DbConnection& operator=(const DbConnection&) = delete;

  // Opens the file (it must exist: a connection never creates a database, and a file without
  // tables is refused unless allowEmpty). Closes first when open. A file this user can only read, in
  // a folder where no index of its log can be made, is read as it stands where nobody at all can
  // change it, and refused (DbFailure::CannotFollow) where its owner still can. One this user can
  // only read in a folder he may write leaves nothing of his beside it: read as it stands where no
  // log lies beside it, through the log and its index that lie there, and refused
  // (DbFailure::Unsettled) beside a journal or a log without its index.
  bool Open(const QString& path, bool allowEmpty = false);
  // Opens the file only to be read, as its bytes stand: no lock taken, no log looked for, nothing
  // written in it or beside it. Refused (DbFailure::Unsettled) where a log or journal lies beside it,
  // whose commits the file alone does not hold. Every statement fails as DbFailure::Changed or Gone
  // once the file has changed since, so that no answer mixes two states of it.
  bool OpenAsItStands(const QString& path);
  // Opens a private, empty database in memory, gone when the connection closes.
  bool OpenInMemory();
  // Opens the remembered file again when closed; true when open afterwards.
  bool EnsureOpen();
  // A question put to the file every time this connection opens it, once it has been read as a
  // database: after a finding the file is read, and nothing more is written to it, as to one a
  // statement found damaged (HoldAsDamaged). None by default.
  using OpenCheck = std::function<std::optional<QString>(DbConnection&)>;
  void SetOpenCheck(OpenCheck check) { openCheck_ = std::move(check); }
  void Close();
  // Closes without copying the write-ahead log into the file and without removing it, as a
  // connection does until its open has read the file: for a file found damaged after it opened,
  // whose log may be all that is left of the last work in it.
  void CloseKeepingLog();
  bool IsOpen() const { return db_ != nullptr; }
  // Whether the open file was opened to be read only (this user could not write it): every write
  // to it fails as DbFailure::ReadOnly.
  bool IsReadOnly() const;
  const QString& Path() const { return path_; }
  // Names the file to open next; an open connection stays on its file until closed.
  void SetPath(const QString& path) { path_ = path; }

  // Runs exactly one statement (never a transaction statement: use Begin, Commit, Rollback).
  // Returns the records it changed, or -1 on failure (LastError says why).
  int Execute(const QString& sql, const DbParams& params = {});
  // Inserts `count` rows into `table`, in their order: `values` gives row i's values, one for each
  // column. A statement of many rows is prepared once and run for them all, which spares the
  // engine its work per statement (a month close writes tens of thousands of rows). All of them
  // or none, inside the caller's transaction when there is one. The rows written, or -1. The table
  // and column names go into the statement as they are: only the program's own names.
  int InsertRows(const QString& table, const QStringList& columns, int count,
                 const std::function<void(int, DbRowValues&)>& values);
  // Reads every row of one statement; nothing on failure.
  std::optional<Recordset> Query(const QString& sql, const DbParams& params = {});
  // Hands every row of one statement to `row` as it is read, without a copy of the result: for
  // the thousands of lines a book or a close reads to add up or to sort. False on failure, which
  // may come after some rows were handed over.
  bool ForEachRow(const QString& sql, const DbParams& params, const std::function<void(const DbRow&)>& row);
  // Runs a script of several statements (schemas); false on the first failure.
  bool ExecuteScript(const QString& script);

  // Once a statement has found the file damaged, every write through the connection (a transaction
  // begun, a statement that writes) fails as Damaged until it closes, and its close leaves a log
  // beside the file where it is: nothing more goes into a damaged file.
  // Transactions: the outermost takes the write lock at its start (waiting for it as for any
  // lock), inner ones are savepoints, so that they nest inside a caller's own transaction. Closing
  // the connection with a transaction open rolls it back and logs that it did.
  bool Begin();
  bool Commit();
  // The file found damaged by a check of it (or of its exact copy) rather than by a statement: the
  // connection holds it as if a statement had.
  void HoldAsDamaged();
  bool Rollback();
  bool InTransaction() const;
  // A read transaction: every read until EndRead sees the file as it stood at the first of them,
  // whatever another connection commits meanwhile. Work that reads in several statements and
  // shows one result (a statement of several queries) reads inside one, and writes nothing there.
  // True when one was begun here; false when a transaction is open already (its reads see one
  // state anyway) or the begin failed (the reads then go on one by one, each failing as it would).
  bool BeginRead();
  // Ends the read transaction BeginRead began.
  void EndRead();
  // Whether the file the connection has open is no longer the file its path names: renamed or
  // removed since it was opened, or replaced by another file of that name. Whatever is written
  // then goes into a file no later session opens, or into none at all; so a write transaction or a
  // write outside one is refused (Gone) instead.
  bool FileMoved() const;

  // How long a statement waits for a lock another connection holds before it fails as Busy, for
  // every connection opened afterwards: 5 s unless set.
  static void SetLockWait(int milliseconds);
  // Whether any connection of this program holds a write transaction now: every other copy's
  // write waits for it to end, and then fails as busy.
  static bool AnyHoldsWrite();

  // What the file holds, as far as this connection can tell: two equal stamps taken on it mean that
  // nothing was written to the file in between, through this connection or any other, and that
  // the connection was not opened again meanwhile. A result worked out from the file may be kept
  // under its stamp and used again while the stamp stays the same. Nothing when the connection is
  // closed or the engine cannot say.
  struct ChangeStamp {
    quint64 opening = 0;   // which open of a connection, counted over the whole program
    qint64 changes = 0;    // rows this connection has written since it opened
    qint64 committed = 0;  // the engine's count of the other connections' commits
    qint64 schema = 0;     // the schema's version
    friend bool operator==(const ChangeStamp&, const ChangeStamp&) = default;
  };
  std::optional<ChangeStamp> Stamp();

  qint64 LastInsertRowId() const;
  // The engine's virtual-machine steps over every statement this connection has run: the work a
  // statement did (rows visited, index entries compared), the same however busy the machine is.
  // Tests and benchmarks read its growth around a call.
  qint64 EngineSteps() const { return engineSteps_; }
  const QString& LastError() const { return lastError_; }
  DbFailure LastFailure() const { return lastFailure_; }

  // Copies the whole database into a new file (which must not exist), consistently even while it
  // is in use. The copy keeps the journal mode of the original. `whileSyncing`, when given, runs
  // once the copy is complete at `targetPath`, while its bytes are still being written to the disk
  // (a check of the copy, which the system answers from its memory of them); the copy is on disk
  // when CopyTo returns true. False with nothing left at `targetPath` when any step fails.
  // `log` says how a file in write-ahead-log mode is read (CopyLog).
  bool CopyTo(const QString& targetPath, const std::function<void()>& whileSyncing = {}, CopyLog log = CopyLog::Fold);

  // Puts the open file in write-ahead-log mode, which the file keeps for every later connection:
  // a commit then syncs the log alone instead of a journal and the file. Every connection
  // commits with synchronous=FULL, so a commit that returned survives a power cut either way.
  bool SwitchToWal();
  // Copies everything the write-ahead log holds into the file and empties the log; false when
  // another connection's reading or writing keeps part of it in the log. Nothing to do (true)
  // for a file in rollback-journal mode.
  bool Checkpoint();
  // The engine's quick check of the open file: every page of every tree and of the free list used
  // once, every record readable. Reads only. False, as Damaged with the first thing found, where it
  // finds damage; as any failure where it cannot run.
  bool PagesSound();

 private:
  class Statement;
  bool Prepare(Statement& stmt, const QString& sql, const DbParams& params);
  int Step(Statement& stmt);
  // Adds what `stmt` has done since it was last counted to EngineSteps().
  void CountSteps(Statement& stmt);
  bool Control(const QString& sql);
  // The engine's page-by-page copy of the open database into the new file `building`.
  bool CopyThroughEngine(const QString& building);
  bool WriteRows(const QString& table, const QStringList& columns, int count,
                 const std::function<void(int, DbRowValues&)>& values);
  bool Fail(const QString& message, DbFailure kind = DbFailure::Statement);
  // A write refused because a statement found the file damaged.
  bool FailFoundDamaged();
  enum class Where { File, AsItStands, Memory };
  bool OpenFile(const QString& path, bool allowEmpty, Where where);
  bool FileChanged() const;
  bool StillAsOpened();
  bool FailIfMoved();
  bool FailFromDb();
  bool FailWithCode(const QString& message, int code);
  // Closes the engine's handle as it is set to close.
  void CloseHandle();
  // The write-ahead log beside the file holds anything at all.
  bool LogHoldsFrames() const;

  sqlite3* db_ = nullptr;
  // The last statement Execute ran, kept prepared: a batch of one insert repeated for every row
  // (a month close writes tens of thousands) then parses it once.
  std::unique_ptr<Statement> reused_;
  QString reusedSql_;
  qint64 engineSteps_ = 0;
  QString path_;
  QString lastError_;
  DbFailure lastFailure_ = DbFailure::None;
  int savepointDepth_ = 0;
  bool begunImmediate_ = false;  // the outermost level is a transaction of its own, not a savepoint
  // The file as it was opened, kept while it is open only to be read: another program may change it.
  std::optional<FileStill::Stamp> opened_;
  quint64 opening_ = 0;        // the program's count of opens when this one opened the file
  bool foundDamaged_ = false;  // a statement met damage since the file was opened
  bool logMadeHere_ = false;    // no write-ahead log lay beside the file before this connection opened it
  bool indexMadeHere_ = false;  // nor the log's index
  bool readAsItStands_ = false;  // in the engine's immutable mode, which sees no change of the file
  OpenCheck openCheck_;
};
