#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "admin/Backup.h"
#include "admin/PendingUpgrade.h"
#include "admin/ExternalPrograms.h"
#include "app/StartChecks.h"
#include "admin/UpgradeMode.h"
#include "data/DbConnection.h"
#include "data/ModLog.h"
#include "data/ProgramFolder.h"
#include "data/User.h"
#include "platform/LockFiles.h"
#include "support/AppTestFolder.h"
#include "support/FileAge.h"
#include "support/Unremovable.h"

namespace {

class StartChecks : public AppTestFolder {
 protected:
  void WriteFile(const QString& relative, const QByteArray& content = {}) {
    QDir().mkpath(QFileInfo(PathOf(relative)).path());
    QFile file(PathOf(relative));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }
  void MakeUpdater() {
    WriteFile(QStringLiteral("Update/SysLoad"), "#!/bin/sh\n");
    QFile::setPermissions(PathOf(QStringLiteral("Update/SysLoad")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  QByteArray ReadLock() const {
    QFile file(ModStartup::InstanceLockPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
  }
  // Whether someone holds the system's lock on the program folder's lock file.
  static bool LockedElsewhere() {
    QFile file(ModStartup::InstanceLockPath());
    if (!file.open(QIODevice::ReadOnly)) return false;
    return flock(file.handle(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  }
  ModStartup::Environment env{ModStartup::MinimumSqliteVersion, QStringLiteral("accounting-pc")};
};

TEST_F(StartChecks, AFreshFolderStartsAndRecordsTheComputerName) {
  EXPECT_TRUE(ModStartup::RunStartChecks(env));
  EXPECT_EQ(endRequests, 0);
  EXPECT_TRUE(prompter.Messages().empty());
  EXPECT_EQ(ModCommon::GetComputerName(), QStringLiteral("accounting-pc"));
  // The upgrade mode file is made on the way, empty: manual.
  EXPECT_TRUE(QFile::exists(PathOf(QStringLiteral("DB/Config/UpdateMethod.txt"))));
}

// A set's year file copied over the configuration database (a backup chooser pointed at the wrong
// folder): the start refuses, saying what the file is and what the user can do, and leaves it
// exactly as it is.
TEST_F(StartChecks, AYearFileAsTheConfigurationRefusesTheStart) {
  const QString year = MakeSetFile(QStringLiteral("甲公司"), 2009);
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(year));
    ASSERT_EQ(db.Execute(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_AccountWrapName='甲公司', AWI_KJND='2009'")), 1);
  }
  const QString config = ProgramFolder::ConfigDbPath();
  ASSERT_TRUE(QFile::remove(config));
  ASSERT_TRUE(QFile::copy(year, config));
  QFile file(config);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray put = file.readAll();
  file.close();

  EXPECT_FALSE(ModStartup::PrepareProgramFolder());
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].text,
            QStringLiteral("本系统不能启动：\n配置数据库") + config +
                QStringLiteral("是账套【甲公司】的2009年度文件，不是配置数据库，无法使用。"
                               "本系统不备份配置数据库（“备份与恢复”只备份账套）。如果您另外保存过它的副本，"
                               "可以用副本替换它后重新启动本系统；否则可以把它移到别处后重新启动本系统，"
                               "系统将重新建立配置数据库，用户和密码将恢复为初始设置。"));
  EXPECT_EQ(prompter.Messages()[0].icon, Msg::Critical);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), put);
}

TEST_F(StartChecks, ASecondCopyOnTheSameFolderIsRefused) {
  QLockFile running(ModStartup::InstanceLockPath());
  running.setStaleLockTime(0);
  ASSERT_TRUE(running.tryLock());
  // Held by another copy, as opposed to a lock that cannot be written (a full disk).
  EXPECT_EQ(ModStartup::TryInstanceLock().outcome, Platform::LockOutcome::Held);
  EXPECT_FALSE(ModStartup::RunStartChecks(env));
  EXPECT_EQ(endRequests, 1);
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].text, QStringLiteral("Quorvane代理版单机版会计端正在运行中！"));
  EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("提示信息"));
  EXPECT_EQ(prompter.Messages()[0].icon, 0);
}

