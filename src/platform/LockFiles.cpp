#include "platform/LockFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>
#include <chrono>
#include <optional>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace Platform {
namespace {

// The host a lock file's third line names; empty when it names none.
QByteArray HostOf(int fd) {
  char buffer[1024];
  const ssize_t got = pread(fd, buffer, sizeof buffer, 0);
  if (got <= 0) return {};
  return QByteArray(buffer, int(got)).split('\n').value(2).trimmed();
}

// Whether the open file is still the one at the path: a holder removes its file before it lets go
// of the lock, so a lock taken on a file opened a moment before that guards nothing.
bool StillAtPath(int fd, const QByteArray& path) {
  struct stat opened {};
  struct stat named {};
  return fstat(fd, &opened) == 0 && stat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev &&
         opened.st_ino == named.st_ino;
}

void WriteHolder(int fd) {
  const QByteArray holder = QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                            QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + '\n' +
                            QSysInfo::machineHostName().toUtf8() + '\n';
  if (ftruncate(fd, 0) == 0) {
    const ssize_t ignored = pwrite(fd, holder.constData(), size_t(holder.size()), 0);
    (void)ignored;  // the holder's name is for people; the lock is what counts
  }
}

LockAttempt HeldBy(int fd) {
  LockAttempt attempt;
  attempt.outcome = LockOutcome::Held;
  attempt.host = QString::fromUtf8(HostOf(fd));
  return attempt;
}

LockAttempt Unobtainable(int error) {
  LockAttempt attempt;
  attempt.error = error;
  return attempt;
}

// What a lock file can do for the others who may use its folder: they have to open it to learn that
// a running program holds it. It is readable, and writable, by whoever may read, or write, the
// folder, and it carries the folder's group; the system's lock, not the mode, keeps two holders
// apart. Only the file's owner can change these: another's stays as it is.
void FollowFolder(int fd, const QByteArray& path) {
  struct stat file {};
  struct stat folder {};
  const QByteArray folderPath = QFile::encodeName(QFileInfo(QFile::decodeName(path)).absolutePath());
  if (fstat(fd, &file) != 0 || stat(folderPath.constData(), &folder) != 0 || file.st_uid != geteuid()) return;
  // A group this user is not in is not his to give: the file keeps its own, and its group's bits
  // then say nothing.
  if (file.st_gid != folder.st_gid && fchown(fd, static_cast<uid_t>(-1), folder.st_gid) == 0) file.st_gid = folder.st_gid;
  const mode_t mode = S_IRUSR | S_IWUSR | (folder.st_mode & (S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH));
  if ((file.st_mode & 07777) != mode) (void)fchmod(fd, mode);
}

// A lock file this process cannot open for writing (another user's, an immutable one, a read-only
// volume) can still be locked for a look: a running program that holds it is told as such. One
// that nobody holds was left by a program that ended; where the folder lets this user remove it,
// it goes (under the lock, so that nobody takes it meanwhile), and *removed says so: a new one is
// made in its place.
std::optional<LockAttempt> HeldWithoutWriting(const QByteArray& path, bool* removed) {
  *removed = false;
  const int fd = open(path.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<LockAttempt> held;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) held = HeldBy(fd);
  } else if (StillAtPath(fd, path)) {
    *removed = unlink(path.constData()) == 0;
  }
  close(fd);
  return held;
}

}  // namespace

HeldLock::~HeldLock() {
  // Only while the file at the path is still the one this lock is on: one removed by hand and
  // made again meanwhile is another holder's, whose lock it is.
  if (StillAtPath(fd_, QFile::encodeName(path_))) QFile::remove(path_);
  close(fd_);
}

LockAttempt TryLockFile(const QString& path, const QString& takeOverFrom) {
  const QByteArray native = QFile::encodeName(path);
  const QByteArray self = QSysInfo::machineHostName().toUtf8();
  // A few rounds at most: each is lost only to a holder that removed its file meanwhile.
  for (int round = 0; round < 100; ++round) {
    const int fd = open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
      const int error = errno;
      bool removed = false;
      if (std::optional<LockAttempt> held = HeldWithoutWriting(native, &removed)) return std::move(*held);
      if (removed) continue;
      return Unobtainable(error);
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      LockAttempt attempt = error == EWOULDBLOCK ? HeldBy(fd) : Unobtainable(error);
      close(fd);
      return attempt;
    }
    if (!StillAtPath(fd, native)) {
      close(fd);
      continue;
    }
    const QByteArray host = HostOf(fd);
    if (!host.isEmpty() && host != self && (takeOverFrom.isEmpty() || host != takeOverFrom.toUtf8())) {
      LockAttempt attempt = HeldBy(fd);
      attempt.outcome = LockOutcome::OtherComputer;
      close(fd);
      return attempt;
    }
    FollowFolder(fd, native);
    WriteHolder(fd);
    LockAttempt attempt;
    attempt.outcome = LockOutcome::Taken;
    attempt.lock.reset(new HeldLock(path, fd));
    return attempt;
  }
  // Programs that keep making and removing the file are at work on it.
  LockAttempt busy;
  busy.outcome = LockOutcome::Held;
  return busy;
}

std::unique_ptr<HeldLock> TakeLockFile(const QString& path, bool* heldByAnother) {
  LockAttempt attempt = TryLockFile(path);
  if (heldByAnother) *heldByAnother = attempt.HeldElsewhere();
  return std::move(attempt.lock);
}

FolderLock::FolderLock(const QString& folder, int waitMs) {
  const int fd = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= until) {
      close(fd);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  fd_ = fd;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) close(fd_);
}

bool HoldWhileWriting(int fd, const QString& path) {
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) return errno != EWOULDBLOCK;
  return StillAtPath(fd, QFile::encodeName(path));
}

LeftoverRemoval RemoveUnlessWritten(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  const auto unlinked = [&native] {
    return unlink(native.constData()) == 0 || errno == ENOENT ? LeftoverRemoval::Removed : LeftoverRemoval::Failed;
  };
  // Not followed: a link is removed itself, and a pipe never keeps the opening waiting.
  const int fd = open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? LeftoverRemoval::Removed : unlinked();
  if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    close(fd);
    return LeftoverRemoval::Written;
  }
  // Another file at the path since it was opened is not the one judged.
  const LeftoverRemoval removal = StillAtPath(fd, native)         ? unlinked()
                                  : QFileInfo::exists(path) ? LeftoverRemoval::Written
                                                            : LeftoverRemoval::Removed;
  close(fd);
  return removal;
}

bool IsLockHeld(const QString& path) {
  if (!QFileInfo::exists(path)) return false;
  bool heldByAnother = false;
  const std::unique_ptr<HeldLock> free = TakeLockFile(path, &heldByAnother);
  return heldByAnother;
}

}  // namespace Platform
