// The backups the set's list names are files of the user's (on a stick, copied from elsewhere, left
// as a killed program left them): they are read without a byte written in them or beside them, and
// one that is there but cannot be read is told as such, never as a year without a backup.

#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "accountsets/AccountWrap.h"
#include "accountsets/WrapOpen.h"
#include "accountsets/WrapRecovery.h"
#include "admin/Backup.h"
#include "admin/ListedBackups.h"
#include "admin/Restore.h"
#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/Messages.h"
#include "platform/StepPoints.h"
#include "support/DamagedFiles.h"
#include "support/KillAtStep.h"
#include "support/TempProgramFolder.h"
#include "support/OtherUser.h"

namespace {

// What a reading could have changed in a folder: its files, their bytes and their times, a line each.
std::string FolderState(const QString& folder) {
  QStringList state;
  const QDir dir(folder);
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
    const QFileInfo file(dir.filePath(name));
    state << name + QLatin1Char(' ') + QString::fromLatin1(FileDigest(file.filePath()).toHex()) + QLatin1Char(' ') +
                 file.lastModified().toString(Qt::ISODateWithMs);
  }
  return state.join(QLatin1Char('\n')).toStdString();
}

class ListedBackupTest : public SupervisorOnDemoSet {
 protected:
  void SetUp() override {
    SupervisorOnDemoSet::SetUp();
    if (HasFatalFailure()) return;
    yearFile_ = ModCommon::CurrentWrap()->FullPath();
    stick_ = PathOf(QStringLiteral("stick"));
    sound_ = PathOf(QStringLiteral("sound.qzr"));
    ModAccountWrap::CloseWrap();
    ASSERT_TRUE(QFile::copy(yearFile_, sound_));
  }

  // The set open on its sound year, with no backup listed and nothing on the stick.
  void FromTheSoundYear() {
    ModAccountWrap::CloseWrap();
    QFile::remove(yearFile_);
    ASSERT_TRUE(QFile::copy(sound_, yearFile_));
    for (const QString& folder : {stick_, PathOf(QStringLiteral("Back/演示"))}) {
      // A file made unreadable in the folder is no obstacle to taking it away.
      ASSERT_TRUE(QDir(folder).removeRecursively());
    }
    ASSERT_TRUE(QDir().mkpath(stick_));
    ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009));
  }

  // A listed backup of the open year, on the stick.
  QString ListedBackup(const QString& name) {
    const QString path = stick_ + QLatin1Char('/') + name;
    EXPECT_TRUE(ModBackup::Backup(path));
    return path;
  }

  // The open year damaged past its full check under the open set; its connection reads it afresh.
  // (A year found damaged when the user opens it is not opened at all.)
  void DamageYearFile() {
    Database::CloseConnection();
    DamageKindIndex(yearFile_);
  }

  // What a backup of the damaged year says, the backup tried.
  QStringList ToldByBackup() {
    prompter.Clear();
    EXPECT_FALSE(ModBackup::Backup(PathOf(QStringLiteral("Back/演示/damaged.bak"))));
    return prompter.Texts();
  }

  QString DamagedLine() const { return QStringLiteral("年度文件已损坏，无法备份：") + yearFile_; }

  // The newest listed backup of the year spoiled by `spoil`, alone in the list or after an older one
  // that reads: the damaged year's refusal names it and says `why`, and names the older one as the
  // remedy where there is one.
  void ExpectToldUnreadable(const std::function<void(const QString& path)>& spoil, const QString& why) {
    for (const bool olderReads : {false, true}) {
      SCOPED_TRACE(olderReads ? "an older backup of the year reads" : "the only backup listed");
      FromTheSoundYear();
      const QString older = olderReads ? ListedBackup(QStringLiteral("older.bak")) : QString();
      const QString newest = ListedBackup(QStringLiteral("newest.bak"));
      spoil(newest);
      if (HasFatalFailure()) return;
      DamageYearFile();
      const QString unread = QStringLiteral("\n备份无法读取（") + why + QStringLiteral("）：") + newest;
      const QString remedy = olderReads ? QStringLiteral("\n请在“恢复”页恢复能够读取的最近的备份：") + older : QString();
      const QStringList told = ToldByBackup();
      EXPECT_EQ(told, QStringList{DamagedLine() + unread + remedy}) << told.join(QLatin1Char('|')).toStdString();
    }
  }

  QString yearFile_;
  QString stick_;
  QString sound_;
};

