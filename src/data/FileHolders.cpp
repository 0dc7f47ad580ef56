/*
 * Turns the state of a file or a lock file into one line of text, changing nothing on disk. The
 * first function gathers the full names of the file and its companions, then walks the descriptor
 * links of each process under /proc and counts those that point at one of these names. The second
 * reads a lock file's own lines. Neither reports a failure apart from its text.
 */
#include "data/FileHolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStringList>

#include "data/DbFiles.h"

namespace FileHolders {
namespace {

// The program a process runs, as /proc names it.
QString ProgramOf(const QString& pid) {
  QFile comm(QStringLiteral("/proc/") + pid + QStringLiteral("/comm"));
  if (!comm.open(QIODevice::ReadOnly)) return QStringLiteral("?");
  return QString::fromUtf8(comm.readAll()).trimmed();
}

}  // namespace

QString Describe(const QString& path) {
  QStringList names{QFileInfo(path).absoluteFilePath()};
  QStringList present;
  for (const QString& suffix : DbFiles::Companions()) {
    if (QFileInfo::exists(path + suffix)) present << suffix;
    // Listed even when absent just now, so that a companion made before the scan reaches its
    // holder is still matched.
    names << QFileInfo(path + suffix).absoluteFilePath();
  }
  const QString self = QString::number(QCoreApplication::applicationPid());
  QMap<int, int> descriptors;  // process id -> descriptors on the file or its companions
  const QDir proc(QStringLiteral("/proc"));
  for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool number = false;
    const int id = pid.toInt(&number);
    // /proc also has folders that are no process, such as "sys"; their names do not parse as
    // numbers.
    if (!number) continue;
    const QDir fds(QStringLiteral("/proc/") + pid + QStringLiteral("/fd"));
    // Without QDir::System, links whose target is no existing path (sockets, pipes) would be left
    // out. A folder that cannot be read lists as empty, so that process is passed over.
    for (const QString& fd : fds.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
      // The map gains an entry only on a match, so each process in it has a count of at least 1.
      if (names.contains(QFile::symLinkTarget(fds.filePath(fd)))) ++descriptors[id];
    }
  }
  QStringList holders;
  for (auto it = descriptors.cbegin(); it != descriptors.cend(); ++it) {
    const QString pid = QString::number(it.key());
    holders << pid + QLatin1Char(' ') + (pid == self ? QStringLiteral("this program") : ProgramOf(pid)) +
                   QStringLiteral(" (%1 open)").arg(it.value());
  }
  return path + QStringLiteral(": held by ") + (holders.isEmpty() ? QStringLiteral("nobody") : holders.join(QStringLiteral(", "))) +
         QStringLiteral("; beside it: ") + (present.isEmpty() ? QStringLiteral("nothing") : present.join(QLatin1Char(' ')));
}

QString LockHolder(const QString& lockPath) {
  QFile lock(lockPath);
  if (!lock.open(QIODevice::ReadOnly)) return lockPath + QStringLiteral(": not there");
  const QStringList lines = QString::fromUtf8(lock.read(1024)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  return lockPath + QStringLiteral(" names ") + (lines.isEmpty() ? QStringLiteral("nobody") : lines.join(QLatin1Char(' ')));
}

}  // namespace FileHolders