// A file the user saves goes through a rename, which takes the name from the file the running copy
// holds its lock on: a backup, a PDF or a definition file saved as the folder's lock would let a
// second copy start on the same books, and that copy would empty the user's file to write its own
// name in it. The save is refused, and the lock stays the running copy's.
TEST_F(StartChecks, ABackupSavedOverTheFoldersLockIsRefusedAndTheLockStays) {
  ASSERT_EQ(ModStartup::TryInstanceLock().outcome, Platform::LockOutcome::Taken);
  TempProgramFolder::LogOn(ClsUser::Supervisor);
  OpenSet(QStringLiteral("演示"), 2009);
  EXPECT_FALSE(ModBackup::Backup(ModStartup::InstanceLockPath()));
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].text, QStringLiteral("所选文件是本程序自己的文件，不能用别的文件替换它：\n") +
                                             QDir::toNativeSeparators(ModStartup::InstanceLockPath()) +
                                             QStringLiteral("\n请选择其它位置。"));
  // Another copy started now is refused as one started beside a running copy is.
  EXPECT_EQ(Platform::TryLockFile(ModStartup::InstanceLockPath()).outcome, Platform::LockOutcome::Held);
}

// Two copies started together on a folder whose lock a crashed copy left: exactly one may start,
// however their steps interleave. Each trial lets both go from one barrier and ends them only once
// both have answered, so the winner still holds its lock when the other asks.
TEST_F(StartChecks, OfTwoCopiesStartedTogetherOverACrashedCopysLockOneStarts) {
  ModStartup::ReleaseInstanceLock();
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  waitpid(ended, nullptr, 0);
  const QByteArray stale = QByteArray::number(ended) + "\nquorvane\n" + QSysInfo::machineHostName().toUtf8() + "\n";
  const auto readAll = [](int fd, char* into, int size) {
    int got = 0;
    for (ssize_t n = 0; got < size && (n = read(fd, into + got, size - got)) > 0;) got += int(n);
    return got;
  };
  int wrong = 0;
  for (int trial = 0; trial < 200; ++trial) {
    WriteFile(QStringLiteral("quorvane.lock"), stale);
    ASSERT_TRUE(AgeFile(ModStartup::InstanceLockPath(), 60));
    int go[2], answers[2], done[2];
    ASSERT_TRUE(pipe(go) == 0 && pipe(answers) == 0 && pipe(done) == 0);
    pid_t copies[2];
    for (pid_t& copy : copies) {
      copy = fork();
      if (copy != 0) continue;
      close(go[1]);
      close(answers[0]);
      close(done[1]);
      char c = 0;
      readAll(go[0], &c, 1);  // the end of the pipe: both go at once
      const char won = ModStartup::TryInstanceLock().outcome == Platform::LockOutcome::Taken ? '1' : '0';
      if (write(answers[1], &won, 1) != 1) _exit(1);
      readAll(done[0], &c, 1);
      _exit(0);  // no destructors: the parent owns every object the child inherited
    }
    close(go[0]);
    close(answers[1]);
    close(done[0]);
    close(go[1]);
    char won[2] = {};
    const int got = readAll(answers[0], won, 2);
    close(done[1]);
    for (const pid_t copy : copies) waitpid(copy, nullptr, 0);
    close(answers[0]);
    if (got != 2 || (won[0] == '1') + (won[1] == '1') != 1) ++wrong;
  }
  EXPECT_EQ(wrong, 0) << "trials of 200 in which not exactly one copy started";
}

TEST_F(StartChecks, ALockLeftByAKilledCopyNeverBlocksTheStart) {
  // Killed between creating its lock file and writing into it, a copy leaves it empty.
  WriteFile(QStringLiteral("quorvane.lock"));
  ASSERT_TRUE(AgeFile(ModStartup::InstanceLockPath(), 60));
  EXPECT_TRUE(ModStartup::RunStartChecks(env));
  EXPECT_TRUE(prompter.Messages().empty());
  EXPECT_GT(QFileInfo(ModStartup::InstanceLockPath()).size(), 0);
}

TEST_F(StartChecks, AnEmptyLockACopyStartingNowHoldsRefusesTheStart) {
  // Another copy has made its lock file and locked it, and not yet written its process into it.
  WriteFile(QStringLiteral("quorvane.lock"));
  QFile starting(ModStartup::InstanceLockPath());
  ASSERT_TRUE(starting.open(QIODevice::ReadWrite));
  ASSERT_EQ(flock(starting.handle(), LOCK_EX | LOCK_NB), 0);
  EXPECT_FALSE(ModStartup::RunStartChecks(env));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Quorvane代理版单机版会计端正在运行中！")});
  EXPECT_EQ(QFileInfo(ModStartup::InstanceLockPath()).size(), 0) << "its lock stays";
}

