// The current-set object answers from the open year file at the moment it is asked.

#include <gtest/gtest.h>

#include <QLockFile>
#include <QSysInfo>
#include <sys/file.h>

#include "accountsets/AccountWrap.h"
#include "accountsets/WrapOpen.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/ProgramFolder.h"
#include "platform/LockFiles.h"
#include "platform/StepPoints.h"
#include "support/PauseAtStep.h"
#include "support/AccountSetFolder.h"

namespace {

// Starts every test with abc of 2009 open. The base SetUp must run first, since the set is made in
// the folder it prepares.
class CurrentSetTest : public AccountSetFolder {
 protected:
  void SetUp() override {
    AccountSetFolder::SetUp();
    OpenNewSet(QStringLiteral("abc"), 2009);
  }
  // ASSERT needs a function returning void, and its failure leaves only Run, not the calling test.
  // Zero changed rows is accepted; a negative result is a failed statement.
  static void Run(const QString& sql) { ASSERT_GE(Database::ExecuteSql(sql), 0) << sql.toStdString(); }
  // Bound when the fixture is constructed, before SetUp has opened anything. That works because
  // answers are fetched at the call, and it lets one reference serve across a change of set.
  const ClsAccountWrap& set = ModAccountWrap::AccountWrap();
};

// A gap counts: with 1 and 3 closed the current period is 2, not 4. With all twelve closed the
// plain answer is 13, one past the year, while the displayable one stops at 12.
TEST_F(CurrentSetTest, CurrentPeriodIsTheLowestOpenOne) {
  struct Case {
    QList<int> closed;
    int current;     // GetCurrentRange(false)
    int displayable; // GetCurrentRange(true)
  };
  const Case cases[] = {
      {{}, 1, 1},
      {{1, 2, 3}, 4, 4},
      {{1, 3}, 2, 2},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 13, 12},
  };
  for (const Case& c : cases) {
    // The cases share one year file, so the flags are reset first. Otherwise period 2, closed by
    // the second case, would still be closed in the third and the answer would be 4.
    Run(QStringLiteral("update TBL_Range set Flag=false"));
    for (int range : c.closed) set.SetRangeTrue(range);
    EXPECT_EQ(set.GetCurrentRange(false), c.current);
    EXPECT_EQ(set.GetCurrentRange(true), c.displayable);
  }
  // The last case left all twelve periods closed, so reopening 12 alone makes it the lowest open
  // one.
  EXPECT_TRUE(set.IsRangeClosed(3));
  set.SetRangeFalse(12);
  EXPECT_FALSE(set.IsRangeClosed(12));
  EXPECT_EQ(set.GetCurrentRange(false), 12);
  EXPECT_FALSE(set.IsRangeClosed(13));  // no such period
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(CurrentSetTest, AnswersTheParametersAsStored) {
  Run(QStringLiteral("update TBL_AccountWrapInfo set AWI_ZTQYRQ='2009-04-01', AWI_KJND='2009', AWI_AccLen='4,2,2',"
                     "AWI_QYGM=2, AWI_CmpName='华信', AWI_BWBName='美元', AWI_BWBCode='USD', AWI_InitMode=1,"
                     "AWI_BillType=1, AWI_KJZD=0, AWI_HY=3, AWI_CmpAdress='110101', AWI_StartStatus=true"));
  EXPECT_EQ(set.GetStartDate(), QStringLiteral("2009-04-01"));
  EXPECT_EQ(set.GetYear(), QStringLiteral("2009"));
  EXPECT_EQ(set.GetAccLen(), QStringLiteral("4,2,2"));
  EXPECT_EQ(set.getAWI_QYGM(), 2);
  // This is the name the set was opened under in SetUp, whereas the company name below comes from
  // the row just updated.
  EXPECT_EQ(set.GetCurrentWrapName(), QStringLiteral("abc"));
  EXPECT_EQ(set.GetCurrentCmpName(), QStringLiteral("华信"));
  EXPECT_EQ(set.GetBWBName(), QStringLiteral("美元"));
  EXPECT_EQ(set.GetBWBCode(), QStringLiteral("USD"));
  EXPECT_EQ(set.GetInitMode(), 1);
  EXPECT_EQ(set.GetBillType(), 1);
  EXPECT_EQ(set.GetKJZD(), 0);
  EXPECT_EQ(set.GetHY(), 3);
  EXPECT_EQ(set.GetAWI_CmpAdress(), QStringLiteral("110101"));
  EXPECT_TRUE(set.IsStartStatusTrue());
  EXPECT_EQ(set.GetCodeJd(QStringLiteral("1502")), 2);
  EXPECT_EQ(set.GetCodeJd(QStringLiteral("1001")), 1);
  EXPECT_EQ(set.GetRatTypeByCode(QStringLiteral("RMB")), QStringLiteral("人民币"));
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(CurrentSetTest, EmptyFieldsGiveEmptyAnswersOrFailToTheCaller) {
  // NULL and the empty string must both come back as an empty answer, without a message.
  Run(QStringLiteral("update TBL_AccountWrapInfo set AWI_ZTQYRQ=NULL, AWI_AccLen='', AWI_KJND=''"));
  EXPECT_EQ(set.GetStartDate(), QString());
  EXPECT_EQ(set.GetAccLen(), QString());
  EXPECT_EQ(set.GetYear(), QString());
  EXPECT_TRUE(prompter.Texts().isEmpty());

  // A code the chart does not hold, or a quote in it, is a failed question, not broken SQL.
  EXPECT_EQ(set.GetCodeJd(QStringLiteral("9999' or '1'='1")), 0);
  // The 0 above is neither of the sides 1 and 2 that held accounts give. Pasted into the SQL as it
  // stands, the quoted text would have made the condition true for any row.
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("程序发生内部错误！")});
  prompter.Clear();

