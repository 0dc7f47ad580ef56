#include "data/DbFiles.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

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

bool HeaderSound(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray header = file.read(100);
  if (header.size() < 100 || !header.startsWith(QByteArray("SQLite format 3", 16))) return false;
  const auto byte = [&header](int at) { return static_cast<unsigned char>(header.at(at)); };
  // Stored big-endian; 1 stands for 65,536.
  const unsigned pageSize = byte(16) << 8 | byte(17);
  const bool pageSizeKnown = pageSize == 1 || (pageSize >= 512 && pageSize <= 32768 && (pageSize & (pageSize - 1)) == 0);
  const bool versionsKnown = byte(18) >= 1 && byte(18) <= 2 && byte(19) >= 1 && byte(19) <= 2;
  return pageSizeKnown && versionsKnown && byte(21) == 64 && byte(22) == 32 && byte(23) == 32;
}

bool BeginsAsDatabase(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3", 16);
}

QStringList Logs(const QString& path) {
  QStringList logs;
  for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-journal")}) {
    if (QFileInfo::exists(path + suffix)) logs << path + suffix;
  }
  return logs;
}

bool HasLog(const QString& path) { return !Logs(path).isEmpty(); }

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
    if (!settle.Open(path, true)) {
      Database::NoteFailure(settle);  // another program's transaction on the file is a reason to tell
      return fail(settle.LastError());
    }
    if (!settle.PagesSound()) {
      Database::NoteFailure(settle);
      settle.CloseKeepingLog();
      return fail(settle.LastError());
    }
    if (!settle.Checkpoint()) {
      Database::NoteFailure(settle);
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