// A lock file another computer's copy left when it died (a power cut on a shared folder), which
// nobody holds: the user is asked, naming the computer and the file; yes takes it over, no ends
// the start and leaves the file as it was.
TEST_F(StartChecks, AnotherComputersLockNobodyHoldsIsTakenOverOnlyWhenTheUserSaysYes) {
  const QByteArray left = "4242\nquorvane\nold-laptop\n";
  const QString question =
      QStringLiteral("计算机[old-laptop]上的Quorvane代理版单机版会计端可能正在使用本程序文件夹，本机无法确认它是否仍在运行。\n"
                     "锁文件：") +
      ModStartup::InstanceLockPath() +
      QStringLiteral("\n如果那台计算机上的程序已经退出（例如断电或死机后留下了这个文件），可以由本机接管，继续启动。\n"
                     "是否接管？");
  for (const int answer : {Msg::Yes, Msg::No}) {
    SCOPED_TRACE(answer == Msg::Yes ? "yes" : "no");
    ModStartup::ReleaseInstanceLock();
    prompter.Clear();
    endRequests = 0;
    WriteFile(QStringLiteral("quorvane.lock"), left);
    ASSERT_TRUE(AgeFile(ModStartup::InstanceLockPath(), 60));
    const QDateTime aged = QFileInfo(ModStartup::InstanceLockPath()).lastModified();
    prompter.Answer(answer);

    EXPECT_EQ(ModStartup::RunStartChecks(env), answer == Msg::Yes);
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0].text, question);
    EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("提示信息"));
    EXPECT_EQ(prompter.Messages()[0].buttons, Msg::YesNo);
    EXPECT_EQ(prompter.Messages()[0].icon, Msg::Question);
    EXPECT_EQ(prompter.Messages()[0].style & Msg::DefaultButton2, Msg::DefaultButton2) << "no is the default";
    EXPECT_EQ(endRequests, answer == Msg::Yes ? 0 : 1);
    if (answer == Msg::Yes) {
      const QList<QByteArray> holder = ReadLock().split('\n');
      EXPECT_EQ(holder.value(0), QByteArray::number(QCoreApplication::applicationPid()));
      EXPECT_EQ(holder.value(2), QSysInfo::machineHostName().toUtf8());
      EXPECT_TRUE(LockedElsewhere()) << "taken over, the file is this copy's lock";
    } else {
      EXPECT_EQ(ReadLock(), left);
      EXPECT_EQ(QFileInfo(ModStartup::InstanceLockPath()).lastModified(), aged);
      EXPECT_FALSE(LockedElsewhere());
    }
  }
}

// A copy that the system's lock shows running is refused without a question, named by the
// computer its file names when that is another than this one.
TEST_F(StartChecks, ARunningCopysRefusalNamesItsComputer) {
  const struct {
    QByteArray content;
    QString shown;
  } cases[] = {
      {"515\nquorvane\nfar-pc\n", QStringLiteral("\n运行它的计算机：far-pc")},
      {"515\nquorvane\n" + QSysInfo::machineHostName().toUtf8() + "\n", QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content.constData());
    prompter.Clear();
    WriteFile(QStringLiteral("quorvane.lock"), c.content);
    QFile running(ModStartup::InstanceLockPath());
    ASSERT_TRUE(running.open(QIODevice::ReadWrite));
    ASSERT_EQ(flock(running.handle(), LOCK_EX | LOCK_NB), 0);
    EXPECT_FALSE(ModStartup::RunStartChecks(env));
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Quorvane代理版单机版会计端正在运行中！") + c.shown});
    EXPECT_EQ(ReadLock(), c.content);
  }
}

