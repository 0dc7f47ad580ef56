// Looking at another program's database: it must be told apart from what is no database, and
// looking must leave nothing beside it.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>

#include "data/DbProbe.h"

namespace {

QByteArray ContentOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class DbProbeTest : public ::testing::Test {
 protected:
  QString PathOf(const QString& name) const { return dir_.filePath(name); }
  QStringList Files() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

  // A database in write-ahead-log mode with one table; `keepOpen` leaves its connection (and so
  // its log) open, as a program using it would.
  sqlite3* MakeDatabase(const QString& path, bool keepOpen) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL; CREATE TABLE t(x); INSERT INTO t VALUES (1);", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    if (keepOpen) return db;
    sqlite3_close(db);
    return nullptr;
  }

 private:
  QTemporaryDir dir_;
};

TEST_F(DbProbeTest, AClosedDatabaseIsReadWithoutAFileMadeBesideIt) {
  const QString path = PathOf(QStringLiteral("admin.qzr"));
  MakeDatabase(path, false);
  ASSERT_EQ(Files(), QStringList{QStringLiteral("admin.qzr")});
  QString why;
  EXPECT_TRUE(DbProbe::OpensReadOnly(path, &why)) << why.toStdString();
  EXPECT_EQ(Files(), QStringList{QStringLiteral("admin.qzr")});
}

TEST_F(DbProbeTest, ADatabaseInUseIsReadThroughItsLog) {
  const QString path = PathOf(QStringLiteral("admin.qzr"));
  sqlite3* inUse = MakeDatabase(path, true);
  QString why;
  EXPECT_TRUE(DbProbe::OpensReadOnly(path, &why)) << why.toStdString();
  sqlite3_close(inUse);
}

