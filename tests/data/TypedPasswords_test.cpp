#include <QDir>
#include <QFile>

#include "data/Passwords.h"
#include "data/ProgramFolder.h"
#include "data/User.h"
#include "support/FilesHolding.h"
#include "support/KillAtStep.h"
#include "support/OlderPasswords.h"
#include "support/TempProgramFolder.h"

namespace {

class PasswordsKeptAsTyped : public TempProgramFolder {
 protected:
  static QString Config() { return ProgramFolder::ConfigDbPath(); }
  static bool Start() {
    QString error;
    const bool started = ProgramFolder::Prepare(&error);
    EXPECT_TRUE(started) << error.toStdString();
    return started;
  }
  // Neither password as typed is left in any file below the program folder.
  void ExpectNoneAsTyped() const {
    for (const QString& typed : {kAdminTyped, kReviewerTyped}) {
      const QStringList holding = FilesHolding(Root(), typed);
      EXPECT_TRUE(holding.isEmpty()) << holding.join(QLatin1Char(' ')).toStdString();
    }
  }
  // Both users log on with the passwords they always had, and with nothing else.
  static void ExpectBothLogOn() {
    EXPECT_EQ(ClsUser::LogOn(QStringLiteral("1"), kAdminTyped), ClsUser::LogOnResult::Accepted);
    EXPECT_EQ(ClsUser::LogOn(QStringLiteral("3"), kReviewerTyped), ClsUser::LogOnResult::Accepted);
    EXPECT_EQ(ClsUser::LogOn(QStringLiteral("1"), kReviewerTyped), ClsUser::LogOnResult::Wrong);
    EXPECT_EQ(ClsUser::LogOn(QStringLiteral("2"), QString()), ClsUser::LogOnResult::Accepted);
  }
};

TEST_F(PasswordsKeptAsTyped, OneStartRewritesEveryOneAsAHashAndEachUserStillLogsOn) {
  KeepTwoAsTyped(Config());
  // A hash another copy made stays the one it is.
  const QString hash = Passwords::Stored(QStringLiteral("kept")).value();
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(Config()));
    ASSERT_EQ(db.Execute(QStringLiteral("UPDATE TBL_User SET USR_Pwd=? WHERE USR_Id=4"), {hash}), 1);
  }
  ASSERT_TRUE(Start());
  ExpectNoneAsTyped();
  EXPECT_TRUE(Passwords::IsHash(StoredPassword(Config(), 1)));
  EXPECT_TRUE(Passwords::IsHash(StoredPassword(Config(), 3)));
  EXPECT_EQ(StoredPassword(Config(), 4), hash);
  EXPECT_EQ(StoredPassword(Config(), 2), QString());
  ExpectBothLogOn();
  EXPECT_EQ(ClsUser::LogOn(QStringLiteral("4"), QStringLiteral("kept")), ClsUser::LogOnResult::Accepted);
  EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(PasswordsKeptAsTyped, AStartKilledBetweenTheRewritesLeavesEveryOneAsItWasForTheNextStart) {
  KeepTwoAsTyped(Config());
  const KillOutcome outcome = RunKilledAtStep("typed password hashed", [] { ProgramFolder::Prepare(); });
  ASSERT_TRUE(outcome.killed);
  // The first row was rewritten when the start died: the write was one, and none of it stands.
  EXPECT_EQ(StoredPassword(Config(), 1), kAdminTyped);
  EXPECT_EQ(StoredPassword(Config(), 3), kReviewerTyped);
  ASSERT_TRUE(Start());
  ExpectNoneAsTyped();
  ExpectBothLogOn();
}

TEST_F(PasswordsKeptAsTyped, TheConvertersSafetyCopiesOfAnOlderReleaseHoldNoneAfterTheStartAndStillLetBothOn) {
  KeepTwoAsTyped(Config());
  const QString copy = ProgramFolder::BackupFolder() + QStringLiteral("/20090101080000/Config/Config.qzr");
  ASSERT_TRUE(QDir().mkpath(QFileInfo(copy).path()));
  ASSERT_TRUE(QFile::copy(Config(), copy));
  ASSERT_TRUE(Start());
  ExpectNoneAsTyped();
  // The user who puts the copy back, as a damaged configuration database's refusal tells him he may.
  ASSERT_TRUE(QFile::remove(Config()));
  ASSERT_TRUE(QFile::copy(copy, Config()));
  ExpectBothLogOn();
}

}  // namespace
