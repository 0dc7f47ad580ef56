// Sets and years on disk: listing, in-use locks, renaming, deleting, versions.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <fcntl.h>
#include <sys/file.h>
#include <QSysInfo>
#include <QCoreApplication>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "accountsets/AccountWrap.h"
#include "accountsets/FormerNames.h"
#include "accountsets/WrapCreation.h"
#include "accountsets/WrapDelete.h"
#include "accountsets/WrapFiles.h"
#include "accountsets/WrapJournal.h"
#include "accountsets/WrapOpen.h"
#include "accountsets/WrapRename.h"
#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/FileHelpers.h"
#include "data/ProgramFolder.h"
#include "platform/StepPoints.h"
#include "support/AccountSetFolder.h"
#include "support/FileAge.h"
#include "support/KillAtStep.h"
#include "support/PauseAtStep.h"
#include "support/SecondCopy.h"
#include "support/Unremovable.h"
#include "support/WritingChild.h"

namespace {

class WrapFilesTest : public AccountSetFolder {
 protected:
  QStringList FilesIn(const QString& set) const {
    return QDir(ProgramFolder::WrapFolder(set)).entryList(QDir::Files, QDir::Name);
  }
  QStringList Queue() const {
    return Column(ProgramFolder::ConfigDbPath(), QStringLiteral("select UPL_SQL from TBL_UpdateList order by UPL_ID"));
  }
};

TEST_F(WrapFilesTest, ListsSetsAndTheirYears) {
  MakeSetFile(QStringLiteral("abc"), 2009);
  MakeSetFile(QStringLiteral("abc"), 2008);
  MakeSetFile(QStringLiteral("config"), 2009);  // not the program's Config folder
  QFile::rename(ProgramFolder::WrapFilePath(QStringLiteral("abc"), 2009),
                ProgramFolder::WrapFolder(QStringLiteral("abc")) + QStringLiteral("/abc_2009.QZR"));
  EXPECT_EQ(ModAccountWrap::GetWrapList(), (QStringList{QStringLiteral("abc"), QStringLiteral("config")}));
  EXPECT_EQ(ModAccountWrap::GetWrapYears(QStringLiteral("abc")), (QStringList{"2008", "2009"}));
  EXPECT_EQ(ModAccountWrap::GetYearOfFile(QStringLiteral("abc.qzr")), QStringLiteral("abc."));
}

TEST_F(WrapFilesTest, AnOpenYearFileMarksItsSetInUse) {
  OpenNewSet(QStringLiteral("abc"), 2009);
  MakeSetFile(QStringLiteral("abc"), 2008);
  EXPECT_TRUE(QFile::exists(ProgramFolder::WrapFolder(QStringLiteral("abc")) + QStringLiteral("/abc_2009.ldb")));
  const ClsWrap other(QStringLiteral("abc"), 2008);
  EXPECT_EQ(ModAccountWrap::DeleteWrap(other), ModAccountWrap::DeleteResult::Refused);
  EXPECT_FALSE(ModAccountWrap::RenameWrap(QStringLiteral("xyz"), other));
  EXPECT_EQ(prompter.Texts(), QStringList(2, QStringLiteral("[abc_2008.qzr]正在使用中，请重新登录后重试。")));
  EXPECT_EQ(prompter.Messages()[0].icon, Msg::Exclamation);
  // The open year keeps its log and its index beside it.
  EXPECT_EQ(FilesIn(QStringLiteral("abc")),
            (QStringList{QStringLiteral("abc_2008.qzr"), QStringLiteral("abc_2009.ldb"), QStringLiteral("abc_2009.qzr"),
                         QStringLiteral("abc_2009.qzr-shm"), QStringLiteral("abc_2009.qzr-wal")}));

  // Closing the set releases it.
  ModAccountWrap::CloseWrap();
  prompter.Answer(Msg::Yes);
  EXPECT_EQ(ModAccountWrap::DeleteWrap(other), ModAccountWrap::DeleteResult::YearDeleted);
}

TEST_F(WrapFilesTest, ALockLeftByAProgramThatIsGoneDoesNotCount) {
  MakeSetFile(QStringLiteral("abc"), 2009);
  QFile stale(ProgramFolder::WrapFolder(QStringLiteral("abc")) + QStringLiteral("/abc_2009.ldb"));
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.write("4000000\nquorvane\n" + QSysInfo::machineHostName().toUtf8() + "\n");
  stale.close();
  // A rename or a delete holds the set through it, and lets it go with the dead program's lock.
  EXPECT_NE(ModAccountWrap::HoldWrap(ClsWrap(QStringLiteral("abc"), 2009), QStringLiteral("删除这个账套")), nullptr);
  EXPECT_TRUE(prompter.Texts().isEmpty());
  EXPECT_FALSE(stale.exists());
}

// Another computer's copy left a lock on one year of the set, or holds it. A rename or a delete
// of another year asks, as the opening does, whether to take over a lock nobody here holds (no
// leaves everything as it was, yes goes on and lets the lock go with the work); a lock a running
// copy holds is refused naming that computer.
TEST_F(WrapFilesTest, AnotherComputersLockIsTakenOverOnTheUsersWordAndARunningOneIsNamed) {
  enum class Act { Rename, Delete };
  enum class Lock { LeftKept, LeftTakenOver, Running };
  const struct {
    const char* name;
    Act act;
    Lock lock;
  } cases[] = {
      {"rename, left lock kept", Act::Rename, Lock::LeftKept},
      {"rename, left lock taken over", Act::Rename, Lock::LeftTakenOver},
      {"rename, running copy", Act::Rename, Lock::Running},
      {"delete, left lock kept", Act::Delete, Lock::LeftKept},
      {"delete, left lock taken over", Act::Delete, Lock::LeftTakenOver},
      {"delete, running copy", Act::Delete, Lock::Running},
  };
  const QByteArray left = "4242\nquorvane\nold-laptop\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const QString& set : {QStringLiteral("abc"), QStringLiteral("abd")}) {
      ModCommon::DeleteFolder(ProgramFolder::WrapFolder(set));
    }
    MakeSetFile(QStringLiteral("abc"), 2008);
    MakeSetFile(QStringLiteral("abc"), 2009);
    const QString lockPath = ProgramFolder::WrapFolder(QStringLiteral("abc")) + QStringLiteral("/abc_2008.ldb");
    {
      QFile file(lockPath);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(left);
    }
    // A copy of another computer that runs: its lock held, as the system shows it to this one.
    const int running = c.lock == Lock::Running ? open(QFile::encodeName(lockPath).constData(), O_RDWR) : -1;
    if (c.lock == Lock::Running) {
      ASSERT_EQ(flock(running, LOCK_EX | LOCK_NB), 0);
    }
    const QStringList before = FilesIn(QStringLiteral("abc"));
    prompter.Clear();
    if (c.lock != Lock::Running) prompter.Answer(c.lock == Lock::LeftTakenOver ? Msg::Yes : Msg::No);
    if (c.lock == Lock::LeftTakenOver && c.act == Act::Delete) prompter.Answer(Msg::Yes);  // its own question

