/*
 * Tells whether a database has the tables and columns its kind should have, and which set's year
 * it holds. Lacking reads the tables of the open database, has ProgramFolder build the same
 * version in memory, and words the difference. The built schemas are kept for the process in a map
 * behind a mutex. The database under question is only queried, so a file of the wrong kind stays
 * unchanged. In both public functions an empty optional means the reading failed, while an empty
 * string is an answer.
 */
#include "data/OwnTables.h"

#include <QStringList>
#include <algorithm>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "data/DbConnection.h"
#include "data/ProgramFolder.h"

namespace OwnTables {
namespace {

bool Fail(QString* why, const QString& text) {
  if (why) *why = text;
  return false;
}

// A database's tables with their columns, in the order they were made. Names compare as the engine
// compares them, without regard to case.
struct Table {
  QString name;
  QStringList columns;
};
using Tables = std::vector<Table>;

std::optional<Tables> Read(DbConnection& db, QString* why) {
  // The underscore is escaped because LIKE takes a bare one for any character, which would also
  // hide a table named "sqliteX1".
  const auto names = db.Query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' "
                                             "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
  if (!names) {
    Fail(why, db.LastError());
    return std::nullopt;
  }
  Tables tables;
  for (int row = 0; row < names->RecordCount(); ++row) {
    Table table{names->Value(row, 0).ToString(), {}};
    const auto columns = db.Query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {DbValue(table.name)});
    if (!columns) {
      Fail(why, db.LastError());
      return std::nullopt;
    }
    for (int column = 0; column < columns->RecordCount(); ++column) table.columns << columns->Value(column, 0).ToString();
    tables.push_back(std::move(table));
  }
  return tables;
}

// The tables the scripts of a kind leave at a version, made on the first question about them on a
// private database in memory. Entries are never removed, so what is handed out stays valid for the
// process.
const Tables* Expected(const QString& kind, int version, QString* why) {
  static std::mutex guard;
  static std::map<std::pair<QString, int>, Tables> made;
  // Held through the build as well, so two threads asking for the same schema do not build it
  // twice; a question about another kind waits meanwhile.
  const std::lock_guard lock(guard);
  const std::pair key{kind, version};
  if (const auto found = made.find(key); found != made.end()) return &found->second;
  DbConnection db;
  if (!db.OpenInMemory()) {
    Fail(why, db.LastError());
    return nullptr;
  }
  // A failed build is not stored, so the next question tries again.
  if (!ProgramFolder::BuildAt(db, kind, version, why)) return nullptr;
  auto tables = Read(db, why);
  if (!tables) return nullptr;
  // A std::map does not move its elements when others are added, which is what lets callers keep
  // this pointer after the lock is released.
  return &made.emplace(key, std::move(*tables)).first->second;
}

const Table* Find(const Tables& tables, const QString& name) {
  const auto found = std::find_if(tables.cbegin(), tables.cend(), [&name](const Table& table) {
    return table.name.compare(name, Qt::CaseInsensitive) == 0;
  });
  return found == tables.cend() ? nullptr : &*found;
}

// Somebody else's database may hold hundreds of tables; the first few say enough.
QString Named(const Tables& tables) {
  constexpr int kNamed = 5;
  QStringList names;
  for (const Table& table : tables) {
    if (names.size() == kNamed) break;
    names << table.name;
  }
  QString text = names.join(QStringLiteral("、"));
  // The number is the total, not the remainder: seven tables give five names followed by "等7个表".
  if (tables.size() > kNamed) text += QStringLiteral("等%1个表").arg(tables.size());
  return text;
}

}  // namespace

std::optional<QString> Lacking(DbConnection& db, const QString& kind, QString* why) {
  const auto version = db.Query(QStringLiteral("PRAGMA user_version"));
  if (!version || version->RecordCount() != 1) {
    Fail(why, db.LastError());
    return std::nullopt;
  }
  const auto found = Read(db, why);
  if (!found) return std::nullopt;
  // With scripts up to 9, a file at version 12 is compared with the tables of 9, and one at
  // version 4 with those of 4, so columns that later scripts add are not reported as missing.
  const int made = std::min(version->Value(0, 0).ToInt(), ProgramFolder::NewestVersion(kind));
  if (made <= 0) {
    // A file with no version and no tables lacks nothing: it is a new database the scripts can
    // still fill.
    if (found->empty()) return QString();
    return QStringLiteral("含有本程序没有建立的表 ") + Named(*found);
  }
  const Tables* expected = Expected(kind, made, why);
  if (!expected) return std::nullopt;
  QStringList missing;
  QStringList clauses;
  for (const Table& own : *expected) {
    const Table* there = Find(*found, own.name);
    if (!there) {
      missing << own.name;
      continue;
    }
    QStringList gone;
    for (const QString& column : own.columns) {
      // Only the presence of a column is compared, not its type or constraints.
      if (!there->columns.contains(column, Qt::CaseInsensitive)) gone << column;
    }
    if (!gone.isEmpty()) {
      clauses << QStringLiteral("表 ") + own.name + QStringLiteral(" 缺少本程序建立的列 ") + gone.join(QStringLiteral("、"));
    }
  }
  // Missing tables are put first although they are known only after the loop. When nothing was
  // found the list is empty and joins to "", the answer for a complete database.
  if (!missing.isEmpty()) clauses.prepend(QStringLiteral("缺少本程序建立的表 ") + missing.join(QStringLiteral("、")));
  return clauses.join(QStringLiteral("；"));
}

std::optional<QString> YearFileOf(DbConnection& db, QString* why) {
  // A template its first script has not yet run on holds no set's information at all.
  const auto table = db.Query(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' "
                                             "AND name='TBL_AccountWrapInfo' COLLATE NOCASE"));
  if (!table) {
    Fail(why, db.LastError());
    return std::nullopt;
  }
  if (table->Value(0, 0).ToInt() == 0) return QString();
  // A row whose name is blank or NULL fails this condition, so it counts as naming no set.
  const auto rows = db.Query(QStringLiteral("SELECT AWI_AccountWrapName, AWI_KJND FROM TBL_AccountWrapInfo "
                                            "WHERE trim(AWI_AccountWrapName)<>'' LIMIT 1"));
  if (!rows) {
    Fail(why, db.LastError());
    return std::nullopt;
  }
  if (rows->RecordCount() == 0) return QString();
  const QString set = QStringLiteral("账套【") + rows->Value(0, 0).ToString().trimmed() + QStringLiteral("】的");
  const QString year = rows->Value(0, 1).ToString().trimmed();
  // A blank year is left out of the text, giving "账套【甲公司】的年度文件".
  return set + (year.isEmpty() ? QStringLiteral("年度文件") : year + QStringLiteral("年度文件"));
}

}  // namespace OwnTables
