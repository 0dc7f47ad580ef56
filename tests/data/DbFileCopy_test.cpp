// A database copied as its file's bytes: only while the file alone is the database and nothing can
// change it until the last byte is read; otherwise nothing is written and the caller copies through
// the engine.

#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <unistd.h>
#include <utility>

#include "data/DbCheck.h"
#include "data/DbConnection.h"
#include "data/DbFileCopy.h"

namespace {

bool RunSql(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// The first value of the first row; -1 when the statement fails.
qint64 ValueOf(sqlite3* db, const char* sql) {
  qint64 value = -1;
  const auto first = [](void* out, int, char** values, char**) {
    *static_cast<qint64*>(out) = values[0] ? QByteArray(values[0]).toLongLong() : 0;
    return 0;
  };
  return sqlite3_exec(db, sql, first, &value, nullptr) == SQLITE_OK ? value : -1;
}

sqlite3* OpenRaw(const QString& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  return db;
}

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The rows a copy holds; -1 when it is not a sound database.
qint64 RowsOfCopy(const QString& path) {
  DbConnection copy;
  QString why;
  if (!DbCheck::IsSound(copy, path, &why)) return -1;
  const auto rows = copy.Query(QStringLiteral("SELECT count(*) FROM Line"));
  return rows ? rows->Value(0, 0).ToInt64() : -1;
}

// Runs an action at the first read of more than a page from one connection's database file: the
// copy's reading of the file's bytes, once the file is held still. The file's own methods are
// taken over for as long as this lives.
class AtFirstBulkRead {
 public:
  AtFirstBulkRead(sqlite3* db, std::function<void()> action) {
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file_) != SQLITE_OK || !file_) return;
    original_ = file_->pMethods;
    hooked_ = *original_;
    hooked_.xRead = [](sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
      if (amount > 65536 && Pending()) std::exchange(Pending(), {})();
      return Original()->xRead(file, buffer, amount, offset);
    };
    Pending() = std::move(action);
    Original() = original_;
    file_->pMethods = &hooked_;
  }
  ~AtFirstBulkRead() {
    if (file_ && original_) file_->pMethods = original_;
    Pending() = {};
  }
  AtFirstBulkRead(const AtFirstBulkRead&) = delete;
  AtFirstBulkRead& operator=(const AtFirstBulkRead&) = delete;
  bool Ran() const { return !Pending(); }

 private:
  static std::function<void()>& Pending() {
    static std::function<void()> action;
    return action;
  }
  static const sqlite3_io_methods*& Original() {
    static const sqlite3_io_methods* methods = nullptr;
    return methods;
  }
  sqlite3_file* file_ = nullptr;
  const sqlite3_io_methods* original_ = nullptr;
  sqlite3_io_methods hooked_{};
};