    const bool done = c.act == Act::Rename
                          ? ModAccountWrap::RenameWrap(QStringLiteral("abd"), ClsWrap(QStringLiteral("abc"), 2009))
                          : ModAccountWrap::DeleteWrap(ClsWrap(QStringLiteral("abc"), 2009)) ==
                                ModAccountWrap::DeleteResult::YearDeleted;
    if (running >= 0) close(running);

    ASSERT_FALSE(prompter.Messages().empty());
    if (c.lock == Lock::Running) {
      EXPECT_FALSE(done);
      EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("[abc_2009.qzr]正在使用中，请重新登录后重试。\n使用它的计算机：old-laptop")});
      EXPECT_EQ(FilesIn(QStringLiteral("abc")), before);
      continue;
    }
    EXPECT_EQ(prompter.Texts().front(),
              QStringLiteral("[abc_2008.qzr]可能正在计算机[old-laptop]上使用中，本机无法确认那里的程序是否仍在运行。\n锁文件：") +
                  lockPath +
                  QStringLiteral("\n如果那台计算机上的程序已经退出（例如断电或死机后留下了这个文件），可以由本机接管，继续操作。\n"
                                 "是否接管？"));
    EXPECT_EQ(prompter.Messages().front().buttons, Msg::YesNo);
    EXPECT_EQ(Msg::DefaultButtonOf(prompter.Messages().front().style), Msg::DefaultButton2);
    if (c.lock == Lock::LeftKept) {
      EXPECT_FALSE(done);
      EXPECT_EQ(prompter.Texts().size(), 1);
      EXPECT_EQ(FilesIn(QStringLiteral("abc")), before);
      QFile file(lockPath);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      EXPECT_EQ(file.readAll(), left);
      continue;
    }
    EXPECT_TRUE(done);
    // The lock taken over went with the work, and no lock file stays behind.
    if (c.act == Act::Rename) {
      EXPECT_EQ(FilesIn(QStringLiteral("abd")), (QStringList{QStringLiteral("abd_2008.qzr"), QStringLiteral("abd_2009.qzr")}));
    } else {
      EXPECT_EQ(FilesIn(QStringLiteral("abc")), QStringList{QStringLiteral("abc_2008.qzr")});
    }
  }
}

