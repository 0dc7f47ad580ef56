// Backups of the open year file: taken while the set stays open, checked, listed; a failure is
// said as one and costs nothing that was there before.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>

#include "accountsets/AccountWrap.h"
#include "accountsets/NewYear.h"
#include "accountsets/WrapOpen.h"
#include "accountsets/WrapRecovery.h"
#include "admin/Backup.h"
#include "admin/BackupJournal.h"
#include "admin/BackupNote.h"
#include "admin/Restore.h"
#include "data/Messages.h"
#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/FileHelpers.h"
#include "data/InTheWay.h"
#include "data/ProgramFolder.h"
#include "data/WorkNames.h"
#include "data/User.h"
#include "platform/StepPoints.h"
#include "support/DamagedFiles.h"
#include "support/KillAtStep.h"
#include "support/PauseAtStep.h"
#include "support/TempProgramFolder.h"
#include "support/TmpfsDrives.h"
#include "support/Unremovable.h"

namespace {

// Every row of every table, in a fixed order: what a copy must hold to equal its file.
QStringList Dump(DbConnection& db) {
  QStringList all;
  const auto tables = db.Query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
  if (!tables) return {QStringLiteral("unreadable: ") + db.LastError()};
  for (int t = 0; t < tables->RecordCount(); ++t) {
    const QString table = tables->Value(t, 0).ToString();
    const auto rows = db.Query(QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1").arg(table));
    if (!rows) return {QStringLiteral("unreadable: ") + db.LastError()};
    for (int r = 0; r < rows->RecordCount(); ++r) {
      QStringList cells{table};
      for (int c = 0; c < rows->FieldCount(); ++c) cells << rows->Value(r, c).ToString();
      all << cells.join(QLatin1Char('|'));
    }
  }
  return all;
}

QStringList DumpFile(const QString& path) {
  DbConnection db;
  if (!db.Open(path)) return {QStringLiteral("cannot open: ") + db.LastError()};
  return Dump(db);
}

// Every file below `root`, relative to it, but the logs.
QStringList FilesBelow(const QString& root) {
  QStringList files;
  QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString relative = QDir(root).relativeFilePath(it.next());
    if (!relative.startsWith(QLatin1String("Logs/"))) files << relative;
  }
  files.sort();
  return files;
}

class BackupTest : public SupervisorOnDemoSet {
 protected:
  void SetUp() override {
    SupervisorOnDemoSet::SetUp();
    if (HasFatalFailure()) return;
    // A commit that may still sit in the write-ahead log: the copy must take it along.
    ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_AccountWrapName='演示', "
                                                  "AWI_CmpAdress='备份前写入'")),
              0);
  }

  QString Back(const QString& name) const { return PathOf(QStringLiteral("Back/演示/") + name); }

  void TearDown() override {
    Platform::SetStepObserver({});
    ModFile::SetFreeSpaceProbe({});
    TempProgramFolder::TearDown();
  }

  void MakeWorkbook() const {
    QFile file(PathOf(QStringLiteral("DB/演示/演示.xlsx")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("workbook bytes");
  }

  // A backup into `target` killed the moment it passed `step`; the set is open again afterwards.
  void KilledBackup(const QString& target, const char* step) {
    ASSERT_TRUE(BackupKilledAt(target, step).killed) << step;
  }

  // The same, for a step the backup may not pass (it ran to its end then).
  KillOutcome BackupKilledAt(const QString& target, const char* step) {
    ModAccountWrap::CloseWrap();
    const KillOutcome outcome = RunKilledAtStep(step, [&] {
      if (OpenAsCurrentSet(QStringLiteral("演示"), 2009)) ModBackup::Backup(target);
    });
    EXPECT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009));
    prompter.Clear();
    return outcome;
  }

  // The target holds the earlier backup of that identity, listed once, and nothing of a failed
  // backup is left.
  void ExpectTheIdenticalEarlier(const QString& target, const QByteArray& identity) const {
    EXPECT_EQ(ModBackup::CopyIdentity(target), identity);
    EXPECT_EQ(ReadLines(QStringLiteral("Back/演示/DB_Back.txt")), QStringList{ListedLine(target)});
    EXPECT_FALSE(QFileInfo::exists(ModBackup::BuildingPath(target)));
    EXPECT_FALSE(QFileInfo::exists(WorkNames::EarlierBackup(target)));
    EXPECT_EQ(ModBackup::Notes(QStringLiteral("演示")), QStringList{});
  }

  // What the set's backup folder and the target say of a backup: listed, or gone without a trace.
  void ExpectListedOrGone(const QString& target, bool listed) const {
    EXPECT_EQ(QFileInfo::exists(target), listed);
    if (listed) {
      EXPECT_TRUE(ModBackup::IsSoundDatabase(target));
    }
    EXPECT_EQ(ReadLines(QStringLiteral("Back/演示/DB_Back.txt")).contains(ListedLine(target)), listed);
    EXPECT_FALSE(QFileInfo::exists(ModBackup::BuildingPath(target)));
    EXPECT_EQ(ModBackup::Notes(QStringLiteral("演示")), QStringList{});
    EXPECT_FALSE(QFileInfo::exists(WorkNames::EarlierBackup(target)));
  }

  // A backup made at `target` before, listed, whose copy says `marker`.
  void EarlierBackup(const QString& target, const QString& marker) {
    ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_CmpAdress='%1'").arg(marker)), 0);
    ASSERT_TRUE(ModBackup::Backup(target));
    ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_CmpAdress='后来的'")), 0);
    prompter.Clear();
  }

  // The target holds the earlier backup as it was, still listed once, and nothing of the failed
  // backup is left.
  void ExpectEarlierAsItWas(const QString& target, const QString& marker) const {
    ASSERT_TRUE(ModBackup::IsSoundDatabase(target));
    const QString content = DumpFile(target).join(QLatin1Char('\n'));
    EXPECT_TRUE(content.contains(marker));
    EXPECT_FALSE(content.contains(QStringLiteral("后来的")));
    EXPECT_EQ(ReadLines(QStringLiteral("Back/演示/DB_Back.txt")), QStringList{ListedLine(target)});
    EXPECT_FALSE(QFileInfo::exists(ModBackup::BuildingPath(target)));
    EXPECT_FALSE(QFileInfo::exists(WorkNames::EarlierBackup(target)));
    EXPECT_EQ(ModBackup::Notes(QStringLiteral("演示")), QStringList{});
  }
  // The second drive holds a backup at `target` of the books as they are (its identity in
  // *second); the first drive the earlier backup of that name and a backup there killed at `step`.
  void KilledBackupBesideAnotherDrive(TmpfsDrives& drives, const QString& target, const char* step,
                                      QByteArray* second);
};

TEST_F(BackupTest, TheProposedPathIsStampedBelowTheBackFolder) {
  EXPECT_EQ(ModBackup::StampedName(QStringLiteral("演示"), QDateTime(QDate(2009, 4, 20), QTime(15, 30, 12))),
            QStringLiteral("[20090420153012]演示"));
  EXPECT_EQ(ModBackup::DefaultBackupPath(QStringLiteral("演示")), Back(QStringLiteral("[20090331102030]演示.bak")));
}

// The pickers open where the set's backups are, or as near to it as the folders made so far go.
TEST_F(BackupTest, ThePickersOpenAtTheNearestExistingBackupFolder) {
  struct Case {
    const char* made;      // below the program folder, "" for nothing
    const char* expected;  // below the program folder, "" for the program folder itself
  };
  for (const Case& c : {Case{"", ""}, Case{"Back", "Back"}, Case{"Back/其它", "Back"}, Case{"Back/演示", "Back/演示"}}) {
    SCOPED_TRACE(c.made);
    QDir(PathOf(QStringLiteral("Back"))).removeRecursively();
    if (*c.made) {
      ASSERT_TRUE(QDir().mkpath(PathOf(QString::fromUtf8(c.made))));
    }
    const QString expected = *c.expected ? PathOf(QString::fromUtf8(c.expected)) : ProgramFolder::Path();
    EXPECT_EQ(ModBackup::BrowseFolder(QStringLiteral("演示")), QDir::cleanPath(expected));
  }
}

TEST_F(BackupTest, TakenWhileTheSetIsOpenItEqualsTheFileAndIsListed) {
  const QString target = ModBackup::DefaultBackupPath(QStringLiteral("演示"));
  QStringList status;
  ASSERT_TRUE(ModBackup::Backup(QStringLiteral("  ") + target + QStringLiteral(" "),
                                [&status](const QString& text) { status << text; }));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("备份完成。")});
  EXPECT_EQ(status, QStringList{QStringLiteral("备份完成。")});
  // The set stayed open all along.
  EXPECT_TRUE(Database::Connection().IsOpen());
  ASSERT_NE(ModCommon::CurrentWrap(), nullptr);

  const QStringList original = Dump(Database::Connection());
  EXPECT_EQ(DumpFile(target), original);
  EXPECT_TRUE(original.join(QLatin1Char('\n')).contains(QStringLiteral("备份前写入")));
  EXPECT_EQ(ReadLines(QStringLiteral("Back/演示/DB_Back.txt")), QStringList{ListedLine(target)});

  // The same path again (the save dialog's replace): the new copy takes the place of the old one,
  // and the list names the file once.
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_CmpAdress='第二次'")), 0);
  ASSERT_TRUE(ModBackup::Backup(target));
  EXPECT_TRUE(DumpFile(target).join(QLatin1Char('\n')).contains(QStringLiteral("第二次")));
  EXPECT_EQ(ReadLines(QStringLiteral("Back/演示/DB_Back.txt")), QStringList{ListedLine(target)});
  // Nothing of the work is left beside the copy.
  QStringList files = QDir(PathOf(QStringLiteral("Back/演示"))).entryList(QDir::Files);
  files.sort();
  EXPECT_EQ(files, (QStringList{QStringLiteral("DB_Back.txt"), QStringLiteral("[20090331102030]演示.bak")}));
}

// Two backups of the set into one stamped name in the same second, from two processes: the second
// waits while the first has its copy built beside the target, then takes its own. Both are told
// done, both are listed, and no work file or engine companion is left beside the copy.
TEST_F(BackupTest, TwoBackupsAtOnceIntoOneNameNeverShareTheirWork) {
  const QString target = ModBackup::DefaultBackupPath(QStringLiteral("演示"));
  ModAccountWrap::CloseWrap();
  PausedChild first("backup.copied", 1500, [&target] {
    return OpenAsCurrentSet(QStringLiteral("演示"), 2009) && ModBackup::Backup(target) ? 0 : 1;
  });
  ASSERT_TRUE(first.Reached());
  ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009));
  EXPECT_TRUE(ModBackup::Backup(target));
  EXPECT_EQ(first.Finish(), 0);

  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("备份完成。")});
  EXPECT_TRUE(ModBackup::IsSoundDatabase(target));
  EXPECT_EQ(ReadLines(QStringLiteral("Back/演示/DB_Back.txt")), QStringList{ListedLine(target)});
  EXPECT_EQ(ModBackup::Notes(QStringLiteral("演示")), QStringList{});
  QStringList files = QDir(PathOf(QStringLiteral("Back/演示"))).entryList(QDir::Files);
  files.sort();
  EXPECT_EQ(files, (QStringList{QStringLiteral("DB_Back.txt"), QStringLiteral("[20090331102030]演示.bak")}));
}

