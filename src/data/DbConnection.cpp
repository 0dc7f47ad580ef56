#include "data/DbConnection.h"

#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <sqlite3.h>
#include <thread>
#include <unistd.h>

#include "data/DbFileCopy.h"
#include "data/DbFiles.h"
#include "data/FileHelpers.h"
#include "data/FileModes.h"
#include "data/FoundDamaged.h"
#include "data/HeldNotices.h"
#include "data/JetFunctions.h"
#include "data/ModLog.h"
#include "data/OtherProgram.h"
#include "data/WorkNames.h"

// Owns one prepared statement for the length of a call.
class DbConnection::Statement {
 public:
  Statement(sqlite3* db, const QString& sql) {
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    rc_ = sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &stmt_, &tail);
    // One call runs one statement: anything after it other than blanks and comments is refused,
    // so that a value that escaped its quotes can never start a second statement.
    while (rc_ == SQLITE_OK && stmt_ && tail && *tail) {
      sqlite3_stmt* next = nullptr;
      const char* after = nullptr;
      if (sqlite3_prepare_v2(db, tail, -1, &next, &after) != SQLITE_OK || next) {
        sqlite3_finalize(next);
        trailing_ = true;
        break;
      }
      if (after == tail) break;
      tail = after;
    }
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Prepared() const { return rc_ == SQLITE_OK && stmt_ != nullptr; }
  bool Empty() const { return rc_ == SQLITE_OK && stmt_ == nullptr; }  // blanks or comments only
  bool HasTrailingText() const { return trailing_; }
  sqlite3_stmt* get() const { return stmt_; }

  bool Bind(const DbParams& params) {
    if (static_cast<int>(params.size()) != sqlite3_bind_parameter_count(stmt_)) return false;
    for (int i = 0; i < static_cast<int>(params.size()); ++i) {
      const DbValue& v = params[static_cast<size_t>(i)];
      int rc = SQLITE_OK;
      switch (v.kind()) {
        case DbValue::Kind::Empty:
        case DbValue::Kind::Null: rc = sqlite3_bind_null(stmt_, i + 1); break;
        case DbValue::Kind::Integer: rc = sqlite3_bind_int64(stmt_, i + 1, v.ToInt64()); break;
        case DbValue::Kind::Real: rc = sqlite3_bind_double(stmt_, i + 1, v.ToDouble()); break;
        case DbValue::Kind::Text: {
          const QByteArray text = v.ToString().toUtf8();
          rc = sqlite3_bind_text(stmt_, i + 1, text.constData(), static_cast<int>(text.size()),
                                 SQLITE_TRANSIENT);
          break;
        }
        case DbValue::Kind::Blob: {
          const QByteArray blob = v.ToBlob();
          rc = sqlite3_bind_blob(stmt_, i + 1, blob.constData(), static_cast<int>(blob.size()),
                                 SQLITE_TRANSIENT);
          break;
        }
      }
      if (rc != SQLITE_OK) return false;
    }
    return true;
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_ERROR;
  bool trailing_ = false;
};

namespace {

DbValue ColumnValue(sqlite3_stmt* stmt, int column) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER: return DbValue(static_cast<qint64>(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT: return DbValue(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT:
      return DbValue(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                                       sqlite3_column_bytes(stmt, column)));
    case SQLITE_BLOB:
      return DbValue(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, column)),
                                sqlite3_column_bytes(stmt, column)));
    default: return DbValue::Null();
  }
}

DbFailure DbConnectionKindOf(int code) {
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT: return DbFailure::Damaged;
    case SQLITE_ERROR:
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_RANGE:
    case SQLITE_TOOBIG:
    case SQLITE_SCHEMA: return DbFailure::Statement;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH: return DbFailure::ReadOnly;
    case SQLITE_FULL: return DbFailure::DiskFull;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return DbFailure::Busy;
    default: return DbFailure::Unavailable;  // cannot open, I/O error, memory
  }
}

}  // namespace

static std::atomic<int>& LockWait() {
  static std::atomic<int> milliseconds{5000};
  return milliseconds;
}

// Every open of a connection in the program, counted: a connection opened again may find its
// file changed while it was closed, where nothing it counts itself would show it.
static std::atomic<quint64>& ConnectionOpenings() {
  static std::atomic<quint64> opened{0};
  return opened;
}

namespace {

// Every connection alive in the program, for the question whether one of them holds a write.
struct LiveConnections {
  std::mutex mutex;
  std::vector<const DbConnection*> all;
};
LiveConnections& Live() {
  // Never destroyed: connections that outlive the program's statics still leave it.
  static auto* live = new LiveConnections;
  return *live;
}
void Enlist(const DbConnection* connection) {
  const std::lock_guard<std::mutex> hold(Live().mutex);
  Live().all.push_back(connection);
}
void Dismiss(const DbConnection* connection) {
  const std::lock_guard<std::mutex> hold(Live().mutex);
  std::erase(Live().all, connection);
}

}  // namespace

void OtherProgram::StandIn(const DbConnection& connection) { Dismiss(&connection); }

