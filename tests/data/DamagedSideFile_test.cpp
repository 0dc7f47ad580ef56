// A file beside the open year found damaged by a read (the configuration database): the failure is
// told in the program's words and names that file, not the year the set has open.

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "data/BusyText.h"
#include "data/Database.h"
#include "data/DbConnection.h"
#include "support/TempProgramFolder.h"

namespace {

class DamagedSideFile : public SupervisorOnDemoSet {};

// Blanks the root page of one table on disk and reads that table through a fresh connection. The
// schema stays whole, so the file still opens and the damage shows only at the read.
TEST_F(DamagedSideFile, AReadOfTheDamagedConfigurationIsToldNamingItInTheProgramsWords) {
  QString config;
  int root = 0;
  int pageSize = 0;
  {
    std::unique_ptr<DbConnection> side = Database::GetTemplateConnect(config, Database::ConfigKind);
    ASSERT_TRUE(side);
    const auto page = Database::GetTemplateRecordSet(
        QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'TBL_Memory'"), *side);
    const auto size = Database::GetTemplateRecordSet(QStringLiteral("PRAGMA page_size"), *side);
    ASSERT_TRUE(page && page->RecordCount() == 1 && size && size->RecordCount() == 1);
    root = page->Value(0, 0).ToInt();
    pageSize = size->Value(0, 0).ToInt();
    // Commits still in the write-ahead log must reach the file first, or a page held there could
    // be read in place of the blanked one.
    ASSERT_GE(Database::ExecuteTemplate(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), *side), 0);
    Database::ReleaseConnection(side);
  }
  {
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // SQLite counts pages from 1, so page 3 of 4096 bytes starts at byte 8192. Opening for reading
    // and writing keeps the rest of the file, which opening for writing alone would cut to
    // nothing.
    ASSERT_TRUE(file.seek(qint64(root - 1) * pageSize));
    // A page of zeros has no valid b-tree page type, which SQLite reports as corruption.
    ASSERT_EQ(file.write(QByteArray(pageSize, '\0')), pageSize);
  }
  std::unique_ptr<DbConnection> side = Database::GetTemplateConnect(config, Database::ConfigKind);
  ASSERT_TRUE(side);
  EXPECT_FALSE(Database::GetTemplateRecordSet(QStringLiteral("SELECT * FROM TBL_Memory"), *side));
  ASSERT_EQ(Database::LastFailureKind(), DbFailure::Damaged) << Database::LastError().toStdString();
  EXPECT_EQ(ModCommon::ReadFailureText(QStringLiteral("读取失败。"), QStringLiteral("test")).toStdString(),
            QString(QStringLiteral("读取失败。\r\n读取数据文件") + QDir::toNativeSeparators(config) +
                    QStringLiteral("失败：文件已损坏。"))
                .toStdString());
}

}  // namespace