  // The currency question shows why it found nothing and answers "".
  EXPECT_EQ(set.GetRatTypeByCode(QStringLiteral("EUR")), QString());
  // An ASSERT, because the next line indexes the first message.
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_TRUE(prompter.Messages()[0].text.contains(QStringLiteral("EUR")));
  prompter.Clear();

  // Questions whose rows the program relies on fail to the caller when the row is gone.
  Run(QStringLiteral("delete from TBL_AccountWrapInfo"));
  // The two quiet questions are asked before the two that report, so the empty check between them
  // and the final count of 2 show which ones spoke.
  EXPECT_FALSE(set.IsStartStatusTrue());  // no row: false, quietly
  EXPECT_EQ(set.getAWI_QYGM(), 0);
  EXPECT_TRUE(prompter.Texts().isEmpty());
  EXPECT_EQ(set.GetHY(), 0);
  EXPECT_EQ(set.GetYear(), QString());
  EXPECT_EQ(prompter.Texts().size(), 2);
}

TEST_F(CurrentSetTest, OpeningAnotherSetChangesEveryLaterAnswer) {
  Run(QStringLiteral("update TBL_AccountWrapInfo set AWI_KJND='2009'"));
  MakeSetFile(QStringLiteral("xyz"), 2010);
  {
    // A connection of its own, limited to this block, edits xyz while the shared one stays on abc.
    DbConnection other;
    ASSERT_TRUE(other.Open(ProgramFolder::WrapFilePath(QStringLiteral("xyz"), 2010)));
    ASSERT_GE(other.Execute(QStringLiteral("update TBL_AccountWrapInfo set AWI_KJND='2010'")), 0);
    // Closes periods 1 to 5, which makes 6 the current period once xyz is open.
    ASSERT_GE(other.Execute(QStringLiteral("update TBL_Range set Flag=true where Range<=5")), 0);
  }
  // Asked before the switch, to show that making and editing xyz changed nothing for the open set.
  EXPECT_EQ(set.GetYear(), QStringLiteral("2009"));
  ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("xyz"), 2010)));
  EXPECT_EQ(set.GetYear(), QStringLiteral("2010"));
  EXPECT_EQ(set.GetCurrentRange(false), 6);
  EXPECT_EQ(set.GetCurrentWrapName(), QStringLiteral("xyz"));
}

