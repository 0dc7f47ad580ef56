// Lock files: who holds one, what a file another computer's copy left comes to, and that a holder
// never removes a file that has become another holder's.

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/file.h>

#include "platform/LockFiles.h"
#include "platform/StepPoints.h"
#include "support/PauseAtStep.h"

namespace {

using Platform::LockOutcome;

class LockFiles : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  QString Path() const { return dir_.filePath(QStringLiteral("set_2009.ldb")); }
  void Write(const QByteArray& content) const {
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
  }
  QByteArray Read() const {
    QFile file(Path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }
  QByteArray Own() const {
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
           QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n';
  }

 private:
  QTemporaryDir dir_;
};

// A file that nobody holds: this computer's (or nobody's) is a dead copy's and is taken; another
// computer's is taken only when that computer is the one the user let go.
TEST_F(LockFiles, AFileNobodyHoldsIsTakenUnlessItNamesAnotherComputerNotLetGo) {
  const QByteArray here = "4242\nquorvane\n" + QSysInfo::machineHostName().toUtf8() + "\n";
  const QByteArray away = "4242\nquorvane\nold-laptop\n";
  const struct {
    QByteArray content;
    QString takeOverFrom;
    LockOutcome outcome;
    QString host;
  } cases[] = {
      {"", {}, LockOutcome::Taken, {}},
      {here, {}, LockOutcome::Taken, {}},
      {away, {}, LockOutcome::OtherComputer, QStringLiteral("old-laptop")},
      {away, QStringLiteral("new-laptop"), LockOutcome::OtherComputer, QStringLiteral("old-laptop")},
      {away, QStringLiteral("old-laptop"), LockOutcome::Taken, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content.constData() + std::string(" / ") + c.takeOverFrom.toStdString());
    Write(c.content);
    Platform::LockAttempt attempt = Platform::TryLockFile(Path(), c.takeOverFrom);
    EXPECT_EQ(attempt.outcome, c.outcome);
    EXPECT_EQ(attempt.host, c.host);
    EXPECT_EQ(attempt.lock != nullptr, c.outcome == LockOutcome::Taken);
    // Taken, the file names this copy; refused, it is left as it was.
    EXPECT_EQ(Read(), c.outcome == LockOutcome::Taken ? Own() : c.content);
    attempt.lock.reset();
  }
}

// Copy A's file is removed by hand while A runs, and copy B takes a new one at the path. When A
// ends, B's file stays, and a third copy is refused while B runs.
TEST_F(LockFiles, AHolderThatEndsLeavesTheNextHoldersFile) {
  std::unique_ptr<Platform::HeldLock> a = Platform::TakeLockFile(Path());
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(QFile::remove(Path()));
  const QString path = Path();
  PausedChild b("lock taken", 1500, [&path] {
    const auto lock = Platform::TakeLockFile(path);
    Platform::StepDone("lock taken");
    return lock ? 0 : 1;
  });
  ASSERT_TRUE(b.Reached());

  a.reset();
  EXPECT_TRUE(QFile::exists(Path())) << "B's file went with A";
  bool heldByAnother = false;
  EXPECT_EQ(Platform::TakeLockFile(Path(), &heldByAnother), nullptr);
  EXPECT_TRUE(heldByAnother);
  EXPECT_EQ(b.Finish(), 0);
}

// A file a running program holds is held, named by the computer it names; one that the holder
// could not yet write names none.
TEST_F(LockFiles, AHeldFileIsHeldWhateverComputerItNames) {
  for (const QByteArray& content : {QByteArray("515\nquorvane\nfar-pc\n"), QByteArray()}) {
    SCOPED_TRACE(content.constData());
    Write(content);
    QFile holder(Path());
    ASSERT_TRUE(holder.open(QIODevice::ReadWrite));
    ASSERT_EQ(flock(holder.handle(), LOCK_EX | LOCK_NB), 0);
    const Platform::LockAttempt attempt = Platform::TryLockFile(Path(), QStringLiteral("far-pc"));
    EXPECT_EQ(attempt.outcome, LockOutcome::Held);
    EXPECT_EQ(attempt.host, QString::fromUtf8(content.split('\n').value(2)));
    EXPECT_EQ(Read(), content);
  }
}

}  // namespace
