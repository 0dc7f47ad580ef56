// The account-set operations killed at each of their steps, then the program started again: the
// set is always wholly in its old or wholly in its new state, and nothing half-made is listed.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "accountsets/AccountWrap.h"
#include "accountsets/FormerNames.h"
#include "accountsets/NewYear.h"
#include "accountsets/WrapCreation.h"
#include "accountsets/WrapDelete.h"
#include "accountsets/WrapFiles.h"
#include "accountsets/WrapJournal.h"
#include "accountsets/WrapOpen.h"
#include "accountsets/WrapRecovery.h"
#include "admin/UpdataList.h"
#include "data/DbConnection.h"
#include "data/DbFiles.h"
#include "data/FileHelpers.h"
#include "data/ProgramFolder.h"
#include "data/User.h"
#include "SampleEntries.h"
#include "support/AccountSetFolder.h"
#include "support/KillAtStep.h"
#include "support/OpenSet.h"

namespace {

class WrapCrashTest : public AccountSetFolder {
 protected:
  static QString Folder(const QString& set) { return ProgramFolder::WrapFolder(set); }
  static QStringList FilesIn(const QString& set) {
    return QDir(Folder(set)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }
  // Everything under DB but the program's own databases: what a restart finds.
  static QStringList Tree() {
    QStringList entries;
    const QDir db(ProgramFolder::DbFolder());
    for (const QString& name : db.entryList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
      if (name == QLatin1String("Config") || name == QLatin1String("Template") ||
          db.filePath(name) == ProgramFolder::StatisticsDbPath()) {
        continue;
      }
      entries << name;
      for (const QString& file : QDir(db.filePath(name)).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        entries << name + QLatin1Char('/') + file;
      }
    }
    return entries;
  }
  QStringList Queue() const {
    return Column(ProgramFolder::ConfigDbPath(), QStringLiteral("select UPL_SQL from TBL_UpdateList order by UPL_ID"));
  }
  void ClearQueue() const {
    DbConnection db;
    ASSERT_TRUE(db.Open(ProgramFolder::ConfigDbPath()));
    ASSERT_GE(db.Execute(QStringLiteral("delete from TBL_UpdateList")), 0);
  }
  QStringList OperationLog() const { return ReadLines(QStringLiteral("DB/Config/testhost.dat")); }
  void ClearOperationLog() const { QFile::remove(PathOf(QStringLiteral("DB/Config/testhost.dat"))); }
  // Starts from nothing but the program's own databases.
  void ClearSets() const {
    const QDir db(ProgramFolder::DbFolder());
    for (const QString& name : db.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
      if (name != QLatin1String("Config") && name != QLatin1String("Template")) ModCommon::DeleteFolder(db.filePath(name));
    }
    ModWrapJournal::Remove();
    ClearQueue();
    ClearOperationLog();
  }
  // A year file that opens and holds its set's name.
  static bool IsWholeYearFile(const QString& path, const QString& set) {
    return Scalar(path, QStringLiteral("select AWI_AccountWrapName from TBL_AccountWrapInfo")) == set;
  }
  static void NameTheYearFile(const QString& path, const QString& set) {
    DbConnection db;
    ASSERT_TRUE(db.Open(path));
    ASSERT_GE(db.Execute(QStringLiteral("update TBL_AccountWrapInfo set AWI_AccountWrapName=?"), {DbValue(set)}), 0);
  }
  void MakeNamedSet(const QString& set, std::initializer_list<int> years) const {
    for (const int year : years) NameTheYearFile(MakeSetFile(set, year), set);
    ASSERT_TRUE(QFile::copy(QFileInfo(ProgramFolder::TemplateDbPath()).path() + QStringLiteral("/commission.xlsx"),
                            Folder(set) + QLatin1Char('/') + set + QStringLiteral(".xlsx")));
  }
  QStringList UploadedLog() const { return ReadLines(QStringLiteral("upload/testhost.dat")); }
  // The work killed at each of its steps, and the start that settles it killed in turn at each of
  // its own (KillAtStep.h).
  static QStringList KillTheWorkAndItsSettling(const std::function<void()>& arrange, const std::function<void()>& work,
                                               const std::function<void(const QString& what)>& check) {
    return ::KillTheWorkAndItsSettling(arrange, work, [] { ModAccountWrap::SettleInterruptedWork(); }, check);
  }
  // What every restart must find besides the operation's own state: no journal, nothing hidden but
  // the record of the names a renamed set had.
  static void ExpectNothingLeftOver(const QString& step) {
    EXPECT_FALSE(QFile::exists(ModWrapJournal::Path())) << step.toStdString();
    for (const QString& entry : Tree()) {
      const QString name = entry.section(QLatin1Char('/'), -1);
      EXPECT_TRUE(!name.startsWith(QLatin1Char('.')) || name == QLatin1String(".former-names"))
          << entry.toStdString() << " after " << step.toStdString();
      EXPECT_FALSE(entry.contains(QLatin1String("journal"))) << entry.toStdString() << " after " << step.toStdString();
      EXPECT_FALSE(entry.contains(QLatin1String(".building"))) << entry.toStdString() << " after " << step.toStdString();
      // A killed program's log stays beside its year file, never without it.
      const QString owner = DbFiles::OwnerOf(entry);
      if (!owner.isEmpty()) {
        EXPECT_TRUE(Tree().contains(owner)) << entry.toStdString() << " after " << step.toStdString();
      }
    }
  }
};

TEST_F(WrapCrashTest, AKilledCreationLeavesNoSetOrTheWholeSet) {
  const QString name = QStringLiteral("华信商贸");
  const QString insert = QStringLiteral("insert into TBL_Income_Basic(CUS_Name) values (''华信商贸'')");
  int whole = 0;
  const QStringList steps = KillAtEveryStep([&] { ClearSets(); },
                                            [&] { ModCreateWrap::CreateWrap(SampleEntries(name)); },
                                            [&](const QString& step) {
                                              ModAccountWrap::SettleInterruptedWork();
                                              ExpectNothingLeftOver(step);
                                              if (Tree().isEmpty()) {
                                                EXPECT_TRUE(Queue().isEmpty()) << step.toStdString();
                                                return;
                                              }
                                              ++whole;
                                              EXPECT_EQ(ModAccountWrap::GetWrapList(), QStringList{name});
                                              EXPECT_EQ(FilesIn(name), (QStringList{name + QStringLiteral(".xlsx"),
                                                                                    name + QStringLiteral("_2009.qzr")}));
                                              EXPECT_TRUE(IsWholeYearFile(ProgramFolder::WrapFilePath(name, 2009), name));
                                              EXPECT_EQ(Queue(), QStringList{insert}) << step.toStdString();
                                            });
  for (const char* step : {"create.copied", "batch.written", "create.filled", "create.journal", "queue.committed",
                           "create.queued", "create.named"}) {
    EXPECT_TRUE(steps.contains(QLatin1String(step))) << step;
  }
  // Killed once the set was complete and journaled, the next start finishes it.
  EXPECT_EQ(whole, 4);
  EXPECT_EQ(ModAccountWrap::GetWrapList(), QStringList{name});
  EXPECT_EQ(Queue(), QStringList{insert});
}

// The set's record of former names changes with the rename and only with it: a kill before the
// journal leaves it as it was, every later one leaves the renamed set's record with the old name
// added once.
TEST_F(WrapCrashTest, AKilledRenameLeavesTheSetWhollyUnderOneNameToldOnce) {
  const QStringList news{
      QStringLiteral("update TBL_Accountant_Stat set ACC_AccountWrapName =''abd''where ACC_AccountWrapName=''abc''"),
      QStringLiteral("update TBL_Income_Basic set CUS_Name=''abd'' where CUS_Name = ''abc''")};
  // News of an earlier rename back and forth, not yet replayed: the same words, to be told again.
  const QString earlier = QStringLiteral("update TBL_Income_Basic set CUS_Name=''abc'' where CUS_Name = ''abd''");
  const QByteArray record = "旧名\n";
  int untouched = 0;
  const QStringList steps = KillTheWorkAndItsSettling(
      [&] {
        ClearSets();
        MakeNamedSet(QStringLiteral("abc"), {2009, 2010});
        ASSERT_TRUE(ModCommon::WriteWhole(ModAccountWrap::FormerNamesPath(QStringLiteral("abc")), record));
        ASSERT_TRUE(ModUpdataList::QueueUpdateSqls({news[1], earlier}));
      },
      [&] { ModAccountWrap::RenameWrap(QStringLiteral("abd"), ClsWrap(QStringLiteral("abc"), 2009)); },
      [&](const QString& what) {
        ExpectNothingLeftOver(what);
        if (ModAccountWrap::GetWrapList() == QStringList{QStringLiteral("abc")}) {
          // Killed before its journal: nothing of the rename was written.
          ++untouched;
          EXPECT_EQ(FilesIn(QStringLiteral("abc")),
                    (QStringList{QStringLiteral(".former-names"), QStringLiteral("abc.xlsx"), QStringLiteral("abc_2009.qzr"),
                                 QStringLiteral("abc_2010.qzr")}))
              << what.toStdString();
          EXPECT_EQ(ReadBytes(ModAccountWrap::FormerNamesPath(QStringLiteral("abc"))), record) << what.toStdString();
          EXPECT_EQ(Queue(), (QStringList{news[1], earlier})) << what.toStdString();
          EXPECT_TRUE(OperationLog().isEmpty()) << what.toStdString();
          return;
        }
        // From the journal on, every kill finishes the rename.
        EXPECT_EQ(ModAccountWrap::GetWrapList(), QStringList{QStringLiteral("abd")}) << what.toStdString();
        EXPECT_EQ(FilesIn(QStringLiteral("abd")),
                  (QStringList{QStringLiteral(".former-names"), QStringLiteral("abd.xlsx"), QStringLiteral("abd_2009.qzr"),
                               QStringLiteral("abd_2010.qzr")}));
        EXPECT_EQ(ReadBytes(ModAccountWrap::FormerNamesPath(QStringLiteral("abd"))), record + "abc\n") << what.toStdString();
        EXPECT_TRUE(IsWholeYearFile(ProgramFolder::WrapFilePath(QStringLiteral("abd"), 2010), QStringLiteral("abc")));
        EXPECT_EQ(Queue(), (QStringList{news[1], earlier, news[0], news[1]})) << what.toStdString();
        const QStringList log = OperationLog();
        ASSERT_EQ(log.size(), 1) << what.toStdString();
        EXPECT_TRUE(log[0].endsWith(QStringLiteral(",账套[abc] 变更为账套[abd] ,成功")));
        EXPECT_EQ(UploadedLog(), log) << what.toStdString();
      });
  for (const char* step : {"rename.settled", "rename.journal", "rename.recorded", "queue.committed", "rename.queued",
                           "rename.folder", "rename.file", "rename.logged"}) {
    EXPECT_TRUE(steps.contains(QLatin1String(step))) << step;
  }
  EXPECT_EQ(untouched, 1);
  EXPECT_EQ(ModAccountWrap::GetWrapList(), QStringList{QStringLiteral("abd")});
  EXPECT_EQ(Queue(), (QStringList{news[1], earlier, news[0], news[1]}));
  EXPECT_EQ(OperationLog().size(), 1);
}

TEST_F(WrapCrashTest, AKilledDeleteLeavesTheSetOrNothingLoggedOnce) {
  struct Case {
    std::initializer_list<int> years;
    int deleted;
    QStringList left;  // the set's files once the delete is done
  };
  const Case cases[] = {
      {{2009}, 2009, {}},
      {{2008, 2009}, 2009, {QStringLiteral("abc.xlsx"), QStringLiteral("abc_2008.qzr")}},
  };
  const QString stats = QStringLiteral("delete from TBL_Accountant_Stat where ACC_AccountWrapName =''abc''");
  for (const Case& c : cases) {
    const bool wholeSet = c.left.isEmpty();
    QStringList before;
    const QStringList steps = KillTheWorkAndItsSettling(
        [&] {
          ClearSets();
          MakeNamedSet(QStringLiteral("abc"), c.years);
          before = FilesIn(QStringLiteral("abc"));
          prompter.Answer(Msg::Yes);
        },
        [&] { ModAccountWrap::DeleteWrap(ClsWrap(QStringLiteral("abc"), c.deleted)); },
        [&](const QString& what) {
          ExpectNothingLeftOver(what);
          const QStringList files = FilesIn(QStringLiteral("abc"));
          if (files == before) {
            EXPECT_TRUE(OperationLog().isEmpty()) << what.toStdString();
            return;
          }
          EXPECT_EQ(files, c.left) << what.toStdString();
          const QStringList log = OperationLog();
          ASSERT_EQ(log.size(), 1) << what.toStdString();
          EXPECT_TRUE(log[0].endsWith(QStringLiteral(",删除账套[abc],成功"))) << what.toStdString();
          EXPECT_EQ(UploadedLog(), log) << what.toStdString();
          EXPECT_EQ(Queue(), wholeSet ? QStringList{stats} : QStringList()) << what.toStdString();
        });
    for (const char* step : {"delete.journal", "delete.hidden", "delete.logged", "delete.told"}) {
      EXPECT_TRUE(steps.contains(QLatin1String(step))) << step;
    }
    EXPECT_EQ(steps.contains(QLatin1String("queue.committed")), wholeSet);
    EXPECT_EQ(FilesIn(QStringLiteral("abc")), c.left);
    EXPECT_EQ(ModAccountWrap::GetWrapList().isEmpty(), wholeSet);
    EXPECT_EQ(OperationLog().size(), 1);
  }
}

TEST_F(WrapCrashTest, AKilledNewYearLeavesNoPartOfTheNewFile) {
  const QString next = ProgramFolder::WrapFilePath(QStringLiteral("abc"), 2010);
  const QStringList steps = KillAtEveryStep(
      [&] {
        ClearSets();
        const QString path = MakeSetFile(QStringLiteral("abc"), 2009);
        // A closed year: only a closed year is carried into the next.
        WriteSetState(path, 2009, SetState{true, QStringLiteral("2009-01-01"), 2, 12});
      },
      [&] {
        // The set is opened in the child: a connection must not cross the fork.
        if (!ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("abc"), 2009))) return;
        QString why;
        ModNewYear::CreateNew(QStringLiteral("abc"), false, &why);
      },
      [&](const QString& step) {
        // The killed program's lock on the open year is left behind; the start removes it, and it
        // marks the year in use no longer.
        const QString lock = ModAccountWrap::LockFilePath(ClsWrap(QStringLiteral("abc"), 2009));
        EXPECT_TRUE(QFile::exists(lock)) << step.toStdString();
        ModAccountWrap::SettleInterruptedWork();
        ExpectNothingLeftOver(step);
        EXPECT_FALSE(QFile::exists(lock)) << step.toStdString();
        EXPECT_NE(ModAccountWrap::HoldWrap(ClsWrap(QStringLiteral("abc"), 2009), QStringLiteral("删除这个账套")), nullptr)
            << step.toStdString();
        EXPECT_FALSE(DbFiles::HasCompanions(next)) << step.toStdString();
        if (QFile::exists(next)) {
          EXPECT_EQ(Scalar(next, QStringLiteral("select AWI_KJND from TBL_AccountWrapInfo")), QStringLiteral("2010"))
              << step.toStdString();
        }
      });
  for (const char* step : {"newyear.copied", "newyear.emptied", "newyear.prepared"}) {
    EXPECT_TRUE(steps.contains(QLatin1String(step))) << step;
  }
  EXPECT_EQ(Scalar(next, QStringLiteral("select AWI_KJND from TBL_AccountWrapInfo")), QStringLiteral("2010"));
}