DbConnection::DbConnection() { Enlist(this); }
DbConnection::DbConnection(QString path) : path_(std::move(path)) { Enlist(this); }
DbConnection::~DbConnection() {
  Close();
  Dismiss(this);
}

bool DbConnection::AnyHoldsWrite() {
  const std::lock_guard<std::mutex> hold(Live().mutex);
  return std::any_of(Live().all.begin(), Live().all.end(), [](const DbConnection* connection) {
    return connection->db_ && sqlite3_txn_state(connection->db_, nullptr) == SQLITE_TXN_WRITE;
  });
}

bool DbConnection::Fail(const QString& message, DbFailure kind) {
  // Pages another program rewrote under a read look damaged to the engine; a file that is no longer
  // the one opened is not to be judged on it, let alone restored over.
  const bool changed = kind == DbFailure::Damaged && FileChanged();
  lastError_ = changed ? QStringLiteral("the file was changed by another program since it was opened (") + message +
                             QStringLiteral("): ") + path_
                       : message;
  lastFailure_ = changed ? DbFailure::Changed : kind;
  // A file found damaged is left as it stands: nothing more is written to it through this
  // connection, and its close leaves the log beside it, which may hold the last work in it.
  if (lastFailure_ == DbFailure::Damaged) HoldAsDamaged();
  return false;
}

void DbConnection::HoldAsDamaged() {
  if (!db_ || foundDamaged_) return;
  foundDamaged_ = true;
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // Closed and opened again (the set reopened after a restore that did not take its place, a log
  // settled), the file is still the damaged one: the next connection holds it too.
  if (!path_.isEmpty()) FoundDamaged::Note(path_);
}

bool DbConnection::FailFoundDamaged() {
  return Fail(QStringLiteral("the file was found damaged; nothing more is written to it: ") + path_, DbFailure::Damaged);
}

bool DbConnection::FailWithCode(const QString& message, int code) { return Fail(message, DbConnectionKindOf(code)); }

bool DbConnection::FileChanged() const {
  if (!opened_) return false;
  if (FileStill::StampOf(path_) != opened_) return true;
  // Read as it stands, the file had no log or journal beside it when it was opened. Mode bits keep
  // out every user but the superuser: a copy of the program run as root saves into such a set all
  // the same, its commits in a log the file itself does not show until a checkpoint.
  return readAsItStands_ && (QFileInfo::exists(path_ + QStringLiteral("-wal")) ||
                             QFileInfo::exists(path_ + QStringLiteral("-journal")));
}

// A file read as it stands tells the engine nothing of a change: each statement makes sure it reads
// the file that was opened, before and after its reading, so that no answer mixes two states of it.
// A file only to be read is held by no lock of this program's between two reads (none at all in
// rollback-journal mode): its owner may put another file in its place meanwhile, as a restore does,
// and every later answer would come from the file put aside.
bool DbConnection::StillAsOpened() {
  if (opened_ && FileMoved()) {
    return Fail(QStringLiteral("the file was renamed, removed or replaced since it was opened: ") + path_,
                DbFailure::Gone);
  }
  if (!readAsItStands_ || !FileChanged()) return true;
  return Fail(QStringLiteral("the file was changed by another program since it was opened: ") + path_,
              DbFailure::Changed);
}

bool DbConnection::FailFromDb() {
  if (!db_) return Fail(QStringLiteral("connection is closed"), DbFailure::Unavailable);
  return FailWithCode(QString::fromUtf8(sqlite3_errmsg(db_)), sqlite3_extended_errcode(db_));
}

bool DbConnection::Open(const QString& path, bool allowEmpty) { return OpenFile(path, allowEmpty, Where::File); }

bool DbConnection::OpenAsItStands(const QString& path) { return OpenFile(path, false, Where::AsItStands); }

bool DbConnection::OpenInMemory() { return OpenFile(QString(), true, Where::Memory); }

