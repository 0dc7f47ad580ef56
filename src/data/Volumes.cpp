#include "data/Volumes.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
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

// The file's attribute flags (FS_IOC_GETFLAGS): 0 where the file system keeps none.
int AttributesOf(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return 0;
  int flags = 0;
  if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) flags = 0;
  ::close(fd);
  return flags;
}

// Immutable or append-only: the marks that keep a file in its folder, for root as well.
bool IsPinned(const QString& path) { return (AttributesOf(path) & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0; }

// A device as /proc/self/mountinfo writes it, "major:minor".
std::optional<dev_t> MountInfoDevice(const QByteArray& field) {
  const QList<QByteArray> numbers = field.split(':');
  if (numbers.size() != 2) return std::nullopt;
  return makedev(numbers.at(0).toUInt(), numbers.at(1).toUInt());
}

// The lines of /proc/self/mountinfo, each cut into its fields: id, parent id, major:minor, the root
// of the mount within its file system, the mount point, the mount's options, optional fields, "-",
// the file system's type, its source, and the file system's own options.
QList<QList<QByteArray>> MountTable() {
  QFile table(QStringLiteral("/proc/self/mountinfo"));
  QList<QList<QByteArray>> lines;
  if (!table.open(QIODevice::ReadOnly)) return lines;
  for (const QByteArray& line : table.readAll().split('\n')) lines << line.split(' ');
  return lines;
}

// The folder, or the nearest folder above it that is there.
QString NearestThere(const QString& folder) {
  QString here = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  while (!here.isEmpty() && !QFileInfo(here).isDir() && !IsTop(here)) {
    const QString parent = ParentOf(here);
    if (parent == here) break;
    here = parent;
  }
  return here;
}

// The names below /dev/disk/by-* escape what a file name cannot hold as \xHH.
QString Unescaped(const QString& name) {
  const QByteArray bytes = QFile::encodeName(name);
  QByteArray plain;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    bool ok = false;
    const int code = bytes.mid(i + 2, 2).toInt(&ok, 16);
    if (bytes.at(i) == '\\' && i + 3 < bytes.size() && bytes.at(i + 1) == 'x' && ok) {
      plain += char(code);
      i += 3;
    } else {
      plain += bytes.at(i);
    }
  }
  return QString::fromUtf8(plain);
}

// The entry of /dev/disk/<folder> naming the block device `device`, unescaped; "" where none does.
QString BlockDeviceName(const char* folder, dev_t device) {
  const QDir names(QStringLiteral("/dev/disk/") + QLatin1String(folder));
  for (const QString& name : names.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
    struct stat info {};
    if (::stat(QFile::encodeName(names.filePath(name)).constData(), &info) == 0 && S_ISBLK(info.st_mode) &&
        info.st_rdev == device) {
      return Unescaped(name);
    }
  }
  return {};
}

// A mount point as /proc/self/mountinfo writes it: space, tab, newline and backslash as octal escapes.
QString MountInfoPath(const QByteArray& field) {
  QByteArray path;
  for (qsizetype i = 0; i < field.size(); ++i) {
    bool ok = false;
    const int code = field.mid(i + 1, 3).toInt(&ok, 8);
    if (field.at(i) == '\\' && i + 3 < field.size() && ok) {
      path += char(code);
      i += 3;
    } else {
      path += field.at(i);
    }
  }
  return QFile::decodeName(path);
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
    const QString uuid = BlockDeviceName("by-uuid", info.st_dev);
    if (!uuid.isEmpty()) return QStringLiteral("uuid:") + uuid;
  }
  struct statfs fs {};
  if (::statfs(name.constData(), &fs) != 0) return {};
  const QByteArray id(reinterpret_cast<const char*>(&fs.f_fsid), sizeof fs.f_fsid);
  if (id.count('\0') == id.size()) return {};
  return QStringLiteral("fsid:") + QString::fromLatin1(id.toHex());
}