TEST_F(CurrentSetTest, AFailedOpenKeepsThePreviousSetOpenAndCurrent) {
  // No year file was made for 2030, so the open fails after a valid set is already current.
  EXPECT_FALSE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("abc"), 2030)));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("数据库连接错误。")});
  ASSERT_NE(ModCommon::CurrentWrap(), nullptr);
  EXPECT_EQ(ModCommon::CurrentWrap()->Yeared, 2009);
  EXPECT_EQ(set.GetCurrentRange(false), 1);  // the shared connection is back on abc_2009
  EXPECT_EQ(Database::ConnectString(), ProgramFolder::WrapFilePath(QStringLiteral("abc"), 2009));
}

// Another running copy of the program holds xyz_2010: the open is refused with the set's in-use
// warning before the file is touched, and abc_2009 stays open and current.
TEST_F(CurrentSetTest, ASetAnotherRunningCopyHoldsIsRefusedAndThePreviousStaysOpen) {
  MakeSetFile(QStringLiteral("xyz"), 2010);
  const ClsWrap other(QStringLiteral("xyz"), 2010);
  const QString lockPath = ModAccountWrap::LockFilePath(other);
  // Taken before the attempt, so the comparison at the end can show that the refused open did not
  // write to the file.
  const QDateTime modified = QFileInfo(other.FullPath()).lastModified();
  // Closes just the connection, so that none is carried into the child process; abc remains the
  // current set, and the refused open must leave the connection on it.
  Database::CloseConnection();
  // The child keeps the lock object in scope while it pauses, so the lock is held during the open
  // below. The step name must be the same in both places. Its return value reaches Finish, where 0
  // confirms that the lock was really obtained.
  PausedChild holder("set lock held", 3000, [&lockPath] {
    const auto lock = Platform::TakeLockFile(lockPath);
    Platform::StepDone("set lock held");
    return lock ? 0 : 1;
  });
  ASSERT_TRUE(holder.Reached());

  EXPECT_FALSE(ModAccountWrap::OpenWrap(other));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("[xyz_2010.qzr]正在使用中，请重新登录后重试。")});
  ASSERT_FALSE(prompter.Messages().empty());
  EXPECT_EQ(prompter.Messages().front().caption, QStringLiteral("提示信息"));
  EXPECT_EQ(prompter.Messages().front().icon, Msg::Exclamation);
  ASSERT_NE(ModCommon::CurrentWrap(), nullptr);
  EXPECT_EQ(ModCommon::CurrentWrap()->Named, QStringLiteral("abc"));
  EXPECT_EQ(Database::ConnectString(), ProgramFolder::WrapFilePath(QStringLiteral("abc"), 2009));
  EXPECT_EQ(QFileInfo(other.FullPath()).lastModified(), modified);
  EXPECT_EQ(holder.Finish(), 0);
}

// Another computer's copy that the system's lock shows using the set is named in the refusal; no
// question is asked and the set open before stays open.
TEST_F(CurrentSetTest, ASetAnotherComputersRunningCopyHoldsIsRefusedNamingThatComputer) {
  MakeSetFile(QStringLiteral("xyz"), 2010);
  const ClsWrap other(QStringLiteral("xyz"), 2010);
  // flock belongs to the open file, not the process, so this second handle can play the other
  // computer's copy from within the test. It must stay open to the end, as closing it would
  // release the lock.
  QFile holder(ModAccountWrap::LockFilePath(other));
  ASSERT_TRUE(holder.open(QIODevice::ReadWrite));
  holder.write("515\nquorvane\nfar-pc\n");
  // QFile buffers writes; without the flush, the open below could read a lock file that does not
  // yet name the computer.
  holder.flush();
  // LOCK_NB makes a lock that is already taken fail at once instead of hanging the test.
  ASSERT_EQ(flock(holder.handle(), LOCK_EX | LOCK_NB), 0);

  EXPECT_FALSE(ModAccountWrap::OpenWrap(other));
  EXPECT_EQ(prompter.Texts(),
            QStringList{QStringLiteral("[xyz_2010.qzr]正在使用中，请重新登录后重试。\n使用它的计算机：far-pc")});
  ASSERT_NE(ModCommon::CurrentWrap(), nullptr);
  EXPECT_EQ(ModCommon::CurrentWrap()->Named, QStringLiteral("abc"));
}