bool DbConnection::OpenFile(const QString& path, bool allowEmpty, Where where) {
  const Where asked = where;
  Close();
  path_ = path;
  if (where != Where::Memory) {
    if (path.isEmpty()) return Fail(QStringLiteral("no database file named"), DbFailure::Unavailable);
    // A connection never creates a database: a missing file is an error, as it always was.
    if (!QFileInfo(path).isFile()) {
      return Fail(QStringLiteral("database file not found: ") + path, DbFailure::Unavailable);
    }
  }
  // The engine plays a log into its file at the first read and at the last close, before and
  // whatever it makes of the file: into a file whose header is gone it would write the log's pages
  // and delete the log, which may be all that is left of the last work in it; beside an empty file
  // it deletes the log unread. Such a file is damaged, and left as it stands with its log.
  if (where == Where::File && DbFiles::HasLog(path) && QFileInfo(path).isReadable() && !DbFiles::HeaderSound(path)) {
    return Fail(QStringLiteral("the file's header is damaged and a log or journal lies beside it: ") + path,
                DbFailure::Damaged);
  }
  // A file this user may only read, in a folder he may write: the engine would make its log and the
  // log's index beside it with his name and the file's mode, which its owner (and anyone else who
  // may write it) then cannot write, and so could not save into the set until they were removed by
  // hand. Nothing is made beside it: with no log beside it, everything committed is in the file, and
  // it is read as it stands, each read making sure the file is still as opened (the set's lock, held
  // while it is open, keeps every copy of the program from changing it meanwhile). A log and its
  // index beside it are read as they are, through the engine, which then makes nothing new. A log
  // without its index, or a journal, only a writer settles.
  const bool onlyToRead = where == Where::File && ::access(QFile::encodeName(path).constData(), W_OK) != 0 &&
                          errno == EACCES && QFileInfo(QFileInfo(path).path()).isWritable();
  if (onlyToRead) {
    const bool log = QFileInfo::exists(path + QStringLiteral("-wal"));
    if (QFileInfo::exists(path + QStringLiteral("-journal")) ||
        (log && !QFileInfo::exists(path + QStringLiteral("-shm")))) {
      return Fail(QStringLiteral("a log or journal beside the file that only a writer can settle: ") + path,
                  DbFailure::Unsettled);
    }
    if (!log) where = Where::AsItStands;
  }
  if (where == Where::AsItStands) {
    // Reached through a link, the engine takes the log and journal beside the file the link leads
    // to: that file is the one looked at here and watched for a change.
    if (asked == Where::AsItStands) path_ = QFileInfo(path).canonicalFilePath();
    if (QFileInfo::exists(path_ + QStringLiteral("-wal")) || QFileInfo::exists(path_ + QStringLiteral("-journal"))) {
      return Fail(QStringLiteral("a log or journal lies beside the file: ") + path_, DbFailure::Unsettled);
    }
  }
  // Taken before the first read: a change after it may meet any read.
  opened_ = FileStill::StampOf(path);
  logMadeHere_ = where == Where::File && !QFileInfo::exists(path + QStringLiteral("-wal"));
  indexMadeHere_ = where == Where::File && !QFileInfo::exists(path + QStringLiteral("-shm"));

  // Reading the schema here makes a file that is not a database fail now, not at the first query;
  // an empty file (a truncated copy) opens as a database without tables and is refused too.
  // synchronous=FULL is set here and not left to the engine's build: some builds default write-
  // ahead-log files to NORMAL, which may lose the last commits at a power cut. The size limit
  // keeps a log that one large transaction grew from staying large after its checkpoint.
  char* message = nullptr;
  int tables = 0;
  const auto attempt = [&](const QByteArray& name, int flags) {
    sqlite3* db = nullptr;
    // Each connection lives on the thread that opened it: the engine's own lock around every call
    // would only cost time, on every value of every row read.
    const int rc = sqlite3_open_v2(name.constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      FailWithCode(db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory"), rc);
      sqlite3_close(db);
      return false;
    }
    db_ = db;
    opening_ = ++ConnectionOpenings();
    // Until the file has been read as a database, a close leaves a log beside it where it is.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db_, LockWait().load());
    sqlite3_extended_result_codes(db_, 1);
    const auto count = [](void* out, int, char** values, char**) {
      *static_cast<int*>(out) = values[0] ? std::atoi(values[0]) : 0;
      return 0;
    };
    sqlite3_free(message);
    message = nullptr;
    // A year file is tens of megabytes, a busy year's over a hundred; books read a busy account's
    // lines all over it, and a page kept in memory is no system call. A cache smaller than what a
    // book reads keeps none of it for the next reading: each reading then asks the system for every
    // page again, and a year four times the size costs far more than four times as much. The cache
    // holds the whole file, from 32 MiB up to 256 MiB; the engine takes its pages only as they are
    // read.
    const qint64 cacheKib = std::clamp<qint64>(QFileInfo(path).size() / 1024 + 1, 32768, 262144);
    const QByteArray setup = "PRAGMA foreign_keys=ON; PRAGMA synchronous=FULL; PRAGMA journal_size_limit=4194304;"
                             " PRAGMA cache_size=-" + QByteArray::number(cacheKib) +
                             "; SELECT count(*) FROM sqlite_master;";
    return sqlite3_exec(db_, setup.constData(), count, &tables, &message) == SQLITE_OK;
  };
  const auto asItStands = [&path]() -> QByteArray {
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() + "?immutable=1";
  };
  bool read = where == Where::Memory       ? attempt(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)
              : where == Where::AsItStands ? attempt(asItStands(), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI)
                                           : attempt(path.toUtf8(), SQLITE_OPEN_READWRITE);
  if (!db_) return false;
  readAsItStands_ = where == Where::AsItStands;
  // A file with a write-ahead log cannot be read where its index cannot be made beside it (a
  // read-only folder). With no log or journal left beside it, everything committed is in the file
  // itself. Where nobody at all can change it, it is read as it stands, and every write is refused
  // as one to a read-only file. Where its owner still can, it is not read: read as it stands it
  // would go on showing the file as it was opened, and the owner's next checkpoint or backup would
  // rewrite pages under a read.
  const bool noIndex = where == Where::File && !read &&
                       DbConnectionKindOf(sqlite3_extended_errcode(db_)) != DbFailure::Damaged &&
                       !QFileInfo(QFileInfo(path).path()).isWritable() &&
                       !QFileInfo::exists(path + QStringLiteral("-wal")) &&
                       !QFileInfo::exists(path + QStringLiteral("-journal"));
  // What a writer killed in its work left beside the file is settled by the next writer: the index
  // of a log made again, or the half of a transaction in a journal undone. Neither can be done
  // where nothing can be written, and the file without them is not what its writers committed. A
  // file this user may not read at all is told as such by whoever opened it.
  const bool unsettled =
      where == Where::File && !read && !QFileInfo(QFileInfo(path).path()).isWritable() &&
      DbFiles::Unreadable(path).isEmpty() &&
      (DbConnectionKindOf(sqlite3_extended_errcode(db_)) == DbFailure::ReadOnly ||
       DbConnectionKindOf(sqlite3_extended_errcode(db_)) == DbFailure::Unavailable) &&
      ((QFileInfo::exists(path + QStringLiteral("-wal")) && !QFileInfo::exists(path + QStringLiteral("-shm"))) ||
       QFileInfo::exists(path + QStringLiteral("-journal")));
  if (unsettled) {
    const QString engine = message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errmsg(db_));
    sqlite3_free(message);
    Close();
    return Fail(QStringLiteral("a log or journal beside the file that only a writer can settle (") + engine +
                    QStringLiteral("): ") + path,
                DbFailure::Unsettled);
  }
  if (noIndex && !FileStill::NobodyCanWrite(path)) {
    sqlite3_free(message);
    Close();
    return Fail(QStringLiteral("its owner can still change the file, and no index of its log can be made beside it: ") +
                    path,
                DbFailure::CannotFollow);
  }
  if (noIndex) {
    sqlite3_close(db_);
    db_ = nullptr;
    read = attempt(asItStands(), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    if (!db_) return false;
    readAsItStands_ = true;
  }
  const bool sound = read && JetFunctions::Register(db_) && (tables > 0 || allowEmpty);
  if (!read) {
    FailWithCode(message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errmsg(db_)),
                 sqlite3_extended_errcode(db_));
  } else if (tables == 0 && !allowEmpty) {
    Fail(QStringLiteral("the file holds no tables: ") + path, DbFailure::Damaged);
  } else if (!sound) {
    FailFromDb();
  }
  sqlite3_free(message);
  if (!sound || !StillAsOpened()) {
    if (lastFailure_ == DbFailure::Damaged) {
      CloseKeepingLog();
    } else {
      Close();
    }
    return false;
  }
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  if (asked == Where::File && openCheck_ && openCheck_(*this)) HoldAsDamaged();
  if (!IsReadOnly()) opened_.reset();
  if (where != Where::Memory && FoundDamaged::Known(path_)) HoldAsDamaged();
  return true;
}