bool IsMounted(const QString& mountRoot, const QString& identity) {
  // The root of everything is never pulled out, nor swapped for another.
  if (mountRoot.isEmpty() || IsTop(mountRoot)) return true;
  // An unmounted mount point is an ordinary folder of the file system above it.
  const auto device = DeviceOf(mountRoot);
  if (!device || !QFileInfo(mountRoot).isDir() || DeviceOf(ParentOf(mountRoot)) == device) return false;
  return identity.isEmpty() || DriveIdentity(mountRoot) == identity;
}

bool IsThere(const QString& folder, const QString& mountRoot, const QString& identity) {
  if (!QFileInfo(folder).isDir() || !IsMounted(mountRoot)) return false;
  return mountRoot.isEmpty() || IsTop(mountRoot) || identity.isEmpty() || DriveIdentity(folder) == identity;
}

QString DriveLabel(const QString& folder) {
  const QByteArray name = QFile::encodeName(folder);
  const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) {
    char label[FSLABEL_MAX + 1] = {};
    const bool told = ::ioctl(fd, FS_IOC_GETFSLABEL, label) == 0;
    ::close(fd);
    if (told && label[0] != '\0') return QString::fromUtf8(label);
  }
  // File systems that do not answer the question themselves (FAT among them) are named by the
  // system's device manager, where one runs.
  struct stat info {};
  if (::stat(name.constData(), &info) != 0 || major(info.st_dev) == 0) return {};
  return BlockDeviceName("by-label", info.st_dev);
}

QString FindMounted(const QString& identity) {
  if (identity.isEmpty()) return {};
  for (const QList<QByteArray>& fields : MountTable()) {
    if (fields.size() < 5 || fields.at(3) != "/") continue;
    const std::optional<dev_t> device = MountInfoDevice(fields.at(2));
    if (!device) continue;
    const QString mountPoint = MountInfoPath(fields.at(4));
    // The system's own file systems hold no backups.
    if (mountPoint.startsWith(QLatin1String("/proc")) || mountPoint.startsWith(QLatin1String("/sys")) ||
        mountPoint.startsWith(QLatin1String("/dev"))) {
      continue;
    }
    if (DeviceOf(mountPoint) == *device && DriveIdentity(mountPoint) == identity) return mountPoint;
  }
  return {};
}

Drive DriveOf(const QString& folder) {
  const QString there = NearestThere(folder);
  return {MountRoot(there), DriveIdentity(there)};
}

bool IsOnDrive(const QString& folder, const Drive& drive) {
  const Drive now = DriveOf(folder);
  return !now.mountRoot.isEmpty() && now.mountRoot == drive.mountRoot && now.identity == drive.identity;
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

bool IsImmutable(const QString& path) { return (AttributesOf(path) & FS_IMMUTABLE_FL) != 0; }

bool IsReadOnlyFileSystem(const QString& path) {
  const std::optional<dev_t> device = DeviceOf(path);
  if (!device) return false;
  for (const QList<QByteArray>& fields : MountTable()) {
    if (fields.size() < 3 || MountInfoDevice(fields.at(2)) != device) continue;
    // The mount's own options (a read-only bind mount) bind only who looks through it; the file
    // system's, after the dash, bind every mount of it.
    const qsizetype dash = fields.indexOf("-");
    if (dash >= 0 && dash + 3 < fields.size()) return fields.at(dash + 3).split(',').contains("ro");
  }
  return false;
}

bool IsServedFromElsewhere(const QString& path) {
  struct statfs fs {};
  if (::statfs(QFile::encodeName(path).constData(), &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case CIFS_SUPER_MAGIC:
    case SMB2_SUPER_MAGIC:
    case FUSE_SUPER_MAGIC:
    case V9FS_MAGIC:
    case CEPH_SUPER_MAGIC:
    case AFS_SUPER_MAGIC:
    case AFS_FS_MAGIC:
    case CODA_SUPER_MAGIC:
    case OCFS2_SUPER_MAGIC: return true;
    default: return false;
  }
}

}  // namespace Volumes
