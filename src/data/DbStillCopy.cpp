#include "data/DbStillCopy.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "data/DbFiles.h"
#include "data/FileHelpers.h"
#include "platform/StepPoints.h"

namespace DbStillCopy {
namespace {

// The files that together are the database as the engine reads it: the file, its write-ahead log
// and its rollback journal.
const QStringList& Parts() {
  static const QStringList parts{QString(), QStringLiteral("-wal"), QStringLiteral("-journal")};
  return parts;
}

// How often the files are copied before they count as being written, and the pause between two
// copies, which lets a writer's burst of commits pass.
constexpr int kReadings = 5;
constexpr unsigned long kPauseMs = 100;
// Read, written and compared in pieces of this size.
constexpr qint64 kPiece = 1 << 20;

// One file of the source, opened to be read through the engine's own file layer. A descriptor of
// the process's own on a database file, once closed, drops every lock the engine holds on that
// file in this process (where the chosen file is a database the program has open, its
// configuration's); the engine's layer keeps such a descriptor open until those locks are let go.
// Nothing is locked, created or written.
class SourceFile {
 public:
  explicit SourceFile(const QString& path)
      : name_(sqlite3_create_filename(QFile::encodeName(path).constData(), "", "", 0, nullptr)) {
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (!vfs || !name_) return;
    const auto size = static_cast<size_t>(vfs->szOsFile);
    file_ = static_cast<sqlite3_file*>(sqlite3_malloc64(size));
    if (!file_) return;
    std::memset(file_, 0, size);
    int flags = 0;
    opened_ = vfs->xOpen(vfs, name_, file_, SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_READONLY, &flags) == SQLITE_OK;
  }
  ~SourceFile() {
    if (file_ && file_->pMethods) file_->pMethods->xClose(file_);
    sqlite3_free(file_);
    sqlite3_free_filename(name_);
  }
  SourceFile(const SourceFile&) = delete;
  SourceFile& operator=(const SourceFile&) = delete;

  bool Opened() const { return opened_; }
  bool Size(qint64* size) const {
    sqlite3_int64 bytes = 0;
    if (file_->pMethods->xFileSize(file_, &bytes) != SQLITE_OK) return false;
    *size = bytes;
    return true;
  }
  // The engine's answer: SQLITE_IOERR_SHORT_READ where the file ends before the piece does.
  int Read(char* into, qint64 length, qint64 at) const {
    return file_->pMethods->xRead(file_, into, static_cast<int>(length), at);
  }

