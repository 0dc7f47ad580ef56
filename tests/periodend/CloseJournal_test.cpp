// A month close or reopen killed at any point, then the next start: the period, the management
// end's queue and the operation log are all as before or all as after, each told exactly once,
// even when the start that settles it is killed too.

#include "periodend/CloseJournal.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "accountsets/WrapRecovery.h"
#include "admin/UpdataList.h"
#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/Messages.h"
#include "data/ProgramFolder.h"
#include "periodend/CloseProcedure.h"
#include "data/ModLog.h"
#include "data/User.h"
#include "support/AppTestFolder.h"
#include "support/KillAtStep.h"

namespace {

const QString kSet = QStringLiteral("星光");

struct Facts {
  bool closed = false;
  int queued = 0;  // the operation's statements in the queue
  int logged = 0;  // its lines in the operation log
  bool journals = false;  // the close's journal or an engine journal of a side database is left
  bool operator==(const Facts&) const = default;
};

void PrintTo(const Facts& f, std::ostream* out) {
  *out << "closed " << f.closed << " queued " << f.queued << " logged " << f.logged << " journals " << f.journals;
}

struct Case {
  const char* name;
  int closedThrough;  // before the operation
  int period;         // the period it closes or reopens
  std::function<void()> run;
  QString statement;  // how the queued statement begins
  QString line;       // the operation-log line
};

class CloseJournal : public AppTestFolder {
 protected:
  void SetUp() override {
    AppTestFolder::SetUp();
    // A second supervisor closes another set, so that a journal tells whose close it was.
    ClsUser deputy;
    deputy.UserName = QStringLiteral("副主管");
    deputy.UserAuth = ClsUser::Supervisor;
    ASSERT_TRUE(deputy.Save());
    OpenSet(kSet, 2009);
    LogOn(QStringLiteral("主管"));
    ASSERT_TRUE(QDir().mkpath(ProgramFolder::UploadFolder()));
    Database::CloseConnection();
  }

  static void Arrange(int closedThrough) {
    WriteSetState(ProgramFolder::WrapFilePath(kSet, 2009), 2009, SetState{true, QStringLiteral("2009-01-01"), 2,
                                                                          closedThrough});
    auto config = Database::GetTemplateConnect(Database::ConfigKind);
    ASSERT_TRUE(config);
    ASSERT_GE(Database::ExecuteTemplate(QStringLiteral("DELETE FROM TBL_UpdateList"), *config), 0);
    QFile::remove(ModLog::GetOperationLogPath());
    QFile::remove(ModCloseJournal::Path());
  }

  // The set's year file out of reach (not a database for a while), and back.
  static void PutOutOfReach(const QString& file) {
    ASSERT_TRUE(QFile::rename(file, file + QStringLiteral(".away")));
    QFile stand(file);
    ASSERT_TRUE(stand.open(QIODevice::WriteOnly));
    stand.write("busy elsewhere");
  }
  static void BringBack(const QString& file) {
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::rename(file + QStringLiteral(".away"), file));
  }

  // The user closes or reopens a period of the set in a program killed at the step.
  void KilledBy(const QString& user, const QString& set, const std::function<void(ModClose::CloseView&)>& run,
                const char* step) {
    LogOn(user);
    Database::CloseConnection();
    const KillOutcome outcome = RunKilledAtStep(step, [&] {
      if (!OpenAsCurrentSet(set, 2009)) return;
      prompter.Answer(Msg::Yes);
      ModClose::NoCloseView view;
      run(view);
    });
    ASSERT_TRUE(outcome.killed) << step;
  }

  // 主管 closes the first period of this test's own set.
  void CloseOwnSetAsChief() {
    LogOn(QStringLiteral("主管"));
    ASSERT_TRUE(OpenAsCurrentSet(kSet, 2009));
    prompter.Answer(Msg::Yes);
    ModClose::NoCloseView view;
    ModClose::RunClose(view);
    Database::CloseConnection();
  }

  // The operation log's lines without their moment.
  static QStringList Logged() {
    QFile log(ModLog::GetOperationLogPath());
    QStringList lines;
    if (!log.open(QIODevice::ReadOnly)) return lines;
    for (const QString& line : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
      lines << line.section(QLatin1Char(','), 1);
    }
    return lines;
  }

  static QString ManagementEnd() { return ProgramFolder::DbFolder() + QStringLiteral("/admin.qzr"); }

