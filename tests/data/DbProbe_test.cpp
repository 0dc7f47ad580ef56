// Looking at another program's database: it must be told apart from what is no database, and
// looking must leave nothing beside it.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "data/DbProbe.h"

namespace {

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