TEST_F(WrapFilesTest, DeletesTheYearOrTheWholeSetAndLogsTheTrueOutcome) {
  MakeSetFile(QStringLiteral("abc"), 2008);
  MakeSetFile(QStringLiteral("abc"), 2009);
  const ClsWrap y2009(QStringLiteral("abc"), 2009);

  prompter.Answer(Msg::No);
  EXPECT_EQ(ModAccountWrap::DeleteWrap(y2009), ModAccountWrap::DeleteResult::Cancelled);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("是否要删除[abc2009]年度账套。")});
  EXPECT_TRUE(ReadLines(QStringLiteral("DB/Config/testhost.dat")).isEmpty());

  prompter.Answer(Msg::Yes);
  EXPECT_EQ(ModAccountWrap::DeleteWrap(y2009), ModAccountWrap::DeleteResult::YearDeleted);
  EXPECT_EQ(FilesIn(QStringLiteral("abc")), QStringList{QStringLiteral("abc_2008.qzr")});

  prompter.Clear();
  prompter.Answer(Msg::Yes);
  EXPECT_EQ(ModAccountWrap::DeleteWrap(ClsWrap(QStringLiteral("abc"), 2008)), ModAccountWrap::DeleteResult::SetDeleted);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("是否要删除账套[abc]文件夹。")});
  EXPECT_FALSE(ModCommon::FolderExists(ProgramFolder::WrapFolder(QStringLiteral("abc"))));
  const QStringList log = ReadLines(QStringLiteral("DB/Config/testhost.dat"));
  ASSERT_EQ(log.size(), 2);
  EXPECT_TRUE(log[1].endsWith(QStringLiteral(",删除账套[abc],成功")));

  prompter.Clear();
  EXPECT_EQ(ModAccountWrap::DeleteWrap(ClsWrap(QString(), 0)), ModAccountWrap::DeleteResult::Refused);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("删除失败！")});
}

// A file the program did not name lists a year too (a copy a file manager made, another spelling);
// deleting such an entry must neither remove the whole set nor claim a year gone that stays.
TEST_F(WrapFilesTest, AYearListedFromAnOddFileIsNeverDeletedAsTheWholeSet) {
  const struct {
    const char* name;
    QString oddFile;
    int year;  // as the chooser passes it on
    QString message;
  } cases[] = {
      {"a copy lists a year that is no number", QStringLiteral("abc_2009 (copy).qzr"), 0,
       QStringLiteral("找不到年度账套文件[abc.qzr]，无法删除。")},
      {"another spelling of the year's file", QStringLiteral("abc_2010.QZR"), 2010,
       QStringLiteral("找不到年度账套文件[abc_2010.qzr]，无法删除。")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ModCommon::DeleteFolder(ProgramFolder::WrapFolder(QStringLiteral("abc")));
    MakeSetFile(QStringLiteral("abc"), 2009);
    ASSERT_TRUE(QFile::copy(ProgramFolder::WrapFilePath(QStringLiteral("abc"), 2009),
                            ProgramFolder::WrapFolder(QStringLiteral("abc")) + QLatin1Char('/') + c.oddFile));
    const QStringList before = FilesIn(QStringLiteral("abc"));
    prompter.Clear();
    EXPECT_EQ(ModAccountWrap::DeleteWrap(ClsWrap(QStringLiteral("abc"), c.year)), ModAccountWrap::DeleteResult::Refused);
    EXPECT_EQ(prompter.Texts(), QStringList{c.message});
    EXPECT_EQ(FilesIn(QStringLiteral("abc")), before);
    EXPECT_FALSE(ModWrapJournal::Read().has_value());
  }
}

TEST_F(WrapFilesTest, RenamesTheFolderTheFilesAndTheWorkbook) {
  MakeSetFile(QStringLiteral("abc"), 2009);
  MakeSetFile(QStringLiteral("abc"), 2010);
  QFile::copy(QFileInfo(ProgramFolder::TemplateDbPath()).path() + QStringLiteral("/commission.xlsx"),
              ProgramFolder::WrapFolder(QStringLiteral("abc")) + QStringLiteral("/abc.xlsx"));
  // A workbook of the user's own keeps its name.
  QFile::copy(ProgramFolder::WrapFolder(QStringLiteral("abc")) + QStringLiteral("/abc.xlsx"),
              ProgramFolder::WrapFolder(QStringLiteral("abc")) + QStringLiteral("/abc-备份.xlsx"));
  // A sheet save killed between its commit and its workbook's rename left this to roll forward.
  QFile::copy(ProgramFolder::WrapFolder(QStringLiteral("abc")) + QStringLiteral("/abc.xlsx"),
              ProgramFolder::WrapFolder(QStringLiteral("abc")) + QStringLiteral("/abc.xlsx.2009.new"));
  QString newName;
  ASSERT_TRUE(ModAccountWrap::RenameSet(QStringLiteral("  abd "), ClsWrap(QStringLiteral("abc"), 2009), &newName));
  EXPECT_EQ(newName, QStringLiteral("abd"));
  EXPECT_EQ(FilesIn(QStringLiteral("abd")), (QStringList{QStringLiteral("abc-备份.xlsx"), QStringLiteral("abd.xlsx"), QStringLiteral("abd.xlsx.2009.new"),
                                                         QStringLiteral("abd_2009.qzr"), QStringLiteral("abd_2010.qzr")}));
  EXPECT_FALSE(ModCommon::FolderExists(ProgramFolder::WrapFolder(QStringLiteral("abc"))));
  EXPECT_EQ(Queue(), (QStringList{QStringLiteral("update TBL_Accountant_Stat set ACC_AccountWrapName =''abd''where "
                                                 "ACC_AccountWrapName=''abc''"),
                                  QStringLiteral("update TBL_Income_Basic set CUS_Name=''abd'' where CUS_Name = ''abc''")}));
  EXPECT_TRUE(ReadLines(QStringLiteral("DB/Config/testhost.dat")).value(0).endsWith(
      QStringLiteral(",账套[abc] 变更为账套[abd] ,成功")));

  // The set's own name, in any letter case, exists already.
  prompter.Clear();
  EXPECT_FALSE(ModAccountWrap::RenameSet(QStringLiteral("ABD"), ClsWrap(QStringLiteral("abd"), 2009), nullptr));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("[ABD]已存在，请重新输入。")});
  EXPECT_EQ(Queue().size(), 2);
}