void DbConnection::CloseKeepingLog() {
  if (!db_) return;
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  const bool logMadeHere = logMadeHere_;
  const bool indexMadeHere = indexMadeHere_;
  CloseHandle();
  // What this open made beside the file goes with it, a log it began empty and the log's index:
  // nobody else had the file open then. A log that was there stays as it stands.
  const QString log = path_ + QStringLiteral("-wal");
  if (logMadeHere && QFileInfo(log).size() == 0) QFile::remove(log);
  if (indexMadeHere) QFile::remove(path_ + QStringLiteral("-shm"));
}

bool DbConnection::IsReadOnly() const { return db_ && sqlite3_db_readonly(db_, "main") == 1; }

bool DbConnection::EnsureOpen() { return IsOpen() || Open(path_); }

void DbConnection::Close() {
  if (!db_) return;
  // A file found damaged keeps the log beside it, which may hold the last work in it. An empty log
  // holds nothing to play into the file: it goes as after any close.
  if (foundDamaged_ && !LogHoldsFrames()) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  CloseHandle();
}

bool DbConnection::LogHoldsFrames() const { return QFileInfo(path_ + QStringLiteral("-wal")).size() > 0; }

void DbConnection::CloseHandle() {
  if (!db_) return;
  if (InTransaction()) {
    // Closing undoes the open transaction; whoever began it has lost its work, and should be told.
    ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("DbConnection"),
                                            QStringLiteral("closed with an open transaction, rolled back: ") + path_));
  }
  reused_.reset();
  sqlite3_close_v2(db_);
  db_ = nullptr;
  savepointDepth_ = 0;
  opened_.reset();
  readAsItStands_ = false;
  foundDamaged_ = false;
}

namespace {

// Transactions belong to Begin, Commit and Rollback alone: a raw COMMIT or ROLLBACK would end a
// caller's transaction behind its back.
bool IsTransactionControl(const QString& sql) {
  static const QStringList words{QStringLiteral("BEGIN"),     QStringLiteral("COMMIT"),
                                 QStringLiteral("END"),       QStringLiteral("ROLLBACK"),
                                 QStringLiteral("SAVEPOINT"), QStringLiteral("RELEASE")};
  const QString first = sql.trimmed().section(QLatin1Char(' '), 0, 0).section(QLatin1Char(';'), 0, 0);
  return words.contains(first, Qt::CaseInsensitive);
}

}  // namespace

