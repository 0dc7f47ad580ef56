/*
 * Holds a year file's bytes in memory and writes them back before each new damage, so that damage
 * from one case does not add to the next. Empty bytes mean that nothing has been kept yet.
 */
#include "support/PristineYear.h"

#include <gtest/gtest.h>

#include <QFile>

#include "data/Database.h"
#include "support/DamagedFiles.h"

PristineYear::PristineYear(const QString& path) { Keep(path); }

void PristineYear::Keep(const QString& path) {
  path_ = path;
  // Recent commits may still be in the write-ahead log; without this checkpoint the bytes read
  // below would lack them.
  EXPECT_TRUE(Database::GetValue(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).has_value());
  Database::CloseConnection();
  QFile file(path_);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path_.toStdString();
  bytes_ = file.readAll();
}

void PristineYear::Restore() const {
  if (bytes_.isEmpty()) return;
  // Closed before the file is overwritten, so that no open connection goes on with pages of the
  // old content.
  Database::CloseConnection();
  QFile file(path_);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes_), bytes_.size());
}

void PristineYear::Damage(const QString& object) {
  // The first damage keeps the file the shared connection has open; later ones reuse those bytes.
  if (bytes_.isEmpty()) {
    const QString path = Database::ConnectString();
    ASSERT_FALSE(path.isEmpty());
    Keep(path);
  }
  Restore();
  ZeroRootPage(object);
}

void ExpectDamageToldOnce(const QStringList& told, const QString& set, const QString& path) {
  ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral("\n--\n")).toStdString();
  EXPECT_TRUE(told.first().contains(QStringLiteral("账套【") + set + QStringLiteral("】的年度文件已损坏，无法读取：") + path))
      << told.first().toStdString();
  EXPECT_FALSE(told.first().contains(QStringLiteral("程序发生内部错误"))) << told.first().toStdString();
}