TEST_F(BackupTest, TheWorkbookGoesAlongWhenTheSetHasOne) {
  for (const bool hasWorkbook : {false, true}) {
    SCOPED_TRACE(hasWorkbook);
    const QString workbook = PathOf(QStringLiteral("DB/演示/演示.xlsx"));
    if (hasWorkbook) {
      QFile file(workbook);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("workbook bytes");
    }
    prompter.Clear();
    ASSERT_TRUE(ModBackup::Backup(PathOf(QStringLiteral("elsewhere/copy.bak"))));
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("备份完成。")});
    QFile copy(Back(QStringLiteral("演示.xlsx")));
    EXPECT_EQ(copy.exists(), hasWorkbook);
    if (hasWorkbook) {
      ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
      EXPECT_EQ(copy.readAll(), QByteArray("workbook bytes"));
    }
    // A copy saved elsewhere is still listed with the set's backups.
    EXPECT_EQ(ReadLines(QStringLiteral("Back/演示/DB_Back.txt")).last(),
              ListedLine(PathOf(QStringLiteral("elsewhere/copy.bak"))));
  }
}

TEST_F(BackupTest, AFailureIsSaidAsOneAndKeepsWhatWasThere) {
  {
    QFile blocker(PathOf(QStringLiteral("afile")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("not a folder");
  }
  ASSERT_TRUE(QDir().mkpath(PathOf(QStringLiteral("taken/folder.bak"))));
  const struct {
    const char* name;
    QString target;
  } cases[] = {
      {"a folder under a file", PathOf(QStringLiteral("afile/copy.bak"))},
      {"a folder of that name", PathOf(QStringLiteral("taken/folder.bak"))},
      {"no path", QStringLiteral("   ")},
      // The system would cut the name at the NUL and write the copy under "a".
      {"a NUL in the name", PathOf(QStringLiteral("Back/a")) + QChar(0) + QStringLiteral("b.bak")},
  };
  const QStringList before = Dump(Database::Connection());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    prompter.Clear();
    const QStringList filesBefore = FilesBelow(Root());
    QStringList status;
    EXPECT_FALSE(ModBackup::Backup(c.target, [&status](const QString& text) { status << text; }));
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("备份失败，请重试。")});
    // The window keeps the program's text, not the technical reason the log has.
    EXPECT_EQ(status, QStringList{QStringLiteral("备份失败，请重试。")});
    EXPECT_TRUE(ReadLines(QStringLiteral("Back/演示/DB_Back.txt")).isEmpty());
    EXPECT_EQ(Dump(Database::Connection()), before);
    // A refused backup leaves no file behind, not even a cut or half one.
    EXPECT_EQ(FilesBelow(Root()), filesBefore);
  }
  EXPECT_TRUE(QFileInfo(PathOf(QStringLiteral("taken/folder.bak"))).isDir());
  EXPECT_TRUE(QDir(PathOf(QStringLiteral("taken"))).entryList(QDir::Files).isEmpty());
}

// Every file below the program folder but the logs, with a digest of its bytes.
QStringList FilesAndDigests(const QString& root) {
  QStringList files = FilesBelow(root);
  for (QString& file : files) file += QLatin1Char(' ') + QString::fromLatin1(FileDigest(QDir(root).filePath(file)).toHex());
  return files;
}

// The chooser offers every file, and a typed path may name any: a backup never lands on what the
// program keeps, however the place is spelt, and nothing anywhere changes.
TEST_F(BackupTest, ABackupOntoAFileTheProgramKeepsIsRefusedNamingItAndTouchesNothing) {
  const QString other = MakeSetFile(QStringLiteral("乙公司"), 2026);
  QTemporaryDir outside;
  const QString link = outside.filePath(QStringLiteral("数据"));
  ASSERT_TRUE(QFile::link(PathOf(QStringLiteral("DB")), link));
  const struct {
    const char* name;
    QString target;
    QString firstLine;
  } cases[] = {
      {"another set's year file", other,
       QStringLiteral("所选文件是账套【乙公司】2026年度的账套数据，不能用别的文件替换它：")},
      {"the configuration", PathOf(QStringLiteral("DB/Config/Config.qzr")),
       QStringLiteral("所选文件是本程序的配置数据库，用户和密码都在其中，不能用别的文件替换它：")},
      {"the template", PathOf(QStringLiteral("DB/Template/Template.qzr")),
       QStringLiteral("所选文件是新建账套所用的模板数据库，不能用别的文件替换它：")},
      {"the open year file itself", ModCommon::CurrentWrap()->FullPath(),
       QStringLiteral("所选文件是账套【演示】2009年度的账套数据，不能用别的文件替换它：")},
      {"another set's year file through a link", link + QStringLiteral("/乙公司/乙公司_2026.qzr"),
       QStringLiteral("所选文件是账套【乙公司】2026年度的账套数据，不能用别的文件替换它：")},
      {"a new file in the data through a link", link + QStringLiteral("/演示/备份.bak"),
       QStringLiteral("所选位置在本程序保存账套数据的文件夹中，那里只放账套、配置和模板的数据库，不能保存在这里：")},
  };
  const QStringList before = FilesAndDigests(Root());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    prompter.Clear();
    QStringList status;
    EXPECT_FALSE(ModBackup::Backup(c.target, [&status](const QString& text) { status << text; }));
    ASSERT_EQ(prompter.Texts().size(), 1);
    EXPECT_TRUE(prompter.Texts().first().startsWith(c.firstLine + QLatin1Char('\n') + QDir::toNativeSeparators(c.target)))
        << prompter.Texts().first().toStdString();
    EXPECT_EQ(status, prompter.Texts());
    EXPECT_EQ(FilesAndDigests(Root()), before);
  }
  // The set's own backups may still be made again under their names.
  const QString own = Back(QStringLiteral("own.bak"));
  ASSERT_TRUE(ModBackup::Backup(own)) << prompter.Texts().join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(ModBackup::Backup(own)) << prompter.Texts().join(QLatin1Char('|')).toStdString();
}

// A name the set gave up and another set took since is that set's now: the backups in its folder,
// even of the same year, are the other set's, and are never made again over.
TEST_F(BackupTest, ABackupUnderAFormerNameAnotherSetNowBearsIsRefused) {
  MakeSetFile(QStringLiteral("乙公司"), 2009);
  ASSERT_TRUE(QDir().mkpath(PathOf(QStringLiteral("Back/乙公司"))));
  const QString others = PathOf(QStringLiteral("Back/乙公司/[20090101120000]乙公司.bak"));
  ASSERT_TRUE(QFile::copy(ModCommon::CurrentWrap()->FullPath(), others));
  {
    QFile record(PathOf(QStringLiteral("DB/演示/.former-names")));
    ASSERT_TRUE(record.open(QIODevice::WriteOnly));
    ASSERT_GT(record.write("乙公司\n"), 0);
  }
  const QByteArray before = FileDigest(others);
  prompter.Clear();
  EXPECT_FALSE(ModBackup::Backup(others));
  ASSERT_EQ(prompter.Texts().size(), 1);
  EXPECT_TRUE(prompter.Texts().first().startsWith(QStringLiteral("所选文件是账套【乙公司】2009年度的备份，不能用别的文件替换它：")))
      << prompter.Texts().first().toStdString();
  EXPECT_EQ(FileDigest(others), before);
}

TEST_F(BackupTest, OnlyASoundDatabasePassesTheCheck) {
  const QString text = PathOf(QStringLiteral("note.bak"));
  {
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("这不是数据库\n");
  }
  const QString good = PathOf(QStringLiteral("good.bak"));
  ASSERT_TRUE(ModBackup::CopyChecked(Database::Connection(), good));
  EXPECT_TRUE(ModBackup::IsSoundDatabase(good));
  QString why;
  EXPECT_FALSE(ModBackup::IsSoundDatabase(text, &why));
  EXPECT_FALSE(why.isEmpty());
  EXPECT_FALSE(ModBackup::IsSoundDatabase(PathOf(QStringLiteral("missing.bak"))));
}


// Killed at each of its steps and the program started again, a backup is there whole (the sound
// copy, the workbook beside the backups and its line in the list) or not at all, and nothing of
// the work is left, wherever the user put the copy.
TEST_F(BackupTest, AKilledBackupIsListedWholeOrNotAtAllAfterTheNextStart) {
  const QString workbook = PathOf(QStringLiteral("DB/演示/演示.xlsx"));
  {
    QFile file(workbook);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("workbook bytes");
  }
  for (const QString& target : {ModBackup::DefaultBackupPath(QStringLiteral("演示")), PathOf(QStringLiteral("elsewhere/copy.bak"))}) {
    SCOPED_TRACE(target.toStdString());
    ModAccountWrap::CloseWrap();
    const QStringList steps = KillAtEveryStep(
        [&] {
          QDir(PathOf(QStringLiteral("Back"))).removeRecursively();
          QDir(PathOf(QStringLiteral("elsewhere"))).removeRecursively();
          prompter.Clear();
        },
        [&] {
          if (OpenAsCurrentSet(QStringLiteral("演示"), 2009)) ModBackup::Backup(target);
        },
        [&](const QString& step) {
          SCOPED_TRACE(step.toStdString());
          ModAccountWrap::SettleInterruptedWork();
          const bool made = QFileInfo::exists(target);
          if (made) {
            EXPECT_TRUE(ModBackup::IsSoundDatabase(target));
          }
          EXPECT_EQ(ReadLines(QStringLiteral("Back/演示/DB_Back.txt")),
                    made ? QStringList{ListedLine(target)} : QStringList{});
          EXPECT_EQ(QFileInfo::exists(Back(QStringLiteral("演示.xlsx"))), made);
          QStringList whole{QStringLiteral("DB_Back.txt"), QStringLiteral("演示.xlsx")};
          if (QFileInfo(target).dir() == QDir(Back(QString()))) whole << QFileInfo(target).fileName();
          for (const QString& file : FilesBelow(Back(QString()))) EXPECT_TRUE(whole.contains(file)) << file.toStdString();
          for (const QString& file : FilesBelow(PathOf(QStringLiteral("elsewhere")))) {
            EXPECT_EQ(file, QStringLiteral("copy.bak"));
          }
        });
    for (const char* step : {"backup.copied", "backup.placed", "backup.listed"}) {
      EXPECT_TRUE(steps.contains(QLatin1String(step))) << step;
    }
    ASSERT_TRUE(QFileInfo::exists(target));
  }
}