 private:
  sqlite3_filename name_;
  sqlite3_file* file_ = nullptr;
  bool opened_ = false;
};

Result Refused(Outcome outcome, const QString& why, DbFailure failure = DbFailure::None) {
  return {outcome, why, failure};
}

DbFailure FailureOf(int error) {
  if (error == ENOSPC || error == EDQUOT) return DbFailure::DiskFull;
  if (error == EROFS || error == EACCES || error == EPERM) return DbFailure::ReadOnly;
  return DbFailure::Unavailable;
}

void Remove(const QString& copy) {
  QFile::remove(copy);
  DbFiles::RemoveCompanions(copy);
}

// Copies one file of the source; a file that is not there (most logs and journals) is no part of
// the picture and leaves none in the copy.
Result CopyPart(const QString& from, const QString& to) {
  if (!QFileInfo::exists(from)) return {};
  const SourceFile in(from);
  qint64 size = 0;
  if (!in.Opened() || !in.Size(&size)) {
    // Gone between the look and the opening: a log its last reader took away.
    if (!QFileInfo::exists(from)) return {};
    return {Outcome::Unreadable, QStringLiteral("cannot read ") + from, DbFailure::Unavailable, from};
  }
  const int fd = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int error = errno;
    return Refused(Outcome::Unwritable, QStringLiteral("cannot create ") + to, FailureOf(error));
  }
  const auto closing = qScopeGuard([fd] { ::close(fd); });
  std::vector<char> piece(static_cast<size_t>(std::clamp<qint64>(size, 1, kPiece)));
  for (qint64 at = 0; at < size; at += kPiece) {
    const qint64 length = std::min(kPiece, size - at);
    const int read = in.Read(piece.data(), length, at);
    // Cut short since its size was read: the second reading tells the copy from the file.
    if (read == SQLITE_IOERR_SHORT_READ) break;
    if (read != SQLITE_OK) return {Outcome::Unreadable, QStringLiteral("cannot read ") + from, DbFailure::Unavailable, from};
    if (!ModCommon::WriteAll(fd, piece.data(), length)) {
      const int error = errno;
      const QString reason = QString::fromLocal8Bit(std::strerror(error));
      return Refused(Outcome::Unwritable, QStringLiteral("cannot write ") + to + QStringLiteral(": ") + reason,
                     FailureOf(error));
    }
  }
  return {};
}

// Whether the file holds what its copy holds, byte for byte; a file that is not there matches a
// copy that is not there.
bool Matches(const QString& from, const QString& copied) {
  const bool there = QFileInfo::exists(from);
  if (there != QFileInfo::exists(copied)) return false;
  if (!there) return true;
  const SourceFile in(from);
  QFile copy(copied);
  qint64 size = 0;
  if (!in.Opened() || !in.Size(&size) || !copy.open(QIODevice::ReadOnly) || copy.size() != size) return false;
  std::vector<char> source(static_cast<size_t>(std::clamp<qint64>(size, 1, kPiece)));
  std::vector<char> made(source.size());
  for (qint64 at = 0; at < size; at += kPiece) {
    const qint64 length = std::min(kPiece, size - at);
    if (in.Read(source.data(), length, at) != SQLITE_OK || copy.read(made.data(), length) != length ||
        std::memcmp(source.data(), made.data(), static_cast<size_t>(length)) != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

Result Take(const QString& named, const QString& copy) {
  Remove(copy);
  if (!QFileInfo(named).isFile()) return Refused(Outcome::Unreadable, QStringLiteral("the file is not there: ") + named);
  // Reached through a link, the database is the file the link leads to with the log and journal
  // beside that file, as the engine takes them.
  const QString source = QFileInfo(named).canonicalFilePath();
  // Every file read once into the copy, then once more against it: where every byte read the
  // second time is the byte copied, each stood as copied from its copy to its second reading, so
  // all of them stood so at the moment between the two readings. The copy is that moment's picture,
  // and the engine reads it as it would have read the files then.
  bool still = false;
  for (int reading = 0; reading < kReadings && !still; ++reading) {
    if (reading > 0) {
      Remove(copy);
      QThread::msleep(kPauseMs);
    }
    for (const QString& part : Parts()) {
      const Result copied = CopyPart(source + part, copy + part);
      if (copied.outcome != Outcome::Copied) {
        Remove(copy);
        return copied;
      }
    }
    Platform::StepDone("still copy: copied");
    still = std::all_of(Parts().cbegin(), Parts().cend(),
                        [&](const QString& part) { return Matches(source + part, copy + part); });
  }
  if (!still) {
    Remove(copy);
    return Refused(Outcome::Moving, QStringLiteral("changed each time it was read: ") + source);
  }
  // Opened where it is the program's own, the copy gets the log's commits or loses the transaction
  // the journal was to undo, and is left a file alone.
  QString why;
  if (!DbFiles::Settle(copy, &why)) {
    Remove(copy);
    return Refused(Outcome::Unreadable, source + QStringLiteral(": ") + why);
  }
  if (!ModCommon::SyncToDisk(copy, false) || !ModCommon::SyncToDisk(QFileInfo(copy).absolutePath(), true)) {
    Remove(copy);
    return Refused(Outcome::Unwritable, QStringLiteral("cannot write ") + copy + QStringLiteral(" to the disk"),
                   DbFailure::Unavailable);
  }
  return {};
}

}  // namespace DbStillCopy
