#pragma once

#include <sys/mount.h>
#include <sys/statvfs.h>

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

// Drives made of tmpfs file systems, each plugged in at a mount point by a bind mount and pulled out
// again: each has a file system of its own, as two sticks do, and keeps what was written on it while
// it is out. A drive that is out lies under a cover (an empty file system mounted over its store),
// so that it is mounted nowhere anyone can see, as a stick in a drawer is not. Mounting needs root:
// Ready() says whether the drives could be made (a test skips otherwise). Everything is unmounted
// at the end.
class TmpfsDrives {
 public:
  TmpfsDrives(const QString& mountPoint, const QStringList& stores) : mountPoint_(mountPoint) {
    QDir().mkpath(mountPoint);
    for (const QString& store : stores) {
      QDir().mkpath(store);
      const QByteArray name = QFile::encodeName(store);
      if (::mount("quorvane-test", name.constData(), "tmpfs", 0, nullptr) != 0) return;
      stores_ << name;
      if (!Cover(stores_.size() - 1)) return;
      covered_ << true;
    }
  }
  ~TmpfsDrives() {
    for (const auto& plugged : std::as_const(plugged_)) {
      ::umount2(QFile::encodeName(plugged.first).constData(), MNT_DETACH);
    }
    for (qsizetype i = 0; i < stores_.size(); ++i) {
      if (i < covered_.size() && covered_.at(i)) ::umount2(stores_.at(i).constData(), MNT_DETACH);
      ::umount2(stores_.at(i).constData(), MNT_DETACH);
    }
  }
  TmpfsDrives(const TmpfsDrives&) = delete;
  TmpfsDrives& operator=(const TmpfsDrives&) = delete;

  bool Ready(qsizetype count) const { return covered_.size() == count; }

  // The drive of that number (from 0) at the mount point (the first one given when none is), where
  // nothing else is then; pulled out of wherever else it was.
  bool PlugIn(qsizetype drive, const QString& at = QString()) {
    const QString place = at.isEmpty() ? mountPoint_ : at;
    PullOut(place);
    for (const auto& [mountPoint, plugged] : std::as_const(plugged_)) {
      if (plugged == drive) {
        PullOut(mountPoint);
        break;
      }
    }
    QDir().mkpath(place);
    const QByteArray store = stores_.at(drive);
    if (::umount2(store.constData(), 0) != 0) return false;
    covered_[drive] = false;
    const bool plugged =
        ::mount(store.constData(), QFile::encodeName(place).constData(), nullptr, MS_BIND, nullptr) == 0;
    if (plugged) plugged_ << std::pair{place, drive};
    covered_[drive] = Cover(drive);
    return plugged && covered_.at(drive);
  }
  // Whatever drive is at the mount point (the first one given when none is) pulled out.
  void PullOut(const QString& at = QString()) {
    const QString place = at.isEmpty() ? mountPoint_ : at;
    for (qsizetype i = 0; i < plugged_.size(); ++i) {
      if (plugged_.at(i).first == place && ::umount2(QFile::encodeName(place).constData(), MNT_DETACH) == 0) {
        plugged_.removeAt(i);
        return;
      }
    }
  }
  // The drive at the mount point turned read-only, or writable again, as a drive the system found
  // faults on is.
  bool SetReadOnly(bool readOnly, const QString& at = QString()) {
    const QByteArray place = QFile::encodeName(at.isEmpty() ? mountPoint_ : at);
    const unsigned long flags = MS_REMOUNT | MS_BIND | (readOnly ? MS_RDONLY : 0);
    return ::mount(nullptr, place.constData(), nullptr, flags, nullptr) == 0;
  }

 private:
  bool Cover(qsizetype drive) const {
    return ::mount("quorvane-cover", stores_.at(drive).constData(), "tmpfs", MS_RDONLY, nullptr) == 0;
  }

  QString mountPoint_;
  QList<QByteArray> stores_;
  QList<bool> covered_;
  QList<std::pair<QString, qsizetype>> plugged_;
};

// A drive of little room mounted at the folder: a tmpfs whose size is set anew by LeaveRoom, so
// that a write past it fails as on a full disk. Mounting needs root: Ready() says whether it was.
class SmallDrive {
 public:
  explicit SmallDrive(const QString& folder) : folder_(QFile::encodeName(folder)) {
    QDir().mkpath(folder);
    mounted_ = ::mount("quorvane-small", folder_.constData(), "tmpfs", 0, "size=256m") == 0;
  }
  ~SmallDrive() {
    if (mounted_) ::umount2(folder_.constData(), MNT_DETACH);
  }
  SmallDrive(const SmallDrive&) = delete;
  SmallDrive& operator=(const SmallDrive&) = delete;

  bool Ready() const { return mounted_; }
  // The drive's size set to what it holds now and about `bytes` more (whole pages).
  bool LeaveRoom(qint64 bytes) const {
    struct statvfs info {};
    if (::statvfs(folder_.constData(), &info) != 0) return false;
    const qint64 page = 4096;
    const qint64 used = static_cast<qint64>(info.f_blocks - info.f_bfree) * static_cast<qint64>(info.f_frsize);
    const qint64 size = (used + bytes + page - 1) / page * page;
    const QByteArray options = "size=" + QByteArray::number(size);
    return ::mount(nullptr, folder_.constData(), nullptr, MS_REMOUNT, options.constData()) == 0;
  }

 private:
  QByteArray folder_;
  bool mounted_ = false;
};