// The backup says 2008 and another name in the file itself; the commit of a program killed while
// it had the backup open makes it 2009 and "日志中", and stands only in the log beside it: only a
// reading that takes the log in finds it the year's backup.
enum class Left { Log, LogAndIndex };

void LeaveCommitInLog(const QString& backup, Left left) {
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(backup));
    ASSERT_GE(db.Execute(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_KJND='2008', AWI_AccountWrapName='文件中'")), 0);
  }
  // The files as the kill left them, copied while the connection still had them open: the commit
  // in the log alone, for the connection's close would copy it into the file.
  const QString aside = backup + QStringLiteral(".aside");
  const QStringList files{QString(), QStringLiteral("-wal"), QStringLiteral("-shm")};
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(backup));
    ASSERT_TRUE(db.Query(QStringLiteral("PRAGMA journal_mode=WAL")));
    ASSERT_GE(db.Execute(QStringLiteral("PRAGMA wal_autocheckpoint=0")), 0);
    ASSERT_GE(db.Execute(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_KJND='2009', AWI_AccountWrapName='日志中'")), 0);
    for (const QString& suffix : files) ASSERT_TRUE(QFile::copy(backup + suffix, aside + suffix));
  }
  for (const QString& suffix : files) {
    QFile::remove(backup + suffix);
    if (suffix == QStringLiteral("-shm") && left == Left::Log) {
      QFile::remove(aside + suffix);
      continue;
    }
    ASSERT_TRUE(QFile::rename(aside + suffix, backup + suffix));
  }
  ASSERT_TRUE(QFileInfo::exists(backup + QStringLiteral("-wal")));
}

// Both readers of the list: the damaged year's refusal, which names the year's newest backup as its
// remedy, and the restore of a year that will not open, which takes the names the set's files call
// themselves by from it. Each finds the backup by what its log holds, and leaves the stick as it was.
TEST_F(ListedBackupTest, ABackupWithALogLeftBesideItIsReadWithoutAFileInItsFolderChanging) {
  const struct {
    const char* name;
    Left left;
    bool throughLink;  // the list names a link; the engine takes the log beside the file it leads to
  } leftovers[] = {{"the log alone", Left::Log, false},
                   {"the log and its index", Left::LogAndIndex, false},
                   {"the log beside the file a listed link leads to", Left::Log, true}};
  const ClsWrap wrap(QStringLiteral("演示"), 2009);
  const struct {
    const char* name;
    std::function<void(const QString& listed)> read;
  } readers[] = {
      {"the damaged year's refusal",
       [&](const QString& listed) {
         DamageYearFile();
         const QStringList told = ToldByBackup();
         EXPECT_EQ(told, QStringList{DamagedLine() + QStringLiteral("\n请在“恢复”页恢复最近的备份：") + listed})
             << told.join(QLatin1Char('|')).toStdString();
       }},
      {"the restore of a year that will not open",
       [&](const QString& listed) {
         ModAccountWrap::CloseWrap();
         DamageFile(yearFile_, FileDamage::CutInHalf);
         // The name the log gave the backup is one the set's files call themselves by: the
         // restore asks, where a name no file of the set says would be refused.
         prompter.Clear();
         prompter.Answer(Msg::Cancel);
         EXPECT_EQ(ModRestore::RestoreUnopened(wrap, ModBackup::ChosenTarget(listed)), ModRestore::Outcome::Cancelled)
             << prompter.Texts().join(QLatin1Char('|')).toStdString();
       }},
  };
  for (const auto& reader : readers) {
    for (const auto& leftover : leftovers) {
      SCOPED_TRACE(std::string(reader.name) + ", " + leftover.name);
      FromTheSoundYear();
      const QString listed = ListedBackup(QStringLiteral("listed.bak"));
      QString file = listed;
      if (leftover.throughLink) {
        file = stick_ + QStringLiteral("/真.bak");
        ASSERT_TRUE(QFile::rename(listed, file));
        ASSERT_TRUE(QFile::link(QStringLiteral("真.bak"), listed));
      }
      LeaveCommitInLog(file, leftover.left);
      if (HasFatalFailure()) return;
      const std::string before = FolderState(stick_);
      reader.read(listed);
      EXPECT_EQ(FolderState(stick_), before);
    }
  }
}