// A backup killed on its way, then a start that cannot finish it (the disk full for the
// workbook, a folder in the way of the list): the start takes the copy away with its note,
// and a later start finds nothing to do. No copy is left in place unlisted.
TEST_F(BackupTest, AStartThatCannotFinishABackupTakesItsCopyAway) {
  MakeWorkbook();
  const struct {
    const char* name;
    const char* killedAt;
    std::function<void()> obstruct;
    std::function<void()> clear;
  } cases[] = {
      {"the disk full for the workbook", "backup.noted",
       [] { ModFile::SetFreeSpaceProbe([](const QString&) { return qint64{0}; }); },
       [] { ModFile::SetFreeSpaceProbe({}); }},
      {"a folder where the list goes", "backup.placed",
       [this] { ASSERT_TRUE(QDir().mkpath(Back(QStringLiteral("DB_Back.txt")))); },
       [this] { ASSERT_TRUE(QDir(Back(QStringLiteral("DB_Back.txt"))).removeRecursively()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(PathOf(QStringLiteral("Back"))).removeRecursively();
    const QString target = PathOf(QStringLiteral("elsewhere/")) + QString::fromLatin1(c.killedAt) + QStringLiteral(".bak");
    KilledBackup(target, c.killedAt);
    ASSERT_FALSE(ModBackup::Notes(QStringLiteral("演示")).isEmpty());
    c.obstruct();
    ModAccountWrap::SettleInterruptedWork();
    c.clear();
    ExpectListedOrGone(target, false);
    ModAccountWrap::SettleInterruptedWork();
    ExpectListedOrGone(target, false);
  }
}

// What the user is told and what the folders hold agree: a backup said to have failed leaves no
// copy and no note behind, so that no later start lists it.
TEST_F(BackupTest, ABackupSaidToHaveFailedLeavesNoCopyForALaterStartToList) {
  MakeWorkbook();
  const QString target = PathOf(QStringLiteral("elsewhere/copy.bak"));
  ModFile::SetFreeSpaceProbe([](const QString&) { return qint64{0}; });
  EXPECT_FALSE(ModBackup::Backup(target));
  ModFile::SetFreeSpaceProbe({});
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("磁盘空间不足，无法写入文件夹：") + PathOf(QStringLiteral("Back/演示")) +
                                          QStringLiteral("\n备份失败，请释放磁盘空间后重试。")});
  ExpectListedOrGone(target, false);
  ModAccountWrap::SettleInterruptedWork();
  ExpectListedOrGone(target, false);
}

// A backup left unfinished (killed, no start since) is settled by the next backup before that one
// writes its own note: both are listed, the earlier first, and no copy stays unlisted.
TEST_F(BackupTest, ANewBackupSettlesTheUnfinishedOneBeforeItsOwnNote) {
  const QString first = PathOf(QStringLiteral("elsewhere/first.bak"));
  const QString second = PathOf(QStringLiteral("elsewhere/second.bak"));
  KilledBackup(first, "backup.placed");
  ASSERT_TRUE(ModBackup::Backup(second));
  EXPECT_EQ(ReadLines(QStringLiteral("Back/演示/DB_Back.txt")),
            (QStringList{ListedLine(first), ListedLine(second)}));
  ExpectListedOrGone(first, true);
  ExpectListedOrGone(second, true);
}

// A backup to the name of an earlier one (a fixed name on a removable drive) that fails once its
// copy is made, the list refusing its line: the earlier backup is there whole and still listed,
// whether the user was told at once or a start after a kill met the failure.
TEST_F(BackupTest, AFailedBackupPutsBackTheEarlierBackupOfItsName) {
  MakeWorkbook();
  const QString target = PathOf(QStringLiteral("elsewhere/copy.bak"));
  for (const char* killedAt : {"", "backup.earlier aside", "backup.placed"}) {
    SCOPED_TRACE(killedAt);
    QDir(PathOf(QStringLiteral("Back"))).removeRecursively();
    QDir(PathOf(QStringLiteral("elsewhere"))).removeRecursively();
    EarlierBackup(target, QStringLiteral("第一次"));
    if (*killedAt) KilledBackup(target, killedAt);
    Unremovable list(Back(QStringLiteral("DB_Back.txt")));
    if (!list.Held()) GTEST_SKIP() << "the immutable flag needs root and a file system that keeps it";
    if (*killedAt) {
      ModAccountWrap::SettleInterruptedWork();
    } else {
      EXPECT_FALSE(ModBackup::Backup(target));
      EXPECT_EQ(prompter.Texts(),
                QStringList{QStringLiteral("备份失败，请重试。\n无法写入文件：") + Back(QStringLiteral("DB_Back.txt"))});
    }
    list.Release();
    ExpectEarlierAsItWas(target, QStringLiteral("第一次"));
    ModAccountWrap::SettleInterruptedWork();
    ExpectEarlierAsItWas(target, QStringLiteral("第一次"));
  }
}

// A backup the user was told failed, whose copy could not be taken away at once (the placed copy
// or the one still being built cannot be removed): no later start or backup finishes and lists it;
// the next one to meet its note takes it away, and puts back the earlier backup it replaced.
TEST_F(BackupTest, ABackupToldFailedIsOnlyEverTakenAway) {
  MakeWorkbook();
  const QString target = PathOf(QStringLiteral("elsewhere/copy.bak"));
  const struct {
    const char* name;
    const char* step;     // where its copy is made unremovable
    QString unremovable;  // which file
    bool listRefuses;     // else the disk is full for the workbook
  } cases[] = {
      {"the placed copy", "backup.placed", target, true},
      {"the copy being built", "backup.noted", ModBackup::BuildingPath(target), false},
  };
  for (const auto& c : cases) {
    for (const bool retried : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (retried ? ", retried" : ", a start"));
      QDir(PathOf(QStringLiteral("Back"))).removeRecursively();
      QDir(PathOf(QStringLiteral("elsewhere"))).removeRecursively();
      EarlierBackup(target, QStringLiteral("第一次"));
      std::unique_ptr<Unremovable> copy;
      Platform::SetStepObserver([&](const char* step) {
        if (QLatin1String(step) != QLatin1String(c.step) || copy) return;
        copy = std::make_unique<Unremovable>(c.unremovable);
        if (!c.listRefuses) ModFile::SetFreeSpaceProbe([](const QString&) { return qint64{0}; });
      });
      {
        Unremovable list(Back(QStringLiteral("DB_Back.txt")));
        if (c.listRefuses && !list.Held()) GTEST_SKIP() << "the immutable flag needs root";
        if (!c.listRefuses) list.Release();
        EXPECT_FALSE(ModBackup::Backup(target));
      }
      Platform::SetStepObserver({});
      ModFile::SetFreeSpaceProbe({});
      ASSERT_NE(copy, nullptr);
      if (!copy->Held()) GTEST_SKIP() << "the immutable flag needs root";
      EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("备份失败，请重试。\n无法删除文件：") + c.unremovable});
      copy.reset();
      prompter.Clear();
      if (retried) {
        // The retry settles the failed one first, then makes its own, the name listed once.
        ASSERT_TRUE(ModBackup::Backup(target));
        EXPECT_EQ(ReadLines(QStringLiteral("Back/演示/DB_Back.txt")), QStringList{ListedLine(target)});
        EXPECT_TRUE(DumpFile(target).join(QLatin1Char('\n')).contains(QStringLiteral("后来的")));
      } else {
        ModAccountWrap::SettleInterruptedWork();
        ExpectEarlierAsItWas(target, QStringLiteral("第一次"));
      }
    }
  }
}

// A backup killed once its copy took its name is finished by the next start, however the copy's
// file was known to the system meanwhile: a removable drive mounted again gives it another device
// number, a copy elsewhere and back another inode. Only a file of other content at the target is
// someone else's, and stays unlisted and untouched.
TEST_F(BackupTest, TheCopyIsKnownByItsContentAfterARemount) {
  const QString target = PathOf(QStringLiteral("elsewhere/copy.bak"));
  const QString other = PathOf(QStringLiteral("other.bak"));
  ASSERT_TRUE(ModBackup::CopyChecked(Database::Connection(), other));
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_CmpAdress='另一份'")), 0);
  for (const bool sameContent : {true, false}) {
    SCOPED_TRACE(sameContent);
    QDir(PathOf(QStringLiteral("Back"))).removeRecursively();
    QDir(PathOf(QStringLiteral("elsewhere"))).removeRecursively();
    KilledBackup(target, "backup.placed");
    const QString moved = PathOf(QStringLiteral("moved.bak"));
    ASSERT_TRUE(QFile::copy(sameContent ? target : other, moved));
    const QByteArray identity = ModBackup::CopyIdentity(target);
    EXPECT_EQ(ModBackup::CopyIdentity(moved) == identity, sameContent);
    ASSERT_TRUE(QFile::remove(target));
    ASSERT_TRUE(QFile::rename(moved, target));
    ModAccountWrap::SettleInterruptedWork();
    if (sameContent) {
      ExpectListedOrGone(target, true);
    } else {
      EXPECT_EQ(ModBackup::CopyIdentity(target), ModBackup::CopyIdentity(other));
      EXPECT_TRUE(ReadLines(QStringLiteral("Back/演示/DB_Back.txt")).isEmpty());
    }
  }
}

// Counts how often a backup's copy is read whole while it lives.
class CopyReads {
 public:
  CopyReads() {
    Platform::SetStepObserver([this](const char* step) {
      if (QLatin1String(step) == QLatin1String("backup.copy read")) ++count_;
    });
  }
  ~CopyReads() { Platform::SetStepObserver({}); }
  CopyReads(const CopyReads&) = delete;
  CopyReads& operator=(const CopyReads&) = delete;
  int Count() const { return count_; }

 private:
  int count_ = 0;
};

// Unchanged books backed up twice to one name are the same bytes, so the second backup's note must
// tell its copy from the earlier backup by more than content. The second failing (the disk full for
// the workbook before the earlier file moved; the list refusing its line once the copy took the
// name), killed anywhere as it takes itself away or left with a note that cannot be removed: the
// earlier backup stays where it was, listed.
TEST_F(BackupTest, AFailedBackupOfUnchangedBooksLeavesTheSameEarlierBackupInPlace) {
  MakeWorkbook();
  const QString set = QStringLiteral("演示");
  const QString target = PathOf(QStringLiteral("elsewhere/copy.bak"));
  const struct {
    const char* name;
    bool listRefuses;  // else the disk is full for the workbook
  } obstructions[] = {{"the disk full", false}, {"the list refusing", true}};
  const char* const ends[] = {"",           "backup.failing",    "backup.taken back", "backup.put back",
                              "backup.failed", "backup.taken away", "the note held"};
  for (const auto& o : obstructions) {
    for (const char* end : ends) {
      SCOPED_TRACE(std::string(o.name) + " / " + end);
      QDir(PathOf(QStringLiteral("Back"))).removeRecursively();
      QDir(PathOf(QStringLiteral("elsewhere"))).removeRecursively();
      ASSERT_TRUE(ModBackup::Backup(target));
      const QByteArray earlier = ModBackup::CopyIdentity(target);
      // Copied as the backup copies the open year: its log left as it is.
      ASSERT_TRUE(ModBackup::CopyChecked(Database::Connection(), PathOf(QStringLiteral("same.bak")), nullptr, nullptr,
                                         CopyLog::Unfolded));
      ASSERT_EQ(ModBackup::CopyIdentity(PathOf(QStringLiteral("same.bak"))), earlier) << "the premise: the same bytes";
      prompter.Clear();
      const bool holdNote = std::string(end) == "the note held";
      {
        std::optional<Unremovable> list;
        if (o.listRefuses) {
          list.emplace(Back(QStringLiteral("DB_Back.txt")));
          if (!list->Held()) GTEST_SKIP() << "the immutable flag needs root and a file system that keeps it";
        } else {
          ModFile::SetFreeSpaceProbe([](const QString&) { return qint64{0}; });
        }
        std::unique_ptr<Unremovable> note;
        if (holdNote) {
          Platform::SetStepObserver([&](const char* step) {
            if (QLatin1String(step) == QLatin1String("backup.failed") && !note) {
              note = std::make_unique<Unremovable>(ModBackup::NotePath(set, 1, ModBackup::Phase::Failed));
            }
          });
        }
        if (*end && !holdNote) {
          // A step this road does not pass is another road's.
          if (!BackupKilledAt(target, end).killed) {
            ModFile::SetFreeSpaceProbe({});
            continue;
          }
        } else {
          EXPECT_FALSE(ModBackup::Backup(target));
        }
        Platform::SetStepObserver({});
        ModFile::SetFreeSpaceProbe({});
        if (holdNote) {
          ASSERT_NE(note, nullptr);
          list.reset();
          ModAccountWrap::SettleInterruptedWork();
          EXPECT_EQ(ModBackup::CopyIdentity(target), earlier);
          EXPECT_EQ(ReadLines(QStringLiteral("Back/演示/DB_Back.txt")), QStringList{ListedLine(target)});
        }
      }
      ModAccountWrap::SettleInterruptedWork();
      ExpectTheIdenticalEarlier(target, earlier);
      ModAccountWrap::SettleInterruptedWork();
      ExpectTheIdenticalEarlier(target, earlier);
    }
  }
}