// The record of the set's former names too: as it was before, whether there was none, it held
// other names, or it held the set's name already (from a rename back).
TEST_F(WrapFilesTest, AFailedRenamePutsEverythingBack) {
  const QString record = ModAccountWrap::FormerNamesPath(QStringLiteral("abc"));
  for (const QByteArray& before : {QByteArray("<missing>"), QByteArray("旧名\n"), QByteArray("abc\n旧名\n")}) {
    SCOPED_TRACE(before.toStdString());
    ModCommon::DeleteFolder(ProgramFolder::WrapFolder(QStringLiteral("abc")));
    prompter.Clear();
    MakeSetFile(QStringLiteral("abc"), 2009);
    MakeSetFile(QStringLiteral("abc"), 2010);
    if (before != "<missing>") {
      ASSERT_TRUE(ModCommon::WriteWhole(record, before));
    }
    // A stray file that already bears the new name of the second data file blocks its rename.
    QFile::copy(ProgramFolder::WrapFilePath(QStringLiteral("abc"), 2009),
                ProgramFolder::WrapFolder(QStringLiteral("abc")) + QStringLiteral("/new_2010.qzr"));
    EXPECT_FALSE(ModAccountWrap::RenameWrap(QStringLiteral("new"), ClsWrap(QStringLiteral("abc"), 2009)));
    EXPECT_EQ(FilesIn(QStringLiteral("abc")),
              (QStringList{QStringLiteral("abc_2009.qzr"), QStringLiteral("abc_2010.qzr"), QStringLiteral("new_2010.qzr")}));
    EXPECT_EQ(ReadBytes(record), before);
    EXPECT_FALSE(ModCommon::FolderExists(ProgramFolder::WrapFolder(QStringLiteral("new"))));
    // The management end was told before the set took the name; it is told no more.
    EXPECT_TRUE(Queue().isEmpty());
    EXPECT_FALSE(QFile::exists(ModWrapJournal::Path()));
    // The file in the way is named where it lies now.
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("账套更名失败，账套仍保留原来的名称。\n目标位置已有同名的文件：") +
                                            ProgramFolder::WrapFolder(QStringLiteral("abc")) +
                                            QStringLiteral("/new_2010.qzr")});
  }
}

// A file of the set that will not move stops the rename, and the message names it.
TEST_F(WrapFilesTest, ARenameStoppedByAFileThatWillNotMoveNamesIt) {
  MakeSetFile(QStringLiteral("abc"), 2009);
  MakeSetFile(QStringLiteral("abc"), 2010);
  const QString held = ProgramFolder::WrapFilePath(QStringLiteral("abc"), 2010);
  Unremovable pin(held);
  if (!pin.Held()) {
    GTEST_SKIP() << "the immutable flag needs root and a file system that keeps it";
  }
  EXPECT_FALSE(ModAccountWrap::RenameWrap(QStringLiteral("new"), ClsWrap(QStringLiteral("abc"), 2009)));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("账套更名失败，账套仍保留原来的名称。\n无法移动文件：") + held});
  pin.Release();
  EXPECT_EQ(FilesIn(QStringLiteral("abc")), (QStringList{QStringLiteral("abc_2009.qzr"), QStringLiteral("abc_2010.qzr")}));
  EXPECT_FALSE(ModCommon::FolderExists(ProgramFolder::WrapFolder(QStringLiteral("new"))));
  EXPECT_FALSE(QFile::exists(ModWrapJournal::Path()));
}

