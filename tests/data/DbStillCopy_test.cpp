// A database that is not the program's own copied with the log beside it: the reading takes and
// drops no lock of the engine's, not even one a connection of this program holds on the same file.

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

#include "data/DbConnection.h"
#include "data/DbStillCopy.h"

namespace {

// Whether another process meets a lock on the bytes the engine locks to read a file: the lock a
// connection keeps on a database in write-ahead-log mode for as long as it is open, which tells the
// last connection to close that another one still reads the log. (A child asks: a process never
// meets its own locks.)
bool ReadLockSeenFromElsewhere(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  const pid_t child = fork();
  if (child == 0) {
    const int fd = ::open(name.constData(), O_RDONLY);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0x40000000 + 2;  // the engine's shared range, after its pending and reserved bytes
    lock.l_len = 510;
    const bool seen = fd >= 0 && ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    _exit(seen ? 0 : 1);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A file the program itself has open (a configuration database chosen as a backup): closing a
// descriptor of its own on the file would drop the engine's lock on it, and another program's last
// connection would then take the log away from under this one.
TEST(DbStillCopyTest, AFileThisProgramHasOpenKeepsItsLocksWhileItIsCopied) {
  QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("open.qzr"));
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL; CREATE TABLE t(x); INSERT INTO t VALUES (1);", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  DbConnection open;
  ASSERT_TRUE(open.Open(file));
  ASSERT_GE(open.Execute(QStringLiteral("INSERT INTO t VALUES (2)")), 0);
  ASSERT_TRUE(ReadLockSeenFromElsewhere(file));

  const QString copy = folder.filePath(QStringLiteral("copy.qzr.part"));
  const DbStillCopy::Result taken = DbStillCopy::Take(file, copy);
  ASSERT_EQ(taken.outcome, DbStillCopy::Outcome::Copied) << taken.why.toStdString();
  EXPECT_TRUE(ReadLockSeenFromElsewhere(file));

  DbConnection copied;
  ASSERT_TRUE(copied.Open(copy));
  EXPECT_EQ(copied.Query(QStringLiteral("SELECT count(*) FROM t"))->Value(0, 0).ToInt(), 2);
  EXPECT_TRUE(open.Query(QStringLiteral("SELECT count(*) FROM t")));
}

}  // namespace