// A backup to a removable drive killed at any step, and the next start made while the drive is
// away: the note waits, and nothing is listed, dropped or written for it; a backup to that place
// is refused, saying which folder is missing, while one elsewhere goes on. With the drive back the
// next start finishes the backup, or puts the earlier one back, as far as the backup got.
TEST_F(BackupTest, ABackupWaitsForItsDriveToComeBack) {
  MakeWorkbook();
  const QString set = QStringLiteral("演示");
  const QString drive = PathOf(QStringLiteral("usb/drive"));
  const QString away = PathOf(QStringLiteral("usb/away"));
  const QString target = drive + QStringLiteral("/copy.bak");
  const QString elsewhere = PathOf(QStringLiteral("elsewhere/other.bak"));
  const QString list = QStringLiteral("Back/演示/DB_Back.txt");
  ModAccountWrap::CloseWrap();
  const QStringList steps = KillAtEveryStep(
      [&] {
        QDir(PathOf(QStringLiteral("Back"))).removeRecursively();
        QDir(PathOf(QStringLiteral("usb"))).removeRecursively();
        QDir(PathOf(QStringLiteral("elsewhere"))).removeRecursively();
        ASSERT_TRUE(OpenAsCurrentSet(set, 2009));
        EarlierBackup(target, QStringLiteral("第一次"));
        ModAccountWrap::CloseWrap();
      },
      [&] {
        if (OpenAsCurrentSet(set, 2009)) ModBackup::Backup(target);
      },
      [&](const QString& step) {
        SCOPED_TRACE(step.toStdString());
        ASSERT_TRUE(QDir().rename(drive, away));
        const QStringList onTheDrive = FilesBelow(away);
        const QStringList listed = ReadLines(list);
        ModAccountWrap::SettleInterruptedWork();
        EXPECT_FALSE(ModBackup::Notes(set).isEmpty());
        EXPECT_EQ(FilesBelow(away), onTheDrive);
        EXPECT_EQ(ReadLines(list), listed);

        ASSERT_TRUE(OpenAsCurrentSet(set, 2009));
        prompter.Clear();
        EXPECT_FALSE(ModBackup::Backup(target));
        EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("备份失败，请重试。\n找不到目标文件夹：") + drive});
        EXPECT_FALSE(QFileInfo::exists(drive));
        EXPECT_TRUE(ModBackup::Backup(elsewhere));
        ModAccountWrap::CloseWrap();

        ASSERT_TRUE(QDir().rename(away, drive));
        ModAccountWrap::SettleInterruptedWork();
        EXPECT_EQ(ModBackup::Notes(set), QStringList{});
        ASSERT_TRUE(ModBackup::IsSoundDatabase(target));
        const bool finished = DumpFile(target).join(QLatin1Char('\n')).contains(QStringLiteral("后来的"));
        const QStringList lines = ReadLines(list);
        EXPECT_EQ(lines.count(ListedLine(target)), 1);
        EXPECT_EQ(lines.count(ListedLine(elsewhere)), 1);
        EXPECT_EQ(FilesBelow(drive), QStringList{QStringLiteral("copy.bak")});
        // Once a checked copy is noted, it is the backup's to finish.
        EXPECT_EQ(finished, step != QLatin1String("backup.begun") && step != QLatin1String("backup.copied") &&
                                step != QLatin1String("backup.copy read"));
      });
  for (const char* step : {"backup.noted", "backup.earlier aside", "backup.placed", "backup.listed"}) {
    EXPECT_TRUE(steps.contains(QLatin1String(step))) << step;
  }
}

// A drive with too little room for the copy, and one with no room even for the backup's note: the
// user reads that the disk is full and which folder, and nothing of the backup is left or listed.
TEST_F(BackupTest, AFullDiskIsToldAsSuchNamingTheFolder) {
  const QString yearFile = ModCommon::CurrentWrap()->FullPath();
  const struct {
    const char* name;
    const char* folder;  // the small drive's mount point, below the program folder
    qint64 room;
  } cases[] = {
      {"no room for the copy on the chosen drive", "usb", QFileInfo(yearFile).size() / 2},
      {"no room for the note in the set's backup folder", "Back/演示", 8 * 1024},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString folder = PathOf(QString::fromUtf8(c.folder));
    SmallDrive drive(folder);
    if (!drive.Ready()) GTEST_SKIP() << "mounting needs root";
    ASSERT_TRUE(drive.LeaveRoom(c.room));
    const QString target = folder + QStringLiteral("/copy.bak");
    prompter.Clear();
    QStringList status;
    EXPECT_FALSE(ModBackup::Backup(target, [&status](const QString& text) { status << text; }));
    const QString line = QStringLiteral("磁盘空间不足，无法写入文件夹：") + folder;
    // The reason first: trying again helps only once room is made.
    EXPECT_EQ(prompter.Texts(), QStringList{line + QStringLiteral("\n备份失败，请释放磁盘空间后重试。")});
    EXPECT_EQ(status, QStringList{line});
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{});
    EXPECT_EQ(ModBackup::Notes(QStringLiteral("演示")), QStringList{});
  }
  EXPECT_TRUE(ReadLines(QStringLiteral("Back/演示/DB_Back.txt")).isEmpty());
}

// Mounted and unmounted again by hand, a drive leaves its mount point behind, an empty folder of
// the disk above it: that folder is no sign of the drive. The backup killed once the earlier one
// stepped aside waits, a backup to its name says so, and nothing lands on the disk below the mount
// point.
TEST_F(BackupTest, AnEmptyMountPointIsNoSignOfTheDrive) {
  const QString drive = PathOf(QStringLiteral("usb"));
  TmpfsDrives drives(drive, {PathOf(QStringLiteral("store"))});
  if (!drives.Ready(1)) GTEST_SKIP() << "mounting needs root";
  ASSERT_TRUE(drives.PlugIn(0));

  const QString set = QStringLiteral("演示");
  const QString target = drive + QStringLiteral("/copy.bak");
  EarlierBackup(target, QStringLiteral("第一次"));
  KilledBackup(target, "backup.earlier aside");
  ModAccountWrap::CloseWrap();
  drives.PullOut();
  ModAccountWrap::SettleInterruptedWork();
  EXPECT_FALSE(ModBackup::Notes(set).isEmpty());
  ASSERT_TRUE(OpenAsCurrentSet(set, 2009));
  EXPECT_FALSE(ModBackup::Backup(target));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("备份失败，请重试。\n同名的上一次备份正在等待它所在的磁盘（原挂载点：") +
                                          drive + QStringLiteral("）。\n在此期间可以备份到其他文件名。")});
  EXPECT_EQ(QDir(drive).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
  ModAccountWrap::CloseWrap();

  ASSERT_TRUE(drives.PlugIn(0));
  ModAccountWrap::SettleInterruptedWork();
  ExpectListedOrGone(target, true);
  EXPECT_TRUE(DumpFile(target).join(QLatin1Char('\n')).contains(QStringLiteral("后来的")));
  EXPECT_EQ(ReadLines(QStringLiteral("Back/演示/DB_Back.txt")), QStringList{ListedLine(target)});
}

// A backup of a name killed on a drive that is then pulled out: a backup to that name says that the
// earlier backup of the name waits for the drive only where a backup of the name was listed; where
// none ever was, it says that what the unfinished backup left waits.
TEST_F(BackupTest, WhatWaitsForItsDriveIsSaidAsItIs) {
  const QString drive = PathOf(QStringLiteral("usb"));
  const QString target = drive + QStringLiteral("/copy.bak");
  const struct {
    const char* name;
    bool earlier;  // a backup of the name listed before
    const char* step;
    QString said;
  } cases[] = {
      {"an earlier backup of the name", true, "backup.earlier aside",
       QStringLiteral("同名的上一次备份正在等待它所在的磁盘（原挂载点：") + drive +
           QStringLiteral("）。\n在此期间可以备份到其他文件名。")},
      {"only a failed copy", false, "backup.noted",
       QStringLiteral("上一次备份到这个文件名时没有完成，它留下的文件正在等待它所在的磁盘（原挂载点：") + drive +
           QStringLiteral("）。\n在此期间可以备份到其他文件名。")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TmpfsDrives drives(drive, {PathOf(QStringLiteral("store"))});
    if (!drives.Ready(1)) GTEST_SKIP() << "mounting needs root";
    ASSERT_TRUE(drives.PlugIn(0));
    QFile::remove(ModBackup::ListPath(QStringLiteral("演示")));
    if (c.earlier) EarlierBackup(target, QStringLiteral("第一次"));
    KilledBackup(target, c.step);
    ModAccountWrap::CloseWrap();
    drives.PullOut();
    ModAccountWrap::SettleInterruptedWork();
    ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009));
    prompter.Clear();
    EXPECT_FALSE(ModBackup::Backup(target));
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("备份失败，请重试。\n") + c.said});
    // Back, the drive's note is settled and the next case starts clean.
    ModAccountWrap::CloseWrap();
    ASSERT_TRUE(drives.PlugIn(0));
    ModAccountWrap::SettleInterruptedWork();
    EXPECT_EQ(ModBackup::Notes(QStringLiteral("演示")), QStringList{});
    ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009));
  }
}