bool DbConnection::Prepare(Statement& stmt, const QString& sql, const DbParams& params) {
  if (sql.trimmed().isEmpty()) return Fail(QStringLiteral("empty statement"));
  if (IsTransactionControl(sql)) return Fail(QStringLiteral("transactions go through Begin, Commit and Rollback: ") + sql);
  if (stmt.Empty()) return Fail(QStringLiteral("empty statement"));
  if (!stmt.Prepared()) return FailFromDb();
  if (stmt.HasTrailingText()) return Fail(QStringLiteral("more than one statement: ") + sql);
  if (!stmt.Bind(params)) return Fail(QStringLiteral("wrong number of values for: ") + sql);
  return StillAsOpened();
}

int DbConnection::Execute(const QString& sql, const DbParams& params) {
  if (!EnsureOpen()) return -1;
  // A statement outside a transaction is a transaction of its own; one inside was checked as the
  // transaction began.
  if (sqlite3_get_autocommit(db_) && !FailIfMoved()) return -1;
  if (reused_ && reusedSql_ == sql) {
    sqlite3_clear_bindings(reused_->get());
    if (!reused_->Bind(params)) return Fail(QStringLiteral("wrong number of values for: ") + sql), -1;
  } else {
    reused_.reset();
    auto stmt = std::make_unique<Statement>(db_, sql);
    if (!Prepare(*stmt, sql, params)) return -1;
    reused_ = std::move(stmt);
    reusedSql_ = sql;
  }
  if (foundDamaged_ && !sqlite3_stmt_readonly(reused_->get())) return FailFoundDamaged(), -1;
  const int changed = Step(*reused_);
  // A finished statement holds no lock and no snapshot, so it may wait here for the next call.
  sqlite3_reset(reused_->get());
  return changed;
}

template <typename Bind>
void DbRowValues::AddNumber(Held::Kind kind, quint64 bits, Bind bind) {
  const auto at = static_cast<size_t>(bound_++);
  if (held_.size() <= at) held_.resize(at + 1);
  Held& held = held_[at];
  if (held.kind == kind && held.bits == bits) return;
  if (bind(bound_) == SQLITE_OK) {
    held = {kind, bits};
  } else {
    held = {};
    ok_ = false;
  }
}

void DbRowValues::Add(int value) {
  AddNumber(Held::Kind::Integer, static_cast<quint64>(value),
            [&](int place) { return sqlite3_bind_int64(stmt_, place, value); });
}

void DbRowValues::Add(double value) {
  // Compared by their bits: 0 and -0 are bound apart, as the engine keeps them.
  AddNumber(Held::Kind::Real, std::bit_cast<quint64>(value),
            [&](int place) { return sqlite3_bind_double(stmt_, place, value); });
}

void DbRowValues::Add(const QString& value) {
  if (held_.size() > static_cast<size_t>(bound_)) held_[static_cast<size_t>(bound_)] = {};
  const qsizetype offset = texts_.size();
  texts_.resize(offset + value.size() * 3);
  QStringEncoder utf8(QStringEncoder::Utf8);
  const char* end = utf8.appendToBuffer(texts_.data() + offset, value);
  texts_.resize(end - texts_.constData());
  textsAt_.push_back({++bound_, offset, texts_.size() - offset});
}

void DbRowValues::Start(sqlite3_stmt* stmt, bool sameStatement) {
  if (!sameStatement) held_.clear();
  stmt_ = stmt;
  bound_ = 0;
  texts_.resize(0);
  textsAt_.clear();
}

void DbRowValues::BindTexts() {
  for (const TextAt& t : textsAt_)
    if (sqlite3_bind_text(stmt_, t.index, texts_.constData() + t.offset, static_cast<int>(t.length), SQLITE_STATIC) !=
        SQLITE_OK)
      ok_ = false;
}

int DbConnection::InsertRows(const QString& table, const QStringList& columns, int count,
                             const std::function<void(int, DbRowValues&)>& values) {
  if (count <= 0) return EnsureOpen() ? 0 : -1;
  if (!Begin()) return -1;
  if (WriteRows(table, columns, count, values) && Commit()) return count;
  // The failure's reason, not the rollback's.
  const QString why = lastError_;
  const DbFailure kind = lastFailure_;
  Rollback();
  Fail(why, kind);
  return -1;
}

