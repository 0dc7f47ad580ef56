#include "data/Volumes.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <optional>

namespace Volumes {
namespace {

std::optional<dev_t> DeviceOf(const QString& path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
  return info.st_dev;
}

QString ParentOf(const QString& folder) { return QFileInfo(folder).absolutePath(); }

bool IsTop(const QString& folder) { return QDir(folder).isRoot(); }

// Immutable or append-only: the marks that keep a file in its folder, for root as well.
bool IsPinned(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  const bool pinned = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
  ::close(fd);
  return pinned;
}

}  // namespace

QString MountRoot(const QString& folder) {
  QString here = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  const auto device = DeviceOf(here);
  if (!device || !QFileInfo(here).isDir()) return {};
  while (!IsTop(here)) {
    const QString parent = ParentOf(here);
    if (DeviceOf(parent) != device) break;
    here = parent;
  }
  return here;
}

bool IsThere(const QString& folder, const QString& mountRoot) {
  if (!QFileInfo(folder).isDir()) return false;
  if (mountRoot.isEmpty() || IsTop(mountRoot)) return true;
  // An unmounted mount point is an ordinary folder of the file system above it.
  const auto device = DeviceOf(mountRoot);
  return device && QFileInfo(mountRoot).isDir() && DeviceOf(ParentOf(mountRoot)) != device;
}

bool CanTakeAway(const QString& path, QString* why) {
  const QString folder = ParentOf(path);
  QString reason;
  if (::access(QFile::encodeName(folder).constData(), W_OK) != 0) {
    reason = folder + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
  } else if (IsPinned(path)) {
    reason = path + QStringLiteral(": marked immutable");
  } else if (IsPinned(folder)) {
    reason = folder + QStringLiteral(": marked immutable");
  }
  if (why) *why = reason;
  return reason.isEmpty();
}

}  // namespace Volumes