// A backup to the name of an earlier backup on a removable drive, the drive pulled out (its folder
// gone) the moment the backup passes each of its steps, with a list that takes the backup's line
// and with one that refuses it. A backup said done is done; one said failed names the drive's
// folder while anything of it waits there under its note. With the drive back (and the list
// writable) the next start leaves the earlier backup under its listed name, or the new one
// finished and listed, and nothing of the work: the drive holds copy.bak alone, no note is left,
// and the next backup to that name goes through.
TEST_F(BackupTest, ADrivePulledOutAtAnyStepStrandsNothing) {
  MakeWorkbook();
  const QString set = QStringLiteral("演示");
  const QString drive = PathOf(QStringLiteral("usb/drive"));
  const QString away = PathOf(QStringLiteral("usb/away"));
  const QString target = drive + QStringLiteral("/copy.bak");
  const QString list = QStringLiteral("Back/演示/DB_Back.txt");
  const QString folderAway = QStringLiteral("备份失败，请重试。\n找不到目标文件夹：") + drive;
  const auto arrange = [&] {
    QDir(PathOf(QStringLiteral("Back"))).removeRecursively();
    QDir(PathOf(QStringLiteral("usb"))).removeRecursively();
    EarlierBackup(target, QStringLiteral("第一次"));
  };
  for (const bool listRefuses : {false, true}) {
    // The steps of this road, and what it says, from a backup the drive stays in for.
    QStringList steps;
    QStringList said;
    arrange();
    {
      Unremovable pinned(Back(QStringLiteral("DB_Back.txt")));
      if (listRefuses && !pinned.Held()) GTEST_SKIP() << "the immutable flag needs root and a file system that keeps it";
      if (!listRefuses) pinned.Release();
      Platform::SetStepObserver([&steps](const char* step) {
        if (!steps.contains(QLatin1String(step))) steps << QLatin1String(step);
      });
      EXPECT_NE(ModBackup::Backup(target), listRefuses);
      Platform::SetStepObserver({});
      said = prompter.Texts();
      prompter.Clear();
    }
    EXPECT_TRUE(steps.contains(QStringLiteral("backup.earlier aside")));
    EXPECT_EQ(steps.contains(QStringLiteral("backup.taken back")), listRefuses);
    for (const QString& step : steps) {
      SCOPED_TRACE((listRefuses ? "the list refusing, pulled at " : "pulled at ") + step.toStdString());
      arrange();
      bool done = false;
      {
        Unremovable pinned(Back(QStringLiteral("DB_Back.txt")));
        if (!listRefuses) pinned.Release();
        bool pulled = false;
        Platform::SetStepObserver([&](const char* passed) {
          if (!pulled && QLatin1String(passed) == step) pulled = QDir().rename(drive, away);
        });
        done = ModBackup::Backup(target);
        Platform::SetStepObserver({});
        ASSERT_TRUE(pulled);
      }
      // Once nothing of it is left at the target, the road says what it says with the drive in.
      if (done || ModBackup::Notes(set).isEmpty()) {
        EXPECT_EQ(prompter.Texts(), said);
      } else {
        EXPECT_EQ(prompter.Texts(), QStringList{folderAway});
      }
      prompter.Clear();

      ASSERT_TRUE(QDir().rename(away, drive));
      ModAccountWrap::SettleInterruptedWork();
      EXPECT_EQ(ModBackup::Notes(set), QStringList{});
      EXPECT_EQ(FilesBelow(drive), QStringList{QStringLiteral("copy.bak")});
      ASSERT_TRUE(ModBackup::IsSoundDatabase(target));
      EXPECT_EQ(DumpFile(target).join(QLatin1Char('\n')).contains(QStringLiteral("后来的")), done);
      EXPECT_EQ(ReadLines(list), QStringList{ListedLine(target)});
      EXPECT_TRUE(ModBackup::Backup(target));
      prompter.Clear();
    }
  }
}

// Two drives used in turn under one mount point (two sticks of one label, a user's own /mnt/usb),
// each holding a copy.bak of its own. A backup to the first killed once the earlier backup stepped
// aside or once the new copy took its name, and the next start made with the second drive plugged
// in: the note waits, the second drive is left as it was, and a backup to that place says the
// earlier backup of its name waits for its drive. With the first drive back the next start
// finishes the backup there.
TEST_F(BackupTest, AnotherDriveAtTheMountPointIsNotTakenForTheBackups) {
  const QString set = QStringLiteral("演示");
  const QString drive = PathOf(QStringLiteral("usb"));
  TmpfsDrives drives(drive, {PathOf(QStringLiteral("stick1")), PathOf(QStringLiteral("stick2"))});
  if (!drives.Ready(2)) GTEST_SKIP() << "mounting needs root";
  const QString target = drive + QStringLiteral("/copy.bak");
  const QString list = QStringLiteral("Back/演示/DB_Back.txt");
  for (const char* step : {"backup.earlier aside", "backup.placed"}) {
    SCOPED_TRACE(step);
    QByteArray second;
    KilledBackupBesideAnotherDrive(drives, target, step, &second);
    if (HasFatalFailure()) return;
    ModAccountWrap::CloseWrap();

    ASSERT_TRUE(drives.PlugIn(1));
    const QStringList listed = ReadLines(list);
    ModAccountWrap::SettleInterruptedWork();
    EXPECT_EQ(ModBackup::Notes(set).size(), 1);
    EXPECT_EQ(FilesBelow(drive), QStringList{QStringLiteral("copy.bak")});
    EXPECT_EQ(ModBackup::CopyIdentity(target), second);
    ASSERT_TRUE(OpenAsCurrentSet(set, 2009));
    prompter.Clear();
    EXPECT_FALSE(ModBackup::Backup(target));
    EXPECT_EQ(prompter.Texts(),
              QStringList{QStringLiteral("备份失败，请重试。\n同名的上一次备份正在等待它所在的磁盘（原挂载点：") + drive +
                          QStringLiteral("）。\n在此期间可以备份到其他文件名。")});
    EXPECT_EQ(FilesBelow(drive), QStringList{QStringLiteral("copy.bak")});
    EXPECT_EQ(ModBackup::CopyIdentity(target), second);
    EXPECT_EQ(ReadLines(list), listed);
    ModAccountWrap::CloseWrap();

    ASSERT_TRUE(drives.PlugIn(0));
    ModAccountWrap::SettleInterruptedWork();
    ExpectListedOrGone(target, true);
    EXPECT_EQ(FilesBelow(drive), QStringList{QStringLiteral("copy.bak")});
    EXPECT_TRUE(DumpFile(target).join(QLatin1Char('\n')).contains(QStringLiteral("后来的")));
    EXPECT_EQ(ReadLines(list), QStringList{ListedLine(target)});
    ASSERT_TRUE(OpenAsCurrentSet(set, 2009));
  }
}

// Every file and folder below `root`, relative to it: what a backup may have made there.
QStringList EntriesBelow(const QString& root) {
  QStringList entries;
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) entries << QDir(root).relativeFilePath(it.next());
  entries.sort();
  return entries;
}

// Everything below the folder taken away, the folder kept: a mount point cannot go while a drive
// stands at it.
void Empty(const QString& folder) {
  QDir dir(folder);
  for (const QFileInfo& entry : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
    if (entry.isDir()) {
      QDir(entry.filePath()).removeRecursively();
    } else {
      QFile::remove(entry.filePath());
    }
  }
}

void BackupTest::KilledBackupBesideAnotherDrive(TmpfsDrives& drives, const QString& target, const char* step,
                                                QByteArray* second) {
  const QString drive = QFileInfo(target).path();
  QDir(PathOf(QStringLiteral("Back"))).removeRecursively();
  ASSERT_TRUE(drives.PlugIn(1));
  Empty(drive);
  ASSERT_TRUE(ModBackup::CopyChecked(Database::Connection(), target));
  *second = ModBackup::CopyIdentity(target);
  ASSERT_TRUE(drives.PlugIn(0));
  Empty(drive);
  EarlierBackup(target, QStringLiteral("第一次"));
  KilledBackup(target, step);
}

// A target chosen with a removable drive in, the drive pulled out before the backup begins (or one
// plugged in where a folder of the disk was chosen): the folder the target names is no longer on
// the drive it was chosen on, and the backup is refused, naming that folder, with nothing made or
// written on either file system and nothing listed. With the drive where it was, the same backup
// goes through, its missing folders made on the drive.
TEST_F(BackupTest, ABackupWritesOnlyOnTheDriveItsTargetWasChosenOn) {
  const QString drive = PathOf(QStringLiteral("usb"));
  TmpfsDrives drives(drive, {PathOf(QStringLiteral("store"))});
  if (!drives.Ready(1)) GTEST_SKIP() << "mounting needs root";
  const struct {
    const char* name;
    bool inAtTheChoice;
    bool inAtTheBackup;
    const char* folder;  // of the target, below the program folder
  } cases[] = {
      {"pulled out, its folder there at the choice", true, false, "usb/bk"},
      {"pulled out, its folder to be made", true, false, "usb/new/bk"},
      {"pulled out, the target at its top", true, false, "usb"},
      {"plugged in after a folder of the disk was chosen", false, true, "usb/bk"},
      {"left in, its folder to be made", true, true, "usb/new/bk"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(PathOf(QStringLiteral("Back"))).removeRecursively();
    const QString folder = PathOf(QString::fromUtf8(c.folder));
    const QString target = folder + QStringLiteral("/x.bak");
    // The drive holds bk, and so does the disk below its mount point where the disk was chosen.
    ASSERT_TRUE(drives.PlugIn(0));
    Empty(drive);
    ASSERT_TRUE(QDir().mkpath(drive + QStringLiteral("/bk")));
    const QStringList onTheDrive = EntriesBelow(drive);
    drives.PullOut();
    Empty(drive);
    if (!c.inAtTheChoice) {
      ASSERT_TRUE(QDir().mkpath(drive + QStringLiteral("/bk")));
    }
    const QStringList belowTheMountPoint = EntriesBelow(drive);

    if (c.inAtTheChoice) {
      ASSERT_TRUE(drives.PlugIn(0));
    }
    const ModBackup::Target chosen = ModBackup::ChosenTarget(target);
    if (c.inAtTheBackup) {
      ASSERT_TRUE(drives.PlugIn(0));
    } else {
      drives.PullOut();
    }
    prompter.Clear();
    const bool done = ModBackup::Backup(chosen);
    if (c.inAtTheChoice && c.inAtTheBackup) {
      EXPECT_TRUE(done);
      EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("备份完成。")});
      EXPECT_TRUE(ModBackup::IsSoundDatabase(target));
      EXPECT_EQ(ReadLines(QStringLiteral("Back/演示/DB_Back.txt")), QStringList{ListedLine(target)});
      continue;
    }
    EXPECT_FALSE(done);
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("备份失败，请重试。\n找不到目标文件夹：") + folder});
    EXPECT_TRUE(ReadLines(QStringLiteral("Back/演示/DB_Back.txt")).isEmpty());
    EXPECT_EQ(ModBackup::Notes(QStringLiteral("演示")), QStringList{});
    drives.PullOut();
    EXPECT_EQ(EntriesBelow(drive), belowTheMountPoint);
    ASSERT_TRUE(drives.PlugIn(0));
    EXPECT_EQ(EntriesBelow(drive), onTheDrive);
  }
}

