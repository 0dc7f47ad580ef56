#include "data/Volumes.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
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

QString DriveIdentity(const QString& folder) {
  const QByteArray name = QFile::encodeName(folder);
  struct stat info {};
  if (::stat(name.constData(), &info) != 0) return {};
  if (major(info.st_dev) != 0) {
    // The device number a drive gets is the order it was plugged in: its UUID follows the drive.
    const QDir byUuid(QStringLiteral("/dev/disk/by-uuid"));
    for (const QString& uuid : byUuid.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
      struct stat device {};
      if (::stat(QFile::encodeName(byUuid.filePath(uuid)).constData(), &device) == 0 && S_ISBLK(device.st_mode) &&
          device.st_rdev == info.st_dev) {
        return QStringLiteral("uuid:") + uuid;
      }
    }
  }
  struct statfs fs {};
  if (::statfs(name.constData(), &fs) != 0) return {};
  const QByteArray id(reinterpret_cast<const char*>(&fs.f_fsid), sizeof fs.f_fsid);
  if (id.count('\0') == id.size()) return {};
  return QStringLiteral("fsid:") + QString::fromLatin1(id.toHex());
}

bool IsThere(const QString& folder, const QString& mountRoot, const QString& identity) {
  if (!QFileInfo(folder).isDir()) return false;
  // The root of everything is never pulled out, nor swapped for another.
  if (mountRoot.isEmpty() || IsTop(mountRoot)) return true;
  // An unmounted mount point is an ordinary folder of the file system above it.
  const auto device = DeviceOf(mountRoot);
  if (!device || !QFileInfo(mountRoot).isDir() || DeviceOf(ParentOf(mountRoot)) == device) return false;
  return identity.isEmpty() || DriveIdentity(folder) == identity;
}

QString WhatHolds(const QString& path, QString* why) {
  const QString folder = ParentOf(path);
  QString holder;
  QString reason;
  if (::access(QFile::encodeName(folder).constData(), W_OK) != 0) {
    holder = folder;
    reason = folder + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
  } else if (IsPinned(path)) {
    holder = path;
    reason = path + QStringLiteral(": marked immutable");
  } else if (IsPinned(folder)) {
    holder = folder;
    reason = folder + QStringLiteral(": marked immutable");
  }
  if (why) *why = reason;
  return holder;
}

bool CanTakeAway(const QString& path, QString* why) { return WhatHolds(path, why).isEmpty(); }

}  // namespace Volumes