bool DbConnection::WriteRows(const QString& table, const QStringList& columns, int count,
                             const std::function<void(int, DbRowValues&)>& values) {
  // A hundred rows a statement: the engine's own work per statement then hardly counts, and the
  // values stay far below its limit. A failing row stops its statement where it is (OR FAIL) and
  // the call's own savepoint takes every row back. A statement able to undo its own rows would
  // first copy aside each page it writes, again for every statement: that made the writing of a
  // period's item rows take two thirds as long again.
  const int width = static_cast<int>(columns.size());
  const int perStatement = std::max(1, std::min(100, sqlite3_limit(db_, SQLITE_LIMIT_VARIABLE_NUMBER, -1) / width));
  const QString head = QStringLiteral("INSERT OR FAIL INTO ") + table + QStringLiteral(" (") +
                       columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES ");
  const QString row =
      QLatin1Char('(') + QStringList(width, QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')');
  // Declared before the statement, so that the texts it points to outlive it.
  DbRowValues bound;
  std::unique_ptr<Statement> stmt;
  int rowsOfStatement = 0;
  for (int done = 0; done < count;) {
    const int rows = std::min(perStatement, count - done);
    // Only the last statement may have fewer rows: two are prepared at most.
    const bool sameStatement = rows == rowsOfStatement;
    if (!sameStatement) {
      stmt = std::make_unique<Statement>(db_, head + QStringList(rows, row).join(QStringLiteral(", ")));
      if (!stmt->Prepared()) return FailFromDb();
      rowsOfStatement = rows;
    }
    bound.Start(stmt->get(), sameStatement);
    for (int i = done; i < done + rows; ++i) values(i, bound);
    bound.BindTexts();
    if (!bound.ok_ || bound.bound_ != rows * width) return Fail(QStringLiteral("wrong values for the rows of ") + table);
    const int written = Step(*stmt);
    sqlite3_reset(stmt->get());
    if (written < 0) return false;
    done += rows;
  }
  return true;
}

bool DbConnection::Control(const QString& sql) {
  Statement stmt(db_, sql);
  if (!stmt.Prepared()) return FailFromDb();
  return Step(stmt) >= 0;
}

int DbConnection::Step(Statement& stmt) {
  // Records affected counts the rows the statement itself changed, as before: not the lines a
  // cascade removed with them, and nothing for statements that change no rows (DDL, SELECT).
  const sqlite3_int64 before = sqlite3_total_changes64(db_);
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
  }
  CountSteps(stmt);
  if (rc != SQLITE_DONE) {
    FailFromDb();
    return -1;
  }
  return sqlite3_total_changes64(db_) == before ? 0 : sqlite3_changes(db_);
}

void DbConnection::CountSteps(Statement& stmt) {
  engineSteps_ += sqlite3_stmt_status(stmt.get(), SQLITE_STMTSTATUS_VM_STEP, 1);
}

std::optional<Recordset> DbConnection::Query(const QString& sql, const DbParams& params) {
  if (!EnsureOpen()) return std::nullopt;
  Statement stmt(db_, sql);
  if (!Prepare(stmt, sql, params)) return std::nullopt;

  const int columns = sqlite3_column_count(stmt.get());
  QStringList names;
  for (int c = 0; c < columns; ++c) names << QString::fromUtf8(sqlite3_column_name(stmt.get(), c));
  std::vector<std::vector<DbValue>> rows;
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    std::vector<DbValue> row;
    row.reserve(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) row.push_back(ColumnValue(stmt.get(), c));
    rows.push_back(std::move(row));
  }
  CountSteps(stmt);
  if (rc != SQLITE_DONE) {
    FailFromDb();
    return std::nullopt;
  }
  if (!StillAsOpened()) return std::nullopt;
  return Recordset(std::move(names), std::move(rows));
}

qint64 DbRow::Int64(int column) const { return sqlite3_column_int64(stmt_, column); }

double DbRow::Double(int column) const { return sqlite3_column_double(stmt_, column); }

QString DbRow::Text(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  return QString::fromUtf8(text, sqlite3_column_bytes(stmt_, column));
}

QByteArrayView DbRow::Utf8(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  return {text, sqlite3_column_bytes(stmt_, column)};
}

DbValue DbRow::Value(int column) const { return ColumnValue(stmt_, column); }

bool DbRow::IsText(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_TEXT; }

DbField DbRow::Field(int column) const { return DbField(sqlite3_column_value(stmt_, column)); }

DbValue::Kind DbField::Kind() const {
  switch (sqlite3_value_type(value_)) {
    case SQLITE_INTEGER: return DbValue::Kind::Integer;
    case SQLITE_FLOAT: return DbValue::Kind::Real;
    case SQLITE_TEXT: return DbValue::Kind::Text;
    case SQLITE_BLOB: return DbValue::Kind::Blob;
    default: return DbValue::Kind::Null;
  }
}

qint64 DbField::Int64() const { return sqlite3_value_int64(value_); }

double DbField::Double() const { return sqlite3_value_double(value_); }

QByteArrayView DbField::Utf8() const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value_));
  return {text, sqlite3_value_bytes(value_)};
}

DbValue DbField::Value() const {
  switch (sqlite3_value_type(value_)) {
    case SQLITE_INTEGER: return DbValue(static_cast<qint64>(sqlite3_value_int64(value_)));
    case SQLITE_FLOAT: return DbValue(sqlite3_value_double(value_));
    case SQLITE_TEXT: return DbValue(QString::fromUtf8(Utf8()));
    case SQLITE_BLOB:
      return DbValue(QByteArray(static_cast<const char*>(sqlite3_value_blob(value_)), sqlite3_value_bytes(value_)));
    default: return DbValue::Null();
  }
}

