// The integrity check shared out over threads answers as the engine's own full check does, for a
// sound file and for each kind of damage: a part left out would let that damage through.

#include <QFile>
#include <QTemporaryDir>

#include "data/DbCheck.h"
#include "data/DbConnection.h"

namespace {

class DbCheckTest : public ::testing::Test {
 protected:
  // A small database of two tables with an index each; the second table's rows are deleted again,
  // so that the file keeps free pages.
  QString MakeFile(const QString& name) const {
    const QString path = dir_.filePath(name);
    QFile(path).open(QIODevice::WriteOnly);
    DbConnection db;
    EXPECT_TRUE(db.Open(path, true));
    for (const char* sql :
         {"CREATE TABLE Kind (id INTEGER PRIMARY KEY, grp INTEGER NOT NULL, name TEXT, value TEXT)",
          "CREATE INDEX IX_Kind_Grp ON Kind (grp)", "CREATE TABLE Spare (id INTEGER PRIMARY KEY, pad TEXT)",
          "CREATE INDEX IX_Spare_Pad ON Spare (pad)",
          "INSERT INTO Kind (grp, name, value) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
          "WHERE i < 200) SELECT i % 7, 'name' || i, 'v' || (i % 3) FROM n",
          "INSERT INTO Spare (pad) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
          "SELECT printf('%0500d', i) FROM n",
          "DELETE FROM Spare WHERE id > 10"}) {
      EXPECT_GE(db.Execute(QString::fromUtf8(sql)), 0) << sql << db.LastError().toStdString();
    }
    return path;
  }

  // The schema's text of an index changed behind the engine's back: its entries no longer are
  // what the table's rows give.
  static void Redefine(const QString& path, const QString& index, const QString& sql) {
    DbConnection db;
    ASSERT_TRUE(db.Open(path));
    ASSERT_GE(db.Execute(QStringLiteral("PRAGMA writable_schema=ON")), 0);
    ASSERT_EQ(db.Execute(QStringLiteral("UPDATE sqlite_master SET sql = ? WHERE name = ?"), {sql, index}), 1);
  }

  // Bytes of the file overwritten at an offset.
  static void Overwrite(const QString& path, qint64 offset, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(offset));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }

  // The first line of the engine's own full check; "" when the file does not open.
  static QString FullCheck(const QString& path) {
    DbConnection db;
    if (!db.Open(path)) return QString();
    const auto rows = db.Query(QStringLiteral("PRAGMA integrity_check"));
    return rows && rows->RecordCount() > 0 ? rows->Value(0, 0).ToString() : QString();
  }

  QTemporaryDir dir_;
};

TEST_F(DbCheckTest, AnswersAsTheEnginesFullCheckForEachKindOfDamage) {
  const QString sound = MakeFile(QStringLiteral("sound.db"));
  // Rows the index does not hold: only the index's look-up of each row finds it.
  const QString missing = MakeFile(QStringLiteral("missing.db"));
  Redefine(missing, QStringLiteral("IX_Kind_Grp"), QStringLiteral("CREATE INDEX IX_Kind_Grp ON Kind (value)"));
  // The free list forgotten in the header: its pages belong to no tree, which no table's own
  // check can see, only the check of the whole file.
  const QString unused = MakeFile(QStringLiteral("unused.db"));
  Overwrite(unused, 32, QByteArray(8, '\0'));
  const QString text = dir_.filePath(QStringLiteral("text.db"));
  {
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("这不是数据库\n");
  }

  const struct {
    const char* name;
    QString path;
    bool sound;
    const char* said;  // what the reason begins with
  } cases[] = {
      {"sound", sound, true, ""},
      {"rows missing from an index", missing, false, "integrity check: row "},
      {"pages of no tree", unused, false, "integrity check: "},
      {"not a database", text, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DbConnection db;
    QString why;
    EXPECT_EQ(DbCheck::IsSound(db, c.path, &why), c.sound) << why.toStdString();
    EXPECT_EQ(FullCheck(c.path) == QStringLiteral("ok"), c.sound);
    if (!c.sound) {
      EXPECT_FALSE(why.isEmpty());
      EXPECT_TRUE(why.startsWith(QString::fromUtf8(c.said))) << why.toStdString();
    }
  }
}

// The quick check alone passes a file whose index lacks rows: the check is the full one.
TEST_F(DbCheckTest, AnIndexThatLacksRowsPassesTheQuickCheckButNotThisOne) {
  const QString path = MakeFile(QStringLiteral("missing.db"));
  Redefine(path, QStringLiteral("IX_Kind_Grp"), QStringLiteral("CREATE INDEX IX_Kind_Grp ON Kind (value)"));
  DbConnection db;
  ASSERT_TRUE(db.Open(path));
  const auto quick = db.Query(QStringLiteral("PRAGMA quick_check"));
  ASSERT_TRUE(quick);
  EXPECT_EQ(quick->Value(0, 0).ToString(), QStringLiteral("ok"));
  db.Close();
  EXPECT_FALSE(DbCheck::IsSound(db, path, nullptr));
}

}  // namespace