// A lock file that cannot be used at all is named with the reason, never told as a copy running:
// a folder in its place, a file nobody may change.
TEST_F(StartChecks, ALockFileThatCannotBeUsedIsRefusedWithItsReason) {
  const QString path = ModStartup::InstanceLockPath();
  const auto refusal = [&path](const char* reason) -> QString {
    return QStringLiteral("程序锁文件无法使用（") + QString::fromUtf8(reason) + QStringLiteral("），本系统不能启动。\n锁文件：") +
           path + QStringLiteral("\n请检查这个文件和它所在的文件夹。");
  };
  const struct {
    const char* what;
    bool immutableFile;  // else a folder in the file's place
    const char* reason;
  } cases[] = {{"a folder", false, "同名的文件夹占用了它的位置"}, {"an immutable file", true, "它不允许修改"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    prompter.Clear();
    endRequests = 0;
    std::optional<Unremovable> immutable;
    if (c.immutableFile) {
      WriteFile(QStringLiteral("quorvane.lock"), "4242\nquorvane\nold-laptop\n");
      immutable.emplace(path);
      if (!immutable->Held()) continue;  // a file system without the flag
    } else {
      ASSERT_TRUE(QDir().mkdir(path));
    }
    EXPECT_FALSE(ModStartup::RunStartChecks(env));
    EXPECT_EQ(endRequests, 1);
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0].text, refusal(c.reason));
    EXPECT_EQ(prompter.Messages()[0].icon, Msg::Critical);
    if (immutable) immutable->Release();
    QFile::remove(path);
    QDir().rmdir(path);
  }
}

// A lock file this copy may not write, which a running copy holds, is that copy running.
TEST_F(StartChecks, ALockThisCopyCannotWriteButARunningCopyHoldsIsACopyRunning) {
  WriteFile(QStringLiteral("quorvane.lock"), "515\nquorvane\nfar-pc\n");
  QFile running(ModStartup::InstanceLockPath());
  ASSERT_TRUE(running.open(QIODevice::ReadWrite));
  ASSERT_EQ(flock(running.handle(), LOCK_EX | LOCK_NB), 0);
  Unremovable unwritable(ModStartup::InstanceLockPath());
  if (!unwritable.Held()) GTEST_SKIP() << "no immutable flag on this file system";
  EXPECT_FALSE(ModStartup::RunStartChecks(env));
  EXPECT_EQ(prompter.Texts(),
            QStringList{QStringLiteral("Quorvane代理版单机版会计端正在运行中！\n运行它的计算机：far-pc")});
}

TEST_F(StartChecks, TheStartSettlesWhatAKilledRunLeftHalfDone) {
  WriteFile(QStringLiteral("DB/.creating-abc/abc_2009.qzr"), "half");
  EXPECT_TRUE(ModStartup::RunStartChecks(env));
  EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("DB/.creating-abc"))));
}

TEST_F(StartChecks, TheSameCopyAsksAgainWithoutRefusingItself) {
  EXPECT_EQ(ModStartup::TryInstanceLock().outcome, Platform::LockOutcome::Taken);
  EXPECT_EQ(ModStartup::TryInstanceLock().outcome, Platform::LockOutcome::Taken);
}

TEST_F(StartChecks, AnOldDataAccessLibraryEndsTheProgram) {
  for (int answer : {Msg::OK, Msg::Cancel}) {
    prompter.Clear();
    endRequests = 0;
    prompter.Answer(answer);
    ModStartup::Environment old = env;
    old.sqliteVersion = ModStartup::MinimumSqliteVersion - 1;
    EXPECT_FALSE(ModStartup::RunStartChecks(old));
    EXPECT_EQ(endRequests, 1);
    ASSERT_GE(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0].text, QStringLiteral("你的数据访问组件版本过低，无法正常使用本系统，是否立即升级？"));
    EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("警告"));
    EXPECT_EQ(prompter.Messages()[0].buttons, Msg::OKCancel);
    EXPECT_EQ(prompter.Messages()[0].icon, Msg::Exclamation);
    // OK tells how to upgrade the library; nothing is started.
    EXPECT_EQ(prompter.Messages().size(), answer == Msg::OK ? 2u : 1u);
    EXPECT_TRUE(started.empty());
  }
}

TEST_F(StartChecks, APendingUpgradeAsksAndStartsTheUpdater) {
  WriteFile(QStringLiteral("Update/download/update.txt"));
  MakeUpdater();
  prompter.Answer(Msg::OK);
  EXPECT_FALSE(ModStartup::RunStartChecks(env));
  EXPECT_EQ(endRequests, 1);
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].text, QStringLiteral("已有更新版本，是否立即升级程序？"));
  EXPECT_EQ(prompter.Messages()[0].icon, Msg::Exclamation);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].first, ExternalPrograms::Updater());
}