bool DbConnection::ForEachRow(const QString& sql, const DbParams& params,
                              const std::function<void(const DbRow&)>& row) {
  if (!EnsureOpen()) return false;
  Statement stmt(db_, sql);
  if (!Prepare(stmt, sql, params)) return false;
  const DbRow current(stmt.get());
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) row(current);
  CountSteps(stmt);
  return rc == SQLITE_DONE ? StillAsOpened() : FailFromDb();
}

bool DbConnection::ExecuteScript(const QString& script) {
  if (!EnsureOpen()) return false;
  char* message = nullptr;
  const int rc = sqlite3_exec(db_, script.toUtf8().constData(), nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    FailWithCode(message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errmsg(db_)), rc);
    sqlite3_free(message);
    return false;
  }
  return true;
}

bool DbConnection::FileMoved() const {
  int moved = 0;
  return db_ && sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
}

bool DbConnection::FailIfMoved() {
  if (!FileMoved()) return true;
  return Fail(QStringLiteral("the file was renamed, removed or replaced since it was opened: ") + path_, DbFailure::Gone);
}

bool DbConnection::Begin() {
  if (!EnsureOpen()) return false;
  // Something outside this class (a full disk, a conflict) may have ended the transaction.
  const bool outermost = sqlite3_get_autocommit(db_) != 0;
  if (outermost) savepointDepth_ = 0;
  if (outermost && !FailIfMoved()) return false;
  if (foundDamaged_) return FailFoundDamaged();
  // The outermost level takes the write lock at once. A transaction that reads before it writes
  // would otherwise ask for the lock only at its first write, and the engine refuses that at once,
  // without the busy wait, while another connection holds it: a moment's lock would fail the work.
  if (!Control(outermost ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT sp%1").arg(savepointDepth_ + 1))) {
    return false;
  }
  if (savepointDepth_ == 0) begunImmediate_ = outermost;
  ++savepointDepth_;
  return true;
}

bool DbConnection::Commit() {
  if (!IsOpen() || savepointDepth_ == 0 || sqlite3_get_autocommit(db_)) {
    savepointDepth_ = 0;
    return Fail(QStringLiteral("no transaction to commit"));
  }
  const bool ends = savepointDepth_ == 1 && begunImmediate_;
  if (!Control(ends ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE sp%1").arg(savepointDepth_))) {
    return false;
  }
  --savepointDepth_;
  if (ends) ModCommon::ShowHeldNotices();
  return true;
}

bool DbConnection::Rollback() {
  if (!IsOpen() || savepointDepth_ == 0 || sqlite3_get_autocommit(db_)) {
    savepointDepth_ = 0;
    return Fail(QStringLiteral("no transaction to roll back"));
  }
  if (savepointDepth_ == 1) {
    // The outermost level ends the transaction itself: rolling back to its savepoint and
    // releasing it would commit an empty transaction, which still rewrites the file's header.
    savepointDepth_ = 0;
    const bool undone = Control(QStringLiteral("ROLLBACK"));
    ModCommon::ShowHeldNotices();
    return undone;
  }
  const QString name = QStringLiteral("sp%1").arg(savepointDepth_);
  const bool undone = Control(QStringLiteral("ROLLBACK TO ") + name);
  const bool released = Control(QStringLiteral("RELEASE ") + name);
  --savepointDepth_;
  return undone && released;
}

bool DbConnection::BeginRead() {
  if (!EnsureOpen() || sqlite3_get_autocommit(db_) == 0) return false;
  // A deferred transaction takes no lock: the engine fixes its view of the file at the first read.
  return Control(QStringLiteral("BEGIN DEFERRED"));
}

void DbConnection::EndRead() {
  if (db_ && sqlite3_get_autocommit(db_) == 0) Control(QStringLiteral("COMMIT"));
}

bool DbConnection::InTransaction() const { return db_ && sqlite3_get_autocommit(db_) == 0; }

void DbConnection::SetLockWait(int milliseconds) { LockWait().store(milliseconds); }

std::optional<DbConnection::ChangeStamp> DbConnection::Stamp() {
  if (!db_) return std::nullopt;
  const auto pragma = [this](const char* sql) -> std::optional<qint64> {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
      sqlite3_finalize(stmt);
      return std::nullopt;
    }
    const bool read = sqlite3_step(stmt) == SQLITE_ROW;
    const qint64 value = read ? sqlite3_column_int64(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    if (!read) return std::nullopt;
    return value;
  };
  const std::optional<qint64> committed = pragma("PRAGMA data_version");
  const std::optional<qint64> schema = committed ? pragma("PRAGMA schema_version") : std::nullopt;
  if (!schema) return std::nullopt;
  return ChangeStamp{opening_, sqlite3_total_changes64(db_), *committed, *schema};
}

qint64 DbConnection::LastInsertRowId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

bool DbConnection::SwitchToWal() {
  if (!EnsureOpen()) return false;
  const auto mode = Query(QStringLiteral("PRAGMA journal_mode=WAL"));
  if (!mode) return false;
  if (mode->RecordCount() == 0 || mode->Value(0, 0).ToString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
    return Fail(QStringLiteral("the file cannot keep a write-ahead log: ") + path_, DbFailure::Unavailable);
  }
  return true;
}

bool DbConnection::PagesSound() {
  if (!EnsureOpen()) return false;
  const auto verdict = Query(QStringLiteral("PRAGMA quick_check"));
  if (!verdict) return false;
  const QString first = verdict->RecordCount() > 0 ? verdict->Value(0, 0).ToString() : QString();
  return first == QLatin1String("ok") || Fail(QStringLiteral("quick check: ") + first, DbFailure::Damaged);
}

bool DbConnection::Checkpoint() {
  if (!EnsureOpen()) return false;
  // The log of a file found damaged may hold the last work in it: it stays as it stands.
  if (foundDamaged_ && LogHoldsFrames()) return FailFoundDamaged();
  const auto result = Query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
  if (!result) return false;
  // One row: whether it was kept from finishing, the log's frames, the frames copied.
  if (result->RecordCount() > 0 && result->Value(0, 0).ToInt() != 0) {
    return Fail(QStringLiteral("the write-ahead log is in use: ") + path_, DbFailure::Busy);
  }
  return true;
}

bool DbConnection::CopyThroughEngine(const QString& building) {
  sqlite3* target = nullptr;
  bool ok = sqlite3_open_v2(building.toUtf8().constData(), &target,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
  if (ok) {
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", db_, "main");
    ok = backup != nullptr;
    if (backup) {
      ok = sqlite3_backup_step(backup, -1) == SQLITE_DONE;
      ok = sqlite3_backup_finish(backup) == SQLITE_OK && ok;
    }
  }
  if (!ok) {
    if (target) {
      FailWithCode(QString::fromUtf8(sqlite3_errmsg(target)), sqlite3_extended_errcode(target));
    } else {
      Fail(QStringLiteral("out of memory"), DbFailure::Unavailable);
    }
  }
  sqlite3_close(target);
  return ok;
}

bool DbConnection::CopyTo(const QString& targetPath, const std::function<void()>& whileSyncing, CopyLog log) {
  if (!EnsureOpen()) return false;
  // Copied under a temporary name and moved into place when complete: a failed copy must not
  // leave a file that looks like a database.
  const QString building = WorkNames::EngineCopy(targetPath);
  QFile::remove(building);
  DbFiles::RemoveCompanions(building);
  // The file's own bytes, where it can be held still without waiting for anybody; otherwise the
  // engine's copy, which takes a consistent copy whatever the others do.
  int written = -1;
  DbFileCopy::Failure failure;
  sqlite3_busy_timeout(db_, 0);
  const DbFileCopy::Outcome bytes =
      log == CopyLog::Keep ? DbFileCopy::Outcome::NotStill
                           : DbFileCopy::CopyHeldStill(db_, path_, building, &written, &failure, log == CopyLog::Fold);
  sqlite3_busy_timeout(db_, LockWait().load());
  bool ok = bytes == DbFileCopy::Outcome::Copied;
  if (bytes == DbFileCopy::Outcome::Failed) FailWithCode(failure.why, failure.code);
  if (bytes == DbFileCopy::Outcome::NotStill) ok = CopyThroughEngine(building);
  ok = ok && StillAsOpened();
  // The engine makes a new database 0644 less the mask, which leaves out the group's writing where
  // the books were opened to a group on purpose: the copy is made as any other file is. A file
  // system that keeps no modes (a FAT drive) refuses; its files are what its mount makes them.
  if (ok) FileModes::SetMode(building, FileModes::NewFileMode());
  if (ok && QFile::exists(targetPath)) {
    ok = Fail(QStringLiteral("the file exists already: ") + targetPath, DbFailure::Unavailable);
  }
  if (ok && !QFile::rename(building, targetPath)) {
    ok = Fail(QStringLiteral("cannot create ") + targetPath, DbFailure::ReadOnly);
  }
  if (ok) {
    // The bytes written go to the disk while the caller reads the copy, which it may do from the
    // system's memory of them; the copy counts only once both are done.
    bool synced = true;
    {
      std::optional<std::jthread> syncing;
      if (written >= 0) syncing.emplace([written, &synced] { synced = ::fsync(written) == 0; });
      if (whileSyncing) whileSyncing();
    }
    if (!synced) {
      Fail(QStringLiteral("cannot write ") + targetPath + QStringLiteral(" to the disk"), DbFailure::Unavailable);
      ok = false;
      QFile::remove(targetPath);
      DbFiles::RemoveCompanions(targetPath);
    }
  }
  if (written >= 0) ::close(written);
  if (ok) ModCommon::SyncToDisk(QFileInfo(targetPath).absolutePath(), true);
  if (!ok) {
    QFile::remove(building);
    DbFiles::RemoveCompanions(building);
  }
  return ok;
}
