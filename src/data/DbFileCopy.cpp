#include "data/DbFileCopy.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "data/FileHelpers.h"

namespace DbFileCopy {
namespace {

// Read and written in pieces of this size: large enough that the calls cost nothing beside the
// bytes, small enough to stay in the processor's cache.
constexpr sqlite3_int64 kPiece = 1 << 20;

// The read transaction that holds the file still while it is read, ended when it goes: it changed
// nothing.
class ReadHold {
 public:
  explicit ReadHold(sqlite3* db) : db_(db) {
    held_ = sqlite3_exec(db_, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!held_ && sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  ~ReadHold() {
    if (held_) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  }
  ReadHold(const ReadHold&) = delete;
  ReadHold& operator=(const ReadHold&) = delete;
  bool Held() const { return held_; }

 private:
  sqlite3* db_;
  bool held_ = false;
};

bool InWalMode(sqlite3* db) {
  bool wal = false;
  const auto read = [](void* out, int, char** values, char**) {
    *static_cast<bool*>(out) = values[0] && std::strcmp(values[0], "wal") == 0;
    return 0;
  };
  return sqlite3_exec(db, "PRAGMA journal_mode", read, &wal, nullptr) == SQLITE_OK && wal;
}

// The system's failure as the engine would have told it.
Failure SystemFailure(const QString& what, int error) {
  int code = SQLITE_IOERR;
  if (error == ENOSPC || error == EDQUOT) code = SQLITE_FULL;
  if (error == EROFS || error == EACCES || error == EPERM) code = SQLITE_READONLY;
  return {what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error)), code};
}

}  // namespace

Outcome CopyHeldStill(sqlite3* db, const QString& path, const QString& to, int* written, Failure* failure,
                      bool foldLog) {
  if (sqlite3_get_autocommit(db) == 0) return Outcome::NotStill;
  const bool wal = InWalMode(db);
  // The log's commits go into the file and the log is emptied: the file alone is then the database.
  // A reader on an older state or a writer keeps it from that (without waiting for them).
  // Unfolded, a log that holds commits keeps them, and the file alone is not the database (below).
  if (wal && foldLog && sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK) {
    return Outcome::NotStill;
  }
  const ReadHold hold(db);
  if (!hold.Held()) return Outcome::NotStill;
  // A read that began while the log was empty reads the file alone, and as long as it lasts no
  // checkpoint may write into the file. The log is emptied to nothing only by a checkpoint that
  // this read would hold back: a log still empty now was empty when the read began. (Without a
  // log, the read's lock on the file keeps every writer out of it.)
  if (wal && QFileInfo(path + QStringLiteral("-wal")).size() != 0) return Outcome::NotStill;

  // The bytes are read through the engine's own handle on the file: a handle of this process's own
  // on the file, once closed, would drop every lock the engine holds on it.
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods) {
    return Outcome::NotStill;
  }
  sqlite3_int64 size = 0;
  if (file->pMethods->xFileSize(file, &size) != SQLITE_OK) return Outcome::NotStill;

  const int fd = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    *failure = SystemFailure(QStringLiteral("cannot create ") + to, errno);
    return Outcome::Failed;
  }
  std::vector<char> piece(static_cast<size_t>(std::min(kPiece, std::max<sqlite3_int64>(size, 1))));
  for (sqlite3_int64 at = 0; at < size;) {
    const sqlite3_int64 length = std::min<sqlite3_int64>(static_cast<sqlite3_int64>(piece.size()), size - at);
    const int read = file->pMethods->xRead(file, piece.data(), static_cast<int>(length), at);
    const bool wrote = read == SQLITE_OK && ModCommon::WriteAll(fd, piece.data(), length);
    if (!wrote) {
      *failure = read != SQLITE_OK ? Failure{QStringLiteral("cannot read ") + path, read}
                                   : SystemFailure(QStringLiteral("cannot write ") + to, errno);
      ::close(fd);
      QFile::remove(to);
      return Outcome::Failed;
    }
    at += length;
  }
  *written = fd;
  return Outcome::Copied;
}

}  // namespace DbFileCopy
