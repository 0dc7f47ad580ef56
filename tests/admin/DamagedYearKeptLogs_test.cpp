// A year damaged where no open judged it (under the open set, or beside a journal a killed program
// left): the backup and the open leave the year file and the log or journal beside it byte for byte
// as they stood, since the log may hold the last work in it.

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "accountsets/AccountWrap.h"
#include "accountsets/WrapOpen.h"
#include "admin/Backup.h"
#include "admin/Restore.h"
#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/Messages.h"
#include "data/User.h"
#include "support/DamagedFiles.h"
#include "support/TempProgramFolder.h"

namespace {

class DamagedYearKeptLogs : public SupervisorOnDemoSet {
 protected:
  void SetUp() override {
    SupervisorOnDemoSet::SetUp();
    if (HasFatalFailure()) return;
    yearFile_ = ModCommon::CurrentWrap()->FullPath();
  }

  QString yearFile_;
};

// The backup's copy of the open year, a page of it zeroed after the open and a commit since in its
// log: the copy is refused as damaged, and neither the copy nor the close that follows plays the log
// into the damaged file or empties it.
TEST_F(DamagedYearKeptLogs, ABackupOfAYearDamagedSinceItOpenedLeavesTheFileAndItsLogAsTheyStood) {
  ZeroRootPage(QStringLiteral("TBL_BillDetail"));
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("UPDATE TBL_Account SET ACC_Name = ACC_Name || '（改）' WHERE ACC_Code = '1001'")), 1);
  const QString log = yearFile_ + QStringLiteral("-wal");
  ASSERT_GT(QFileInfo(log).size(), 0);
  const QByteArray file = FileDigest(yearFile_);
  const QByteArray logged = FileDigest(log);
  prompter.Clear();
  const QString target = PathOf(QStringLiteral("Back/演示/damaged.bak"));
  EXPECT_FALSE(ModBackup::Backup(target));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("年度文件已损坏，无法备份：") + yearFile_ +
                                          QStringLiteral("\n没有找到这个年度的备份。")});
  EXPECT_FALSE(QFileInfo::exists(target));
  EXPECT_EQ(FileDigest(yearFile_), file);
  EXPECT_EQ(FileDigest(log), logged);
  Database::CloseConnection();
  EXPECT_EQ(FileDigest(yearFile_), file);
  EXPECT_EQ(FileDigest(log), logged);
}

// A restore over the open year that a read has found damaged since it opened, a commit since in its
// log, which does not take the year's place (the user cancels it, the backup is refused, or the log
// holds it up) and opens the set again: the year is still held as damaged, and neither the reopen
// nor the close that follows plays the log into the damaged file or empties it.
TEST_F(DamagedYearKeptLogs, ARestoreThatDoesNotReplaceADamagedOpenYearLeavesTheFileAndItsLogAsTheyStood) {
  const QString sound = PathOf(QStringLiteral("sound.bak"));
  ASSERT_TRUE(ModBackup::Backup(sound));
  const QString refused = PathOf(QStringLiteral("refused.bak"));
  ASSERT_TRUE(QFile::copy(sound, refused));
  DamageKindIndex(refused);
  ASSERT_TRUE(Database::GetValue(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).has_value());
  Database::CloseConnection();
  const QString pristine = PathOf(QStringLiteral("pristine.qzr"));
  ASSERT_TRUE(QFile::copy(yearFile_, pristine));
  const QString log = yearFile_ + QStringLiteral("-wal");
  const struct {
    const char* name;
    QString chosen;
    int answer;
    ModRestore::Outcome outcome;
  } cases[] = {
      {"the user cancels it", sound, Msg::Cancel, ModRestore::Outcome::Cancelled},
      {"the chosen backup is refused", refused, Msg::OK, ModRestore::Outcome::Refused},
      {"the log holds it up", sound, Msg::OK, ModRestore::Outcome::Failed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Database::CloseConnection();
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) QFile::remove(yearFile_ + suffix);
    ASSERT_TRUE(QFile::copy(pristine, yearFile_));
    ZeroRootPage(QStringLiteral("TBL_BillDetail"));
    ASSERT_EQ(Database::ExecuteSql(QStringLiteral("UPDATE TBL_Account SET ACC_Name = ACC_Name || '（改）' WHERE ACC_Code = '1001'")), 1);
    ASSERT_GT(QFileInfo(log).size(), 0);
    // A read meets the damage.
    EXPECT_FALSE(Database::GetValue(QStringLiteral("SELECT total(DTL_DebitAmount) FROM TBL_BillDetail NOT INDEXED")).has_value());
    ASSERT_EQ(Database::LastFailureKind(), DbFailure::Damaged);
    const QByteArray file = FileDigest(yearFile_);
    const QByteArray logged = FileDigest(log);
    prompter.Clear();
    prompter.ClearAnswers();
    prompter.Answer(c.answer);
    EXPECT_EQ(ModRestore::Restore(c.chosen), c.outcome) << prompter.Texts().join(QStringLiteral("\n--\n")).toStdString();
    ASSERT_NE(ModCommon::CurrentWrap(), nullptr);
    // The set open again takes no more work into the damaged file.
    EXPECT_LT(Database::ExecuteOn(QStringLiteral("UPDATE TBL_Account SET ACC_Name = ACC_Name || '（再改）' WHERE ACC_Code = '1001'"),
                                  Database::Connection()),
              0);
    Database::CloseConnection();
    EXPECT_EQ(FileDigest(yearFile_), file);
    EXPECT_EQ(FileDigest(log), logged);
  }
}

