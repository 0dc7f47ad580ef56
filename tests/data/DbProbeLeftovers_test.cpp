// The management end's database, looked at through a copy where its log has no index beside it:
// the copy is made among the program's own reading copies, so that one a kill leaves behind is
// taken away by the next start rather than left with the books in the system's temporary folder.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include "accountsets/WrapRecovery.h"
#include "data/DbProbe.h"
#include "data/ProgramFolder.h"
#include "data/WorkNames.h"
#include "support/KillAtStep.h"
#include "support/TempProgramFolder.h"

namespace {

class DbProbeLeftoversTest : public TempProgramFolder {};

QStringList ReadingFolders() {
  QStringList found;
  for (const QString& name : QDir(ProgramFolder::DbFolder()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
    if (WorkNames::IsReadingFolder(name)) found << name;
  }
  return found;
}

TEST_F(DbProbeLeftoversTest, ACopyAKillLeftIsTakenAwayByTheNextStart) {
  // A database another program has open, its log copied beside a copy of it without the log's index.
  const QString work = PathOf(QStringLiteral("elsewhere/work.qzr"));
  const QString path = PathOf(QStringLiteral("elsewhere/admin.qzr"));
  ASSERT_TRUE(QDir().mkpath(QFileInfo(work).absolutePath()));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(work).constData(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL; CREATE TABLE t(x); INSERT INTO t VALUES (1);", nullptr, nullptr, nullptr),
            SQLITE_OK);
  ASSERT_TRUE(QFile::copy(work, path));
  ASSERT_TRUE(QFile::copy(work + QStringLiteral("-wal"), path + QStringLiteral("-wal")));
  sqlite3_close(db);
  ASSERT_FALSE(QFileInfo::exists(path + QStringLiteral("-shm")));

  ASSERT_TRUE(RunKilledAtStep("probe: copied", [&] { DbProbe::OpensReadOnly(path); }).killed);
  EXPECT_EQ(ReadingFolders().size(), 1);
  ModAccountWrap::SettleInterruptedWork();
  EXPECT_EQ(ReadingFolders(), QStringList{});

  // Not killed, it reads the database and leaves nothing.
  QString why;
  EXPECT_TRUE(DbProbe::OpensReadOnly(path, &why)) << why.toStdString();
  EXPECT_EQ(ReadingFolders(), QStringList{});
}

}  // namespace