// A backup killed once the earlier backup of its name stepped aside on a drive that never comes
// back, another drive standing at its mount point: a backup to that name on the other drive is
// refused, saying that the earlier backup of that name waits for its own drive, named as the
// system knows it (its label, else its UUID, else the mount point it had), and that other names can
// be used meanwhile. One under another name goes through, and the other drive keeps what it held.
TEST_F(BackupTest, ABackupWhoseEarlierBackupWaitsForItsDriveSaysSo) {
  const QString set = QStringLiteral("演示");
  const QString drive = PathOf(QStringLiteral("usb"));
  TmpfsDrives drives(drive, {PathOf(QStringLiteral("stick1")), PathOf(QStringLiteral("stick2"))});
  if (!drives.Ready(2)) GTEST_SKIP() << "mounting needs root";
  const QString target = drive + QStringLiteral("/copy.bak");
  const struct {
    const char* name;
    QString label;     // the note told so, as where the system gave it
    QString identity;  // likewise
    QString named;
  } cases[] = {
      {"a drive the system names nothing of", {}, {}, QStringLiteral("原挂载点：") + drive},
      {"a drive with a label", QStringLiteral("备份盘"), {}, QStringLiteral("卷标：备份盘")},
      {"a drive known by its UUID", {}, QStringLiteral("uuid:2F4A-91C3"), QStringLiteral("UUID：2F4A-91C3")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QByteArray second;
    KilledBackupBesideAnotherDrive(drives, target, "backup.earlier aside", &second);
    if (HasFatalFailure()) return;
    const QStringList notes = ModBackup::Notes(set);
    ASSERT_EQ(notes.size(), 1);
    auto note = ModBackup::ReadNote(set, notes.front());
    ASSERT_TRUE(note.has_value());
    if (!c.label.isEmpty()) note->label = c.label;
    if (!c.identity.isEmpty()) note->drive = c.identity;
    ASSERT_TRUE(ModBackup::WriteNote(*note));

    ASSERT_TRUE(drives.PlugIn(1));
    const QString waits = QStringLiteral("同名的上一次备份正在等待它所在的磁盘（") + c.named +
                          QStringLiteral("）。\n在此期间可以备份到其他文件名。");
    QStringList status;
    EXPECT_FALSE(ModBackup::Backup(target, [&status](const QString& text) { status << text; }));
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("备份失败，请重试。\n") + waits});
    EXPECT_EQ(status, QStringList{waits});
    EXPECT_EQ(FilesBelow(drive), QStringList{QStringLiteral("copy.bak")});
    EXPECT_EQ(ModBackup::CopyIdentity(target), second);
    prompter.Clear();
    EXPECT_TRUE(ModBackup::Backup(drive + QStringLiteral("/other.bak")));
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("备份完成。")});
    EXPECT_EQ(ModBackup::Notes(set).size(), 1);
    prompter.Clear();
  }
}

// The drive of a backup killed on its way comes back at another mount point (a desktop names a
// drive plugged in again anew while the old mount folder is left behind), another drive at the old
// one. The note is settled on its drive where it is now, found by the identity the note records,
// by the next start or by a backup to the name there: a backup made again under a listed name never
// lists a line of its own, so it is taken away and the earlier backup put back under its name.
// Nothing of the work is left, the other drive keeps what it held, and the backup there goes through.
TEST_F(BackupTest, ABackupsDriveAtAnotherMountPointIsSettledThere) {
  const QString set = QStringLiteral("演示");
  const QString drive = PathOf(QStringLiteral("usb"));
  const QString again = PathOf(QStringLiteral("usb1"));
  TmpfsDrives drives(drive, {PathOf(QStringLiteral("stick1")), PathOf(QStringLiteral("stick2"))});
  if (!drives.Ready(2)) GTEST_SKIP() << "mounting needs root";
  const QString target = drive + QStringLiteral("/copy.bak");
  const QString moved = again + QStringLiteral("/copy.bak");
  const QString line = ListedLine(target);
  for (const char* step : {"backup.earlier aside", "backup.placed", "backup.listed"}) {
    for (const bool byABackup : {false, true}) {
      SCOPED_TRACE(std::string(step) + (byABackup ? ", by a backup" : ", by a start"));
      QByteArray second;
      KilledBackupBesideAnotherDrive(drives, target, step, &second);
      if (HasFatalFailure()) return;
      ASSERT_TRUE(drives.PlugIn(1));
      ASSERT_TRUE(drives.PlugIn(0, again));

      if (byABackup) {
        EXPECT_TRUE(ModBackup::Backup(moved));
        EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("备份完成。")});
        EXPECT_TRUE(DumpFile(moved).join(QLatin1Char('\n')).contains(QStringLiteral("后来的")));
        EXPECT_EQ(ReadLines(QStringLiteral("Back/演示/DB_Back.txt")), (QStringList{line, ListedLine(moved)}));
      } else {
        ModAccountWrap::SettleInterruptedWork();
        ASSERT_TRUE(ModBackup::IsSoundDatabase(moved));
        EXPECT_TRUE(DumpFile(moved).join(QLatin1Char('\n')).contains(QStringLiteral("第一次")));
        EXPECT_EQ(ReadLines(QStringLiteral("Back/演示/DB_Back.txt")), QStringList{line});
      }
      EXPECT_EQ(ModBackup::Notes(set), QStringList{});
      EXPECT_EQ(FilesBelow(again), QStringList{QStringLiteral("copy.bak")});
      EXPECT_EQ(FilesBelow(drive), QStringList{QStringLiteral("copy.bak")});
      EXPECT_EQ(ModBackup::CopyIdentity(target), second);
      drives.PullOut(again);
      prompter.Clear();
    }
  }
}

// Settling a backup's note on its drive at another mount point, killed at each of its steps: the
// next start takes it up there, wherever the drive is then, and leaves the earlier backup under its
// name, listed, with nothing of the work left.
TEST_F(BackupTest, ASettlingOnADriveAtAnotherMountPointKilledAnywhereIsTakenUp) {
  const QString set = QStringLiteral("演示");
  const QString drive = PathOf(QStringLiteral("usb"));
  const QString again = PathOf(QStringLiteral("usb1"));
  TmpfsDrives drives(drive, {PathOf(QStringLiteral("stick1"))});
  if (!drives.Ready(1)) GTEST_SKIP() << "mounting needs root";
  const QString target = drive + QStringLiteral("/copy.bak");
  const QString moved = again + QStringLiteral("/copy.bak");
  ModAccountWrap::CloseWrap();
  const QStringList steps = KillAtEveryStep(
      [&] {
        QDir(PathOf(QStringLiteral("Back"))).removeRecursively();
        ASSERT_TRUE(drives.PlugIn(0));
        Empty(drive);
        ASSERT_TRUE(OpenAsCurrentSet(set, 2009));
        EarlierBackup(target, QStringLiteral("第一次"));
        KilledBackup(target, "backup.placed");
        ModAccountWrap::CloseWrap();
        ASSERT_TRUE(drives.PlugIn(0, again));
      },
      [] { ModAccountWrap::SettleInterruptedWork(); },
      [&](const QString& step) {
        SCOPED_TRACE(step.toStdString());
        ModAccountWrap::SettleInterruptedWork();
        EXPECT_EQ(ModBackup::Notes(set), QStringList{});
        EXPECT_EQ(FilesBelow(again), QStringList{QStringLiteral("copy.bak")});
        ASSERT_TRUE(ModBackup::IsSoundDatabase(moved));
        EXPECT_TRUE(DumpFile(moved).join(QLatin1Char('\n')).contains(QStringLiteral("第一次")));
        EXPECT_EQ(ReadLines(QStringLiteral("Back/演示/DB_Back.txt")), QStringList{ListedLine(target)});
      });
  for (const char* step : {"backup.failing", "backup.taken back", "backup.put back", "backup.failed"}) {
    EXPECT_TRUE(steps.contains(QLatin1String(step))) << step;
  }
}

// A backup reached through a link into a folder of its drive (a "Backups" folder in the home
// folder that leads onto the stick) is killed with the earlier backup stepped aside, and the drive
// comes back at another mount point, where the link no longer leads. The note is never settled at a
// place of the drive the backup never wrote to: the earlier backup is not left stranded beside a
// part-built copy with no note to put it back: the note waits, and is settled once the drive is back
// where the link leads.
TEST_F(BackupTest, ABackupThroughALinkIntoItsDriveIsNeverSettledElsewhereOnIt) {
  const QString set = QStringLiteral("演示");
  const QString drive = PathOf(QStringLiteral("usb"));
  const QString again = PathOf(QStringLiteral("usb1"));
  const QString link = PathOf(QStringLiteral("Backups"));
  TmpfsDrives drives(drive, {PathOf(QStringLiteral("stick1"))});
  if (!drives.Ready(1) || !drives.PlugIn(0)) GTEST_SKIP() << "mounting needs root";
  ASSERT_TRUE(QDir().mkpath(drive + QStringLiteral("/bk")));
  ASSERT_TRUE(QFile::link(drive + QStringLiteral("/bk"), link));
  const QString target = link + QStringLiteral("/copy.bak");
  EarlierBackup(target, QStringLiteral("第一次"));
  KilledBackup(target, "backup.earlier aside");
  ASSERT_TRUE(drives.PlugIn(0, again));

  ModAccountWrap::SettleInterruptedWork();
  // Not settled at usb1/copy.bak, a place the backup never wrote to: it waits for its drive.
  EXPECT_EQ(ModBackup::Notes(set).size(), 1);
  EXPECT_FALSE(QFileInfo::exists(again + QStringLiteral("/copy.bak")));

  ASSERT_TRUE(drives.PlugIn(0));
  ModAccountWrap::SettleInterruptedWork();
  EXPECT_EQ(ModBackup::Notes(set), QStringList{});
  EXPECT_EQ(FilesBelow(drive), QStringList{QStringLiteral("bk/copy.bak")});
  ASSERT_TRUE(ModBackup::IsSoundDatabase(target));
  EXPECT_TRUE(DumpFile(target).join(QLatin1Char('\n')).contains(QStringLiteral("后来的")));
  EXPECT_EQ(ReadLines(QStringLiteral("Back/演示/DB_Back.txt")), QStringList{ListedLine(target)});
}

// A backup to the top folder of a drive, the drive pulled out after its folder was found on it and
// before the copy is written: the mount point left behind is a folder of the disk above. The copy
// is not left there, hidden under the drive once it is back; the backup is refused as its drive is
// away, and the drive plugged in again holds its earlier backup alone.
TEST_F(BackupTest, ADrivePulledOutBeforeTheCopyLeavesNothingUnderItsMountPoint) {
  const QString set = QStringLiteral("演示");
  const QString drive = PathOf(QStringLiteral("usb"));
  TmpfsDrives drives(drive, {PathOf(QStringLiteral("stick1"))});
  if (!drives.Ready(1) || !drives.PlugIn(0)) GTEST_SKIP() << "mounting needs root";
  const QString target = drive + QStringLiteral("/copy.bak");
  EarlierBackup(target, QStringLiteral("第一次"));
  bool pulled = false;
  Platform::SetStepObserver([&](const char* step) {
    if (!pulled && QLatin1String(step) == QLatin1String("backup.begun")) {
      drives.PullOut();
      pulled = true;
    }
  });
  EXPECT_FALSE(ModBackup::Backup(target));
  Platform::SetStepObserver({});
  ASSERT_TRUE(pulled);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("备份失败，请重试。\n找不到目标文件夹：") + drive});
  EXPECT_EQ(FilesBelow(drive), QStringList{});

  ASSERT_TRUE(drives.PlugIn(0));
  ModAccountWrap::SettleInterruptedWork();
  EXPECT_EQ(ModBackup::Notes(set), QStringList{});
  drives.PullOut();
  EXPECT_EQ(FilesBelow(drive), QStringList{});
  ASSERT_TRUE(drives.PlugIn(0));
  EXPECT_EQ(FilesBelow(drive), QStringList{QStringLiteral("copy.bak")});
  ExpectEarlierAsItWas(target, QStringLiteral("第一次"));
}

