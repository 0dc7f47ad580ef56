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
#include "data/Messages.h"
#include "data/ProgramFolder.h"
#include "periodend/CloseProcedure.h"
#include "data/ModLog.h"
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
    const QStringList procedure{QStringLiteral("close journal written"), QStringLiteral("batch.written"),
                                QStringLiteral("close period committed"), QStringLiteral("queue.committed"),
                                QStringLiteral("close statement queued"),
                                QStringLiteral("close logged"), QStringLiteral("close log uploaded")};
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

}  // namespace
