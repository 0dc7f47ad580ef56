/*
 * Damages SQLite files in repeatable ways, and hashes a file so that a change to it shows. The
 * first two kinds of damage work on the path they are given, while a root page is zeroed in
 * whatever file the shared connection has open.
 */
#include "support/DamagedFiles.h"

#include <QCryptographicHash>
#include <QFile>
#include <gtest/gtest.h>

#include "data/Database.h"
#include "data/DbConnection.h"

void DamageKindIndex(const QString& path) {
  DbConnection db;
  ASSERT_TRUE(db.Open(path));
  ASSERT_GE(db.Execute(QStringLiteral("PRAGMA writable_schema=ON")), 0);
  ASSERT_EQ(db.Execute(QStringLiteral("UPDATE sqlite_master SET sql = 'CREATE INDEX IX_Kind_Index ON TBL_Kind "
                                      "(KND_Value)' WHERE name = 'IX_Kind_Index'")),
            1);
  // The open connection has already parsed the old schema; opening again makes it read the altered
  // index definition.
  db.Close();
  ASSERT_TRUE(db.Open(path));
  const auto quick = db.Query(QStringLiteral("PRAGMA quick_check"));
  ASSERT_TRUE(quick);
  ASSERT_EQ(quick->Value(0, 0).ToString(), QStringLiteral("ok"));
}

void DamageFile(const QString& path, FileDamage damage) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  switch (damage) {
    case FileDamage::CutInHalf: ASSERT_TRUE(file.resize(file.size() / 2)); break;
    // ReadWrite keeps the contents, so only the first 100 bytes, the SQLite header, are replaced.
    case FileDamage::HeaderOverwritten: ASSERT_EQ(file.write(QByteArray(100, 'x')), 100); break;
    case FileDamage::Emptied: ASSERT_TRUE(file.resize(0)); break;
  }
}

void ZeroRootPage(const QString& object) {
  const auto page = Database::GetValue(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"), {object});
  const auto size = Database::GetValue(QStringLiteral("PRAGMA page_size"));
  // Page 1 is refused: it holds the file header and the schema itself.
  ASSERT_TRUE(page && size && page->ToInt() > 1) << object.toStdString();
  ASSERT_TRUE(Database::GetValue(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).has_value());
  const QString path = Database::ConnectString();
  Database::CloseConnection();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  // SQLite numbers pages from 1: page 5 of 4096-byte pages starts at 4 * 4096 = 16384.
  ASSERT_TRUE(file.seek(qint64(page->ToInt() - 1) * size->ToInt()));
  ASSERT_EQ(file.write(QByteArray(4096, '\0')), 4096);
}

QByteArray FileDigest(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}