// A folder of the target made as the drive was pulled out lies where the drive was mounted, on the
// disk above; it is taken away again. Where it cannot be (another program has put a file in it),
// the refusal names it besides the target's folder, and the file stays.
TEST_F(BackupTest, AFolderMadeUnderTheMountPointThatCannotBeTakenAwayIsNamed) {
  const QString drive = PathOf(QStringLiteral("usb"));
  TmpfsDrives drives(drive, {PathOf(QStringLiteral("stick1"))});
  if (!drives.Ready(1) || !drives.PlugIn(0)) GTEST_SKIP() << "mounting needs root";
  const QString made = drive + QStringLiteral("/new");
  const QString target = made + QStringLiteral("/bk/copy.bak");
  const ModBackup::Target chosen = ModBackup::ChosenTarget(target);
  bool pulled = false;
  Platform::SetStepObserver([&](const char* step) {
    if (pulled || QLatin1String(step) != QLatin1String("backup.folder made")) return;
    pulled = true;
    drives.PullOut();
    QDir().mkpath(made);
    QFile other(made + QStringLiteral("/other.txt"));
    if (other.open(QIODevice::WriteOnly)) other.write("x");
  });
  EXPECT_FALSE(ModBackup::Backup(chosen));
  Platform::SetStepObserver({});
  ASSERT_TRUE(pulled);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("备份失败，请重试。\n找不到目标文件夹：") + made +
                                          QStringLiteral("/bk\n无法删除文件夹：") + made});
  EXPECT_EQ(FilesBelow(drive), QStringList{QStringLiteral("new/other.txt")});
}

// A note of a drive the system gave no identity of cannot find that drive at another mount point:
// it waits. A backup to the name there meets the earlier backup stepped aside, and is told that
// the earlier backup of that name waits for its drive, not that a work file is in the way.
TEST_F(BackupTest, AnEarlierBackupOfADriveWithoutIdentityIsNeverCalledAWorkFile) {
  const QString set = QStringLiteral("演示");
  const QString drive = PathOf(QStringLiteral("usb"));
  const QString again = PathOf(QStringLiteral("usb1"));
  TmpfsDrives drives(drive, {PathOf(QStringLiteral("stick1"))});
  if (!drives.Ready(1)) GTEST_SKIP() << "mounting needs root";
  const QString target = drive + QStringLiteral("/copy.bak");
  ASSERT_TRUE(drives.PlugIn(0));
  EarlierBackup(target, QStringLiteral("第一次"));
  KilledBackup(target, "backup.earlier aside");
  const QStringList notes = ModBackup::Notes(set);
  ASSERT_EQ(notes.size(), 1);
  auto note = ModBackup::ReadNote(set, notes.front());
  ASSERT_TRUE(note.has_value());
  note->drive.clear();
  ASSERT_TRUE(ModBackup::WriteNote(*note));
  ASSERT_TRUE(drives.PlugIn(0, again));
  const QStringList onTheDrive = FilesBelow(again);

  EXPECT_FALSE(ModBackup::Backup(again + QStringLiteral("/copy.bak")));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("备份失败，请重试。\n同名的上一次备份正在等待它所在的磁盘（原挂载点：") +
                                          drive + QStringLiteral("）。\n在此期间可以备份到其他文件名。")});
  EXPECT_EQ(FilesBelow(again), onTheDrive);
  EXPECT_EQ(ModBackup::Notes(set).size(), 1);
}

// A target that takes no change: its drive turned read-only, its folder immutable, or the earlier
// backup of its name immutable. The backup is refused before anything is written, the folder or the
// file named under the program's text, and the earlier backup stays as it was, listed.
TEST_F(BackupTest, ATargetThatTakesNoChangeIsNamed) {
  const QString drive = PathOf(QStringLiteral("usb"));
  const QString elsewhere = PathOf(QStringLiteral("elsewhere"));
  TmpfsDrives drives(drive, {PathOf(QStringLiteral("store"))});
  if (!drives.Ready(1) || !drives.PlugIn(0)) GTEST_SKIP() << "mounting needs root";
  std::optional<Unremovable> pinned;
  const struct {
    const char* name;
    QString target;
    std::function<bool()> hold;  // true once it holds
    std::function<void()> release;
    QString line;
  } cases[] = {
      {"its drive turned read-only", drive + QStringLiteral("/copy.bak"), [&] { return drives.SetReadOnly(true); },
       [&] { drives.SetReadOnly(false); }, QStringLiteral("无法写入文件夹：") + drive},
      {"its folder immutable", elsewhere + QStringLiteral("/copy.bak"),
       [&] { return pinned.emplace(elsewhere).Held(); }, [&] { pinned.reset(); },
       QStringLiteral("无法写入文件夹：") + elsewhere},
      {"the earlier backup immutable", elsewhere + QStringLiteral("/copy.bak"),
       [&] { return pinned.emplace(elsewhere + QStringLiteral("/copy.bak")).Held(); }, [&] { pinned.reset(); },
       QStringLiteral("无法写入文件：") + elsewhere + QStringLiteral("/copy.bak")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(PathOf(QStringLiteral("Back"))).removeRecursively();
    QDir(elsewhere).removeRecursively();
    Empty(drive);
    EarlierBackup(c.target, QStringLiteral("第一次"));
    const QString folder = QFileInfo(c.target).path();
    const QStringList before = EntriesBelow(folder);
    if (!c.hold()) {
      c.release();
      GTEST_SKIP() << "needs root and a file system that keeps the immutable flag";
    }
    QStringList status;
    EXPECT_FALSE(ModBackup::Backup(c.target, [&status](const QString& text) { status << text; }));
    c.release();
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("备份失败，请重试。\n") + c.line});
    EXPECT_EQ(status, QStringList{c.line});
    EXPECT_EQ(EntriesBelow(folder), before);
    ExpectEarlierAsItWas(c.target, QStringLiteral("第一次"));
    prompter.Clear();
  }
}

// A note written before notes named the drive's identity (the mount point alone) is read, and
// settled against the drive standing at its mount point, as the release that wrote it would.
TEST_F(BackupTest, ANoteWithoutTheDrivesIdentityIsSettledAtItsMountPoint) {
  const QString target = PathOf(QStringLiteral("elsewhere/copy.bak"));
  KilledBackup(target, "backup.placed");
  const QStringList notes = ModBackup::Notes(QStringLiteral("演示"));
  ASSERT_EQ(notes.size(), 1);
  QFile note(notes.front());
  ASSERT_TRUE(note.open(QIODevice::ReadOnly));
  QByteArray content = note.readAll();
  note.close();
  const qsizetype drive = content.indexOf(" drive:");
  ASSERT_GT(drive, 0);
  content.remove(drive, content.indexOf('\n') - drive);
  ASSERT_TRUE(ModCommon::WriteWhole(notes.front(), content));
  ModAccountWrap::SettleInterruptedWork();
  ExpectListedOrGone(target, true);
}

// The set's list or its backup folder takes no change (marked immutable): a backup, a restore and a
// new year made over an existing one (the last two keep the year file they replace as a listed
// backup) refuse, the file or the folder named under their own text, and leave nothing behind.
TEST_F(BackupTest, AListOrBackupFolderThatTakesNoChangeIsNamed) {
  const QString set = QStringLiteral("演示");
  const QString chosen = Back(QStringLiteral("chosen.bak"));
  const QString target = PathOf(QStringLiteral("elsewhere/copy.bak"));
  ASSERT_TRUE(ModBackup::Backup(chosen));
  // Only a closed year is carried into the next.
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_Range SET Flag = 1")), 0);
  ASSERT_TRUE(ModNewYear::CreateNew(set, false));
  prompter.Clear();
  const struct {
    const char* name;
    std::function<bool()> refused;
    QString text;
  } operations[] = {
      {"backup", [&] { return !ModBackup::Backup(target); }, QStringLiteral("备份失败，请重试。")},
      {"restore",
       [&] {
         prompter.Answer(Msg::OK);
         return ModRestore::Restore(chosen) == ModRestore::Outcome::Failed;
       },
       QStringLiteral("恢复失败，请重试。")},
      {"new year",
       [&] {
         prompter.Answer(Msg::No);
         return ModNewYear::Confirm(set) == ModNewYear::Outcome::Failed;
       },
       QStringLiteral("生成新年度账套失败，没有生成新年度账套。")},
      {"carry into the next year",
       [&] {
         prompter.Answer(Msg::Yes);
         return ModNewYear::Confirm(set) == ModNewYear::Outcome::Refused;
       },
       QStringLiteral("结转失败，没有改动%1年度账套。").arg(ModAccountWrap::AccountWrap().GetYear().toInt() + 1)},
  };
  const struct {
    QString pinned;
    QString line;
  } obstructions[] = {
      {ModBackup::ListPath(set), InTheWay::kCannotWrite + ModBackup::ListPath(set)},
      {ModBackup::BackFolder(set), InTheWay::kFolderCannotWrite + ModBackup::BackFolder(set)},
  };
  const QStringList before = FilesBelow(ModBackup::BackFolder(set));
  for (const auto& o : obstructions) {
    for (const auto& op : operations) {
      SCOPED_TRACE(std::string(op.name) + ", " + o.pinned.toStdString());
      {
        Unremovable pinned(o.pinned);
        if (!pinned.Held()) GTEST_SKIP() << "the immutable flag needs root and a file system that keeps it";
        EXPECT_TRUE(op.refused());
      }
      ASSERT_FALSE(prompter.Texts().isEmpty());
      EXPECT_EQ(prompter.Texts().last(), op.text + QLatin1Char('\n') + o.line);
      prompter.Clear();
      EXPECT_EQ(FilesBelow(ModBackup::BackFolder(set)), before);
      EXPECT_EQ(FilesBelow(PathOf(QStringLiteral("elsewhere"))), QStringList{});
      for (const QString& name : FilesBelow(PathOf(QStringLiteral("DB/演示")))) {
        EXPECT_FALSE(WorkNames::IsUnfinished(QFileInfo(name).fileName())) << name.toStdString();
      }
    }
  }
}

// A failed note of the release that marked its note failed before it took its placed copy away
// (DB_Back.failed, no mount point in it), with that copy still at the target. The copy goes where
// it can only be the note's own: nothing listed under its name, nothing stepped aside for it. A
// backup listed under that name before, of the very bytes the note names (unchanged books backed up
// twice), may be the earlier backup put back: it stays, listed.
TEST_F(BackupTest, AnOlderFailedNotesCopyGoesOnlyWhereItIsProvablyItsOwn) {
  const QString set = QStringLiteral("演示");
  const QString target = PathOf(QStringLiteral("elsewhere/copy.bak"));
  for (const bool listedBefore : {false, true}) {
    SCOPED_TRACE(listedBefore ? "listed before" : "not listed");
    QDir(PathOf(QStringLiteral("Back"))).removeRecursively();
    QDir(PathOf(QStringLiteral("elsewhere"))).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(ModBackup::BackFolder(set)));
    if (listedBefore) {
      ASSERT_TRUE(ModBackup::Backup(target));
    } else {
      ASSERT_TRUE(QDir().mkpath(PathOf(QStringLiteral("elsewhere"))));
      ASSERT_TRUE(ModBackup::CopyChecked(Database::Connection(), target));
    }
    // That release's note: "checked <copy's digest>", the list's size when the backup began, the target.
    const QByteArray note = "checked " + ModBackup::CopyIdentity(target) + '\n' +
                            QByteArray::number(ModBackup::ListSize(set)) + '\n' + target.toUtf8();
    ASSERT_TRUE(ModCommon::WriteWhole(ModBackup::NotePath(set, 1, ModBackup::Phase::Failed), note));
    ModAccountWrap::SettleInterruptedWork();
    EXPECT_EQ(ModBackup::Notes(set), QStringList{});
    EXPECT_EQ(QFileInfo::exists(target), listedBefore);
    EXPECT_EQ(ReadLines(QStringLiteral("Back/演示/DB_Back.txt")),
              listedBefore ? QStringList{ListedLine(target)} : QStringList{});
    EXPECT_EQ(FilesBelow(PathOf(QStringLiteral("elsewhere"))),
              listedBefore ? QStringList{QStringLiteral("copy.bak")} : QStringList{});
    // What is left, the log says.
    const QString log = ReadLines(QStringLiteral("Logs/20090331.log")).join(u'\n');
    EXPECT_EQ(log.contains(QStringLiteral("is left, not provably its copy: ") + target), listedBefore);
  }
}