TEST_F(StartChecks, CancellingThePendingUpgradeGoesOn) {
  WriteFile(QStringLiteral("Update/download/update.txt"));
  MakeUpdater();
  prompter.Answer(Msg::Cancel);
  EXPECT_TRUE(ModStartup::RunStartChecks(env));
  EXPECT_EQ(endRequests, 0);
  EXPECT_TRUE(started.empty());
}

TEST_F(StartChecks, TheAutomaticModeUpgradesWithoutAsking) {
  WriteFile(QStringLiteral("Update/download/update.txt"));
  WriteFile(QStringLiteral("DB/Config/UpdateMethod.txt"), "1\n");
  MakeUpdater();
  EXPECT_FALSE(ModStartup::RunStartChecks(env));
  EXPECT_TRUE(prompter.Messages().empty());
  EXPECT_EQ(started.size(), 1u);
  EXPECT_EQ(endRequests, 1);
}

// An upgrade staged from a drive runs only on the user's 是, told the drive and the version, in the
// automatic mode too; 否 and Esc (a box closed without a button answers 0) leave it waiting for
// the next start.
TEST_F(StartChecks, AnUpgradeFromADriveRunsOnlyOnTheUsersYes) {
  const struct {
    const char* mode;
    int answer;
    bool runs;
  } cases[] = {{"0", Msg::Yes, true}, {"0", Msg::No, false}, {"0", 0, false},
               {"1", Msg::Yes, true}, {"1", Msg::No, false}, {"1", 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("mode ") + c.mode + ", answer " + std::to_string(c.answer));
    prompter.Clear();
    started.clear();
    endRequests = 0;
    ModStartup::ReleaseInstanceLock();
    WriteFile(QStringLiteral("DB/Config/UpdateMethod.txt"), c.mode);
    MakeUpdater();
    ASSERT_TRUE(ModPendingUpgrade::RecordDriveOrigin({QStringLiteral("/media/u/STICK"), QStringLiteral("99.0")}));
    WriteFile(QStringLiteral("Update/download/update.txt"));
    prompter.Answer(c.answer);
    EXPECT_EQ(ModStartup::RunStartChecks(env), !c.runs);
    ASSERT_EQ(prompter.Messages().size(), 1u);
    const auto& asked = prompter.Messages()[0];
    EXPECT_EQ(asked.text, QStringLiteral("已有从U盘复制来的更新版本 99.0，是否立即升级程序？\nU盘：/media/u/STICK\n"
                                         "只有确认这个U盘上的升级文件来自本软件的提供者时，才选择【是】。"));
    EXPECT_EQ(asked.buttons, Msg::YesNo);
    EXPECT_EQ(asked.icon, Msg::Exclamation);
    EXPECT_EQ(Msg::DefaultButtonOf(asked.style), Msg::DefaultButton2) << "Enter alone never runs it";
    EXPECT_EQ(started.size(), c.runs ? 1u : 0u);
    EXPECT_EQ(endRequests, c.runs ? 1 : 0);
    EXPECT_TRUE(QFile::exists(ProgramFolder::PendingUpgradeMarker())) << "the program never deletes the marker";
  }
}

TEST_F(StartChecks, AMissingUpdaterIsReportedAndTheProgramStarts) {
  WriteFile(QStringLiteral("Update/download/update.txt"));
  prompter.Answer(Msg::OK);
  EXPECT_TRUE(ModStartup::RunStartChecks(env));
  EXPECT_EQ(endRequests, 0);
  EXPECT_TRUE(started.empty());
  ASSERT_EQ(prompter.Messages().size(), 2u);
  EXPECT_TRUE(prompter.Messages()[1].text.startsWith(QStringLiteral("没有找到升级程序")));
  EXPECT_TRUE(prompter.Messages()[1].text.contains(QStringLiteral("Update/SysLoad")));
}

TEST_F(StartChecks, UpgradeModeReadsTheFirstNumber) {
  const struct {
    QByteArray content;
    int mode;
  } cases[] = {{"", 0}, {"1", 1}, {"2\r\nrest", 2}, {"1 automatic", 1}, {"x", 0}, {" 1", 1}};
  for (const auto& c : cases) {
    WriteFile(QStringLiteral("DB/Config/UpdateMethod.txt"), c.content);
    EXPECT_EQ(ModUpgradeMode::GetUpdateMethod(), c.mode) << c.content.constData();
  }
}

}  // namespace