// A year that cannot be taken out of sight is not deleted, and the message names the file in the
// way: the year file itself, or what an earlier delete of it left and nothing can remove.
TEST_F(WrapFilesTest, AYearThatCannotBeDeletedNamesTheFileInTheWay) {
  const QString folder = ProgramFolder::WrapFolder(QStringLiteral("abc"));
  const QString yearFile = folder + QStringLiteral("/abc_2009.qzr");
  const QString leftOver = folder + QStringLiteral("/.abc_2009.qzr.deleting");
  const struct {
    const char* name;
    QString pinned;
    QString line;
  } cases[] = {
      {"the year file will not move", yearFile, QStringLiteral("无法移动文件：") + yearFile},
      {"an earlier delete's leftover stays", leftOver, QStringLiteral("无法删除文件：") + leftOver},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ModCommon::DeleteFolder(folder);
    MakeSetFile(QStringLiteral("abc"), 2008);
    MakeSetFile(QStringLiteral("abc"), 2009);
    if (c.pinned == leftOver) {
      ASSERT_TRUE(QFile::copy(yearFile, leftOver));
    }
    const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    Unremovable pin(c.pinned);
    if (!pin.Held()) {
      GTEST_SKIP() << "the immutable flag needs root and a file system that keeps it";
    }
    prompter.Clear();
    prompter.Answer(Msg::Yes);
    EXPECT_EQ(ModAccountWrap::DeleteWrap(ClsWrap(QStringLiteral("abc"), 2009)), ModAccountWrap::DeleteResult::Failed);
    EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("是否要删除[abc2009]年度账套。"),
                                             QStringLiteral("删除失败！\n") + c.line}));
    pin.Release();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), before);
    EXPECT_FALSE(QFile::exists(ModWrapJournal::Path()));
  }
}

TEST_F(WrapFilesTest, ARefusedQueueRefusesTheRename) {
  MakeSetFile(QStringLiteral("abc"), 2009);
  const QString record = ModAccountWrap::FormerNamesPath(QStringLiteral("abc"));
  ASSERT_TRUE(ModCommon::WriteWhole(record, "旧名\n"));
  DbConnection config;
  ASSERT_TRUE(config.Open(ProgramFolder::ConfigDbPath()));
  ASSERT_GE(config.Execute(QStringLiteral("CREATE TRIGGER NoNews BEFORE INSERT ON TBL_UpdateList "
                                          "BEGIN SELECT RAISE(ABORT, 'refused'); END")),
            0);
  EXPECT_FALSE(ModAccountWrap::RenameWrap(QStringLiteral("new"), ClsWrap(QStringLiteral("abc"), 2009)));
  EXPECT_EQ(FilesIn(QStringLiteral("abc")), QStringList{QStringLiteral("abc_2009.qzr")});
  EXPECT_EQ(ReadBytes(record), QByteArray("旧名\n"));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("账套更名失败，账套仍保留原来的名称。")});
  EXPECT_FALSE(QFile::exists(ModWrapJournal::Path()));
}

TEST_F(WrapFilesTest, LocksNobodyHoldsAreTakenOver) {
  MakeSetFile(QStringLiteral("abc"), 2009);
  const ClsWrap wrap(QStringLiteral("abc"), 2009);
  const QString lock = ModAccountWrap::LockFilePath(wrap);
  // The process number of a program that has ended.
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  waitpid(ended, nullptr, 0);
  const QByteArray host = QSysInfo::machineHostName().toUtf8();
  // What the file says no longer decides: only whether a running program holds the system's lock
  // on it, which a killed one has let go. A program of another host is taken at its word.
  struct Case {
    const char* what;
    QByteArray content;
    bool held;  // a running program holds the lock now
    bool live;
    int ageSeconds = 60;
  };
  const Case cases[] = {
      {"empty", QByteArray(), false, false},
      {"empty, made this instant by a program killed at once", QByteArray(), false, false, 0},
      {"empty, made this instant by a copy starting now", QByteArray(), true, true, 0},
      {"garbage", QByteArray("not a lock\n"), false, false},
      {"ended process", QByteArray::number(ended) + "\ncore_tests\n" + host + "\n", false, false},
      {"a live process's number, not held", QByteArray::number(QCoreApplication::applicationPid()) + "\n\n" + host + "\n",
       false, false},
      {"held", QByteArray::number(QCoreApplication::applicationPid()) + "\n\n" + host + "\n", true, true},
      {"another host", QByteArray::number(ended) + "\nquorvane\nsomewhere-else\n", false, true},
  };
  for (const Case& c : cases) {
    QFile file(lock);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.content);
    file.flush();
    if (c.held) {
      ASSERT_EQ(flock(file.handle(), LOCK_EX | LOCK_NB), 0) << c.what;
    }
    ASSERT_TRUE(AgeFile(lock, c.ageSeconds));
    EXPECT_EQ(ModAccountWrap::IsLiveLock(lock), c.live) << c.what;
    EXPECT_EQ(QFile::exists(lock), c.live) << c.what;
  }
  // Opening a set whose lock was left empty by a program killed a minute ago marks it in use again.
  QFile::remove(lock);
  ASSERT_TRUE(AgeFile(lock, 60));
  ASSERT_TRUE(ModAccountWrap::OpenWrap(wrap));
  EXPECT_GT(QFileInfo(lock).size(), 0);
  EXPECT_TRUE(ModAccountWrap::IsLiveLock(lock));
}