TEST_F(WrapCrashTest, ACreationOnAFullDiskLeavesNoFolder) {
  // A file-size limit makes every write past it fail, as a full disk does; in a child, so that
  // the limit ends with it.
  const qint64 templateSize = QFileInfo(ProgramFolder::TemplateDbPath()).size();
  for (const qint64 limit : {templateSize / 2, templateSize - 1}) {
    ClearSets();
    const pid_t child = fork();
    if (child == 0) {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit size{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
      setrlimit(RLIMIT_FSIZE, &size);
      const bool created = ModCreateWrap::CreateWrap(SampleEntries(QStringLiteral("abc"))) == ModCreateWrap::Outcome::Created;
      _exit(created ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << limit;
    EXPECT_TRUE(Tree().isEmpty()) << Tree().join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(QFile::exists(ModWrapJournal::Path()));
    EXPECT_TRUE(Queue().isEmpty());
  }
}

TEST_F(WrapCrashTest, AnOperationThatCannotBeFinishedKeepsWhatItBuilt) {
  // A creation journaled and killed, whose name was taken meanwhile: the start cannot finish it,
  // and keeps the journal and the built set for a later start instead of removing them.
  const QString building = ModAccountWrap::CreatingFolder(QStringLiteral("abc"));
  QDir().mkpath(building);
  ASSERT_TRUE(QFile::copy(ProgramFolder::TemplateDbPath(), building + QStringLiteral("/abc_2009.qzr")));
  MakeSetFile(QStringLiteral("abc"), 2009);
  ASSERT_TRUE(ModWrapJournal::Write({ModWrapJournal::Operation::Create, QStringLiteral("abc"), QString(), 2009, true, QString()}));
  ModAccountWrap::SettleInterruptedWork();
  EXPECT_TRUE(QFile::exists(ModWrapJournal::Path()));
  EXPECT_TRUE(QFile::exists(building + QStringLiteral("/abc_2009.qzr")));
}

TEST_F(WrapCrashTest, AWaitingOperationHoldsBackEveryOtherUntilTheNextStartFinishesIt) {
  // A rename left half done: the journal waits for the next start. A creation, rename or delete in
  // between would put its own journal in its place, and the half-renamed set would never be finished.
  MakeNamedSet(QStringLiteral("abc"), {2009});
  MakeNamedSet(QStringLiteral("xyz"), {2009});
  ASSERT_TRUE(ModWrapJournal::Write({ModWrapJournal::Operation::Rename, QStringLiteral("abc"), QStringLiteral("abd"), 0,
                                     true, QStringLiteral("张会计")}));
  const auto journal = [] {
    QFile file(ModWrapJournal::Path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  const QByteArray waiting = journal();
  ASSERT_FALSE(waiting.isEmpty());
  const std::function<bool()> attempts[] = {
      [] { return ModCreateWrap::CreateWrap(SampleEntries(QStringLiteral("新账套"))) == ModCreateWrap::Outcome::Failed; },
      [] { return !ModAccountWrap::RenameWrap(QStringLiteral("xyz2"), ClsWrap(QStringLiteral("xyz"), 2009)); },
      [] { return ModAccountWrap::DeleteWrap(ClsWrap(QStringLiteral("xyz"), 2009)) == ModAccountWrap::DeleteResult::Refused; },
  };
  for (const auto& attempt : attempts) {
    prompter.Clear();
    prompter.Answer(Msg::No);  // keep it for the next start
    EXPECT_TRUE(attempt());
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0].text,
              QStringLiteral("上一次的账套操作（账套[abc]更名为[abd]）还没有完成，重新启动系统时将继续完成。\n"
                             "是否放弃完成它，继续现在的操作？"));
    EXPECT_EQ(prompter.Messages()[0].buttons, Msg::YesNo);
    EXPECT_EQ(journal(), waiting);
  }
  EXPECT_EQ(ModAccountWrap::GetWrapList(), (QStringList{QStringLiteral("abc"), QStringLiteral("xyz")}));

  // The next start finishes it before anyone logs on; the log names who started it.
  ModCommon::ClearCurrentUser();
  ModAccountWrap::SettleInterruptedWork();
  EXPECT_FALSE(ModWrapJournal::Waiting());
  EXPECT_EQ(ModAccountWrap::GetWrapList(), (QStringList{QStringLiteral("abd"), QStringLiteral("xyz")}));
  EXPECT_TRUE(OperationLog().value(0).endsWith(QStringLiteral(",张会计,账套[abc] 变更为账套[abd] ,成功")))
      << OperationLog().value(0).toStdString();
}

TEST_F(WrapCrashTest, AWaitingOperationThatNoStartCanFinishMayBeGivenUp) {
  // Kept for ever, a journal no start can finish would hold back every set operation for good.
  MakeNamedSet(QStringLiteral("xyz"), {2009});
  ASSERT_TRUE(ModWrapJournal::Write({ModWrapJournal::Operation::Rename, QStringLiteral("abc"), QStringLiteral("abd"), 0,
                                     true, QString()}));
  prompter.Answer(Msg::Yes);
  EXPECT_TRUE(ModAccountWrap::RenameWrap(QStringLiteral("xyz2"), ClsWrap(QStringLiteral("xyz"), 2009)));
  EXPECT_FALSE(ModWrapJournal::Waiting());
  EXPECT_EQ(ModAccountWrap::GetWrapList(), QStringList{QStringLiteral("xyz2")});
}

TEST_F(WrapCrashTest, TheListShowsOnlyFoldersThatHoldAYearFile) {
  MakeSetFile(QStringLiteral("abc"), 2009);
  QDir().mkpath(Folder(QStringLiteral("empty")));
  QDir().mkpath(ModAccountWrap::CreatingFolder(QStringLiteral("half")));
  QFile::copy(ProgramFolder::TemplateDbPath(), ModAccountWrap::CreatingFolder(QStringLiteral("half")) +
                                                   QStringLiteral("/half_2009.qzr"));
  QDir().mkpath(ModAccountWrap::DeletingFolder(QStringLiteral("gone")));
  EXPECT_EQ(ModAccountWrap::GetWrapList(), QStringList{QStringLiteral("abc")});
  ModAccountWrap::SettleInterruptedWork();
  EXPECT_FALSE(QFileInfo::exists(ModAccountWrap::CreatingFolder(QStringLiteral("half"))));
  EXPECT_FALSE(QFileInfo::exists(ModAccountWrap::DeletingFolder(QStringLiteral("gone"))));
  EXPECT_TRUE(QFileInfo::exists(Folder(QStringLiteral("empty"))));  // not ours to remove
}

// What a killed restore, schema upgrade, backup or journal write was still making goes at the next start; every
// whole file stays, the user's own first among them.
TEST_F(WrapCrashTest, TheStartRemovesTheCopiesAKilledRunWasMakingAndKeepsEveryWholeFile) {
  MakeSetFile(QStringLiteral("演示"), 2009);
  const struct {
    const char* file;  // below the program folder
    bool stays;
  } cases[] = {
      {"DB/演示/演示_2009.qzr", true},
      {"DB/演示/演示_2009.qzr.restoring", false},
      {"DB/演示/演示_2009.qzr.restoring-wal", false},
      {"DB/演示/演示_2009.qzr.restoring.new", false},
      {"DB/演示/演示_2009.qzr.restoring.new-journal", false},
      {"DB/演示/演示_2010.qzr.building", false},
      {"DB/演示/演示_2010.qzr.building.new-journal", false},
      // A year file copied in by an import or a new set, and a workbook copied beside the backups.
      {"DB/演示/演示_2008.qzr.part", false},
      {"DB/演示/演示_2008.qzr.part.new", false},
      {"Back/演示/.演示.xlsx.Q1w2E3.tmp", false},
      // A saved sheet's workbook waits for the set's next opening; a user's file only ends alike.
      {"DB/演示/演示.xlsx.2009.new", true},
      {"DB/演示/年报.part", true},
      {"Backup/20090331102030.part/演示/演示_2009.qzr", false},
      {"Backup/20090331102030.part/演示/演示_2009.qzr.part.new", false},
      {"Backup/20090331102029/演示/演示_2009.qzr", true},
      {"Backup/20090331102029/演示/演示.xlsx", true},
      {"Backup/20090331102028.part/演示/演示_2009.qzr.new", false},
      {"Backup/20090331102028.part/演示/演示_2009.qzr.new-journal", false},
      // Backup is the user's too: only the stamped folders being built are the program's.
      {"Backup/我的备份/说明.new", true},
      {"Backup/我的备份/旧账.part", true},
      {"Backup/我的.part/说明.txt", true},
      {"Backup/2009年.part/说明.txt", true},
      {"Back/演示/[20090331102030]演示.bak", true},
      {"Back/演示/DB_Back.txt", true},
      // A copy being built beside the backups is the program's only when a backup's note names
      // it (the backups' own tests kill them there).
      {"Back/演示/年报.part", true},
      {"Back/演示/[20090331102031]演示.bak.part.new", true},
      // Notes and lists whose rewrite a kill cut off before it took their place.
      {"DB/..wrap-journal.chpBgC.tmp", false},
      {"DB/..close-journal.x0Y1z2.tmp", false},
      {"Back/演示/.DB_Back.pending.AbC123.tmp", false},
      {"Back/演示/.DB_Back.txt.q9W8e7.tmp", false},
      // The same of the program's files beside the sets: the mark of the folder's permissions, the
      // operation log's copy for the management end, the record of an upgrade from a drive. Each
      // file stays as it was.
      {"DB/Config/.modes.txt.Rt5Yu6.tmp", false},
      {"DB/Config/modes.txt", true},
      {"upload/.testhost.dat.Rt5Yu6.tmp", false},
      {"upload/testhost.dat", true},
      {"Update/download/.drive.txt.Rt5Yu6.tmp", false},
      {"Update/download/drive.txt", true},
      // Another computer's copy of its own log, which it may be writing now.
      {"upload/.otherhost.dat.Rt5Yu6.tmp", true},
      // Names only alike: the user's own.
      {"DB/.close-journal.x0Y1z2", true},
      {"Back/演示/DB_Back.txt.backup", true},
      {"Back/演示/DB_Back.txt.old", true},
      {"Back/演示/DB_Back.txt.2009年备份", true},
      {"Back/演示/.DB_Back.txt.q9W8e7.tmp.keep", true},
      {"DB/Config/.modes.txt.Rt5Yu6", true},
      {"upload/.testhost.dat.Rt5Yu6.tmp.keep", true},
  };
  for (const auto& c : cases) {
    const QString path = PathOf(QString::fromUtf8(c.file));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    if (QFileInfo::exists(path)) continue;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("bytes");
  }
  const QByteArray mark = ReadBytes(ProgramFolder::ModesMarkPath());
  ModAccountWrap::SettleInterruptedWork();
  for (const auto& c : cases) {
    EXPECT_EQ(QFileInfo::exists(PathOf(QString::fromUtf8(c.file))), c.stays) << c.file;
  }
  EXPECT_EQ(ReadBytes(ProgramFolder::ModesMarkPath()), mark);
  EXPECT_EQ(ReadBytes(PathOf(QStringLiteral("upload/testhost.dat"))), QByteArray("bytes"));
  // A safety copy of which nothing was whole goes with its folder; the user's folders stay, empty or not.
  EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("Backup/20090331102030.part"))));
  EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("Backup/20090331102028.part"))));
  ASSERT_TRUE(QDir().mkpath(PathOf(QStringLiteral("Backup/空的"))));
  ModAccountWrap::SettleInterruptedWork();
  EXPECT_TRUE(QFileInfo::exists(PathOf(QStringLiteral("Backup/空的"))));
}

}  // namespace
