#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/ExternalPrograms.h"
#include "app/StartChecks.h"
#include "app/UpgradeMode.h"
#include "data/ModLog.h"
#include "support/AppTestFolder.h"
#include "support/FileAge.h"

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

TEST_F(StartChecks, ASecondCopyOnTheSameFolderIsRefused) {
  QLockFile running(ModStartup::InstanceLockPath());
  running.setStaleLockTime(0);
  ASSERT_TRUE(running.tryLock());
  // Held by another copy, as opposed to a lock that cannot be written (a full disk), which the
  // start leaves to the preparation of the folder to explain.
  bool heldByAnother = false;
  EXPECT_FALSE(ModStartup::AcquireInstanceLock(&heldByAnother));
  EXPECT_TRUE(heldByAnother);
  EXPECT_FALSE(ModStartup::RunStartChecks(env));
  EXPECT_EQ(endRequests, 1);
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].text, QStringLiteral("Quorvane代理版单机版会计端正在运行中！"));
  EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("提示信息"));
  EXPECT_EQ(prompter.Messages()[0].icon, 0);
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
      const char won = ModStartup::AcquireInstanceLock() ? '1' : '0';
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

TEST_F(StartChecks, TheStartSettlesWhatAKilledRunLeftHalfDone) {
  WriteFile(QStringLiteral("DB/.creating-abc/abc_2009.qzr"), "half");
  EXPECT_TRUE(ModStartup::RunStartChecks(env));
  EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("DB/.creating-abc"))));
}

TEST_F(StartChecks, TheSameCopyAsksAgainWithoutRefusingItself) {
  EXPECT_TRUE(ModStartup::AcquireInstanceLock());
  EXPECT_TRUE(ModStartup::AcquireInstanceLock());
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
