#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QFile>
#include <QString>

// While it lives, the file can be neither removed, renamed nor written over, and a folder so
// marked takes no new entry and gives none up: the file system's immutable flag, which binds
// root as well, where permission bits do not. Setting it needs root and a file system that keeps
// the flag; Held() says whether it took (a test that needs it skips otherwise).
class Unremovable {
 public:
  explicit Unremovable(QString path) : path_(std::move(path)) { held_ = Set(true); }
  ~Unremovable() { Release(); }
  Unremovable(const Unremovable&) = delete;
  Unremovable& operator=(const Unremovable&) = delete;

  bool Held() const { return held_; }
  void Release() {
    if (held_) held_ = !Set(false);
  }

 private:
  bool Set(bool on) const {
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
  }

  QString path_;
  bool held_ = false;
};