TEST_F(WrapFilesTest, ALeftoverJournalNeverBlocksARename) {
  const QString path = MakeSetFile(QStringLiteral("abc"), 2009);
  {
    // A year file still in rollback-journal mode, as a program before the write-ahead log made it.
    DbConnection db;
    ASSERT_TRUE(db.Open(path));
    ASSERT_GE(db.Execute(QStringLiteral("PRAGMA journal_mode=DELETE")), 0);
  }
  // A hot journal, as a program killed in the middle of a transaction leaves it: the rename
  // lets the engine undo the half transaction first.
  const pid_t child = fork();
  if (child == 0) {
    DbConnection db;
    if (!db.Open(path)) _exit(1);
    // A tiny cache spills the change into the file itself, so that only the journal can undo it.
    db.Execute(QStringLiteral("PRAGMA cache_size=1"));
    if (!db.Begin()) _exit(1);
    db.Execute(QStringLiteral("delete from TBL_Account"));
    db.Execute(QStringLiteral("update TBL_Area set area=area||'x'"));
    raise(SIGKILL);
  }
  waitpid(child, nullptr, 0);
  ASSERT_TRUE(QFile::exists(path + QStringLiteral("-journal")));
  const QString accounts = Scalar(ProgramFolder::TemplateDbPath(), QStringLiteral("select count(*) from TBL_Account"));
  ASSERT_TRUE(ModAccountWrap::RenameWrap(QStringLiteral("abd"), ClsWrap(QStringLiteral("abc"), 2009)));
  const QString renamed = ProgramFolder::WrapFilePath(QStringLiteral("abd"), 2009);
  EXPECT_EQ(FilesIn(QStringLiteral("abd")), QStringList{QStringLiteral("abd_2009.qzr")});
  EXPECT_EQ(Scalar(renamed, QStringLiteral("select count(*) from TBL_Account")), accounts);

  // A journal with nothing to undo (empty) is removed, not taken for a live transaction.
  QFile(renamed + QStringLiteral("-journal")).open(QIODevice::WriteOnly);
  ASSERT_TRUE(ModAccountWrap::RenameWrap(QStringLiteral("abe"), ClsWrap(QStringLiteral("abd"), 2009)));
  EXPECT_EQ(FilesIn(QStringLiteral("abe")), QStringList{QStringLiteral("abe_2009.qzr")});
}

TEST_F(WrapFilesTest, NamesTheFileSystemRefusesAreRefusedBeforeAnythingIsTouched) {
  MakeSetFile(QStringLiteral("abc"), 2009);
  const QString forbidden = QStringLiteral("账套名称不能有特殊字符（\\,/,*,:,?,<,>,|,\")“,”,‘,’,',.）");
  struct Case {
    QString name;
    QString message;
  };
  const Case cases[] = {
      {QString(86, QChar(0x4E2D)), QStringLiteral("账套名称过长。")},  // 258 bytes in UTF-8
      {QString(201, QLatin1Char('a')), QStringLiteral("账套名称过长。")},
      {QStringLiteral("ab") + QChar(0) + QStringLiteral("c"), forbidden},
      {QStringLiteral("ab\tc"), forbidden},
  };
  for (const Case& c : cases) {
    prompter.Clear();
    EXPECT_FALSE(ModAccountWrap::RenameSet(c.name, ClsWrap(QStringLiteral("abc"), 2009), nullptr));
    EXPECT_EQ(prompter.Texts(), QStringList{c.message});
    EXPECT_EQ(ModAccountWrap::GetWrapList(), QStringList{QStringLiteral("abc")});
  }
  // The longest name taken still makes every file the set needs.
  const QString longest(ModCreateWrap::kMaxNameBytes / 3, QChar(0x4E2D));
  prompter.Clear();
  ASSERT_TRUE(ModAccountWrap::RenameSet(longest, ClsWrap(QStringLiteral("abc"), 2009), nullptr));
  EXPECT_EQ(ModAccountWrap::GetWrapYears(longest), QStringList{QStringLiteral("2009")});
}

TEST_F(WrapFilesTest, CopyNewWrapFailsWithoutTheTemplate) {
  ASSERT_TRUE(QFile::remove(ProgramFolder::TemplateDbPath()));
  EXPECT_FALSE(ModCommon::CopyNewWrap(QStringLiteral("abc"), 2009));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("没有找到模板数据库！")});
  EXPECT_FALSE(QFile::exists(ProgramFolder::WrapFilePath(QStringLiteral("abc"), 2009)));
}

