// A year file whose index no longer holds its table's rows passes a quick look but not the full
// check: no backup is made of it, no restore takes it, and a restore over it keeps it apart from
// the backups, never as the copy of the year it replaces.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

#include "accountsets/AccountWrap.h"
#include "accountsets/FormerNames.h"
#include "accountsets/WrapFiles.h"
#include "accountsets/WrapOpen.h"
#include "accountsets/WrapRecovery.h"
#include "accountsets/WrapRename.h"
#include "admin/Backup.h"
#include "admin/Restore.h"
#include "data/DamagedYear.h"
#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/FileHelpers.h"
#include "data/Messages.h"
#include "data/ProgramFolder.h"
#include "data/User.h"
#include "platform/LockFiles.h"
#include "support/DamagedFiles.h"
#include "support/KillAtStep.h"
#include "support/TempProgramFolder.h"
#include "support/TmpfsDrives.h"

namespace {

class DamagedYearTest : public SupervisorOnDemoSet {
 protected:
  void SetUp() override {
    SupervisorOnDemoSet::SetUp();
    if (HasFatalFailure()) return;
    yearFile_ = ModCommon::CurrentWrap()->FullPath();
  }

  // The open year file damaged under the open set; its connection reads it afresh. (A year found
  // damaged when the user opens it is not opened at all.)
  void DamageYearFile() {
    Database::CloseConnection();
    DamageKindIndex(yearFile_);
  }

  // Where each kill trial starts: no set open, the set's backup folder holding the chosen backup
  // alone, and the year file the damaged copy with nothing of earlier work beside it.
  void StartFromTheDamagedYear(const QString& sound, const QString& chosen, const QString& damaged) {
    ModAccountWrap::CloseWrap();
    QDir(PathOf(QStringLiteral("Back/演示"))).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(PathOf(QStringLiteral("Back/演示"))));
    ASSERT_TRUE(QFile::copy(sound, chosen));
    const QDir db(PathOf(QStringLiteral("DB/演示")));
    for (const QString& file : db.entryList({QStringLiteral("演示_2009*")}, QDir::Files | QDir::Hidden)) {
      QFile::remove(db.filePath(file));
    }
    ASSERT_TRUE(QFile::copy(damaged, yearFile_));
  }


  QStringList Backups() const {
    return QDir(PathOf(QStringLiteral("Back/演示"))).entryList({QStringLiteral("*.bak")}, QDir::Files);
  }

  QString yearFile_;
};

// No backup is made of it, and the user is told why a retry cannot help: the year file is damaged,
// and the last backup of the year, named, is its remedy (when there is one).
TEST_F(DamagedYearTest, NoBackupIsMadeOfItAndTheLastBackupIsNamedAsTheRemedy) {
  DamageYearFile();
  const QString target = PathOf(QStringLiteral("Back/演示/damaged.bak"));
  const QString damagedLine = QStringLiteral("年度文件已损坏，无法备份：") + yearFile_;
  EXPECT_FALSE(ModBackup::Backup(target));
  EXPECT_EQ(prompter.Texts(), QStringList{damagedLine + QStringLiteral("\n没有找到这个年度的备份。")});
  EXPECT_FALSE(QFileInfo::exists(target));
  EXPECT_TRUE(Backups().isEmpty());
  EXPECT_TRUE(ReadLines(QStringLiteral("Back/演示/DB_Back.txt")).isEmpty());

  // With backups listed, the newest of this year that is still there is named; another year's and
  // one gone since are passed over.
  ModAccountWrap::CloseWrap();
  ASSERT_TRUE(OpenDemoSet());
  const QString older = PathOf(QStringLiteral("Back/演示/older.bak"));
  const QString newer = PathOf(QStringLiteral("Back/演示/newer.bak"));
  const QString gone = PathOf(QStringLiteral("Back/演示/gone.bak"));
  const QString otherYear = PathOf(QStringLiteral("Back/演示/2008.bak"));
  for (const QString& path : {older, newer, gone, otherYear}) ASSERT_TRUE(ModBackup::Backup(path));
  QFile::remove(gone);
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(otherYear));
    ASSERT_GE(db.Execute(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_KJND='2008'")), 0);
  }
  DamageYearFile();
  prompter.Clear();
  EXPECT_FALSE(ModBackup::Backup(target));
  EXPECT_EQ(prompter.Texts(), QStringList{damagedLine + QStringLiteral("\n请在“恢复”页恢复最近的备份：") + newer});
  EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(DamagedYearTest, ARestoreRefusesItBeforeAsking) {
  const QString chosen = PathOf(QStringLiteral("Back/演示/chosen.bak"));
  ASSERT_TRUE(ModBackup::Backup(chosen));
  DamageKindIndex(chosen);
  prompter.Clear();
  ModAccountWrap::CloseWrap();
  const QByteArray before = FileDigest(yearFile_);
  ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009));
  EXPECT_EQ(ModRestore::Restore(chosen), ModRestore::Outcome::Refused);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("不能用所选文件恢复。\n所选文件已损坏，不能用来恢复。\n请选择账套【演示】2009年度的其它备份。")});
  ModAccountWrap::CloseWrap();
  EXPECT_EQ(FileDigest(yearFile_), before);
  EXPECT_EQ(Backups(), QStringList{QStringLiteral("chosen.bak")});
}

