#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "admin/SchemaUpgrade.h"
#include "admin/SetTransfer.h"
#include "data/ProgramFolder.h"
#include "data/User.h"
#include "support/FilesHolding.h"
#include "support/OlderPasswords.h"
#include "support/TempProgramFolder.h"

namespace {

// The start could not rewrite the passwords an older release kept as typed (another program held
// the configuration database): the copies the converter makes of it carry none all the same.
class PasswordsInCopies : public TempProgramFolder {
 protected:
  void SetUp() override {
    TempProgramFolder::SetUp();
    if (HasFatalFailure()) return;
    MakeSetFile(QStringLiteral("甲公司"), 2009);
    KeepTwoAsTyped(ProgramFolder::ConfigDbPath());
  }
  static void ExpectNoneIn(const QString& root) {
    for (const QString& typed : {kAdminTyped, kReviewerTyped}) {
      const QStringList holding = FilesHolding(root, typed);
      EXPECT_TRUE(holding.isEmpty()) << holding.join(QLatin1Char(' ')).toStdString();
    }
  }
  // Put back in place of the configuration database, the copy still lets both users log on.
  static void ExpectBothLogOnWith(const QString& copy) {
    ASSERT_TRUE(QFile::remove(ProgramFolder::ConfigDbPath()));
    ASSERT_TRUE(QFile::copy(copy, ProgramFolder::ConfigDbPath()));
    EXPECT_EQ(ClsUser::LogOn(QStringLiteral("1"), kAdminTyped), ClsUser::LogOnResult::Accepted);
    EXPECT_EQ(ClsUser::LogOn(QStringLiteral("3"), kReviewerTyped), ClsUser::LogOnResult::Accepted);
  }
};

TEST_F(PasswordsInCopies, TheSafetyCopyHoldsNoPasswordAsTyped) {
  QString why;
  const QString folder = ModDatabaseUpdate::BackupDB(&why);
  ASSERT_FALSE(folder.isEmpty()) << why.toStdString();
  ExpectNoneIn(Root());
  ExpectBothLogOnWith(folder + QStringLiteral("/Config/Config.qzr"));
}

TEST_F(PasswordsInCopies, TheExportHoldsNoPasswordAsTyped) {
  QTemporaryDir target;
  ASSERT_TRUE(target.isValid());
  QString why;
  ASSERT_TRUE(ModSetTransfer::ExportData(target.path(), &why)) << why.toStdString();
  ASSERT_TRUE(QFileInfo::exists(target.filePath(QStringLiteral("Config/Config.qzr"))));
  ExpectNoneIn(target.path());
  ExpectBothLogOnWith(target.filePath(QStringLiteral("Config/Config.qzr")));
}

}  // namespace
