#include "data/ForeignCompanions.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ForeignCompanions {
namespace {

const QStringList& Suffixes() {
  static const QStringList suffixes{QStringLiteral("-wal"), QStringLiteral("-shm")};
  return suffixes;
}

bool UserMayWrite(const QString& path) { return ::access(QFile::encodeName(path).constData(), W_OK) == 0; }

// Whether another process holds a lock on any part of the file: every connection of the engine
// holds one on the log's index while it has it open, and on the database while it reads. A file
// that cannot be opened to look is taken as held: nothing shows that it is not.
bool LockedByAnother(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return QFileInfo::exists(path);
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  const bool held = ::fcntl(fd, F_GETLK, &probe) != 0 || probe.l_type != F_UNLCK;
  ::close(fd);
  return held;
}

}  // namespace

QString First(const QString& path) {
  if (!QFileInfo::exists(path) || !UserMayWrite(path)) return {};
  for (const QString& suffix : Suffixes()) {
    const QString companion = path + suffix;
    if (QFileInfo::exists(companion) && !UserMayWrite(companion)) return companion;
  }
  return {};
}

QString ClearIfIdle(const QString& path) {
  const QString first = First(path);
  if (first.isEmpty()) return {};
  const QString log = path + QStringLiteral("-wal");
  const QString index = path + QStringLiteral("-shm");
  // A log with anything in it may hold commits the file does not: only its owner's program can say.
  if (!UserMayWrite(log) && QFileInfo(log).size() > 0) return log;
  if (!QFileInfo(QFileInfo(path).path()).isWritable()) return first;
  for (const QString& file : {path, log, index}) {
    if (LockedByAnother(file)) return first;
  }
  // The index goes before the log: an index without its log is made anew, a log without its index
  // is what only a writer settles.
  for (const QString& companion : {index, log}) {
    if (QFileInfo::exists(companion) && !UserMayWrite(companion) && !QFile::remove(companion)) return companion;
  }
  return {};
}

QString Text(const QString& setName, const QString& companion) {
  const QFileInfo file(companion);
  const QString owner = file.owner().isEmpty() ? QString::number(file.ownerId()) : file.owner();
  const bool holdsWork = companion.endsWith(QStringLiteral("-wal")) && file.size() > 0;
  return QStringLiteral("账套【") + setName + QStringLiteral("】的年度文件旁有用户") + owner +
         QStringLiteral("留下的文件，本用户不能写入它，账套不能打开。\n文件：") + QDir::toNativeSeparators(companion) +
         (holdsWork ? QStringLiteral("\n这个文件中可能有该用户还没有存入年度文件的修改，请该用户打开一次这个账套后退出，"
                                     "或者让本用户可以写入这个文件。")
                    : QStringLiteral("\n请该用户关闭这个账套后重试；如果该用户没有打开它，请删除这个文件，"
                                     "或者让本用户可以写入这个文件。"));
}

}  // namespace ForeignCompanions
