#include "data/DbCheck.h"

#include <QStringList>
#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include "data/DbConnection.h"
#include "data/SqlText.h"

namespace DbCheck {
namespace {

// More connections than this only wait for the largest table.
constexpr unsigned kMostThreads = 4;

// The page cache of a checking connection, in KiB: the engine's own default. A check reads each tree
// in its order, and a page it leaves is seldom read again; the program's larger cache for books
// (DbConnection::Open) only costs a check the fresh memory it fills, several times the check's own
// work where two checks run side by side.
constexpr int kCheckCacheKiB = 2000;

struct Part {
  QString sql;
  qint64 weight = 0;  // rows times trees: what the part costs, roughly
};

// The parts of the check, the heaviest first, so that the largest table is begun at once and the
// small ones fill in around it.
std::optional<std::vector<Part>> PartsOf(DbConnection& db) {
  const auto tables = db.Query(QStringLiteral(
      "SELECT m.name, (SELECT count(*) FROM sqlite_master i WHERE i.type = 'index' AND i.tbl_name = m.name) "
      "FROM sqlite_master m WHERE m.type = 'table' AND m.sql NOT LIKE 'CREATE VIRTUAL%'"));
  if (!tables) return std::nullopt;
  std::vector<Part> parts;
  for (int t = 0; t < tables->RecordCount(); ++t) {
    const QString quoted = QLatin1Char('\'') + ModCommon::SqlEncode(tables->Value(t, 0).ToString()) + QLatin1Char('\'');
    // The largest rowid is the row count of a table written in order, and costs one step down the
    // tree; a table without rowids counts as small. (A quoted name where only a table can stand
    // names the table.)
    const auto last = db.Query(QStringLiteral("SELECT max(rowid) FROM %1").arg(quoted));
    const qint64 rows = last && last->RecordCount() > 0 ? last->Value(0, 0).ToInt64() : 0;
    parts.push_back({QStringLiteral("PRAGMA integrity_check(%1)").arg(quoted), rows * (1 + tables->Value(t, 1).ToInt64())});
  }
  std::stable_sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.weight > b.weight; });
  // Every page once, read in file order: about a third of the largest table's part.
  parts.insert(parts.begin() + std::min<size_t>(1, parts.size()), Part{QStringLiteral("PRAGMA quick_check"), 0});
  return parts;
}

// "" when the part found nothing, else the first thing it found.
QString Run(DbConnection& db, const Part& part) {
  const auto verdict = db.Query(part.sql);
  if (!verdict) return db.LastError().isEmpty() ? QStringLiteral("the check could not run") : db.LastError();
  const QString first = verdict->RecordCount() > 0 ? verdict->Value(0, 0).ToString() : QString();
  return first == QStringLiteral("ok") ? QString() : QStringLiteral("integrity check: ") + first;
}

}  // namespace

bool IsSound(DbConnection& db, const QString& path, QString* why) {
  const auto fail = [why](const QString& text) {
    if (why) *why = text;
    return false;
  };
  if (!db.Open(path)) return fail(db.LastError());
  const auto parts = PartsOf(db);
  if (!parts) return fail(db.LastError());

  std::vector<QString> found(parts->size());
  std::atomic<size_t> next{0};
  const auto work = [&](DbConnection& connection) {
    connection.Execute(QStringLiteral("PRAGMA cache_size=-%1").arg(kCheckCacheKiB));
    for (size_t i = next++; i < parts->size(); i = next++) found[i] = Run(connection, (*parts)[i]);
  };
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
  {
    // A helper that cannot open the file leaves its parts to the others: every part is run by
    // someone, the caller's connection at least.
    std::vector<std::jthread> helpers;
    for (unsigned k = 1; k < std::min<size_t>(threads, parts->size()); ++k) {
      helpers.emplace_back([&path, &work] {
        DbConnection own;
        if (own.Open(path)) work(own);
      });
    }
    work(db);
  }
  for (const QString& text : found) {
    if (!text.isEmpty()) return fail(text);
  }
  return true;
}

}  // namespace DbCheck
