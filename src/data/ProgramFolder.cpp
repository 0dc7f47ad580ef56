#include "data/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <optional>

#include "data/DbConnection.h"

namespace ProgramFolder {
namespace {

QString& Override() {
  static QString path;
  return path;
}

// The scripts of one database, in the order they apply: "sql/<kind>/NNN_name.sql", where NNN is
// the schema version the script brings the database to.
struct Script {
  int version;
  QString path;
};

bool Fail(QString* error, const QString& text) {
  if (error) *error = text;
  return false;
}

std::optional<std::vector<Script>> ScriptsOf(const QString& kind, QString* error) {
  std::vector<Script> scripts;
  const QDir dir(QStringLiteral(":/sql/") + kind);
  for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files)) {
    bool ok = false;
    const int version = name.section(QLatin1Char('_'), 0, 0).toInt(&ok);
    if (!ok) {
      Fail(error, QStringLiteral("a script without a version: ") + name);
      return std::nullopt;
    }
    scripts.push_back({version, dir.filePath(name)});
  }
  std::sort(scripts.begin(), scripts.end(), [](const Script& a, const Script& b) { return a.version < b.version; });
  for (size_t i = 1; i < scripts.size(); ++i) {
    if (scripts[i].version == scripts[i - 1].version) {
      Fail(error, QStringLiteral("two scripts for one version: ") + scripts[i].path);
      return std::nullopt;
    }
  }
  return scripts;
}

// Applies, each in its own transaction, every script newer than the database's version. Foreign
// keys are off meanwhile, so that a script that rebuilds a table does not cascade its deletes into
// the rows that refer to it; they are checked before each script commits.
bool ApplyScripts(DbConnection& db, const std::vector<Script>& scripts, QString* error);

bool Upgrade(DbConnection& db, const std::vector<Script>& scripts, QString* error) {
  if (db.Execute(QStringLiteral("PRAGMA foreign_keys=OFF")) < 0) return Fail(error, db.LastError());
  const bool ok = ApplyScripts(db, scripts, error);
  db.Execute(QStringLiteral("PRAGMA foreign_keys=ON"));
  return ok;
}

bool ApplyScripts(DbConnection& db, const std::vector<Script>& scripts, QString* error) {
  const auto version = db.Query(QStringLiteral("PRAGMA user_version"));
  if (!version) return Fail(error, db.LastError());
  const int current = version->Value(0, 0).ToInt();
  for (const Script& script : scripts) {
    if (script.version <= current) continue;
    QFile file(script.path);
    if (!file.open(QIODevice::ReadOnly)) return Fail(error, QStringLiteral("cannot read ") + script.path);
    const QString sql = QString::fromUtf8(file.readAll());
    if (!db.Begin()) return Fail(error, db.LastError());
    const auto broken = [&db] {
      const auto rows = db.Query(QStringLiteral("PRAGMA foreign_key_check"));
      return !rows || rows->RecordCount() > 0;
    };
    if (!db.ExecuteScript(sql) || broken() ||
        db.Execute(QStringLiteral("PRAGMA user_version=%1").arg(script.version)) < 0) {
      const QString why = script.path + QStringLiteral(": ") +
                          (db.LastError().isEmpty() ? QStringLiteral("rows refer to missing rows") : db.LastError());
      db.Rollback();
      return Fail(error, why);
    }
    if (!db.Commit()) return Fail(error, db.LastError());
  }
  return true;
}

// A missing database is built beside its place and moved in only when complete, so that a
// failed start never leaves a half-made database that later starts would take as real.
bool EnsureDatabase(const QString& path, const QString& kind, QString* error) {
  const auto found = ScriptsOf(kind, error);
  if (!found) return false;
  const std::vector<Script>& scripts = *found;
  if (QFileInfo::exists(path)) {
    DbConnection db;
    if (!db.Open(path, true)) return Fail(error, path + QStringLiteral(": ") + db.LastError());
    return Upgrade(db, scripts, error);
  }
  const QString building = path + QStringLiteral(".new");
  QFile::remove(building);
  {
    QFile empty(building);
    if (!empty.open(QIODevice::WriteOnly)) return Fail(error, QStringLiteral("cannot create ") + building);
  }
  bool built = false;
  {
    DbConnection db;
    built = db.Open(building, true) && Upgrade(db, scripts, error);
    if (!built && error && error->isEmpty()) *error = db.LastError();
  }
  if (!built || !QFile::rename(building, path)) {
    QFile::remove(building);
    return built ? Fail(error, QStringLiteral("cannot create ") + path) : false;
  }
  return true;
}

}  // namespace

QString Path() {
  if (!Override().isEmpty()) return Override();
  const QString home = qEnvironmentVariable("QUORVANE_HOME");
  if (!home.isEmpty()) return QDir::cleanPath(home);
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/quorvane");
}

void SetPath(const QString& path) { Override() = path.isEmpty() ? QString() : QDir::cleanPath(path); }

QString DbFolder() { return Path() + QStringLiteral("/DB"); }
QString ConfigDbPath() { return DbFolder() + QStringLiteral("/Config/Config.qzr"); }
QString TemplateDbPath() { return DbFolder() + QStringLiteral("/Template/Template.qzr"); }
QString LogsFolder() { return Path() + QStringLiteral("/Logs"); }
QString WrapFolder(const QString& setName) { return DbFolder() + QLatin1Char('/') + setName; }
QString WrapFilePath(const QString& setName, int year) {
  return WrapFolder(setName) + QLatin1Char('/') + setName + QLatin1Char('_') + QString::number(year) +
         QStringLiteral(".qzr");
}

bool Prepare(QString* error) {
  for (const QString& folder : QStringList{QFileInfo(ConfigDbPath()).path(), QFileInfo(TemplateDbPath()).path()}) {
    if (!QDir().mkpath(folder)) return Fail(error, QStringLiteral("cannot create the folder ") + folder);
  }
  return EnsureDatabase(ConfigDbPath(), QStringLiteral("config"), error) &&
         EnsureDatabase(TemplateDbPath(), QStringLiteral("template"), error);
}

}  // namespace ProgramFolder