// A damaged year file and a damaged backup (its index, or bytes overwritten in its middle): the
// backup is no remedy. Nothing is moved or kept apart, the year file is as it was, and the set is
// open on it again.
TEST_F(DamagedYearTest, ADamagedBackupOverADamagedYearIsRefusedAndMovesNothing) {
  const QString sound = PathOf(QStringLiteral("sound.bak"));
  ASSERT_TRUE(ModBackup::Backup(sound));
  DamageYearFile();
  const QString chosen = PathOf(QStringLiteral("Back/演示/chosen.bak"));
  for (const bool overwritten : {false, true}) {
    SCOPED_TRACE(overwritten ? "bytes overwritten" : "the index damaged");
    QFile::remove(chosen);
    ASSERT_TRUE(QFile::copy(sound, chosen));
    if (overwritten) {
      QFile file(chosen);
      ASSERT_TRUE(file.open(QIODevice::ReadWrite));
      ASSERT_TRUE(file.seek(file.size() / 2));
      ASSERT_EQ(file.write(QByteArray(8192, '\xA5')), 8192);
    } else {
      DamageKindIndex(chosen);
    }
    Database::CloseConnection();
    const QByteArray before = FileDigest(yearFile_);
    prompter.Clear();
    EXPECT_EQ(ModRestore::Restore(chosen), ModRestore::Outcome::Refused);
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("不能用所选文件恢复。\n所选文件已损坏，不能用来恢复。\n请选择账套【演示】2009年度的其它备份。")});
    ASSERT_NE(ModCommon::CurrentWrap(), nullptr);
    Database::CloseConnection();
    EXPECT_EQ(FileDigest(yearFile_), before);
    EXPECT_FALSE(ModBackup::IsSoundDatabase(yearFile_));
    EXPECT_EQ(QDir(PathOf(QStringLiteral("Back/演示"))).entryList({QStringLiteral("*.damaged")}, QDir::Files),
              QStringList{});
    // The set stays open, its lock held.
    EXPECT_EQ(QDir(PathOf(QStringLiteral("DB/演示"))).entryList({QStringLiteral("演示_2009*")}, QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("演示_2009.ldb"), QStringLiteral("演示_2009.qzr")}));
  }
}

// A sound backup is the remedy for a damaged year file, on both roads: with the backups on the year
// file's drive (the damaged file moved aside) and on a drive of their own (copied there as it
// stands). The damaged file is kept apart under a name that says so, never listed or offered as a
// backup, and the user is told where it went.
TEST_F(DamagedYearTest, ARestoreOverItPutsTheBackupInPlaceAndKeepsItApart) {
  for (const bool otherDrive : {false, true}) {
    SCOPED_TRACE(otherDrive ? "the backups on a drive of their own" : "the backups on the year file's drive");
    std::optional<TmpfsDrives> drives;
    if (otherDrive) {
      ModAccountWrap::CloseWrap();
      QDir(PathOf(QStringLiteral("Back/演示"))).removeRecursively();
      drives.emplace(PathOf(QStringLiteral("Back/演示")), QStringList{PathOf(QStringLiteral("store"))});
      if (!drives->Ready(1) || !drives->PlugIn(0)) GTEST_SKIP() << "mounting needs root";
      ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009));
    }
    const QString chosen = PathOf(QStringLiteral("Back/演示/chosen.bak"));
    ASSERT_TRUE(ModBackup::Backup(chosen));
    const QByteArray sound = FileDigest(chosen);
    DamageYearFile();
    prompter.Clear();
    prompter.Answer(Msg::OK);
    EXPECT_EQ(ModRestore::Restore(chosen), ModRestore::Outcome::Restored);
    const QStringList apart =
        QDir(PathOf(QStringLiteral("Back/演示"))).entryList({QStringLiteral("*.damaged")}, QDir::Files);
    ASSERT_EQ(apart, QStringList{QStringLiteral("[20090331102030]演示恢复前已损坏.damaged")});
    const QString kept = PathOf(QStringLiteral("Back/演示/") + apart.first());
    EXPECT_EQ(prompter.Texts(),
              (QStringList{QStringLiteral("恢复成备份文件后，在当前账套内所作的更改将不被保存。确定要执行恢复吗？"),
                           QStringLiteral("恢复成功，请重新登录。\n恢复前的年度文件已损坏，没有列为备份，另存为：") + kept}));
    // The year file is the sound backup's bytes; the damaged one is what it was, apart and unlisted.
    EXPECT_EQ(FileDigest(yearFile_), sound);
    EXPECT_FALSE(ModBackup::IsSoundDatabase(kept));
    EXPECT_EQ(Backups(), QStringList{QStringLiteral("chosen.bak")});
    EXPECT_EQ(ReadLines(QStringLiteral("Back/演示/DB_Back.txt")), QStringList{ListedLine(chosen)});
    EXPECT_EQ(QDir(PathOf(QStringLiteral("Back/演示"))).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("DB_Back.txt"), apart.first(), QStringLiteral("chosen.bak")}));
    EXPECT_EQ(QDir(PathOf(QStringLiteral("DB/演示"))).entryList({QStringLiteral("演示_2009*")}, QDir::Files),
              QStringList{QStringLiteral("演示_2009.qzr")});
    // The set opens again on its restored file.
    ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009));
    ModAccountWrap::CloseWrap();
    QFile::remove(kept);
    ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009));
  }
}