// Another copy of the program at work on the template (a newer one upgrading it as it starts) when
// a new set is made from it. A transaction that marks the template and all of its areas is either
// under way, or was cut off by a kill and left its journal beside the template; either way the new
// set's year file is the template as it stood before or after a transaction, never pages of one
// mixed with the others.
TEST_F(WrapFilesTest, ANewSetIsNeverMadeFromATornTemplate) {
  const QString templ = ProgramFolder::TemplateDbPath();
  const QString mark = QStringLiteral("(SELECT AWI_CmpAdress FROM TBL_AccountWrapInfo)");
  const QString marking = QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_CmpAdress = hex(randomblob(6)); "
                                         "UPDATE TBL_Area SET father = ") + mark;
  const auto whole = [&](const QString& name) {
    const QString file = ProgramFolder::WrapFilePath(name, 2009);
    SCOPED_TRACE(file.toStdString());
    EXPECT_EQ(WhyUnsound(file).toStdString(), "");
    EXPECT_EQ(Scalar(file, QStringLiteral("SELECT count(*) FROM TBL_Area WHERE father <> ") + mark), QStringLiteral("0"));
  };
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(templ));
    ASSERT_TRUE(db.ExecuteScript(marking));
  }

  // Killed half-way: a cache of one page has spilled the transaction's pages into the file.
  ASSERT_TRUE(RunKilledAtStep("test: written", [&] {
                DbConnection db;
                if (!db.Open(templ) || db.Execute(QStringLiteral("PRAGMA cache_size=1")) < 0 || !db.Begin()) return;
                if (db.ExecuteScript(marking)) Platform::StepDone("test: written");
              }).killed);
  ASSERT_TRUE(QFileInfo::exists(templ + QStringLiteral("-journal")));
  ASSERT_TRUE(ModCommon::CopyNewWrap(QStringLiteral("cut"), 2009));
  whole(QStringLiteral("cut"));

  // Under way, one transaction after another.
  WritingChild upgrading(templ, QStringLiteral("BEGIN; ") + marking + QStringLiteral("; COMMIT;"));
  ASSERT_TRUE(upgrading.Writing());
  for (int n = 0; n < 10; ++n) {
    const QString name = QStringLiteral("set%1").arg(n);
    ASSERT_TRUE(ModCommon::CopyNewWrap(name, 2009));
    whole(name);
  }
  EXPECT_GT(upgrading.Finish(), 0);
}

TEST(VersionTest, ComparesDottedPartsAsNumbers) {
  struct Case {
    const char* left;
    const char* right;
    int sign;
  };
  const Case cases[] = {{"9", "10", -1}, {"1.2", "1.10", -1}, {"1.10", "1.2", 1}, {"1.0", "1", 0},
                        {"", "1.0", -1}, {"", "", 0},         {"2.0.1", "2.0", 1}};
  for (const Case& c : cases) {
    const int result = ModAccountWrap::CompareVersions(QString::fromUtf8(c.left), QString::fromUtf8(c.right));
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.left << " vs " << c.right;
  }
}

TEST_F(WrapFilesTest, AnOlderSchemaRunsTheConverter) {
  OpenNewSet(QStringLiteral("abc"), 2009);
  // The schema version is the number of template scripts a file has had, not the text it shows.
  const int newest = ProgramFolder::NewestYearVersion();
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("PRAGMA user_version=%1").arg(newest - 1)), 0);
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("update TBL_AccountWrapInfo set AWI_Version='9.9'")), 0);
  int converted = 0;
  int prepared = 0;
  ModAccountWrap::SetSchemaUpgradeHandler([&](const ClsWrap*) {
    ++converted;
    return true;
  });
  const int handler = ModAccountWrap::AddWrapOpenedHandler([&] { ++prepared; });
  ModAccountWrap::PrepareOpenedWrap();
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("PRAGMA user_version=%1").arg(newest)), 0);
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("update TBL_AccountWrapInfo set AWI_Version='0.9'")), 0);
  ModAccountWrap::PrepareOpenedWrap();
  ModAccountWrap::SetSchemaUpgradeHandler({});
  ModAccountWrap::RemoveWrapOpenedHandler(handler);
  EXPECT_EQ(converted, 1);
  EXPECT_EQ(prepared, 2);
}

TEST_F(WrapFilesTest, LastDayOfTheCurrentPeriod) {
  OpenNewSet(QStringLiteral("abc"), 2008);
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("update TBL_AccountWrapInfo set AWI_KJND='2008'")), 0);
  EXPECT_EQ(ModAccountWrap::GetCurrentRangeEndDate(), QDate(2008, 1, 31));
  ModAccountWrap::AccountWrap().SetRangeTrue(1);
  EXPECT_EQ(ModAccountWrap::GetCurrentRangeEndDate(), QDate(2008, 2, 29));
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("update TBL_Range set Flag=true")), 0);
  EXPECT_EQ(ModAccountWrap::GetCurrentRangeEndDate(), QDate(2008, 12, 31));
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("update TBL_AccountWrapInfo set AWI_KJND=''")), 0);
  EXPECT_EQ(ModAccountWrap::GetCurrentRangeEndDate(), QDate(2009, 3, 31));
}

