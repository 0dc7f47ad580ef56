#include "support/DamagedFiles.h"

#include <gtest/gtest.h>

#include "data/DbConnection.h"

void DamageKindIndex(const QString& path) {
  DbConnection db;
  ASSERT_TRUE(db.Open(path));
  ASSERT_GE(db.Execute(QStringLiteral("PRAGMA writable_schema=ON")), 0);
  ASSERT_EQ(db.Execute(QStringLiteral("UPDATE sqlite_master SET sql = 'CREATE INDEX IX_Kind_Index ON TBL_Kind "
                                      "(KND_Value)' WHERE name = 'IX_Kind_Index'")),
            1);
  db.Close();
  ASSERT_TRUE(db.Open(path));
  const auto quick = db.Query(QStringLiteral("PRAGMA quick_check"));
  ASSERT_TRUE(quick);
  ASSERT_EQ(quick->Value(0, 0).ToString(), QStringLiteral("ok"));
}
