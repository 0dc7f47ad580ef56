#include "data/YearSchema.h"

#include <QStringList>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "data/DbConnection.h"
#include "data/ProgramFolder.h"

namespace YearSchema {
namespace {

bool Fail(QString* why, const QString& text) {
  if (why) *why = text;
  return false;
}

// A schema's objects by kind and name. The engine's own objects (the index it makes for a UNIQUE
// constraint, its table of AUTOINCREMENT counters) come with the tables that make them, so they are
// compared as the scripts' objects are. The program never has the engine gather statistics
// (ANALYZE, PRAGMA optimize), so a table of them is somebody else's as well: it steers every query.
using Key = std::pair<QString, QString>;
struct Definition {
  QString table;
  QString sql;
  bool operator==(const Definition&) const = default;
};
using Schema = std::map<Key, Definition>;

std::optional<Schema> Read(DbConnection& db, QString* why) {
  Schema schema;
  const bool read = db.ForEachRow(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master"), {},
                                  [&schema](const DbRow& row) {
                                    // A script whose lines were spaced or ended otherwise makes the same object.
                                    schema[{row.Text(0), row.Text(1)}] = {row.Text(2), row.Text(3).simplified()};
                                  });
  if (!read) {
    Fail(why, db.LastError());
    return std::nullopt;
  }
  return schema;
}

// The scripts' schema for `version`, made on the first question about it. Entries are never
// removed, so what is handed out stays valid for the process.
const Schema* Expected(int version, QString* why) {
  static std::mutex guard;
  static std::map<int, Schema> made;
  const std::lock_guard lock(guard);
  if (const auto found = made.find(version); found != made.end()) return &found->second;
  DbConnection db;
  if (!db.OpenInMemory()) {
    Fail(why, db.LastError());
    return nullptr;
  }
  if (!ProgramFolder::BuildYearFileAt(db, version, why)) return nullptr;
  auto schema = Read(db, why);
  if (!schema) return nullptr;
  return &made.emplace(version, std::move(*schema)).first->second;
}

QString Named(const Key& key) {
  const QString& kind = key.first;
  QString word = kind;
  if (kind == QLatin1String("table")) word = QStringLiteral("表");
  if (kind == QLatin1String("index")) word = QStringLiteral("索引");
  if (kind == QLatin1String("trigger")) word = QStringLiteral("触发器");
  if (kind == QLatin1String("view")) word = QStringLiteral("视图");
  return word + QLatin1Char(' ') + key.second;
}

// What differs, as a clause to follow the file's name.
QString Differences(const Schema& found, const Schema& expected) {
  QStringList foreign;
  QStringList altered;
  QStringList missing;
  for (const auto& [key, definition] : found) {
    const auto own = expected.find(key);
    if (own == expected.end()) {
      foreign << Named(key);
    } else if (own->second != definition) {
      altered << Named(key);
    }
  }
  for (const auto& entry : expected) {
    if (!found.contains(entry.first)) missing << Named(entry.first);
  }
  const QString comma = QStringLiteral("、");
  QStringList clauses;
  if (!foreign.isEmpty()) clauses << QStringLiteral("含有本程序没有建立的") + foreign.join(comma);
  if (!altered.isEmpty()) clauses << QStringLiteral("含有定义与本程序不同的") + altered.join(comma);
  if (!missing.isEmpty()) clauses << QStringLiteral("缺少本程序建立的") + missing.join(comma);
  return clauses.join(QStringLiteral("；"));
}

}  // namespace

bool IsOwn(DbConnection& db, const QString& subject, QString* why, QString* told) {
  const auto version = db.Query(QStringLiteral("PRAGMA user_version"));
  if (!version || version->RecordCount() != 1) return Fail(why, db.LastError());
  const int fileVersion = version->Value(0, 0).ToInt();
  QString differences;
  if (fileVersion > ProgramFolder::NewestYearVersion()) {
    differences = QStringLiteral("由较新版本的程序生成");
  } else {
    const Schema* expected = Expected(fileVersion, why);
    if (!expected) return false;
    const auto found = Read(db, why);
    if (!found) return false;
    differences = Differences(*found, *expected);
    if (differences.isEmpty()) return true;
  }
  if (told) *told = subject + differences + QStringLiteral("。");
  return Fail(why, QStringLiteral("not the program's schema of version %1: ").arg(fileVersion) + differences);
}

}  // namespace YearSchema
