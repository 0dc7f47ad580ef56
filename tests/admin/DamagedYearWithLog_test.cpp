// A year file that will not open, with the log a killed program left beside it: the restore from
// the logon says what holds it up, never that another program uses the set, and leaves the damaged
// file and its log as they were.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

#include "accountsets/AccountWrap.h"
#include "accountsets/WrapDelete.h"
#include "accountsets/WrapFiles.h"
#include "accountsets/WrapOpen.h"
#include "admin/Backup.h"
#include "admin/Restore.h"
#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/DbFiles.h"
#include "data/FileHelpers.h"
#include "data/Messages.h"
#include "data/User.h"
#include "support/DamagedFiles.h"
#include "support/OpenSet.h"
#include "support/TempProgramFolder.h"

namespace {

class DamagedYearWithLog : public TempProgramFolder {
 protected:
  // 演示 2009 with a backup of it; then a write left in its log as a killed program leaves it, and
  // the year file damaged; no set open.
  void Arrange(FileDamage damage) {
    ModAccountWrap::CloseWrap();
    ModCommon::DeleteFolder(PathOf(QStringLiteral("Back/演示")));
    ModCommon::DeleteFolder(PathOf(QStringLiteral("DB/演示")));
    LogOn(ClsUser::Supervisor);
    ASSERT_TRUE(OpenDemoSet());
    ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_AccountWrapName='演示'")), 0);
    yearFile_ = ModCommon::CurrentWrap()->FullPath();
    backup_ = PathOf(QStringLiteral("Back/演示/good.bak"));
    ASSERT_TRUE(ModBackup::Backup(backup_));
    ModAccountWrap::CloseWrap();
    {
      DbConnection db;
      ASSERT_TRUE(db.Open(yearFile_));
      ASSERT_GE(db.Execute(QStringLiteral("PRAGMA wal_autocheckpoint=0")), 0);
      ASSERT_GE(db.Execute(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_ZTQYRQ=AWI_ZTQYRQ")), 0);
      for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        ASSERT_TRUE(QFile::copy(yearFile_ + suffix, PathOf(QStringLiteral("left")) + suffix));
      }
    }
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
      QFile::remove(yearFile_ + suffix);
      ASSERT_TRUE(QFile::rename(PathOf(QStringLiteral("left")) + suffix, yearFile_ + suffix));
    }
    DamageFile(yearFile_, damage);
    prompter.Clear();
    prompter.ClearAnswers();
  }

  const ClsWrap wrap_{QStringLiteral("演示"), 2009};
  QString yearFile_;
  QString backup_;
};

TEST_F(DamagedYearWithLog, TheRestoreNamesTheLogNotAnotherProgram) {
  const QString question = QStringLiteral("恢复成备份文件后，在当前账套内所作的更改将不被保存。确定要执行恢复吗？");
  const struct {
    const char* name;
    FileDamage damage;
  } cases[] = {{"cut in half", FileDamage::CutInHalf},
               {"its header overwritten", FileDamage::HeaderOverwritten},
               {"emptied", FileDamage::Emptied}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Arrange(c.damage);
    const QByteArray year = FileDigest(yearFile_);
    const QByteArray log = FileDigest(yearFile_ + QStringLiteral("-wal"));
    prompter.Answer(Msg::OK);
    const ModRestore::Outcome outcome = ModRestore::RestoreUnopened(wrap_, ModBackup::ChosenTarget(backup_));
    EXPECT_EQ(ModCommon::CurrentWrap(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(ModAccountWrap::LockFilePath(wrap_)));
    EXPECT_EQ(outcome, ModRestore::Outcome::Failed);
    EXPECT_EQ(prompter.Texts(),
              (QStringList{question, QStringLiteral("年度文件已损坏，它旁边留有未写入它的日志，无法恢复：") + yearFile_ +
                                         QLatin1Char('\n') + yearFile_ + QStringLiteral("-wal\n") + yearFile_ +
                                         QStringLiteral("-shm\n请确认没有其它程序在使用这个账套，把这些日志文件移到别处后再恢复。")}));
    EXPECT_EQ(FileDigest(yearFile_), year);
    EXPECT_EQ(FileDigest(yearFile_ + QStringLiteral("-wal")), log);
    EXPECT_EQ(QDir(PathOf(QStringLiteral("Back/演示"))).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("DB_Back.txt"), QStringLiteral("good.bak")}));
    // The log moved away as the message says, the restore goes through.
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
      ASSERT_TRUE(QFile::rename(yearFile_ + suffix, PathOf(QStringLiteral("moved")) + suffix));
    }
    prompter.Clear();
    prompter.Answer(Msg::OK);
    EXPECT_EQ(ModRestore::RestoreUnopened(wrap_, ModBackup::ChosenTarget(backup_)), ModRestore::Outcome::Restored);
    EXPECT_EQ(FileDigest(yearFile_), FileDigest(backup_));
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
      QFile::remove(PathOf(QStringLiteral("moved")) + suffix);
    }
  }
}

}  // namespace

