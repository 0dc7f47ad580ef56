/*
 * Sets up the process-wide state the program expects at start (folder, clock, computer name)
 * around a temporary directory, and clears it again after each test. Year files are copied from
 * the template that Prepare puts in the folder, so SetUp has to succeed before a set can be made
 * or opened.
 */
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include "accountsets/WrapOpen.h"
#include "data/Database.h"
#include "data/ModLog.h"
#include "data/ProgramFolder.h"
#include "data/User.h"
#include "platform/Clock.h"

void TempProgramFolder::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  // The path must be set before Prepare, which fills that folder.
  ProgramFolder::SetPath(dir_.path());
  QString error;
  ASSERT_TRUE(ProgramFolder::Prepare(&error)) << error.toStdString();
  Platform::SetClock([] { return QDateTime(QDate(2009, 3, 31), QTime(10, 20, 30)); });
  ModCommon::SetComputerName(QStringLiteral("testhost"));
}

// The set is closed first, while the folder, user and clock it was opened under are still in
// place.
void ForgetProgramState() {
  ModAccountWrap::CloseWrap();
  Database::Connection().SetPath(QString());
  ModCommon::ClearCurrentUser();
  ModCommon::SetComputerName(QString());
  Platform::SetClock({});
  ProgramFolder::SetPath(QString());
}

void TempProgramFolder::TearDown() { ForgetProgramState(); }

void TempProgramFolder::LogOn(int role) {
  ClsUser user;
  user.UserID = QString::number(role);
  user.UserName = QStringLiteral("用户%1").arg(role);
  user.UserAuth = role;
  ModCommon::SetCurrentUser(user);
}

QStringList TempProgramFolder::ReadLines(const QString& relative) const {
  QFile file(PathOf(relative));
  if (!file.open(QIODevice::ReadOnly)) return {};
  QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  // A final newline leaves an empty last piece: "a\nb\n" splits into three. An empty file thus
  // gives no lines, just like a missing one.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

QByteArray TempProgramFolder::ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QString TempProgramFolder::ListedLine(const QString& path) const {
  // A path outside the root comes out relative with a leading "../", and is then listed whole.
  const QString below = QDir(Root()).relativeFilePath(path);
  return (below.startsWith(QLatin1String("../")) ? path : below) + QLatin1Char('\r');
}

QString TempProgramFolder::MakeSetFile(const QString& setName, int year) const {
  const QString path = ProgramFolder::WrapFilePath(setName, year);
  QDir().mkpath(ProgramFolder::WrapFolder(setName));
  // QFile::copy does not overwrite, so a file left from an earlier call has to go first.
  QFile::remove(path);
  EXPECT_TRUE(QFile::copy(ProgramFolder::TemplateDbPath(), path)) << path.toStdString();
  // As the program makes them: in the write-ahead-log mode of year files.
  EXPECT_TRUE(Database::SetYearFileMode(path)) << path.toStdString();
  return path;
}

bool TempProgramFolder::OpenDemoSet(const SetState& state) const {
  // The state is written into the file before it is opened, so that opening already finds it.
  WriteSetState(MakeSetFile(QStringLiteral("演示"), 2009), 2009, state);
  const bool opened = OpenAsCurrentSet(QStringLiteral("演示"), 2009);
  EXPECT_TRUE(opened);
  return opened;
}

void SupervisorOnDemoSet::SetUp() {
  TempProgramFolder::SetUp();
  // A failed assertion in the base SetUp returns from that call alone; without this check the set
  // would be opened in a folder that was not prepared.
  if (HasFatalFailure()) return;
  LogOn(ClsUser::Supervisor);
  ASSERT_TRUE(OpenDemoSet());
}