// A year file kept with a rollback journal (copied in from elsewhere), a hot journal beside it that a
// killed writer left and a page of it zeroed: no open, by any role, rolls the journal back into the
// damaged file or takes it away.
TEST_F(DamagedYearKeptLogs, NoOpenRollsAHotJournalIntoADamagedYear) {
  const ClsWrap wrap{QStringLiteral("演示"), 2009};
  const QString journal = yearFile_ + QStringLiteral("-journal");
  const QString aside = PathOf(QStringLiteral("left.qzr"));
  ModAccountWrap::CloseWrap();
  int root = 0;
  int pageSize = 0;
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(yearFile_));
    ASSERT_GE(db.Execute(QStringLiteral("PRAGMA journal_mode=DELETE")), 0);
    const auto page = db.Query(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'TBL_BillDetail'"));
    ASSERT_TRUE(page && page->RecordCount() == 1);
    root = page->Value(0, 0).ToInt();
    const auto size = db.Query(QStringLiteral("PRAGMA page_size"));
    ASSERT_TRUE(size && size->RecordCount() == 1);
    pageSize = size->Value(0, 0).ToInt();
    // A cache of two pages spills the transaction's pages into the file before it commits; the
    // files copied then are what a writer killed at that moment leaves.
    ASSERT_GE(db.Execute(QStringLiteral("PRAGMA cache_size=2")), 0);
    ASSERT_TRUE(db.Begin());
    ASSERT_GT(db.Execute(QStringLiteral("UPDATE TBL_Account SET ACC_Name = ACC_Name || '（改）'")), 0);
    ASSERT_TRUE(QFileInfo::exists(journal));
    ASSERT_TRUE(QFile::copy(yearFile_, aside));
    ASSERT_TRUE(QFile::copy(journal, aside + QStringLiteral("-journal")));
    ASSERT_TRUE(db.Rollback());
  }
  for (const QString& suffix : {QString(), QStringLiteral("-journal")}) {
    QFile::remove(yearFile_ + suffix);
    ASSERT_TRUE(QFile::rename(aside + suffix, yearFile_ + suffix));
  }
  {
    QFile file(yearFile_);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(qint64(root - 1) * pageSize));
    ASSERT_EQ(file.write(QByteArray(pageSize, '\0')), pageSize);
  }
  const QByteArray year = FileDigest(yearFile_);
  const QByteArray held = FileDigest(journal);
  ASSERT_FALSE(held.isEmpty());
  for (const int role : {ClsUser::Admin, ClsUser::Enterer, ClsUser::Reviewer, ClsUser::Supervisor}) {
    SCOPED_TRACE(role);
    LogOn(role);
    prompter.Clear();
    EXPECT_FALSE(ModAccountWrap::OpenWrap(wrap));
    ModAccountWrap::CloseWrap();
    EXPECT_EQ(prompter.Texts().size(), 1) << prompter.Texts().join(QStringLiteral("\n--\n")).toStdString();
    EXPECT_TRUE(prompter.Texts().value(0).contains(QStringLiteral("已损坏"))) << prompter.Texts().value(0).toStdString();
    EXPECT_EQ(FileDigest(yearFile_), year);
    EXPECT_EQ(FileDigest(journal), held);
  }
}

}  // namespace
