// Sets and years on disk: listing, in-use locks, renaming, deleting, versions.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <gtest/gtest.h>

#include "accountsets/AccountWrap.h"
#include "accountsets/WrapFiles.h"
#include "accountsets/WrapOpen.h"
#include "accountsets/WrapRename.h"
#include "data/Database.h"
#include "data/FileHelpers.h"
#include "data/ProgramFolder.h"
#include "support/AccountSetFolder.h"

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
  QDir().mkpath(ProgramFolder::WrapFolder(QStringLiteral("config")));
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
  EXPECT_EQ(FilesIn(QStringLiteral("abc")).size(), 3);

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
  EXPECT_FALSE(ModAccountWrap::IsWrapInUse(ClsWrap(QStringLiteral("abc"), 2009)));
  EXPECT_TRUE(prompter.Texts().isEmpty());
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

TEST_F(WrapFilesTest, RenamesTheFolderTheFilesAndTheWorkbook) {
  MakeSetFile(QStringLiteral("abc"), 2009);
  MakeSetFile(QStringLiteral("abc"), 2010);
  QFile::copy(QFileInfo(ProgramFolder::TemplateDbPath()).path() + QStringLiteral("/commission.xlsx"),
              ProgramFolder::WrapFolder(QStringLiteral("abc")) + QStringLiteral("/abc.xlsx"));
  QString newName;
  ASSERT_TRUE(ModAccountWrap::RenameSet(QStringLiteral("  abd "), ClsWrap(QStringLiteral("abc"), 2009), &newName));
  EXPECT_EQ(newName, QStringLiteral("abd"));
  EXPECT_EQ(FilesIn(QStringLiteral("abd")),
            (QStringList{QStringLiteral("abd.xlsx"), QStringLiteral("abd_2009.qzr"), QStringLiteral("abd_2010.qzr")}));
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

TEST_F(WrapFilesTest, AFailedRenamePutsEverythingBack) {
  MakeSetFile(QStringLiteral("abc"), 2009);
  MakeSetFile(QStringLiteral("abc"), 2010);
  // A stray file that already bears the new name of the second data file blocks its rename.
  QFile::copy(ProgramFolder::WrapFilePath(QStringLiteral("abc"), 2009),
              ProgramFolder::WrapFolder(QStringLiteral("abc")) + QStringLiteral("/new_2010.qzr"));
  EXPECT_FALSE(ModAccountWrap::RenameWrap(QStringLiteral("new"), ClsWrap(QStringLiteral("abc"), 2009)));
  EXPECT_EQ(FilesIn(QStringLiteral("abc")),
            (QStringList{QStringLiteral("abc_2009.qzr"), QStringLiteral("abc_2010.qzr"), QStringLiteral("new_2010.qzr")}));
  EXPECT_FALSE(ModCommon::FolderExists(ProgramFolder::WrapFolder(QStringLiteral("new"))));
}

TEST_F(WrapFilesTest, CopyNewWrapFailsWithoutTheTemplate) {
  ASSERT_TRUE(QFile::remove(ProgramFolder::TemplateDbPath()));
  EXPECT_FALSE(ModCommon::CopyNewWrap(QStringLiteral("abc"), 2009));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("没有找到模板数据库！")});
  EXPECT_FALSE(QFile::exists(ProgramFolder::WrapFilePath(QStringLiteral("abc"), 2009)));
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
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("update TBL_AccountWrapInfo set AWI_Version='0.9'")), 0);
  int converted = 0;
  int prepared = 0;
  ModAccountWrap::SetSchemaUpgradeHandler([&] { ++converted; });
  const int handler = ModAccountWrap::AddWrapOpenedHandler([&] { ++prepared; });
  ModAccountWrap::PrepareOpenedWrap();
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("update TBL_AccountWrapInfo set AWI_Version='1.0'")), 0);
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

}  // namespace
