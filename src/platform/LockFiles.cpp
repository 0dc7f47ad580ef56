#include "platform/LockFiles.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <cerrno>
#include <csignal>

namespace Platform {
namespace {

bool ProcessRuns(qint64 pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

// A program's file name without the mark the system adds once the file it runs was replaced or
// removed (an upgrade while it runs): it is still the same program.
QString ProgramName(QString name) {
  name = name.trimmed();
  if (name.endsWith(QLatin1String(" (deleted)"))) name.chop(10);
  return name;
}

// The program a running process executes, by file name; empty when it cannot be told.
QString ProgramOf(qint64 pid) {
  return ProgramName(QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid))).fileName());
}

}  // namespace

bool IsLockHolderAlive(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  // The lock file's lines: process id, program name, host name.
  const QList<QByteArray> lines = file.read(4096).split('\n');
  bool ok = false;
  const qint64 pid = lines.value(0).trimmed().toLongLong(&ok);
  if (!ok || pid <= 0) return false;
  const QString host = QString::fromUtf8(lines.value(2).trimmed());
  if (!host.isEmpty() && host != QSysInfo::machineHostName()) return true;
  if (!ProcessRuns(pid)) return false;
  const QString program = ProgramName(QString::fromUtf8(lines.value(1)));
  const QString running = ProgramOf(pid);
  return program.isEmpty() || running.isEmpty() || running == program;
}

bool IsStaleLock(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return false;
  // A lock file is made empty and written a moment later: an empty one of the last few seconds
  // may belong to a copy starting this instant, never to one long dead.
  const bool justMade =
      info.size() == 0 && info.lastModified().secsTo(QDateTime::currentDateTime()) < kFreshEmptyLockSeconds;
  return !justMade && !IsLockHolderAlive(path);
}

std::unique_ptr<QLockFile> TakeLockFile(const QString& path, bool* heldByAnother) {
  if (IsStaleLock(path)) QFile::remove(path);
  auto lock = std::make_unique<QLockFile>(path);
  lock->setStaleLockTime(0);  // staleness is judged above, by the holder, never by age
  const bool taken = lock->tryLock(0);
  if (heldByAnother) *heldByAnother = !taken && lock->error() == QLockFile::LockFailedError;
  if (!taken) return nullptr;
  return lock;
}

}  // namespace Platform
