#include "platform/LockFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>
#include <chrono>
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

}  // namespace

HeldLock::~HeldLock() {
  QFile::remove(path_);
  close(fd_);
}

std::unique_ptr<HeldLock> TakeLockFile(const QString& path, bool* heldByAnother) {
  if (heldByAnother) *heldByAnother = false;
  const QByteArray native = QFile::encodeName(path);
  // A few rounds at most: each is lost only to a holder that removed its file meanwhile.
  for (int round = 0; round < 100; ++round) {
    const int fd = open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const bool held = errno == EWOULDBLOCK;
      close(fd);
      if (heldByAnother) *heldByAnother = held;
      return nullptr;
    }
    if (!StillAtPath(fd, native)) {
      close(fd);
      continue;
    }
    const QByteArray host = HostOf(fd);
    if (!host.isEmpty() && host != QSysInfo::machineHostName().toUtf8()) {
      close(fd);
      if (heldByAnother) *heldByAnother = true;
      return nullptr;
    }
    WriteHolder(fd);
    return std::unique_ptr<HeldLock>(new HeldLock(path, fd));
  }
  return nullptr;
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

bool IsLockHeld(const QString& path) {
  if (!QFileInfo::exists(path)) return false;
  bool heldByAnother = false;
  const std::unique_ptr<HeldLock> free = TakeLockFile(path, &heldByAnother);
  return heldByAnother;
}

}  // namespace Platform
