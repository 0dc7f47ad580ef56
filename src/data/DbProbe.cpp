#include "data/DbProbe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <chrono>
#include <cstdlib>
#include <sqlite3.h>
#include <thread>

#include "data/DbStillCopy.h"
#include "data/FileStill.h"
#include "data/ProgramFolder.h"
#include "data/WorkNames.h"
#include "platform/StepPoints.h"

namespace DbProbe {

namespace {

bool Refuse(QString* why, const QString& reason) {
  if (why) *why = reason;
  return false;
}

// Closes the handle whatever happens on the way out.
struct Handle {
  sqlite3* db = nullptr;
  ~Handle() { sqlite3_close_v2(db); }
};

// Whether the file's header names the write-ahead log as its journal (its read and write versions).
bool InWalMode(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray header = file.read(20);
  return header.size() == 20 && header.startsWith("SQLite format 3") && header.at(18) == 2 && header.at(19) == 2;
}

// Opens the file by that name with those flags and reads its list of tables; *code gets the engine's
// answer where it refused.
bool ReadTables(const QByteArray& name, int flags, const QString& path, QString* why, int* code = nullptr) {
  Handle handle;
  const int rc = sqlite3_open_v2(name.constData(), &handle.db, flags, nullptr);
  if (code) *code = rc;
  if (rc != SQLITE_OK) {
    return Refuse(why, handle.db ? QString::fromUtf8(sqlite3_errmsg(handle.db)) : QStringLiteral("out of memory"));
  }
  sqlite3_busy_timeout(handle.db, 2000);

  // Opening alone reads nothing; the schema is the first page a database must have.
  int tables = 0;
  char* message = nullptr;
  const auto count = [](void* out, int, char** values, char**) {
    *static_cast<int*>(out) = values[0] ? std::atoi(values[0]) : 0;
    return 0;
  };
  sqlite3_extended_result_codes(handle.db, 1);
  if (sqlite3_exec(handle.db, "SELECT count(*) FROM sqlite_master", count, &tables, &message) != SQLITE_OK) {
    if (code) *code = sqlite3_extended_errcode(handle.db);
    const QString reason = message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errmsg(handle.db));
    sqlite3_free(message);
    return Refuse(why, reason);
  }
  if (tables == 0) return Refuse(why, QStringLiteral("the file holds no tables: ") + path);
  return true;
}

// A log whose index is not beside it, or a journal whose transaction is to be undone: the engine
// would make the index beside the file, or refuse to read it at all where it may not undo the
// transaction there. The file is read from a copy in a private folder, where the engine does
// either, and nothing is made beside it. The folder goes with the look. It lies in the program's
// DB folder, as every reading copy does, so that one a kill left behind is taken away by the next
// start, not left with somebody's books in the system's temporary folder; only where there is no
// DB folder to hold it (no program folder set up) does it go there.
bool ReadThroughCopy(const QString& path, QString* why) {
  const QString db = ProgramFolder::DbFolder();
  const QString pattern = QFileInfo(db).isDir() ? WorkNames::ReadingFolderTemplate(db)
                                                 : QDir::tempPath() + QStringLiteral("/quorvane-probe-XXXXXX");
  const QTemporaryDir place(pattern);
  if (!place.isValid()) return Refuse(why, QStringLiteral("no folder for a copy of ") + path);
  const QString copy = place.filePath(QStringLiteral("probe.qzr"));
  const DbStillCopy::Result copied = DbStillCopy::Take(path, copy);
  if (copied.outcome == DbStillCopy::Outcome::Copied) Platform::StepDone("probe: copied");
  switch (copied.outcome) {
    case DbStillCopy::Outcome::Copied: return ReadTables(copy.toUtf8(), SQLITE_OPEN_READONLY, path, why);
    case DbStillCopy::Outcome::Moving:
      return Refuse(why, QStringLiteral("another program kept changing the file while it was read: ") + path);
    default: return Refuse(why, copied.why);
  }
}

}  // namespace

bool OpensReadOnly(const QString& path, QString* why) {
  if (path.isEmpty()) return Refuse(why, QStringLiteral("no database file named"));
  // A connection is only a test here: a missing file must fail, not be made.
  if (!QFileInfo(path).isFile()) return Refuse(why, QStringLiteral("database file not found: ") + path);

  const QByteArray asItStands = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() + "?immutable=1";
  const auto readAsItStands = [&] { return ReadTables(asItStands, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, path, why); };
  for (int attempt = 0; attempt < 6; ++attempt) {
    // A log another program keeps open is read through it, as it must be. A file with none beside it
    // is read under the engine's own lock, which keeps its writers out meanwhile, unless it is in
    // write-ahead-log mode: then any reader, even a read-only one, makes the log and its index beside
    // it. Such a file is read as it stands instead, which sees no change of it: where somebody may
    // still write it, the reading counts only if the file stayed as it was throughout.
    const bool settled = !QFileInfo::exists(path + QStringLiteral("-wal")) &&
                         !QFileInfo::exists(path + QStringLiteral("-journal"));
    if (QFileInfo::exists(path + QStringLiteral("-wal")) && !QFileInfo::exists(path + QStringLiteral("-shm"))) {
      return ReadThroughCopy(path, why);
    }
    if (!settled || !InWalMode(path)) {
      int code = SQLITE_OK;
      if (ReadTables(path.toUtf8(), SQLITE_OPEN_READONLY, path, why, &code)) return true;
      return code == SQLITE_READONLY_ROLLBACK ? ReadThroughCopy(path, why) : false;
    }
    if (FileStill::NobodyCanWrite(path)) return readAsItStands();
    bool read = false;
    if (FileStill::HeldStillWhile(path, [&] { read = readAsItStands(); })) return read;
    // Changed meanwhile, or so shortly before that its stamp cannot tell: read again a little later.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  return Refuse(why, QStringLiteral("another program kept changing the file while it was read: ") + path);
}

}  // namespace DbProbe
