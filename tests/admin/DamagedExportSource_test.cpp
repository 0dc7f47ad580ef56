// The export's copy of a year that its check finds damaged: the year file it was copied from, and
// the log beside it that may hold the last work, stay as they stood.

#include <QFile>
#include <gtest/gtest.h>

#include "admin/Backup.h"
#include "admin/SetTransfer.h"
#include "data/DbConnection.h"
#include "support/BooksFixture.h"
#include "support/DamagedFiles.h"

namespace {

class DamagedExportSource : public BooksFixture {
 protected:
  QString YearFile() const { return PathOf(QStringLiteral("DB/账簿/账簿_2009.qzr")); }

  // A page zeroed under the set, then a write left in the log, not in the file, as a killed
  // program leaves it; no connection holds the file.
  void DamageWithLog(const QString& object) {
    ZeroRootPage(object);
    const QString aside = PathOf(QStringLiteral("left"));
    ASSERT_TRUE(QFile::copy(YearFile(), aside));
    {
      DbConnection db;
      ASSERT_TRUE(db.Open(YearFile()));
      ASSERT_GE(db.Execute(QStringLiteral("PRAGMA wal_autocheckpoint=0")), 0);
      ASSERT_EQ(db.Execute(QStringLiteral("UPDATE TBL_Account SET ACC_Name = '库存现金' WHERE ACC_Code = '1001'")), 1);
      for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        ASSERT_TRUE(QFile::copy(YearFile() + suffix, aside + suffix));
      }
    }
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
      QFile::remove(YearFile() + suffix);
      ASSERT_TRUE(QFile::rename(aside + suffix, YearFile() + suffix));
    }
  }
};

TEST_F(DamagedExportSource, ACopyFoundDamagedLeavesTheYearFileAndItsLogAsTheyStood) {
  DamageWithLog(QStringLiteral("TBL_BillDetail"));
  const QString log = YearFile() + QStringLiteral("-wal");
  const QByteArray file = FileDigest(YearFile());
  const QByteArray logged = FileDigest(log);
  ASSERT_FALSE(logged.isEmpty());
  const QString target = PathOf(QStringLiteral("out/账簿_2009.qzr"));
  QString why;
  ModBackup::YearCopy year;
  EXPECT_FALSE(ModSetTransfer::CopyDatabase(YearFile(), target, &why, &year));
  EXPECT_FALSE(QFile::exists(target));
  EXPECT_EQ(FileDigest(YearFile()), file);
  EXPECT_TRUE(QFile::exists(log));
  EXPECT_EQ(FileDigest(log), logged);
}

}  // namespace