// Two copies of the program on one set: one renames or deletes the set while the other opens a
// year of it, saves vouchers and keeps it open until the first is done; the one that comes first
// is caught at the step where it has checked the set and not yet acted. The first holds the set to
// its end: the other is refused with the set-in-use warning and writes nothing, and what the first
// was told done stands whole.
TEST_F(WrapFilesTest, ARenameOrDeleteAndAnOpeningNeverShareTheSet) {
  enum class Act { Rename, DeleteSet, DeleteYear };
  const struct {
    const char* name;
    Act act;
    bool actFirst;       // the rename or delete is caught at `step`; otherwise the saving copy is
    const char* step;
    const char* opened;  // the set whose year 2009 the saving copy opens
    QStringList after;   // the files of the sets once both are done
  } cases[] = {
      {"a rename caught after its check", Act::Rename, true, "rename.journal", "abc",
       {QStringLiteral("abd/.former-names"), QStringLiteral("abd/abd_2009.qzr")}},
      {"a rename caught with the year file under its new name", Act::Rename, true, "rename.file", "abd",
       {QStringLiteral("abd/.former-names"), QStringLiteral("abd/abd_2009.qzr")}},
      {"a delete of the set caught after its check", Act::DeleteSet, true, "delete.journal", "abc", {}},
      {"a delete of one year caught after its check", Act::DeleteYear, true, "delete.journal", "abc",
       {QStringLiteral("abc/abc_2010.qzr")}},
      {"a rename while a year is being saved into", Act::Rename, false, "batch.written", "abc",
       {QStringLiteral("abc/abc_2009.qzr")}},
      {"a delete while a year is being saved into", Act::DeleteSet, false, "batch.written", "abc",
       {QStringLiteral("abc/abc_2009.qzr")}},
  };
  const auto act = [](Act what) {
    if (what == Act::Rename) return ModAccountWrap::RenameWrap(QStringLiteral("abd"), ClsWrap(QStringLiteral("abc"), 2009));
    const auto done = what == Act::DeleteSet ? ModAccountWrap::DeleteResult::SetDeleted
                                             : ModAccountWrap::DeleteResult::YearDeleted;
    return ModAccountWrap::DeleteWrap(ClsWrap(QStringLiteral("abc"), 2009)) == done;
  };
  const auto sets = [] {
    QStringList files;
    for (const QString& set : {QStringLiteral("abc"), QStringLiteral("abd")}) {
      for (const QString& file : QDir(ProgramFolder::WrapFolder(set)).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        files << set + QLatin1Char('/') + file;
      }
    }
    return files;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ModCommon::DeleteFolder(ProgramFolder::WrapFolder(QStringLiteral("abc")));
    ModCommon::DeleteFolder(ProgramFolder::WrapFolder(QStringLiteral("abd")));
    MakeSetFile(QStringLiteral("abc"), 2009);
    if (c.act == Act::DeleteYear) MakeSetFile(QStringLiteral("abc"), 2010);
    prompter.Clear();
    const ClsWrap opened(QString::fromLatin1(c.opened), 2009);
    int saved = 0;
    bool done = false;
    if (c.actFirst) {
      PausedChild first(c.step, 1500, [&] {
        prompter.Answer(Msg::Yes);
        return act(c.act) ? 0 : 1;
      });
      ASSERT_TRUE(first.Reached());
      int firstResult = -1;
      saved = OpenAndSaveVouchers(opened, [&] { firstResult = first.Finish(); });
      if (firstResult < 0) firstResult = first.Finish();
      done = firstResult == 0;
      EXPECT_TRUE(done);
      EXPECT_EQ(saved, 0);
      EXPECT_EQ(prompter.Texts(), QStringList{QLatin1Char('[') + opened.FUllName() +
                                              QStringLiteral("]正在使用中，请重新登录后重试。")});
    } else {
      PausedChild first(c.step, 1500, [&] { return OpenAndSaveVouchers(opened); });
      ASSERT_TRUE(first.Reached());
      done = act(c.act);
      saved = first.Finish();
      EXPECT_FALSE(done);
      EXPECT_EQ(saved, kSecondCopyVouchers);
      EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("[abc_2009.qzr]正在使用中，请重新登录后重试。")});
    }
    // No lock, log or work file is left, and the year files are whole with every voucher told saved.
    EXPECT_EQ(sets(), c.after);
    for (const QString& file : c.after) {
      if (!file.endsWith(QLatin1String(".qzr"))) continue;
      const QString path = ProgramFolder::DbFolder() + QLatin1Char('/') + file;
      EXPECT_EQ(WhyUnsound(path), QString()) << file.toStdString();
      if (file.endsWith(QLatin1String("2009.qzr"))) {
        EXPECT_EQ(VoucherCount(path), saved) << file.toStdString();
      }
    }
  }
}

}  // namespace
