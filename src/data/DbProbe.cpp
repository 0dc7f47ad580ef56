#include "data/DbProbe.h"

#include <QFileInfo>
#include <QUrl>
#include <cstdlib>
#include <sqlite3.h>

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

}  // namespace

bool OpensReadOnly(const QString& path, QString* why) {
  if (path.isEmpty()) return Refuse(why, QStringLiteral("no database file named"));
  // A connection is only a test here: a missing file must fail, not be made.
  if (!QFileInfo(path).isFile()) return Refuse(why, QStringLiteral("database file not found: ") + path);

  // A file in write-ahead-log mode gets its log and index made beside it by any reader, even a
  // read-only one. With no log or journal there, everything committed is in the file itself and it
  // is read as it stands; a log another program keeps open is read through it, as it must be.
  const bool settled = !QFileInfo::exists(path + QStringLiteral("-wal")) &&
                       !QFileInfo::exists(path + QStringLiteral("-journal"));
  const QByteArray name = settled
                              ? QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() + "?immutable=1"
                              : path.toUtf8();
  Handle handle;
  const int rc =
      sqlite3_open_v2(name.constData(), &handle.db, SQLITE_OPEN_READONLY | (settled ? SQLITE_OPEN_URI : 0), nullptr);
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
  if (sqlite3_exec(handle.db, "SELECT count(*) FROM sqlite_master", count, &tables, &message) != SQLITE_OK) {
    const QString reason = message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errmsg(handle.db));
    sqlite3_free(message);
    return Refuse(why, reason);
  }
  if (tables == 0) return Refuse(why, QStringLiteral("the file holds no tables: ") + path);
  return true;
}

}  // namespace DbProbe