// A restore over a damaged year file killed at each of its steps, and the next start's settling
// killed at each of its own: the year file is the damaged one or the sound backup, never neither;
// the damaged one is kept apart exactly where the backup took its place, never listed, and
// nothing of the restore's work is left.
TEST_F(DamagedYearTest, AKillDuringTheRestoreAndItsSettlingLeavesTheDamagedYearOrTheBackup) {
  const QString sound = PathOf(QStringLiteral("sound.bak"));
  ASSERT_TRUE(ModBackup::Backup(sound));
  DamageYearFile();
  ModAccountWrap::CloseWrap();
  const QString damaged = PathOf(QStringLiteral("damaged.qzr"));
  ASSERT_TRUE(QFile::copy(yearFile_, damaged));
  const QString chosen = PathOf(QStringLiteral("Back/演示/chosen.bak"));
  const ClsWrap wrap(QStringLiteral("演示"), 2009);
  QStringList reached;
  const QStringList steps = KillTheWorkAndItsSettling(
      [&] { StartFromTheDamagedYear(sound, chosen, sound); },
      [&] {
        prompter.Answer(Msg::OK);
        // Damaged under the open set: a year found damaged when it is opened is not opened at all.
        if (!ModAccountWrap::OpenWrap(wrap)) return;
        Database::CloseConnection();
        QFile::remove(yearFile_);
        if (QFile::copy(damaged, yearFile_)) ModRestore::Restore(chosen);
      },
      [] { ModAccountWrap::SettleInterruptedWork(); },
      [&](const QString& what) {
        SCOPED_TRACE(what.toStdString());
        const bool restored = ModBackup::IsSoundDatabase(yearFile_);
        reached << (restored ? QStringLiteral("backup") : QStringLiteral("damaged"));
        const QDir back(PathOf(QStringLiteral("Back/演示")));
        const QStringList apart = back.entryList({QStringLiteral("*.damaged")}, QDir::Files);
        EXPECT_EQ(apart.size(), restored ? 1 : 0) << apart.join(QLatin1Char(' ')).toStdString();
        for (const QString& file : apart) EXPECT_FALSE(ModBackup::IsSoundDatabase(back.filePath(file)));
        EXPECT_EQ(back.entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  restored ? (QStringList{apart.value(0), QStringLiteral("chosen.bak")}) : QStringList{QStringLiteral("chosen.bak")});
        const QStringList files =
            QDir(PathOf(QStringLiteral("DB/演示"))).entryList({QStringLiteral("演示_2009*")}, QDir::Files | QDir::Hidden);
        EXPECT_TRUE(files.size() == 1 || !restored) << files.join(QLatin1Char(' ')).toStdString();
        for (const QString& file : files) {
          EXPECT_TRUE(file == QStringLiteral("演示_2009.qzr") || file.startsWith(QStringLiteral("演示_2009.qzr-")))
              << file.toStdString();
        }
        // The damaged year is not opened again; its restore is offered where it is chosen.
        EXPECT_EQ(ModAccountWrap::OpenWrap(wrap), restored);
        ModAccountWrap::CloseWrap();
      });
  for (const char* step : {"restore.checked", "restore.noted", "restore.kept", "restore.replaced"}) {
    EXPECT_TRUE(steps.contains(QLatin1String(step))) << step;
  }
  EXPECT_TRUE(reached.contains(QStringLiteral("damaged")));
  EXPECT_TRUE(reached.contains(QStringLiteral("backup")));
}

