#pragma once

#include <QFile>
#include <QString>
#include <csignal>
#include <sys/resource.h>

// While it lives, the folder refuses new files and no file of this process can grow by a byte,
// as a read-only or full volume would behave. The folder is made read-only for ordinary users;
// because permission bits do not stop root, the process's file-size limit is also set to zero
// (a write that would add a byte then fails with EFBIG instead of raising SIGXFSZ). Keep its life
// short: logs cannot grow while it lives either.
class RefusedWrites {
 public:
  explicit RefusedWrites(QString folder) : folder_(std::move(folder)), permissions_(QFile::permissions(folder_)) {
    QFile::setPermissions(folder_, permissions_ & ~(QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther |
                                                    QFile::WriteUser));
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &limit_);
    rlimit none = limit_;
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
  }
  ~RefusedWrites() {
    setrlimit(RLIMIT_FSIZE, &limit_);
    std::signal(SIGXFSZ, previousHandler_);
    QFile::setPermissions(folder_, permissions_);
  }
  RefusedWrites(const RefusedWrites&) = delete;
  RefusedWrites& operator=(const RefusedWrites&) = delete;

 private:
  QString folder_;
  QFileDevice::Permissions permissions_;
  rlimit limit_{};
  void (*previousHandler_)(int) = SIG_DFL;
};