class DbFileCopyTest : public ::testing::Test {
 protected:
  // A database of 2,000 lines, a few pages of them committed to its write-ahead log.
  QString MakeFile(bool wal) {
    const QString path = dir_.filePath(QStringLiteral("books%1.db").arg(++made_));
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    EXPECT_TRUE(RunSql(db, wal ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE"));
    EXPECT_TRUE(RunSql(db, "CREATE TABLE Line (id INTEGER PRIMARY KEY, text TEXT); CREATE INDEX IX_Line ON Line (text)"));
    EXPECT_TRUE(RunSql(db, "INSERT INTO Line (text) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                        "WHERE i < 1900) SELECT printf('%0200d', i) FROM n"));
    EXPECT_TRUE(RunSql(db, "PRAGMA wal_checkpoint(TRUNCATE)"));
    EXPECT_TRUE(RunSql(db, "INSERT INTO Line (text) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                        "WHERE i < 100) SELECT printf('log %0200d', i) FROM n"));
    sqlite3_close(db);
    return path;
  }

  QString CopyPath() const { return dir_.filePath(QStringLiteral("copy.db")); }

  QTemporaryDir dir_;
  int made_ = 0;
};

// Where nothing else holds the file, its log's commits go into it and the copy is its very bytes;
// where another connection keeps the log from being emptied (a reader of an older state, a writer
// in the middle of its transaction), the file alone is not the database and nothing is copied.
TEST_F(DbFileCopyTest, TheFilesBytesAreCopiedOnlyWhereTheFileAloneIsTheDatabase) {
  const struct {
    const char* name;
    bool wal;
    const char* other;  // what another connection does first, and keeps doing during the copy
    DbFileCopy::Outcome outcome;
  } cases[] = {
      {"a file with commits in its log", true, nullptr, DbFileCopy::Outcome::Copied},
      {"a file without a log", false, nullptr, DbFileCopy::Outcome::Copied},
      {"a reader of the state before the last commit", true, "BEGIN; SELECT count(*) FROM Line;",
       DbFileCopy::Outcome::NotStill},
      {"a writer in the middle of its transaction", true, "BEGIN IMMEDIATE; INSERT INTO Line (text) VALUES ('half');",
       DbFileCopy::Outcome::NotStill},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = MakeFile(c.wal);
    sqlite3* other = OpenRaw(path);
    sqlite3* db = OpenRaw(path);
    ASSERT_TRUE(other && db);
    if (c.other) {
      ASSERT_TRUE(RunSql(other, c.other));
      // A reader's state is older than what the copying connection commits now.
      if (c.outcome == DbFileCopy::Outcome::NotStill && ValueOf(other, "SELECT count(*) FROM Line") == 2000) {
        ASSERT_TRUE(RunSql(db, "INSERT INTO Line (text) VALUES ('after the reader began')"));
      }
    }
    int written = -1;
    DbFileCopy::Failure failure;
    sqlite3_busy_timeout(db, 0);
    EXPECT_EQ(DbFileCopy::CopyHeldStill(db, path, CopyPath(), &written, &failure), c.outcome);
    if (c.outcome == DbFileCopy::Outcome::Copied) {
      ASSERT_GE(written, 0);
      EXPECT_EQ(::fsync(written), 0);
      ::close(written);
      EXPECT_EQ(Bytes(CopyPath()), Bytes(path));
      EXPECT_EQ(RowsOfCopy(CopyPath()), 2000);
    } else {
      EXPECT_EQ(written, -1);
      EXPECT_FALSE(QFile::exists(CopyPath()));
    }
    // The copy leaves no transaction open behind it.
    EXPECT_NE(sqlite3_get_autocommit(db), 0);
    sqlite3_close(db);
    RunSql(other, "ROLLBACK");
    sqlite3_close(other);
    QFile::remove(CopyPath());
  }
}

// Another connection commits and asks for a checkpoint while the bytes are being read: the read
// transaction keeps the checkpoint out of the file, and the copy is the database as it was when
// the copy began, whole.
TEST_F(DbFileCopyTest, ACheckpointWhileTheBytesAreReadDoesNotReachTheFile) {
  const QString path = MakeFile(true);
  sqlite3* db = OpenRaw(path);
  sqlite3* other = OpenRaw(path);
  ASSERT_TRUE(db && other);
  sqlite3_busy_timeout(db, 0);
  qint64 checkpointBlocked = -1;
  AtFirstBulkRead meanwhile(db, [&] {
    EXPECT_TRUE(RunSql(other, "INSERT INTO Line (text) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < 500) SELECT printf('meanwhile %0200d', i) FROM n"));
    checkpointBlocked = ValueOf(other, "PRAGMA wal_checkpoint(TRUNCATE)");
  });
  int written = -1;
  DbFileCopy::Failure failure;
  ASSERT_EQ(DbFileCopy::CopyHeldStill(db, path, CopyPath(), &written, &failure), DbFileCopy::Outcome::Copied);
  ::close(written);
  EXPECT_TRUE(meanwhile.Ran());
  EXPECT_EQ(checkpointBlocked, 1);
  EXPECT_EQ(RowsOfCopy(CopyPath()), 2000);
  sqlite3_close(other);
  sqlite3_close(db);
}

}  // namespace
