#include "data/DbFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStringList>
#include <algorithm>

#include "data/FileHolders.h"

#include "data/Database.h"
#include "data/DbConnection.h"

namespace DbFiles {

const QStringList& Companions() {
  static const QStringList suffixes{QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};
  return suffixes;
}

bool HasCompanions(const QString& path) {
  return std::any_of(Companions().cbegin(), Companions().cend(),
                     [&path](const QString& suffix) { return QFileInfo::exists(path + suffix); });
}

void RemoveCompanions(const QString& path) {
  for (const QString& suffix : Companions()) QFile::remove(path + suffix);
}

QString OwnerOf(const QString& companionPath) {
  for (const QString& suffix : Companions()) {
    if (companionPath.endsWith(suffix)) return companionPath.chopped(suffix.size());
  }
  return QString();
}

QString Unreadable(const QString& path) {
  for (const QString& suffix : QStringList{QString()} + Companions()) {
    const QFileInfo file(path + suffix);
    if (file.exists() && !file.isReadable()) return file.filePath();
  }
  return QString();
}

bool Settle(const QString& path, QString* why) {
  if (!HasCompanions(path)) return true;
  // Companions of a file that is gone belong to nothing; kept, they would be played into the
  // next file of that name.
  if (!QFileInfo::exists(path)) {
    RemoveCompanions(path);
    return !HasCompanions(path);
  }
  const auto fail = [why](const QString& reason) {
    if (why) *why = reason;
    return false;
  };
  {
    // The first read lets the engine roll back a hot journal or rebuild the log's index; the
    // checkpoint then moves the log's commits into the file. The last connection to close
    // removes the log and its index.
    DbConnection settle;
    if (!settle.Open(path, true) || !settle.Checkpoint()) {
      Database::NoteFailure(settle);  // another program's transaction on the file is a reason to tell
      return fail(settle.LastError());
    }
  }
  // A log still there after the last close belongs to a connection of another program: removed,
  // that program's next commits would go to a file nobody reads.
  if (QFileInfo::exists(path + QStringLiteral("-wal"))) return fail(QStringLiteral("still in use: ") + path);
  // A journal still there held nothing to undo; an index without its log is stale.
  for (const QString& suffix : {QStringLiteral("-journal"), QStringLiteral("-shm")}) {
    if (QFileInfo::exists(path + suffix) && !QFile::remove(path + suffix)) {
      return fail(QStringLiteral("cannot remove ") + path + suffix);
    }
  }
  return true;
}

}  // namespace DbFiles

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
    names << QFileInfo(path + suffix).absoluteFilePath();
  }
  const QString self = QString::number(QCoreApplication::applicationPid());
  QMap<int, int> descriptors;  // process id -> descriptors on the file or its companions
  const QDir proc(QStringLiteral("/proc"));
  for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool number = false;
    const int id = pid.toInt(&number);
    if (!number) continue;
    const QDir fds(QStringLiteral("/proc/") + pid + QStringLiteral("/fd"));
    for (const QString& fd : fds.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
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
