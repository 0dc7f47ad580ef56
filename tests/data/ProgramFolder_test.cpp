#include <QFile>
#include <QTemporaryDir>

#include "data/Database.h"
#include "data/ProgramFolder.h"
#include "support/TempProgramFolder.h"

namespace {

class ProgramFolderTest : public TempProgramFolder {};

TEST_F(ProgramFolderTest, PathsBelowTheProgramFolder) {
  EXPECT_EQ(ProgramFolder::Path(), Root());
  EXPECT_EQ(ProgramFolder::ConfigDbPath(), PathOf(QStringLiteral("DB/Config/Config.qzr")));
  EXPECT_EQ(ProgramFolder::TemplateDbPath(), PathOf(QStringLiteral("DB/Template/Template.qzr")));
  EXPECT_EQ(ProgramFolder::WrapFilePath(QStringLiteral("甲公司"), 2009),
            PathOf(QStringLiteral("DB/甲公司/甲公司_2009.qzr")));
  EXPECT_EQ(ProgramFolder::LogsFolder(), PathOf(QStringLiteral("Logs")));
}

TEST_F(ProgramFolderTest, AFreshFolderGetsTheFourRoleUsers) {
  EXPECT_TRUE(QFile::exists(ProgramFolder::TemplateDbPath()));
  auto config = Database::GetTemplateConnect(Database::ConfigKind);
  ASSERT_TRUE(config);
  auto rows = Database::GetTemplateRecordSet(
      QStringLiteral("SELECT USR_Name, USR_Auth, USR_Pwd, USR_Default, USR_Display FROM TBL_User ORDER BY USR_Id"),
      *config);
  ASSERT_TRUE(rows);
  QStringList seen;
  for (; !rows->Eof(); rows->MoveNext()) {
    seen << QStringLiteral("%1 %2 [%3] %4 %5")
                .arg(rows->Field(0).ToString())
                .arg(rows->Field(1).ToInt())
                .arg(rows->Field(2).ToString())
                .arg(rows->Field(3).ToInt())
                .arg(rows->Field(4).ToInt());
  }
  EXPECT_EQ(seen, (QStringList{QStringLiteral("管理员 1 [] 1 1"), QStringLiteral("输入员 2 [] 0 1"),
                               QStringLiteral("审核员 3 [] 0 1"), QStringLiteral("主管 4 [] 0 1")}));
}

TEST_F(ProgramFolderTest, PreparingAgainKeepsWhatIsThere) {
  auto config = Database::GetTemplateConnect(Database::ConfigKind);
  ASSERT_TRUE(config);
  ASSERT_EQ(Database::ExecuteTemplate(QStringLiteral("UPDATE TBL_User SET USR_Pwd='secret' WHERE USR_Id=4"), *config), 1);
  Database::ReleaseConnection(config);

  ASSERT_TRUE(ProgramFolder::Prepare());
  config = Database::GetTemplateConnect(Database::ConfigKind);
  ASSERT_TRUE(config);
  EXPECT_EQ(Database::GetTemplateValue(QStringLiteral("SELECT count(*) FROM TBL_User"), *config).ToInt(), 4);
  EXPECT_EQ(Database::GetTemplateValue(QStringLiteral("SELECT USR_Pwd FROM TBL_User WHERE USR_Id=4"), *config)
                .ToString(),
            QStringLiteral("secret"));
}

TEST_F(ProgramFolderTest, AMissingDatabaseIsMadeAgainAndAStaleHalfMadeOneIgnored) {
  ASSERT_TRUE(QFile::remove(ProgramFolder::TemplateDbPath()));
  QFile stale(ProgramFolder::TemplateDbPath() + QStringLiteral(".new"));
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.write("half");
  stale.close();

  ASSERT_TRUE(ProgramFolder::Prepare());
  EXPECT_FALSE(QFile::exists(ProgramFolder::TemplateDbPath() + QStringLiteral(".new")));
  auto templ = Database::GetTemplateConnect(Database::TemplateKind);
  ASSERT_TRUE(templ);
  EXPECT_TRUE(Database::GetTemplateRecordSet(QStringLiteral("SELECT * FROM TBL_BillDetail"), *templ));
}

TEST_F(ProgramFolderTest, AnEmptyDatabaseIsBroughtUpToDate) {
  ASSERT_TRUE(QFile::remove(ProgramFolder::ConfigDbPath()));
  QFile empty(ProgramFolder::ConfigDbPath());
  ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  empty.close();
  ASSERT_TRUE(ProgramFolder::Prepare());
  auto config = Database::GetTemplateConnect(Database::ConfigKind);
  ASSERT_TRUE(config);
  EXPECT_EQ(Database::GetTemplateValue(QStringLiteral("SELECT count(*) FROM TBL_User"), *config).ToInt(), 4);
  EXPECT_GT(Database::GetTemplateValue(QStringLiteral("PRAGMA user_version"), *config).ToInt(), 0);
}

TEST_F(ProgramFolderTest, AFolderThatCannotBeMadeIsReported) {
  QFile blocker(PathOf(QStringLiteral("blocker")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  ProgramFolder::SetPath(PathOf(QStringLiteral("blocker/home")));
  QString error;
  EXPECT_FALSE(ProgramFolder::Prepare(&error));
  EXPECT_FALSE(error.isEmpty());
}

TEST(ProgramFolderEnvironmentTest, QuorvaneHomeWins) {
  QTemporaryDir dir;
  const QByteArray before = qgetenv("QUORVANE_HOME");
  qputenv("QUORVANE_HOME", dir.path().toUtf8());
  EXPECT_EQ(ProgramFolder::Path(), dir.path());
  qunsetenv("QUORVANE_HOME");
  EXPECT_TRUE(ProgramFolder::Path().endsWith(QStringLiteral("/quorvane")));
  if (!before.isEmpty()) qputenv("QUORVANE_HOME", before);
}

}  // namespace