// The same kills on the road of a year that will not open at all (its header overwritten), restored
// from the chooser with no set open: the year file is the damaged one or the backup, and the next
// start settles what the kill left.
TEST_F(DamagedYearTest, AKillDuringTheRestoreOfAYearThatWillNotOpenLeavesTheDamagedYearOrTheBackup) {
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_AccountWrapName='演示'")), 0);
  const QString sound = PathOf(QStringLiteral("sound.bak"));
  ASSERT_TRUE(ModBackup::Backup(sound));
  ModAccountWrap::CloseWrap();
  const QString damaged = PathOf(QStringLiteral("damaged.qzr"));
  ASSERT_TRUE(QFile::copy(yearFile_, damaged));
  {
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_EQ(file.write(QByteArray(100, 'x')), 100);
  }
  const QString chosen = PathOf(QStringLiteral("Back/演示/chosen.bak"));
  const ClsWrap wrap(QStringLiteral("演示"), 2009);
  QStringList reached;
  const QStringList steps = KillTheWorkAndItsSettling(
      [&] { StartFromTheDamagedYear(sound, chosen, damaged); },
      [&] {
        prompter.Answer(Msg::OK);
        ModRestore::RestoreUnopened(wrap, ModBackup::ChosenTarget(chosen));
      },
      [] { ModAccountWrap::SettleInterruptedWork(); },
      [&](const QString& what) {
        SCOPED_TRACE(what.toStdString());
        const bool restored = ModBackup::IsSoundDatabase(yearFile_);
        reached << (restored ? QStringLiteral("backup") : QStringLiteral("damaged"));
        if (!restored) {
          EXPECT_EQ(FileDigest(yearFile_), FileDigest(damaged));
        }
        const QStringList apart =
            QDir(PathOf(QStringLiteral("Back/演示"))).entryList({QStringLiteral("*.damaged")}, QDir::Files);
        EXPECT_EQ(apart.size(), restored ? 1 : 0) << apart.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(Backups(), QStringList{QStringLiteral("chosen.bak")});
        const QStringList files =
            QDir(PathOf(QStringLiteral("DB/演示"))).entryList({QStringLiteral("演示_2009*")}, QDir::Files | QDir::Hidden);
        EXPECT_EQ(files, QStringList{QStringLiteral("演示_2009.qzr")});
      });
  EXPECT_TRUE(steps.contains(QLatin1String("restore.replaced")));
  EXPECT_TRUE(reached.contains(QStringLiteral("damaged")));
  EXPECT_TRUE(reached.contains(QStringLiteral("backup")));
}

// A year file the engine cannot read as a database at all cannot be opened to restore into: the
// opening names the damaged file and where the set's backups lie.
TEST_F(DamagedYearTest, AYearFileThatCannotBeOpenedIsNamedWithItsBackupFolder) {
  ModAccountWrap::CloseWrap();
  {
    QFile file(yearFile_);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.write(QByteArray(100, 'x')) == 100);
  }
  prompter.Clear();
  EXPECT_FALSE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("演示"), 2009)));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("数据库连接错误。\n年度文件已损坏，无法打开：") + yearFile_ +
                                          QStringLiteral("\n账套【演示】的备份文件在文件夹：") +
                                          PathOf(QStringLiteral("Back/演示"))});
}

}  // namespace

// A year file that will not open at all (cut short, its header overwritten, emptied) is restored
// with no set open, from the set chooser: the same restore as the open set's, its backup checked as
// the set's own of that year, the damaged file kept apart, and only for the roles that may restore.

namespace {

const QString kUnopenedQuestion = QStringLiteral("恢复成备份文件后，在当前账套内所作的更改将不被保存。确定要执行恢复吗？");

class UnopenedRestoreTest : public TempProgramFolder {
 protected:
  // 演示 2009 with a backup of it in Back/演示/good.bak, then its year file damaged; no set open.
  void Arrange(FileDamage damage) {
    ModAccountWrap::CloseWrap();
    ModCommon::DeleteFolder(PathOf(QStringLiteral("Back/演示")));
    ModCommon::DeleteFolder(PathOf(QStringLiteral("DB/演示")));
    LogOn(ClsUser::Supervisor);
    ASSERT_TRUE(OpenDemoSet());
    // The file calls itself by its set's name, as a set made by the program does.
    ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_AccountWrapName='演示'")), 0);
    yearFile_ = ModCommon::CurrentWrap()->FullPath();
    backup_ = PathOf(QStringLiteral("Back/演示/good.bak"));
    ASSERT_TRUE(ModBackup::Backup(backup_));
    ModAccountWrap::CloseWrap();
    DamageFile(yearFile_, damage);
    prompter.Clear();
    prompter.ClearAnswers();
  }
  QStringList BackFiles() const {
    return QDir(PathOf(QStringLiteral("Back/演示"))).entryList(QDir::Files, QDir::Name);
  }