// Another program writes its database all the while it is looked at: in rollback-journal mode, each
// transaction writing its pages into the file itself; or a file in write-ahead-log mode that nobody
// has open, written over in place with another state of it (a copy brought back, say). The schema,
// read first, spans many pages, which each write lays out anew. The answer is always the truth: a
// database of tables, or a refusal saying that the file kept changing; never a damage read from
// pages of two states of the file. Once left alone, the file is read.
TEST_F(DbProbeTest, ADatabaseAnotherProgramIsWritingIsNeverReadTorn) {
  constexpr int kTables = 150;
  const auto create = [](int table) -> QByteArray {
    QByteArray columns;
    for (int c = 0; c < 60; ++c) {
      columns += (c ? ", " : "") + QByteArray("a_column_with_a_long_name_") + QByteArray::number(c);
    }
    return "CREATE TABLE t" + QByteArray::number(table) + "(" + columns + ");";
  };
  // A table dropped and made again, each time in a transaction of its own.
  const auto remake = [&](sqlite3* db, int table) {
    const QByteArray write =
        "BEGIN IMMEDIATE; DROP TABLE t" + QByteArray::number(table) + "; " + create(table) + " COMMIT;";
    sqlite3_exec(db, write.constData(), nullptr, nullptr, nullptr);
  };
  const auto open = [](const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_busy_timeout(db, 2000);
    // Written without waiting for the disk: the writes come the faster.
    sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    return db;
  };
  const struct Case {
    const char* what;
    const char* mode;
    std::function<void(const QString&, const std::atomic<bool>&)> write;
  } cases[] = {
      {"rollback journal", "DELETE",
       [&](const QString& path, const std::atomic<bool>& stop) {
         sqlite3* db = open(path);
         for (int round = 0; !stop; ++round) {
           remake(db, round % kTables);
           // A moment between writes, in which the engine's lock lets a reader in; and a pause
           // after a burst of them, as a program at work writes.
           std::this_thread::sleep_for(std::chrono::milliseconds(round % 20 == 19 ? 40 : 2));
         }
         sqlite3_close(db);
       }},
      {"write-ahead log, written over in place", "WAL",
       [&](const QString& path, const std::atomic<bool>& stop) {
         const QString other = path + QStringLiteral(".other");
         QFile::copy(path, other);
         sqlite3* db = open(other);
         for (int t = 0; t < kTables; t += 2) remake(db, t);
         sqlite3_exec(db, "VACUUM", nullptr, nullptr, nullptr);
         sqlite3_close(db);
         const QByteArray states[] = {ContentOf(path), ContentOf(other)};
         for (int round = 1; !stop; ++round) {
           const QByteArray& state = states[round % 2];
           QFile file(path);
           if (!file.open(QIODevice::ReadWrite)) return;
           for (qsizetype at = 0; at < state.size(); at += 65536) {
             file.write(state.mid(at, 65536));
             file.flush();
             std::this_thread::sleep_for(std::chrono::microseconds(500));
           }
           file.resize(state.size());
           file.close();
           std::this_thread::sleep_for(std::chrono::milliseconds(30));
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = PathOf(QString::fromLatin1(c.mode) + QStringLiteral(".qzr"));
    sqlite3* db = open(path);
    QByteArray schema = "PRAGMA journal_mode=" + QByteArray(c.mode) + "; BEGIN;";
    for (int t = 0; t < kTables; ++t) schema += create(t);
    schema += "COMMIT;";
    ASSERT_EQ(sqlite3_exec(db, schema.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    std::atomic<bool> stop{false};
    std::jthread writer([&] { c.write(path, stop); });
    QElapsedTimer writing;
    writing.start();
    while (writing.elapsed() < 1500) {
      QString why;
      if (!DbProbe::OpensReadOnly(path, &why)) {
        const QString kept = QStringLiteral("another program kept changing the file while it was read: ") + path;
        EXPECT_EQ(why.toStdString(), kept.toStdString());
      }
    }
    stop = true;
    writer.join();
    // Left alone, the file is read.
    QString why;
    EXPECT_TRUE(DbProbe::OpensReadOnly(path, &why)) << why.toStdString();
  }
}

// What a program killed in its work left beside its database, as a copy of its folder holds it: a
// log with a commit but not the log's index, or the journal of a transaction cut off. The file is
// a database all the same, and looking at it makes nothing beside it and changes nothing there.
TEST_F(DbProbeTest, WhatAKilledProgramLeftBesideItsDatabaseIsLookedAtWithoutAFileMadeBesideIt) {
  const auto left = [&](const QString& path, const char* mode) {
    const QString work = path + QStringLiteral(".work");
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(QFile::encodeName(work).constData(), &db), SQLITE_OK);
    const QByteArray make = "PRAGMA journal_mode=" + QByteArray(mode) +
                            "; PRAGMA cache_size=10; CREATE TABLE t(x); INSERT INTO t VALUES (1);";
    EXPECT_EQ(sqlite3_exec(db, make.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    // A large insert overflows the few pages of the cache into the file, or into the log.
    const char* fill = "BEGIN; CREATE TABLE filler(x); INSERT INTO filler WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                       "SELECT i + 1 FROM n WHERE i < 300) SELECT randomblob(4000) FROM n;";
    EXPECT_EQ(sqlite3_exec(db, fill, nullptr, nullptr, nullptr), SQLITE_OK);
    const bool wal = QByteArray(mode) == "WAL";
    if (wal) {
      EXPECT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    const QString companion = wal ? QStringLiteral("-wal") : QStringLiteral("-journal");
    EXPECT_GT(QFileInfo(work + companion).size(), 0);
    EXPECT_TRUE(QFile::copy(work, path));
    EXPECT_TRUE(QFile::copy(work + companion, path + companion));
    sqlite3_close(db);
    for (const QString& file : Files()) {
      if (file.contains(QStringLiteral(".work"))) QFile::remove(PathOf(file));
    }
  };
  for (const char* mode : {"WAL", "DELETE"}) {
    SCOPED_TRACE(mode);
    const QString path = PathOf(QString::fromLatin1(mode) + QStringLiteral(".qzr"));
    left(path, mode);
    const QStringList before = Files();
    QList<QByteArray> contents;
    for (const QString& file : before) contents << ContentOf(PathOf(file));
    QString why;
    EXPECT_TRUE(DbProbe::OpensReadOnly(path, &why)) << why.toStdString();
    EXPECT_EQ(Files(), before);
    for (qsizetype i = 0; i < before.size(); ++i) {
      EXPECT_EQ(ContentOf(PathOf(before[i])), contents[i]) << before[i].toStdString();
    }
    for (const QString& file : before) QFile::remove(PathOf(file));
  }
}

TEST_F(DbProbeTest, WhatIsNoDatabaseIsRefusedWithItsReason) {
  QFile text(PathOf(QStringLiteral("notes.qzr")));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write(QByteArray(4096, 'x'));
  text.close();
  QFile empty(PathOf(QStringLiteral("empty.qzr")));
  ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  empty.close();
  for (const QString& name : {QStringLiteral("notes.qzr"), QStringLiteral("empty.qzr"), QStringLiteral("missing.qzr")}) {
    QString why;
    EXPECT_FALSE(DbProbe::OpensReadOnly(PathOf(name), &why)) << name.toStdString();
    EXPECT_FALSE(why.isEmpty()) << name.toStdString();
  }
  EXPECT_EQ(Files(), (QStringList{QStringLiteral("empty.qzr"), QStringLiteral("notes.qzr")}));
}

}  // namespace