// A kill while a listed backup is read leaves its copy in a work folder of the program's, which the
// next start takes away; the stick is as it was.
TEST_F(ListedBackupTest, AKillWhileABackupIsReadLeavesNothingTheNextStartKeeps) {
  FromTheSoundYear();
  const QString listed = ListedBackup(QStringLiteral("listed.bak"));
  LeaveCommitInLog(listed, Left::Log);
  if (HasFatalFailure()) return;
  const std::string stick = FolderState(stick_);
  ModAccountWrap::CloseWrap();
  const auto dbFolder = [this] {
    return QDir(PathOf(QStringLiteral("DB")))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)
        .join(QLatin1Char(' '))
        .toStdString();
  };
  const std::string before = dbFolder();
  const ClsWrap wrap(QStringLiteral("演示"), 2009);
  ASSERT_TRUE(RunKilledAtStep("still copy: copied", [&] {
                if (!ModAccountWrap::OpenWrap(wrap)) return;
                DamageYearFile();
                ModBackup::Backup(PathOf(QStringLiteral("Back/演示/damaged.bak")));
              }).killed);
  EXPECT_NE(dbFolder(), before);
  ModAccountWrap::SettleInterruptedWork();
  EXPECT_EQ(dbFolder(), before);
  EXPECT_EQ(FolderState(stick_), stick);
}

// A backup with nothing beside it holds all that was committed: it is read where it lies, as it
// stands, and no copy of it is made; a list of many other years' backups, or a large file of another
// kind, costs no copying. Only a backup with a log beside it is read from its copy.
TEST_F(ListedBackupTest, OnlyABackupWithALogBesideItIsCopiedToBeRead) {
  FromTheSoundYear();
  const QString year = ListedBackup(QStringLiteral("2009.bak"));
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_KJND='2008'")), 0);
  for (int n = 0; n < 20; ++n) ListedBackup(QStringLiteral("2008-%1.bak").arg(n));
  {
    QFile other(stick_ + QStringLiteral("/视频.bak"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    ASSERT_TRUE(other.resize(64 << 20));
  }
  ASSERT_TRUE(ModBackup::AppendToList(QStringLiteral("演示"), stick_ + QStringLiteral("/视频.bak")));
  int copies = 0;
  Platform::SetStepObserver([&copies](const char* step) {
    if (QByteArray(step) == "still copy: copied") ++copies;
  });
  const ModBackup::ListedBackup found = ModBackup::LastListedBackup(QStringLiteral("演示"), 2009);
  EXPECT_EQ(found.path, year);
  ASSERT_EQ(found.unread.size(), 1);
  EXPECT_EQ(found.unread.first().why, QStringLiteral("它不是本程序的年度文件"));
  EXPECT_EQ(copies, 0);

  LeaveCommitInLog(ListedBackup(QStringLiteral("log.bak")), Left::Log);
  EXPECT_EQ(ModBackup::LastListedBackup(QStringLiteral("演示"), 2009).path, stick_ + QStringLiteral("/log.bak"));
  EXPECT_EQ(copies, 1);
  Platform::SetStepObserver({});
}

// A listed backup that is there and cannot be read may have been the year's newest: it is named,
// with why, where a year without backups would be told. An older one of the year that reads is
// still the remedy, named as the newest that can be read.
TEST_F(ListedBackupTest, ABackupThatCannotBeReadIsToldAsSuchWithTheOneThatCanBeRestored) {
  const struct {
    const char* name;
    std::function<void(const QString& path)> spoil;
    QString why;
  } cases[] = {
      {"not a database",
       [](const QString& path) {
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
         ASSERT_GT(file.write("这不是数据库。\n"), 0);
       },
       QStringLiteral("它不是本程序的年度文件")},
      {"its header damaged",
       [](const QString& path) {
         // What follows the engine's name in the header: the page size, the versions, the counters.
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::ReadWrite));
         ASSERT_TRUE(file.seek(16));
         ASSERT_EQ(file.write(QByteArray(84, '\xFF')), 84);
       },
       QStringLiteral("它已损坏")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectToldUnreadable(c.spoil, c.why);
  }
}

// Root reads a file whatever its mode: the part about the mode runs as another user.
TEST_F(ListedBackupTest, ABackupThisUserMayNotReadIsToldAsSuch) {
  OtherUser::RunAsColleague(Root(), [this] {
    ExpectToldUnreadable([](const QString& path) { ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0); },
                         QStringLiteral("没有读取它的权限"));
  });
}

}  // namespace