  const ClsWrap wrap_{QStringLiteral("演示"), 2009};
  QString yearFile_;
  QString backup_;
};

TEST_F(UnopenedRestoreTest, EachDamagedYearIsRestoredFromItsBackupAndKeptApart) {
  const struct {
    const char* name;
    FileDamage damage;
  } cases[] = {{"cut in half", FileDamage::CutInHalf},
               {"its header overwritten", FileDamage::HeaderOverwritten},
               {"emptied", FileDamage::Emptied}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Arrange(c.damage);
    const QByteArray damaged = FileDigest(yearFile_);
    // The opening meets it damaged, and leaves it to the caller to tell.
    {
      const Database::DamagedYearCatch caught;
      EXPECT_FALSE(ModAccountWrap::OpenWrap(wrap_));
      EXPECT_EQ(caught.Path(), yearFile_);
      EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'|').toStdString();
    }
    prompter.Answer(Msg::OK);
    EXPECT_EQ(ModRestore::RestoreUnopened(wrap_, ModBackup::ChosenTarget(backup_)), ModRestore::Outcome::Restored);
    const QString kept = PathOf(QStringLiteral("Back/演示/[20090331102030]演示恢复前已损坏.damaged"));
    EXPECT_EQ(prompter.Texts(),
              (QStringList{kUnopenedQuestion,
                           QStringLiteral("恢复成功，请重新登录。\n恢复前的年度文件已损坏，没有列为备份，另存为：") + kept}));
    // The damaged file is kept as it was, apart and unlisted; the set is let go.
    EXPECT_EQ(FileDigest(kept), damaged);
    EXPECT_EQ(BackFiles(), (QStringList{QStringLiteral("DB_Back.txt"), QFileInfo(kept).fileName(),
                                        QStringLiteral("good.bak")}));
    EXPECT_EQ(ReadLines(QStringLiteral("Back/演示/DB_Back.txt")), QStringList{ListedLine(backup_)});
    EXPECT_EQ(ModCommon::CurrentWrap(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(ModAccountWrap::LockFilePath(wrap_)));
    EXPECT_EQ(FileDigest(yearFile_), FileDigest(backup_));
    ASSERT_TRUE(ModAccountWrap::OpenWrap(wrap_));
    ModAccountWrap::CloseWrap();
  }
}

// The enterer may restore only before the set is started, which a year that will not open cannot
// tell: only the roles that may restore whatever the start are let through.
TEST_F(UnopenedRestoreTest, OnlyTheRolesThatMayRestoreReachIt) {
  const struct {
    int role;
    bool may;
  } cases[] = {{ClsUser::Admin, true}, {ClsUser::Enterer, false}, {ClsUser::Reviewer, true}, {ClsUser::Supervisor, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.role);
    Arrange(FileDamage::CutInHalf);
    const QByteArray damaged = FileDigest(yearFile_);
    LogOn(c.role);
    EXPECT_EQ(ModRestore::MayRestoreUnopened(), c.may);
    prompter.Answer(Msg::OK);
    const ModRestore::Outcome outcome = ModRestore::RestoreUnopened(wrap_, ModBackup::ChosenTarget(backup_));
    EXPECT_EQ(outcome, c.may ? ModRestore::Outcome::Restored : ModRestore::Outcome::NotAllowed);
    if (!c.may) {
      EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("您没有该操作的权限。")});
      EXPECT_EQ(FileDigest(yearFile_), damaged);
    }
    EXPECT_EQ(ModCommon::CurrentWrap(), nullptr);
  }
}