  // The management end's database with no statistics row yet.
  static void EmptyManagementEnd() {
    QFile::remove(ManagementEnd());
    {
      QFile empty(ManagementEnd());
      ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    DbConnection db;
    ASSERT_TRUE(db.Open(ManagementEnd(), true)) << db.LastError().toStdString();
    ASSERT_GE(db.Execute(QStringLiteral("CREATE TABLE TBL_Income_Basic (CUS_Id INTEGER PRIMARY KEY, CUS_Name TEXT)")), 0);
    ASSERT_GE(db.Execute(QStringLiteral("CREATE TABLE TBL_Accountant_Stat (ACC_Name TEXT, ACC_AccountWrapName TEXT, "
                                        "ACC_Location TEXT, ACC_ReceiptFlag, ACC_BillCount, ACC_ReceiptCount, "
                                        "ACC_Industry, ACC_Year, ACC_Month)")),
              0);
  }

  // The months the management end counts: user, set and month of each statistics row.
  static std::string Counted() {
    DbConnection db;
    if (!db.Open(ManagementEnd())) return "no management end";
    const auto rows = db.Query(QStringLiteral("SELECT ACC_Name||' '||ACC_AccountWrapName||' '||ACC_Month "
                                              "FROM TBL_Accountant_Stat ORDER BY rowid"));
    QStringList counted;
    for (int row = 0; rows && row < rows->RecordCount(); ++row) counted << rows->Value(row, 0).ToString();
    return counted.join(QLatin1Char('|')).toStdString();
  }

  static Facts Read(const Case& c) {
    Facts facts;
    QString path = ProgramFolder::WrapFilePath(kSet, 2009);
    {
      auto year = Database::GetTemplateConnect(path, -1);
      facts.closed = Database::GetTemplateValue(QStringLiteral("SELECT Flag FROM TBL_Range WHERE Range=?"), *year,
                                                {c.period})
                         .ToBool();
      auto config = Database::GetTemplateConnect(Database::ConfigKind);
      facts.queued = Database::GetTemplateValue(QStringLiteral("SELECT count(*) FROM TBL_UpdateList WHERE UPL_SQL LIKE ?"),
                                                *config, {c.statement + QLatin1Char('%')})
                         .ToInt();
    }
    QFile log(ModLog::GetOperationLogPath());
    if (log.open(QIODevice::ReadOnly)) facts.logged = QString::fromUtf8(log.readAll()).count(c.line);
    facts.journals = QFile::exists(ModCloseJournal::Path()) ||
                     QFile::exists(ProgramFolder::ConfigDbPath() + QStringLiteral("-journal")) ||
                     QFile::exists(ProgramFolder::StatisticsDbPath() + QStringLiteral("-journal"));
    return facts;
  }
};

TEST_F(CloseJournal, AKilledCloseOrReopenIsToldAllOrNothingAfterTheNextStart) {
  ModClose::NoCloseView view;
  const Case cases[] = {
      {"close", 0, 1, [&view] { ModClose::RunClose(view); }, QStringLiteral("insert into TBL_Accountant_Stat"),
       QStringLiteral("账套[星光] 2009年第1期结账,成功")},
      {"reopen", 3, 3, [&view] { ModClose::RunReopen(view, 4); }, QStringLiteral("delete from TBL_Accountant_Stat"),
       QStringLiteral("账套[星光] 2009年第3期反结账,成功")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Facts before{c.closedThrough >= c.period, 0, 0, false};
    const Facts after{!before.closed, 1, 1, false};
    const QStringList steps = KillAtEveryStep(
        [&c] { Arrange(c.closedThrough); },
        [this, &c] {
          ASSERT_TRUE(OpenAsCurrentSet(kSet, 2009));
          prompter.Answer(Msg::Yes);
          c.run();
        },
        [&](const QString& step) {
          SCOPED_TRACE(step.toStdString());
          // The starts that settle it may be killed too: at their first step, then at their second.
          for (int n = 1; n <= 2; ++n) RunKilledAtStep(n, ModAccountWrap::SettleInterruptedWork);
          ModAccountWrap::SettleInterruptedWork();
          const Facts settled = Read(c);
          EXPECT_TRUE(settled == before || settled == after) << testing::PrintToString(settled);
          ModAccountWrap::SettleInterruptedWork();
          EXPECT_EQ(Read(c), settled) << "a second start changes nothing";
        });
    QStringList procedure{QStringLiteral("close journal written"), QStringLiteral("batch.written"),
                          QStringLiteral("close period committed"), QStringLiteral("queue.committed"),
                          QStringLiteral("close statement queued"),
                          QStringLiteral("close logged"), QStringLiteral("close log uploaded")};
    // The close or reopen has checked the month inside its transaction and not yet written it.
    procedure.insert(1, QLatin1String(c.name) == QLatin1String("close") ? QStringLiteral("month close checked")
                                                                        : QStringLiteral("month reopen checked"));
    EXPECT_EQ(steps.mid(steps.indexOf(procedure.first())).join(QLatin1Char('|')).toStdString(),
              procedure.join(QLatin1Char('|')).toStdString())
        << "killed between every two steps";
    Database::CloseConnection();
    EXPECT_EQ(Read(c), after) << "the run that was not killed";
  }
}

// A kill while the configuration or statistics database was opening its journal leaves one that
// holds nothing to undo; the engine passes over it on reading, and the next start removes it.
TEST_F(CloseJournal, TheStartRemovesAnEngineJournalOfASideDatabaseThatHoldsNothing) {
  for (const QString& database : {ProgramFolder::ConfigDbPath(), ProgramFolder::StatisticsDbPath()}) {
    SCOPED_TRACE(database.toStdString());
    QFile journal(database + QStringLiteral("-journal"));
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    journal.close();
    ModAccountWrap::SettleInterruptedWork();
    EXPECT_FALSE(journal.exists());
    EXPECT_TRUE(QFile::exists(database));
  }
  EXPECT_TRUE(ModUpdataList::LastQueuedId()) << "the configuration database still reads";
}

// A journal an earlier close left waiting (its start could not settle it) is told before the next
// close writes its own: settled then when it can be, kept beside and settled by a later start
// when it still cannot. Either way the management end's queue and the operation log get it once.
TEST_F(CloseJournal, AWaitingJournalIsToldBeforeTheNextCloseWritesItsOwn) {
  const QString other = QStringLiteral("月光");
  const QString otherFile = MakeSetFile(other, 2009);
  WriteSetState(otherFile, 2009, SetState{true, QStringLiteral("2009-01-01"), 2, 1});
  const QString otherLine = QStringLiteral("账套[月光] 2009年第1期结账,成功");
  const Case otherCase{"", 0, 1, {}, QStringLiteral("insert into TBL_Accountant_Stat(ACC_AccountWrapName) values(''月光''"),
                       otherLine};
  const Case ownCase{"", 0, 1, {}, QStringLiteral("insert into TBL_Accountant_Stat(ACC_Name,"),
                     QStringLiteral("账套[星光] 2009年第1期结账,成功")};
  const QString beside = ModCloseJournal::Path() + QStringLiteral(".1");
  for (const bool readableAtTheClose : {true, false}) {
    SCOPED_TRACE(readableAtTheClose ? "settled by the close" : "kept beside by the close");
    Arrange(0);
    QFile::remove(beside);
    ModCloseJournal::Entry waiting;
    waiting.operation = ModCloseJournal::Operation::Close;
    waiting.setName = other;
    waiting.year = 2009;
    waiting.period = 1;
    waiting.statement = QStringLiteral("insert into TBL_Accountant_Stat(ACC_AccountWrapName) values(''月光'')");
    waiting.logOperation = otherLine.section(QLatin1Char(','), 0, 0);
    waiting.user = QStringLiteral("主管");
    waiting.queueMark = ModUpdataList::LastQueuedId().value_or(-1);
    ASSERT_TRUE(ModCloseJournal::Write(waiting));
    // The other set's year file out of reach while the close runs: not a database for a moment.
    if (!readableAtTheClose) PutOutOfReach(otherFile);
    ModClose::NoCloseView view;
    ASSERT_TRUE(OpenAsCurrentSet(kSet, 2009));
    prompter.Answer(Msg::Yes);
    ModClose::RunClose(view);
    Database::CloseConnection();
    EXPECT_EQ(Read(ownCase), (Facts{true, 1, 1, false}));
    if (!readableAtTheClose) {
      EXPECT_EQ(Read(otherCase).queued, 0);
      EXPECT_TRUE(QFile::exists(beside));
      BringBack(otherFile);
      ModAccountWrap::SettleInterruptedWork();
    }
    const Facts told = Read(otherCase);
    EXPECT_EQ(told.queued, 1);
    EXPECT_EQ(told.logged, 1);
    EXPECT_FALSE(QFile::exists(beside));
    EXPECT_FALSE(QFile::exists(ModCloseJournal::Path()));
  }
}

// A journal that cannot be read at all is removed, and the error log says so; a close refused
// because the queue cannot be read blames the configuration database, not its journal.
TEST_F(CloseJournal, WhatCannotBeReadIsLoggedAsWhatItIs) {
  const auto errorLog = [this] { return ReadLines(QStringLiteral("Logs/20090331.log")).join(QLatin1Char('\n')); };
  const struct {
    const char* name;
    std::function<void()> make;
  } journals[] = {
      {"not a journal", [] {
         QFile file(ModCloseJournal::Path());
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         file.write("\x01\x02");
       }},
      {"a folder of its name", [] { ASSERT_TRUE(QDir().mkpath(ModCloseJournal::Path())); }},
  };
  for (const auto& j : journals) {
    SCOPED_TRACE(j.name);
    QFile::remove(PathOf(QStringLiteral("Logs/20090331.log")));
    j.make();
    ModAccountWrap::SettleInterruptedWork();
    EXPECT_TRUE(errorLog().contains(QStringLiteral("an unreadable journal: ") + ModCloseJournal::Path()));
    QDir().rmdir(ModCloseJournal::Path());
    QFile::remove(ModCloseJournal::Path());
  }

  Arrange(0);
  QFile::remove(PathOf(QStringLiteral("Logs/20090331.log")));
  {
    auto config = Database::GetTemplateConnect(Database::ConfigKind);
    ASSERT_TRUE(config);
    ASSERT_GE(Database::ExecuteTemplate(QStringLiteral("ALTER TABLE TBL_UpdateList RENAME TO TBL_UpdateList_Away"), *config), 0);
  }
  ModClose::NoCloseView view;
  ASSERT_TRUE(OpenAsCurrentSet(kSet, 2009));
  prompter.Answer(Msg::Yes);
  EXPECT_EQ(ModClose::RunClose(view), ModClose::CloseEnd::Stopped);
  EXPECT_TRUE(errorLog().contains(QStringLiteral("the queue of the configuration database cannot be read")))
      << errorLog().toStdString();
  EXPECT_FALSE(errorLog().contains(QStringLiteral("the journal cannot be written"))) << errorLog().toStdString();
}

// A close or reopen a killed program left for the next close is logged under the user who made it,
// not under the one logged on when the next close settles it.
TEST_F(CloseJournal, AJournalSettledByTheNextCloseIsLoggedUnderItsOwnUser) {
  const QString other = QStringLiteral("月光");
  const QString otherFile = MakeSetFile(other, 2009);
  const struct {
    const char* name;
    int closedThrough;
    std::function<void(ModClose::CloseView&)> run;
    QString line;
  } cases[] = {
      {"close", 0, [](ModClose::CloseView& view) { ModClose::RunClose(view); },
       QStringLiteral("副主管,账套[月光] 2009年第1期结账,成功")},
      {"reopen", 1, [](ModClose::CloseView& view) { ModClose::RunReopen(view, 2); },
       QStringLiteral("副主管,账套[月光] 2009年第1期反结账,成功")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Arrange(0);
    WriteSetState(otherFile, 2009, SetState{true, QStringLiteral("2009-01-01"), 2, c.closedThrough});
    KilledBy(QStringLiteral("副主管"), other, c.run, "close period committed");
    CloseOwnSetAsChief();
    EXPECT_EQ(Logged().join(QLatin1Char('\n')).toStdString(),
              (QStringList{c.line, QStringLiteral("主管,账套[星光] 2009年第1期结账,成功")}.join(QLatin1Char('\n')).toStdString()));
    EXPECT_FALSE(QFile::exists(ModCloseJournal::Path()));
  }
}

// A close killed once its statement was queued, whose year file is then out of reach when the next
// close replays the queue: the replay takes the statement out of the queue, and the start that
// settles the close later does not queue it again. The management end counts the month once.
TEST_F(CloseJournal, AStatementQueuedBeforeAKillReachesTheManagementEndOnceAfterAnotherReplay) {
  const QString other = QStringLiteral("月光");
  const QString otherFile = MakeSetFile(other, 2009);
  const auto close = [](ModClose::CloseView& view) { ModClose::RunClose(view); };
  const struct {
    const char* name;
    std::function<void()> leave;
  } cases[] = {
      {"killed in the close", [&] { KilledBy(QStringLiteral("副主管"), other, close, "queue.committed"); }},
      {"killed in the start that settled it",
       [&] {
         KilledBy(QStringLiteral("副主管"), other, close, "close period committed");
         ASSERT_TRUE(RunKilledAtStep("queue.committed", ModAccountWrap::SettleInterruptedWork).killed);
       }},
  };
  const QString beside = ModCloseJournal::Path() + QStringLiteral(".1");
  const std::string once = "副主管 月光 1|主管 星光 1";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Arrange(0);
    EmptyManagementEnd();
    WriteSetState(otherFile, 2009, SetState{true, QStringLiteral("2009-01-01"), 2, 0});
    c.leave();
    PutOutOfReach(otherFile);
    CloseOwnSetAsChief();
    EXPECT_TRUE(QFile::exists(beside));
    EXPECT_EQ(Counted(), once) << "the next close replayed the statement the killed close had queued";
    BringBack(otherFile);
    ModAccountWrap::SettleInterruptedWork();
    EXPECT_EQ(Counted(), once);
    EXPECT_EQ(Logged().count(QStringLiteral("副主管,账套[月光] 2009年第1期结账,成功")), 1);
    EXPECT_FALSE(QFile::exists(beside));
  }
}

}  // namespace