namespace {

// A year file whose header is gone, with a log beside it that may hold the last work in it: no
// opening, by any role, and no settling plays the log into the damaged file or takes it away.
TEST_F(DamagedYearWithLog, NoOpeningPlaysTheLogIntoAFileWhoseHeaderIsGone) {
  Arrange(FileDamage::HeaderOverwritten);
  // As a log copied from beside a file another program had open is put back: without its index.
  ASSERT_TRUE(QFile::remove(yearFile_ + QStringLiteral("-shm")));
  const QString log = yearFile_ + QStringLiteral("-wal");
  const QByteArray year = FileDigest(yearFile_);
  const QByteArray logged = FileDigest(log);
  ASSERT_FALSE(logged.isEmpty());
  for (const int role : {ClsUser::Admin, ClsUser::Enterer, ClsUser::Reviewer, ClsUser::Supervisor}) {
    SCOPED_TRACE(role);
    LogOn(role);
    prompter.Clear();
    EXPECT_FALSE(ModAccountWrap::OpenWrap(wrap_));
    ModAccountWrap::CloseWrap();
    EXPECT_EQ(FileDigest(yearFile_), year);
    EXPECT_EQ(FileDigest(log), logged);
  }
  DbConnection db;
  EXPECT_FALSE(db.Open(yearFile_));
  EXPECT_EQ(db.LastFailure(), DbFailure::Damaged);
  QString why;
  EXPECT_FALSE(DbFiles::Settle(yearFile_, &why));
  EXPECT_EQ(FileDigest(yearFile_), year);
  EXPECT_EQ(FileDigest(log), logged);
}

}  // namespace

namespace {

// A rename or a delete of the set that its damaged year stops says which year file stops it, that it
// is damaged, and that its log is kept, rather than a bare failure; nothing is touched. (A delete
// may as well take the year and its log away together, as the user asked.)
TEST_F(DamagedYearWithLog, ARenameOrDeleteThatTheDamagedYearStopsSaysWhichFileAndWhy) {
  const struct {
    const char* name;
    std::function<bool()> run;  // whether the set went as asked
  } operations[] = {
      {"the rename", [this] { return ModAccountWrap::RenameWrap(QStringLiteral("演示二"), wrap_); }},
      {"the delete",
       [this] {
         prompter.Answer(Msg::Yes);
         return ModAccountWrap::DeleteWrap(wrap_) == ModAccountWrap::DeleteResult::SetDeleted;
       }},
  };
  for (const auto& operation : operations) {
    SCOPED_TRACE(operation.name);
    Arrange(FileDamage::HeaderOverwritten);
    LogOn(ClsUser::Supervisor);
    const QString log = yearFile_ + QStringLiteral("-wal");
    const QByteArray year = FileDigest(yearFile_);
    const QByteArray logged = FileDigest(log);
    prompter.Clear();
    if (operation.run()) {
      EXPECT_STREQ(operation.name, "the delete");
      EXPECT_FALSE(QFileInfo::exists(yearFile_));
      EXPECT_FALSE(QFileInfo::exists(log));
      continue;
    }
    EXPECT_EQ(FileDigest(yearFile_), year);
    EXPECT_EQ(FileDigest(log), logged);
    const QString told = prompter.Texts().join(QStringLiteral("\n--\n"));
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(yearFile_))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("已损坏"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(log))) << told.toStdString();
  }
}

}  // namespace