// Another set's backup, another year's, and a file that is no year file at all are refused as the
// open set's restore refuses them; the damaged file stays where it was, and the set is let go.
TEST_F(UnopenedRestoreTest, AnythingButTheSetsOwnBackupOfTheYearIsRefused) {
  Arrange(FileDamage::HeaderOverwritten);
  const QByteArray damaged = FileDigest(yearFile_);
  const auto variant = [this](const QString& name, const QString& sql) {
    const QString path = PathOf(name);
    EXPECT_TRUE(QFile::copy(backup_, path));
    DbConnection db;
    EXPECT_TRUE(db.Open(path));
    EXPECT_GE(db.Execute(sql), 0);
    return path;
  };
  const QString note = PathOf(QStringLiteral("note.bak"));
  {
    QFile file(note);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a database");
  }
  const struct {
    QString file;
    QString told;
  } cases[] = {
      {variant(QStringLiteral("other.bak"), QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_AccountWrapName='别的'")),
       QStringLiteral("\n所选文件是账套【别的】的备份。\n年度文件已损坏，读不出其中的账套名称：") +
           ProgramFolder::WrapFilePath(QStringLiteral("演示"), 2009) +
           QStringLiteral("\n没有账套【演示】曾用名称的记录（") + ModAccountWrap::FormerNamesPath(QStringLiteral("演示")) +
           QStringLiteral("），不能确认所选文件属于这个账套。")},
      {variant(QStringLiteral("2008.bak"), QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_KJND='2008'")),
       QStringLiteral("\n所选文件是2008年度的备份，要恢复的是2009年度。")},
      {note, QStringLiteral("\n所选文件不是本程序的年度文件。")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    prompter.Clear();
    EXPECT_EQ(ModRestore::RestoreUnopened(wrap_, ModBackup::ChosenTarget(c.file)), ModRestore::Outcome::Refused);
    EXPECT_EQ(prompter.Texts(),
              QStringList{QStringLiteral("不能用所选文件恢复。") + c.told + QStringLiteral("\n请选择账套【演示】2009年度的其它备份。")});
    EXPECT_EQ(FileDigest(yearFile_), damaged);
    EXPECT_EQ(ModCommon::CurrentWrap(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(ModAccountWrap::LockFilePath(wrap_)));
  }
}

// A set deleted and made again under its name gets an identity of its own, while its backup folder
// may hold the old set's backups. Where no year of the set is left to say its identity and the
// backup carries one, only the name ties the two: the restore cannot tell, and says so in its
// question, naming the backup, its moment and the name inside it; the user decides. Where a year
// says the identity, or the backup carries none, nothing more is said.
const QString kByNameOnlyLead = QStringLiteral("年度文件已损坏，不能说明它属于哪个账套：\n");
const QString kByNameOnlyBackup =
    QStringLiteral("\n所选备份只能按账套名称判断，无法确认它属于这个账套（同名账套删除后重新建立时，旧账套的备份也是这个名称）：\n");

TEST_F(UnopenedRestoreTest, ABackupTiedToTheSetByItsNameAloneIsTakenOnlyOnceTheUserIsTold) {
  const struct {
    const char* name;
    bool backupSaysSet;     // the backup carries an identity
    bool anotherYearSays;   // the set's 2010 carries the same one
    bool told;
  } cases[] = {
      {"the backup carries an identity, no year of the set says one", true, false, true},
      {"the set's other year says the identity the backup carries", true, true, false},
      {"the backup carries none either", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Arrange(FileDamage::CutInHalf);
    const QByteArray damaged = FileDigest(yearFile_);
    const QString chosen = PathOf(QStringLiteral("Back/演示/[20090330090000]演示.bak"));
    ASSERT_TRUE(QFile::copy(backup_, chosen));
    if (c.backupSaysSet) {
      DbConnection db;
      ASSERT_TRUE(db.Open(chosen));
      ASSERT_GE(db.Execute(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_SetId='旧账套'")), 0);
    }
    if (c.anotherYearSays) {
      const QString next = ProgramFolder::WrapFilePath(QStringLiteral("演示"), 2010);
      ASSERT_TRUE(QFile::copy(chosen, next));
      DbConnection db;
      ASSERT_TRUE(db.Open(next));
      ASSERT_GE(db.Execute(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_KJND='2010'")), 0);
    }
    const QStringList backFiles = BackFiles();
    const QString question =
        c.told ? kByNameOnlyLead + yearFile_ + kByNameOnlyBackup + chosen +
                     QStringLiteral("\n备份时间：2009-03-30 09:00:00\n备份中的账套名称：【演示】\n") + kUnopenedQuestion
               : kUnopenedQuestion;
    // Said no: nothing is replaced, nothing left behind.
    prompter.Answer(Msg::Cancel);
    EXPECT_EQ(ModRestore::RestoreUnopened(wrap_, ModBackup::ChosenTarget(chosen)), ModRestore::Outcome::Cancelled);
    EXPECT_EQ(prompter.Texts(), QStringList{question});
    EXPECT_EQ(FileDigest(yearFile_), damaged);
    EXPECT_EQ(BackFiles(), backFiles);
    EXPECT_EQ(ModCommon::CurrentWrap(), nullptr);
    // Said yes: the user's word takes the backup as the set's.
    prompter.Clear();
    prompter.Answer(Msg::OK);
    EXPECT_EQ(ModRestore::RestoreUnopened(wrap_, ModBackup::ChosenTarget(chosen)), ModRestore::Outcome::Restored);
    ASSERT_FALSE(prompter.Texts().isEmpty());
    EXPECT_EQ(prompter.Texts().first(), question);
    EXPECT_EQ(FileDigest(yearFile_), FileDigest(chosen));
  }
}

// The open set's road: a year that opens but says no set (its set row gone, or its identity empty
// as in a year made before identities were kept), the set's only one, and a backup carrying an
// identity: only the name ties them, and the question says so.
TEST_F(DamagedYearTest, TheOpenSetsYearThatCannotSayItsSetAsksBeforeABackupJudgedByNameIsTaken) {
  const struct {
    const char* name;
    const char* sql;  // what the open year is left with
    QString lead;
  } cases[] = {
      {"its set row gone", "DELETE FROM TBL_AccountWrapInfo", kByNameOnlyLead},
      {"its identity empty", "UPDATE TBL_AccountWrapInfo SET AWI_SetId=''", QStringLiteral("年度文件没有记录它属于哪个账套：\n")},
  };
  const QString chosen = PathOf(QStringLiteral("Back/演示/[20090330090000]演示.bak"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009));
    ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_AccountWrapName='演示', AWI_SetId='旧账套'")), 0);
    QFile::remove(chosen);
    ASSERT_TRUE(ModBackup::Backup(chosen));
    ASSERT_GE(Database::ExecuteSql(QString::fromUtf8(c.sql)), 0);
    ModAccountWrap::CloseWrap();
    const QByteArray before = FileDigest(yearFile_);
    ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009));
    const QString question = c.lead + yearFile_ + kByNameOnlyBackup + chosen +
                             QStringLiteral("\n备份时间：2009-03-30 09:00:00\n备份中的账套名称：【演示】\n") + kUnopenedQuestion;
    prompter.Clear();
    prompter.Answer(Msg::Cancel);
    EXPECT_EQ(ModRestore::Restore(chosen), ModRestore::Outcome::Cancelled);
    EXPECT_EQ(prompter.Texts(), QStringList{question});
    ASSERT_NE(ModCommon::CurrentWrap(), nullptr);
    ModAccountWrap::CloseWrap();
    EXPECT_EQ(FileDigest(yearFile_), before);
    ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009));
    prompter.Clear();
    prompter.Answer(Msg::OK);
    EXPECT_EQ(ModRestore::Restore(chosen), ModRestore::Outcome::Restored);
    ASSERT_FALSE(prompter.Texts().isEmpty());
    EXPECT_EQ(prompter.Texts().first(), question);
    EXPECT_EQ(FileDigest(yearFile_), FileDigest(chosen));
  }
}

// Another copy renamed the set after this one chose it: the opening and the restore of the year
// that will not open say that the set goes by that name no more, and its new name where its
// record of names says it, not that a lock file in a folder that is gone cannot be used; nothing
// is made under the old name and the renamed year is as it was.
TEST_F(UnopenedRestoreTest, ASetRenamedByAnotherCopySinceItWasChosenIsToldAsRenamed) {
  const struct {
    const char* name;
    bool restore;   // the restore's road, else the opening's
    bool recorded;  // the renamed set's record of names is there
  } cases[] = {{"opened, the record there", false, true},
               {"opened, no record", false, false},
               {"restored, the record there", true, true},
               {"restored, no record", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ModCommon::DeleteFolder(PathOf(QStringLiteral("DB/新名")));
    Arrange(FileDamage::CutInHalf);
    const QByteArray damaged = FileDigest(yearFile_);
    ASSERT_TRUE(ModAccountWrap::RenameSet(QStringLiteral("新名"), wrap_, nullptr)) << prompter.Texts().join('|').toStdString();
    if (!c.recorded) {
      ASSERT_TRUE(QFile::remove(ModAccountWrap::FormerNamesPath(QStringLiteral("新名"))));
    }
    const QStringList backFiles = BackFiles();
    prompter.Clear();
    prompter.Answer(Msg::OK);
    if (c.restore) {
      EXPECT_EQ(ModRestore::RestoreUnopened(wrap_, ModBackup::ChosenTarget(backup_)), ModRestore::Outcome::InUse);
    } else {
      EXPECT_FALSE(ModAccountWrap::OpenWrap(wrap_));
    }
    EXPECT_EQ(prompter.Texts(),
              QStringList{c.recorded ? QStringLiteral("账套【演示】已被更名为【新名】，不再使用这个名称，请重新选择。")
                                     : QStringLiteral("账套【演示】已不再使用这个名称（可能已被更名或删除），请重新选择。")});
    EXPECT_EQ(FileDigest(ProgramFolder::WrapFilePath(QStringLiteral("新名"), 2009)), damaged);
    EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("DB/演示"))));
    EXPECT_EQ(BackFiles(), backFiles);
    EXPECT_EQ(ModCommon::CurrentWrap(), nullptr);
  }
  ModCommon::DeleteFolder(PathOf(QStringLiteral("DB/新名")));
}

// A set another running program holds is not restored under it: told as the opening tells it.
TEST_F(UnopenedRestoreTest, ASetAnotherProgramHoldsIsRefusedUntouched) {
  Arrange(FileDamage::Emptied);
  const Platform::LockAttempt other = Platform::TryLockFile(ModAccountWrap::LockFilePath(wrap_));
  ASSERT_EQ(other.outcome, Platform::LockOutcome::Taken);
  EXPECT_EQ(ModRestore::RestoreUnopened(wrap_, ModBackup::ChosenTarget(backup_)), ModRestore::Outcome::InUse);
  ASSERT_EQ(prompter.Texts().size(), 1);
  EXPECT_TRUE(prompter.Texts().first().startsWith(QStringLiteral("[演示_2009.qzr]正在使用中，请重新登录后重试。")));
  EXPECT_EQ(QFileInfo(yearFile_).size(), 0);
  EXPECT_EQ(ModCommon::CurrentWrap(), nullptr);
}

}  // namespace

namespace {

// A set renamed since its backups were made still calls itself by its first name inside, in its
// year files and in every backup of them (which stay in the backup folder of that name): the
// restore of its damaged second year, whose first year says that name, takes them as its own.
TEST_F(UnopenedRestoreTest, ARenamedSetsDamagedSecondYearIsRestoredFromItsBackup) {
  Arrange(FileDamage::CutInHalf);
  ModCommon::DeleteFolder(PathOf(QStringLiteral("DB/新名")));
  // Its first year sound again, and its second beside it, backed up.
  ASSERT_TRUE(QFile::remove(yearFile_));
  ASSERT_TRUE(QFile::copy(backup_, yearFile_));
  const QString next = ProgramFolder::WrapFilePath(QStringLiteral("演示"), 2010);
  ASSERT_TRUE(QFile::copy(backup_, next));
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(next));
    ASSERT_GE(db.Execute(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_KJND='2010'")), 0);
  }
  ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2010));
  const QString chosen = PathOf(QStringLiteral("Back/演示/next.bak"));
  ASSERT_TRUE(ModBackup::Backup(chosen));
  ModAccountWrap::CloseWrap();
  prompter.Clear();
  ASSERT_TRUE(ModAccountWrap::RenameSet(QStringLiteral("新名"), wrap_, nullptr)) << prompter.Texts().join('|').toStdString();
  const ClsWrap renamed(QStringLiteral("新名"), 2010);
  DamageFile(renamed.FullPath(), FileDamage::CutInHalf);
  prompter.Clear();
  prompter.Answer(Msg::OK);
  EXPECT_EQ(ModRestore::RestoreUnopened(renamed, ModBackup::ChosenTarget(chosen)), ModRestore::Outcome::Restored)
      << prompter.Texts().join('|').toStdString();
  EXPECT_EQ(FileDigest(renamed.FullPath()), FileDigest(chosen));
  EXPECT_EQ(ModCommon::CurrentWrap(), nullptr);
  ModCommon::DeleteFolder(PathOf(QStringLiteral("DB/新名")));
}

}  // namespace