// A set's lock another computer's copy left when it died, which nobody holds: opening the set asks,
// naming the computer and the file; yes takes the lock over and opens the set, no leaves the lock
// file and the year file alone and the set open before stays open.
TEST_F(CurrentSetTest, ASetLockAnotherComputersCopyLeftIsTakenOverOnlyWhenTheUserSaysYes) {
  MakeSetFile(QStringLiteral("xyz"), 2010);
  const ClsWrap other(QStringLiteral("xyz"), 2010);
  const QString lockPath = ModAccountWrap::LockFilePath(other);
  // The third line is the computer's name, the part the question must repeat. No lock is taken on
  // the file, so only its text speaks for another copy.
  const QByteArray left = "4242\nquorvane\nold-laptop\n";
  const QString question =
      QStringLiteral("[xyz_2010.qzr]可能正在计算机[old-laptop]上使用中，本机无法确认那里的程序是否仍在运行。\n锁文件：") +
      lockPath +
      QStringLiteral("\n如果那台计算机上的程序已经退出（例如断电或死机后留下了这个文件），可以由本机接管，打开这个账套。\n"
                     "是否接管？");
  // The marker tells a deleted lock file from an empty one.
  const auto read = [&lockPath] {
    QFile file(lockPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  };
  // No has to come first: yes leaves xyz open and its lock held, and the no round expects abc to
  // be current still.
  for (const int answer : {Msg::No, Msg::Yes}) {
    SCOPED_TRACE(answer == Msg::Yes ? "yes" : "no");
    {
      // The block closes the file, so its text is on disk before the open reads it.
      QFile file(lockPath);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(left);
    }
    const QDateTime modified = QFileInfo(other.FullPath()).lastModified();
    prompter.Clear();
    prompter.Answer(answer);

    EXPECT_EQ(ModAccountWrap::OpenWrap(other), answer == Msg::Yes);
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0].text, question);
    EXPECT_EQ(prompter.Messages()[0].buttons, Msg::YesNo);
    // The style holds several flags, so only this one is masked out. It makes the second button,
    // No, the default, and a stray Enter does not take the lock over.
    EXPECT_EQ(prompter.Messages()[0].style & Msg::DefaultButton2, Msg::DefaultButton2);
    ASSERT_NE(ModCommon::CurrentWrap(), nullptr);
    if (answer == Msg::No) {
      EXPECT_EQ(ModCommon::CurrentWrap()->Named, QStringLiteral("abc"));
      EXPECT_EQ(read(), left);
      EXPECT_EQ(QFileInfo(other.FullPath()).lastModified(), modified);
    } else {
      EXPECT_EQ(ModCommon::CurrentWrap()->Named, QStringLiteral("xyz"));
      // Index 2 is the line that read old-laptop before; after the takeover it must name this
      // machine.
      EXPECT_EQ(read().split('\n').value(2), QSysInfo::machineHostName().toUtf8());
      bool heldByAnother = false;
      // A second attempt is refused even within the same process, which shows the open set is
      // holding the lock and has not merely rewritten the file.
      EXPECT_EQ(Platform::TakeLockFile(lockPath, &heldByAnother), nullptr);
      EXPECT_TRUE(heldByAnother) << "taken over, the lock is this copy's";
    }
  }
}

// The file name is the set's name, an underscore and the year. With an empty name and year 0 both
// parts and the underscore drop out, leaving ".qzr" and not "_0.qzr".
TEST(ClsWrapTest, NamesItsFiles) {
  const ClsWrap wrap(QStringLiteral("abc"), 2009);
  EXPECT_TRUE(wrap.FullPath().endsWith(QStringLiteral("/DB/abc/abc_2009.qzr")));
  EXPECT_EQ(wrap.FUllName(), QStringLiteral("abc_2009.qzr"));
  EXPECT_EQ(ClsWrap(QString(), 0).FUllName(), QStringLiteral(".qzr"));
}

}  // namespace