// A failed backup whose copy cannot be taken away (an immutable file, as on a drive turned
// read-only) keeps its note, and says why: the user reads the file in the way under the program's
// text. The note stops only a backup to its own place; a backup elsewhere and a restore go on. The
// copy is not read again while it cannot be moved, and read once when it can.
TEST_F(BackupTest, ACopyThatCannotBeTakenAwayStopsOnlyABackupToItsOwnPlace) {
  MakeWorkbook();
  const QString set = QStringLiteral("演示");
  const QString target = PathOf(QStringLiteral("elsewhere/copy.bak"));
  const QString other = PathOf(QStringLiteral("other/copy.bak"));
  const QString refused = QStringLiteral("备份失败，请重试。\n无法删除文件：") + target;
  EarlierBackup(target, QStringLiteral("第一次"));
  std::unique_ptr<Unremovable> copy;
  {
    Unremovable list(Back(QStringLiteral("DB_Back.txt")));
    if (!list.Held()) GTEST_SKIP() << "the immutable flag needs root and a file system that keeps it";
    Platform::SetStepObserver([&](const char* step) {
      if (QLatin1String(step) == QLatin1String("backup.placed") && !copy) copy = std::make_unique<Unremovable>(target);
    });
    QStringList status;
    EXPECT_FALSE(ModBackup::Backup(target, [&status](const QString& text) { status << text; }));
    Platform::SetStepObserver({});
    EXPECT_EQ(prompter.Texts(), QStringList{refused});
    EXPECT_EQ(status, QStringList{QStringLiteral("无法删除文件：") + target});
  }
  ASSERT_NE(copy, nullptr);
  prompter.Clear();
  {
    CopyReads reads;
    ModAccountWrap::SettleInterruptedWork();
    EXPECT_EQ(ModBackup::Notes(set).size(), 1);
    EXPECT_FALSE(ModBackup::Backup(target));
    EXPECT_EQ(prompter.Texts(), QStringList{refused});
    EXPECT_EQ(reads.Count(), 0);
  }
  prompter.Clear();
  ASSERT_TRUE(ModBackup::Backup(other));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("备份完成。")});
  EXPECT_EQ(ReadLines(QStringLiteral("Back/演示/DB_Back.txt")),
            (QStringList{ListedLine(target), ListedLine(other)}));

  prompter.Clear();
  prompter.Answer(Msg::OK);
  EXPECT_EQ(ModRestore::Restore(other), ModRestore::Outcome::Restored);
  EXPECT_EQ(prompter.Texts().last(), QStringLiteral("恢复成功，请重新登录。"));

  copy.reset();
  CopyReads reads;
  ModAccountWrap::SettleInterruptedWork();
  EXPECT_EQ(reads.Count(), 1);
  ASSERT_TRUE(ModBackup::IsSoundDatabase(target));
  EXPECT_TRUE(DumpFile(target).join(QLatin1Char('\n')).contains(QStringLiteral("第一次")));
  EXPECT_EQ(ModBackup::Notes(set), QStringList{});
  EXPECT_FALSE(QFileInfo::exists(ModBackup::BuildingPath(target)));
  EXPECT_FALSE(QFileInfo::exists(WorkNames::EarlierBackup(target)));
}

// A file of the user's under a name the backup works under beside the target is not the backup's
// to take away or to put in the target's place: the backup is refused, saying which file it is,
// and the file is left as it was.
TEST_F(BackupTest, AUsersFileUnderTheBackupsWorkNameIsNamedAndLeftAlone) {
  const QString target = PathOf(QStringLiteral("elsewhere/copy.bak"));
  for (const QString& name : {WorkNames::EarlierBackup(target), ModBackup::BuildingPath(target)}) {
    SCOPED_TRACE(name.toStdString());
    QDir(PathOf(QStringLiteral("elsewhere"))).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(PathOf(QStringLiteral("elsewhere"))));
    {
      QFile file(name);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("the user's own");
    }
    prompter.Clear();
    QStringList status;
    EXPECT_FALSE(ModBackup::Backup(target, [&status](const QString& text) { status << text; }));
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("备份失败，请重试。\n目标位置已有同名的工作文件：") + name});
    EXPECT_EQ(status, QStringList{QStringLiteral("目标位置已有同名的工作文件：") + name});
    EXPECT_EQ(FilesBelow(PathOf(QStringLiteral("elsewhere"))), QStringList{QFileInfo(name).fileName()});
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("the user's own"));
    EXPECT_EQ(ModBackup::Notes(QStringLiteral("演示")), QStringList{});
  }
}

// The start removes only what a note of a backup names: a user's own ".part" file beside the
// backups stays, and so does a file the user named like a half-written list.
TEST_F(BackupTest, TheStartRemovesOnlyWhatABackupNoteNames) {
  const QString target = Back(QStringLiteral("killed.bak"));
  KilledBackup(target, "backup.copied");
  ASSERT_TRUE(QFileInfo::exists(ModBackup::BuildingPath(target)));
  const QStringList usersOwn{QStringLiteral("年报.part"), QStringLiteral("DB_Back.txt.backup"),
                             QStringLiteral("DB_Back.pending.old123"), QStringLiteral("旧的.bak.part.new")};
  for (const QString& name : usersOwn) {
    QFile file(Back(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("the user's own");
  }
  ModAccountWrap::SettleInterruptedWork();
  ExpectListedOrGone(target, false);
  for (const QString& name : usersOwn) EXPECT_TRUE(QFileInfo::exists(Back(name))) << name.toStdString();
}

}  // namespace

namespace {

// A backup made again under a name the list holds (the save dialog's replace, a fixed name on a
// stick) names that file once, last, where the newest stand; killed at each of its steps and the
// program started again, the name holds the earlier backup or the new one, whole, listed once, the
// other backups' lines as they were and nothing of the work left.
TEST_F(BackupTest, ABackupMadeAgainUnderItsNameIsListedOnceWhereverItIsKilled) {
  const QString target = PathOf(QStringLiteral("elsewhere/copy.bak"));
  const QString other = PathOf(QStringLiteral("elsewhere/other.bak"));
  const auto lines = [this] { return ReadLines(QStringLiteral("Back/演示/DB_Back.txt")); };
  ModAccountWrap::CloseWrap();
  const auto arrange = [&] {
    QDir(PathOf(QStringLiteral("Back"))).removeRecursively();
    QDir(PathOf(QStringLiteral("elsewhere"))).removeRecursively();
    ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009));
    EarlierBackup(target, QStringLiteral("第一次"));
    ASSERT_TRUE(ModBackup::Backup(other));
    ModAccountWrap::CloseWrap();
    prompter.Clear();
  };
  // Not killed: the new copy, its line moved to the end.
  arrange();
  ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009));
  ASSERT_TRUE(ModBackup::Backup(target));
  EXPECT_TRUE(DumpFile(target).join(QLatin1Char('\n')).contains(QStringLiteral("后来的")));
  EXPECT_EQ(lines(), (QStringList{ListedLine(other), ListedLine(target)}));
  ModAccountWrap::CloseWrap();

  const QStringList steps = KillAtEveryStep(
      arrange,
      [&] {
        if (OpenAsCurrentSet(QStringLiteral("演示"), 2009)) ModBackup::Backup(target);
      },
      [&](const QString& step) {
        SCOPED_TRACE(step.toStdString());
        ModAccountWrap::SettleInterruptedWork();
        ASSERT_TRUE(ModBackup::IsSoundDatabase(target));
        const bool renewed = DumpFile(target).join(QLatin1Char('\n')).contains(QStringLiteral("后来的"));
        // Once its checked copy is noted, the backup is the start's to finish.
        EXPECT_EQ(renewed, step != QLatin1String("backup.begun") && step != QLatin1String("backup.copied") &&
                               step != QLatin1String("backup.copy read"));
        EXPECT_EQ(lines(), renewed ? (QStringList{ListedLine(other), ListedLine(target)})
                                   : (QStringList{ListedLine(target), ListedLine(other)}));
        EXPECT_EQ(FilesBelow(PathOf(QStringLiteral("elsewhere"))),
                  (QStringList{QStringLiteral("copy.bak"), QStringLiteral("other.bak")}));
        EXPECT_EQ(ModBackup::Notes(QStringLiteral("演示")), QStringList{});
      });
  for (const char* step : {"backup.noted", "backup.earlier aside", "backup.placed", "backup.listed"}) {
    EXPECT_TRUE(steps.contains(QLatin1String(step))) << step;
  }
  ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009));
}

}  // namespace

namespace {

// A backup made again under its listed name, told done as its drive is pulled out right after its
// line moved to the end, the drive then plugged in at another mount point: the settling there keeps
// the backup the user was told is done, and never puts the earlier one back in its place.
TEST_F(BackupTest, ABackupMadeAgainAndToldDoneIsKeptWhereverItsDriveComesBack) {
  const QString drive = PathOf(QStringLiteral("usb"));
  const QString again = PathOf(QStringLiteral("usb1"));
  TmpfsDrives drives(drive, {PathOf(QStringLiteral("stick1"))});
  if (!drives.Ready(1)) GTEST_SKIP() << "mounting needs root";
  const QString target = drive + QStringLiteral("/copy.bak");
  QDir(PathOf(QStringLiteral("Back"))).removeRecursively();
  ASSERT_TRUE(drives.PlugIn(0));
  EarlierBackup(target, QStringLiteral("第一次"));
  bool pulled = false;
  Platform::SetStepObserver([&](const char* passed) {
    if (!pulled && QLatin1String(passed) == QLatin1String("backup.listed")) {
      drives.PullOut();
      pulled = true;
    }
  });
  const bool done = ModBackup::Backup(target);
  Platform::SetStepObserver({});
  ASSERT_TRUE(pulled);
  ASSERT_TRUE(done) << prompter.Texts().join(u'|').toStdString();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("备份完成。")});

  ASSERT_TRUE(drives.PlugIn(0, again));
  ModAccountWrap::SettleInterruptedWork();
  const QString moved = again + QStringLiteral("/copy.bak");
  ASSERT_TRUE(ModBackup::IsSoundDatabase(moved));
  EXPECT_TRUE(DumpFile(moved).join(QLatin1Char('\n')).contains(QStringLiteral("后来的")));
  EXPECT_EQ(ReadLines(QStringLiteral("Back/演示/DB_Back.txt")), QStringList{ListedLine(target)});
  EXPECT_EQ(ModBackup::Notes(QStringLiteral("演示")), QStringList{});
  EXPECT_EQ(FilesBelow(again), QStringList{QStringLiteral("copy.bak")});
  drives.PullOut(again);
}

}  // namespace