namespace {

// A set of one year renamed since its backups were made: nothing readable of the set says the
// first name its backups carry inside but the record its renames keep, moved along with the set.
// Where the record is not there (a rename before it was kept) or lacks the name, the refusal says
// so and names it.
TEST_F(UnopenedRestoreTest, ARenamedSingleYearSetsDamagedYearTakesTheBackupsOfTheNamesItsRenamesRecorded) {
  const QString first = QStringLiteral("演示");
  const struct {
    const char* name;
    QStringList renames;
    int recordLostAfter;  // the record taken away after that many renames (-1: kept)
    bool restored;
  } cases[] = {
      {"renamed once", {QStringLiteral("新名")}, -1, true},
      {"renamed before the record was kept", {QStringLiteral("新名")}, 1, false},
      {"renamed twice", {QStringLiteral("新名"), QStringLiteral("第三名")}, -1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const QString& name : {QStringLiteral("新名"), QStringLiteral("第三名")}) {
      ModCommon::DeleteFolder(ProgramFolder::WrapFolder(name));
    }
    Arrange(FileDamage::CutInHalf);
    // Sound while it is renamed, as a set in use is.
    ASSERT_TRUE(QFile::remove(yearFile_));
    ASSERT_TRUE(QFile::copy(backup_, yearFile_));
    ClsWrap wrap = wrap_;
    for (int n = 0; n < c.renames.size(); ++n) {
      prompter.Clear();
      ASSERT_TRUE(ModAccountWrap::RenameSet(c.renames[n], wrap, nullptr)) << prompter.Texts().join('|').toStdString();
      wrap = ClsWrap(c.renames[n], 2009);
      if (n + 1 == c.recordLostAfter) {
        ASSERT_TRUE(QFile::remove(ModAccountWrap::FormerNamesPath(wrap.Named)));
      }
    }
    ASSERT_EQ(ModAccountWrap::GetWrapYears(wrap.Named), QStringList{QStringLiteral("2009")});
    DamageFile(wrap.FullPath(), FileDamage::CutInHalf);
    const QByteArray damaged = FileDigest(wrap.FullPath());
    prompter.Clear();
    prompter.Answer(Msg::OK);
    const ModRestore::Outcome outcome = ModRestore::RestoreUnopened(wrap, ModBackup::ChosenTarget(backup_));
    if (c.restored) {
      EXPECT_EQ(outcome, ModRestore::Outcome::Restored) << prompter.Texts().join('|').toStdString();
      EXPECT_EQ(FileDigest(wrap.FullPath()), FileDigest(backup_));
    } else {
      EXPECT_EQ(outcome, ModRestore::Outcome::Refused);
      EXPECT_EQ(prompter.Texts(),
                QStringList{QStringLiteral("不能用所选文件恢复。\n所选文件是账套【演示】的备份。\n"
                                           "年度文件已损坏，读不出其中的账套名称：") +
                            wrap.FullPath() + QStringLiteral("\n没有账套【") + wrap.Named +
                            QStringLiteral("】曾用名称的记录（") + ModAccountWrap::FormerNamesPath(wrap.Named) +
                            QStringLiteral("），不能确认所选文件属于这个账套。\n请选择账套【") + wrap.Named +
                            QStringLiteral("】2009年度的其它备份。")});
      EXPECT_EQ(FileDigest(wrap.FullPath()), damaged);
    }
    EXPECT_EQ(ModCommon::CurrentWrap(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(ModAccountWrap::LockFilePath(wrap)));
  }
  // Another set's backup is not taken on the record's word: the record is named, without the name.
  prompter.Clear();
  const QString other = PathOf(QStringLiteral("other.bak"));
  ASSERT_TRUE(QFile::copy(backup_, other));
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(other));
    ASSERT_GE(db.Execute(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_AccountWrapName='别的'")), 0);
  }
  const ClsWrap renamed(QStringLiteral("第三名"), 2009);
  EXPECT_EQ(ModRestore::RestoreUnopened(renamed, ModBackup::ChosenTarget(other)), ModRestore::Outcome::Refused);
  EXPECT_EQ(prompter.Texts(),
            QStringList{QStringLiteral("不能用所选文件恢复。\n所选文件是账套【别的】的备份。\n"
                                       "年度文件已损坏，读不出其中的账套名称：") +
                        renamed.FullPath() + QStringLiteral("\n账套【第三名】曾用名称的记录（") +
                        ModAccountWrap::FormerNamesPath(renamed.Named) +
                        QStringLiteral("）中没有【别的】，不能确认所选文件属于这个账套。\n请选择账套【第三名】2009年度的其它备份。")});
  EXPECT_EQ(ModAccountWrap::FormerNames(renamed.Named), (QStringList{first, QStringLiteral("新名")}));
  for (const QString& name : {QStringLiteral("新名"), QStringLiteral("第三名")}) {
    ModCommon::DeleteFolder(ProgramFolder::WrapFolder(name));
  }
}

}  // namespace
