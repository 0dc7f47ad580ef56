// Year files keep a write-ahead log: what a program saved and then lost to a kill is in the log
// alone, and every operation that moves, deletes or copies the file must carry it into the file
// first and leave no log behind to be played into a later file of the same name.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "accountsets/AccountWrap.h"
#include "accountsets/NewYear.h"
#include "accountsets/WrapDelete.h"
#include "accountsets/WrapFiles.h"
#include "accountsets/WrapOpen.h"
#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/DbFiles.h"
#include "data/FileHelpers.h"
#include "data/Messages.h"
#include "data/ProgramFolder.h"
#include "platform/StepPoints.h"
#include "support/AccountSetFolder.h"
#include "support/KillAtStep.h"
#include "support/OpenSet.h"

namespace {

const QString kSaved = QStringLiteral("insert into TBL_Area(areaID,area,father) values('999999','新区','0')");

class WrapWalTest : public AccountSetFolder {
 protected:
  static QStringList FilesIn(const QString& set) {
    return QDir(ProgramFolder::WrapFolder(set)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }
  // A program saves a change and is killed before it closes the year file.
  static void SaveAndDie(const QString& set, int year) {
    const KillOutcome outcome = RunKilledAtStep(1, [&] {
      if (!Database::OpenWrap(set, year) || Database::ExecuteSql(kSaved) != 1) return;
      Platform::StepDone("saved");
    });
    ASSERT_TRUE(outcome.killed);
    const QString path = ProgramFolder::WrapFilePath(set, year);
    ASSERT_GT(QFileInfo(path + QStringLiteral("-wal")).size(), 0);
    ASSERT_TRUE(QFileInfo::exists(path + QStringLiteral("-shm")));
  }
  static bool HoldsTheSave(const QString& path) {
    return Scalar(path, QStringLiteral("select count(*) from TBL_Area where areaID='999999'")) == QStringLiteral("1");
  }
  static QString Pragma(DbConnection& db, const QString& name) {
    const auto rows = db.Query(QStringLiteral("PRAGMA ") + name);
    return rows ? rows->Value(0, 0).ToString() : QString();
  }
};

TEST_F(WrapWalTest, YearFilesAreMadeWithALog) {
  ASSERT_TRUE(ModCommon::CopyNewWrap(QStringLiteral("abc"), 2009));
  const QString path = ProgramFolder::WrapFilePath(QStringLiteral("abc"), 2009);
  DbConnection db;
  ASSERT_TRUE(db.Open(path));
  EXPECT_EQ(Pragma(db, QStringLiteral("journal_mode")), QStringLiteral("wal"));
  db.Close();
  EXPECT_FALSE(DbFiles::HasCompanions(path));
}

TEST_F(WrapWalTest, YearFilesCommitThroughALogWithFullSyncAndCloseWithoutIt) {
  // A year file made without one (by an earlier program, or brought in) gets it when opened.
  const QString path = ProgramFolder::WrapFilePath(QStringLiteral("abc"), 2009);
  QDir().mkpath(ProgramFolder::WrapFolder(QStringLiteral("abc")));
  ASSERT_TRUE(QFile::copy(ProgramFolder::TemplateDbPath(), path));
  ASSERT_TRUE(Database::OpenWrap(QStringLiteral("abc"), 2009));
  EXPECT_EQ(Pragma(Database::Connection(), QStringLiteral("journal_mode")), QStringLiteral("wal"));
  EXPECT_EQ(Pragma(Database::Connection(), QStringLiteral("synchronous")), QStringLiteral("2"));  // FULL
  ASSERT_EQ(Database::ExecuteSql(kSaved), 1);
  {
    // The file remembers its mode: any other connection to it logs and syncs the same way.
    DbConnection side;
    ASSERT_TRUE(side.Open(path));
    EXPECT_EQ(Pragma(side, QStringLiteral("journal_mode")), QStringLiteral("wal"));
    EXPECT_EQ(Pragma(side, QStringLiteral("synchronous")), QStringLiteral("2"));
  }
  Database::CloseConnection();
  EXPECT_FALSE(DbFiles::HasCompanions(path));
  EXPECT_TRUE(HoldsTheSave(path));
  EXPECT_FALSE(DbFiles::HasCompanions(path));

  // The program's own databases are rarely written and the template is copied as a plain file:
  // they keep their rollback journal.
  for (const QString& own : {ProgramFolder::ConfigDbPath(), ProgramFolder::TemplateDbPath()}) {
    DbConnection db;
    ASSERT_TRUE(db.Open(own));
    EXPECT_EQ(Pragma(db, QStringLiteral("journal_mode")), QStringLiteral("delete")) << own.toStdString();
    EXPECT_EQ(Pragma(db, QStringLiteral("synchronous")), QStringLiteral("2")) << own.toStdString();
  }
}

TEST_F(WrapWalTest, ARenameCarriesTheSavesStillInTheLog) {
  MakeSetFile(QStringLiteral("abc"), 2009);
  SaveAndDie(QStringLiteral("abc"), 2009);
  // The log and its index are no years of their own.
  EXPECT_EQ(ModAccountWrap::GetWrapYears(QStringLiteral("abc")), QStringList{QStringLiteral("2009")});
  ASSERT_TRUE(ModAccountWrap::RenameWrap(QStringLiteral("abd"), ClsWrap(QStringLiteral("abc"), 2009)));
  // Beside it only the record of the name it had.
  EXPECT_EQ(FilesIn(QStringLiteral("abd")), (QStringList{QStringLiteral(".former-names"), QStringLiteral("abd_2009.qzr")}));
  EXPECT_TRUE(HoldsTheSave(ProgramFolder::WrapFilePath(QStringLiteral("abd"), 2009)));
}

TEST_F(WrapWalTest, ADeletedYearLeavesNoLogForTheNextFileOfItsName) {
  MakeSetFile(QStringLiteral("abc"), 2008);
  MakeSetFile(QStringLiteral("abc"), 2009);
  SaveAndDie(QStringLiteral("abc"), 2009);
  prompter.Answer(Msg::Yes);
  ASSERT_EQ(ModAccountWrap::DeleteWrap(ClsWrap(QStringLiteral("abc"), 2009)), ModAccountWrap::DeleteResult::YearDeleted);
  EXPECT_EQ(FilesIn(QStringLiteral("abc")), QStringList{QStringLiteral("abc_2008.qzr")});
  // A year made again under that name starts from its template, not from the deleted year's log.
  const QString again = MakeSetFile(QStringLiteral("abc"), 2009);
  EXPECT_FALSE(HoldsTheSave(again));
}

TEST_F(WrapWalTest, TheNewYearCopyHoldsTheSavesOfTheLogAndNothingOfTheFileItReplaces) {
  struct Case {
    const char* name;
    bool savedInOldYear;  // the save is in the open year's log, and so belongs in the copy
    bool nextExists;      // a next-year file, with a save in its own log, is replaced
  };
  const Case cases[] = {{"the open year's log", true, false}, {"the replaced file's log", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModCommon::DeleteFolder(ProgramFolder::WrapFolder(QStringLiteral("abc")));
    // A closed year: only a closed year is carried into the next.
    WriteSetState(MakeSetFile(QStringLiteral("abc"), 2009), 2009, SetState{true, QStringLiteral("2009-01-01"), 2, 12});
    const QString next = ProgramFolder::WrapFilePath(QStringLiteral("abc"), 2010);
    if (c.savedInOldYear) SaveAndDie(QStringLiteral("abc"), 2009);
    if (c.nextExists) {
      WriteSetState(MakeSetFile(QStringLiteral("abc"), 2010), 2010, SetState{});
      SaveAndDie(QStringLiteral("abc"), 2010);
    }
    ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("abc"), 2009)));
    QString why;
    ASSERT_TRUE(ModNewYear::CreateNew(QStringLiteral("abc"), c.nextExists, &why)) << why.toStdString();
    ModAccountWrap::CloseWrap();
    EXPECT_FALSE(DbFiles::HasCompanions(next));
    EXPECT_FALSE(QFileInfo::exists(next + QStringLiteral(".building")));
    EXPECT_EQ(Scalar(next, QStringLiteral("select AWI_KJND from TBL_AccountWrapInfo")), QStringLiteral("2010"));
    EXPECT_EQ(HoldsTheSave(next), c.savedInOldYear);
  }
}

}  // namespace
