// 本月结账 opened as the accountant opens it, with the clock set: the date rule, the refusals with
// their texts, the buttons by the set's state, the reopen, and the panel's year-end labels.

#include <QDialog>
#include <QDir>
#include <QLabel>

#include "app/ui/frmBook.h"
#include "app/ui/MainCommands.h"
#include "data/ProgramFolder.h"
#include "platform/Clock.h"
#include "vouchers/ui/BillEditorFixture.h"

namespace {

const QString kConfirm = QStringLiteral("  是否进行2009年1期结账？");
const QString kDone = QStringLiteral("2009年1期结账完成。");

// Stands in for a modal window: shown, it only notes the mode it was given.
class StandIn : public QDialog {
 public:
  explicit StandIn(QStringList* modes) : modes_(modes) {}
  int exec() override {
    *modes_ << property("Mode").toString();
    return QDialog::Rejected;
  }

 private:
  QStringList* modes_;
};

class CloseWindow : public BillEditorFixture {
 protected:
  void SetUp() override {
    // The folder is as a first start leaves it: a standalone workstation's close and reopen end
    // with their own messages alone.
    BillEditorFixture::SetUp();
    StoreVoucher(1, 2);
    // Without a backup window nothing is offered; the offers have their own test.
    ModWindows::RemoveFactory(QStringLiteral("frmBackup"));
  }
  void TearDown() override {
    Platform::SetClock({});
    BillEditorFixture::TearDown();
  }

  static void SetToday(const QDate& day) {
    Platform::SetClock([day] { return QDateTime(day, QTime(9, 0)); });
  }

  struct Seen {
    bool closing = false, unClosing = false, createNew = false;
    bool openAfter = false;  // the window was still shown after the step
  };

  // Opens 本月结账 from the menu and runs `step` on it while it is shown; what the buttons were.
  Seen OnDialog(const std::function<void(QWidget*)>& step) {
    Seen seen;
    bool shown = false;
    WhenModal([&](QWidget* dialog) {
      shown = true;
      EXPECT_EQ(dialog->objectName(), QStringLiteral("frmClose"));
      EXPECT_EQ(dialog->windowTitle(), QStringLiteral("本月结账"));
      seen.closing = Child<QPushButton>(dialog, "cmdClosing")->isEnabled();
      seen.unClosing = Child<QPushButton>(dialog, "cmdUnClosing")->isEnabled();
      seen.createNew = Child<QPushButton>(dialog, "cmdCreateNew")->isEnabled();
      step(dialog);
      seen.openAfter = dialog->isVisible();
      if (seen.openAfter) QTest::keyClick(dialog, Qt::Key_F12);
    });
    QAction* action = main->MenuAction(QStringLiteral("MenuClose"));
    EXPECT_TRUE(action && action->isEnabled());
    if (action) action->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the normal pointer is back";
    return seen;
  }
  static void Click(QWidget* dialog, const char* button) {
    auto* b = Child<QPushButton>(dialog, button);
    ASSERT_TRUE(b->isEnabled()) << button;
    b->click();
  }
  static int CurrentPeriod() {
    return Value(QStringLiteral("SELECT ifnull(min(Range), 13) FROM TBL_Range WHERE Flag = 0")).toInt();
  }
  static QString BalanceRows(int period) {
    return Value(QStringLiteral("SELECT count(*) FROM TBL_Rest WHERE RST_Range = ?"), {period});
  }
  QStringList OperationLog() const { return ReadLines(QStringLiteral("DB/Config/testhost.dat")); }
};

TEST_F(CloseWindow, TheDateRulePassesOnTheLastDayAndLaterAsksEarlierInTheMonthRefusesBefore) {
  const QString notLastDay =
      QStringLiteral("本日不是当前会计期间的最后一天，结账后将无法输入当前会计期间内的凭证。确定要执行结账吗？");
  const QString before = QStringLiteral("由于本日在当前会计期间起始日期之前，所以无法进行结账。");
  const struct {
    const char* name;
    QDate today;
    std::vector<int> answers;
    QStringList texts;
    bool closed;
  } cases[] = {
      {"the period's last day", {2009, 1, 31}, {Msg::Yes}, {kConfirm, kDone}, true},
      {"a later month", {2009, 3, 31}, {Msg::Yes}, {kConfirm, kDone}, true},
      {"a later year", {2010, 1, 5}, {Msg::Yes}, {kConfirm, kDone}, true},
      {"earlier in the month, yes", {2009, 1, 15}, {Msg::Yes, Msg::Yes}, {kConfirm, notLastDay, kDone}, true},
      {"earlier in the month, no", {2009, 1, 15}, {Msg::Yes, Msg::No}, {kConfirm, notLastDay}, false},
      {"the year before", {2008, 12, 31}, {Msg::Yes}, {kConfirm, before}, false},
      {"the confirmation declined", {2009, 1, 31}, {Msg::No}, {kConfirm}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Exec(QStringLiteral("UPDATE TBL_Range SET Flag = 0"));
    Exec(QStringLiteral("DELETE FROM TBL_Rest WHERE RST_Range >= 1"));
    prompter.Clear();
    SetToday(c.today);
    for (const int answer : c.answers) prompter.Answer(answer);
    const Seen seen = OnDialog([](QWidget* dialog) { Click(dialog, "cmdClosing"); });
    EXPECT_EQ(prompter.Texts(), c.texts);
    EXPECT_EQ(CurrentPeriod(), c.closed ? 2 : 1);
    EXPECT_EQ(BalanceRows(1) != QStringLiteral("0"), c.closed);
    EXPECT_EQ(seen.openAfter, !c.closed) << "a refused or declined close leaves the window open";
  }
  // Each close wrote its line; a refused or declined one none.
  EXPECT_EQ(OperationLog().filter(QStringLiteral("账套[星光] 2009年第1期结账,成功")).size(), 4);
}

TEST_F(CloseWindow, RefusalsShowTheirTextsAndCloseNothing) {
  SetToday({2009, 1, 31});
  const struct {
    const char* name;
    std::function<void()> arrange;
    std::vector<int> answers;
    QStringList texts;
  } cases[] = {
      {"the statistics database is gone",
       [] { ASSERT_TRUE(QFile::remove(ProgramFolder::StatisticsDbPath())); },
       {},
       {QStringLiteral("无法更新数据库，请检查数据库完整性。")}},
      {"a voucher not posted", [] { StoreVoucher(2, 1); }, {Msg::Yes},
       {kConfirm, QStringLiteral("由于2009年1期尚有未过账的凭证，所以无法进行结账。")}},
      {"profit and loss not carried forward",
       [] {
         Exec(QStringLiteral("DELETE FROM TBL_BillMaster"));
         const qint32 id = StoreVoucher(3, 2);
         Exec(QStringLiteral("UPDATE TBL_BillDetail SET DTL_AccountCode = '5101' WHERE DTL_MasterId = ? AND "
                             "DTL_CreditAmount <> 0"),
              {id});
       },
       {Msg::Yes},
       {kConfirm, QStringLiteral("本期损益类科目还未全部结转，请先将所有损益类科目结转，再进行本期结账。")}},
      {"an item of a profit-and-loss account keeps a balance",
       [] {
         // The revenue moves from one department to the other: the account nets to nothing.
         Exec(QStringLiteral("DELETE FROM TBL_BillMaster"));
         Exec(QStringLiteral("INSERT OR IGNORE INTO TBL_Department (Dpt_Id, Dpt_Name) VALUES ('01', '销售部'), ('02', '管理部')"));
         Exec(QStringLiteral("UPDATE TBL_Account SET ACC_FZHS = '0100' WHERE ACC_Code = '5101'"));
         const qint32 id = StoreVoucher(3, 2);
         Exec(QStringLiteral("UPDATE TBL_BillDetail SET DTL_AccountCode = '5101', DTL_DepartmentID = "
                             "CASE WHEN DTL_DebitAmount <> 0 THEN '01' ELSE '02' END WHERE DTL_MasterId = ?"),
              {id});
       },
       {Msg::Yes},
       {kConfirm, QStringLiteral("本期损益类科目还未全部结转，请先将所有损益类科目结转，再进行本期结账。")}},
      {"the item balances cannot be read: said as such, and no word of the carry-forward",
       [] {
         Exec(QStringLiteral("DELETE FROM TBL_BillMaster"));
         Exec(QStringLiteral("ALTER TABLE TBL_FZHSRest RENAME TO TBL_FZHSRestAway"));
       },
       {Msg::Yes},
       {kConfirm, QStringLiteral("程序发生内部错误！")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(ProgramFolder::Prepare());
    prompter.Clear();
    c.arrange();
    for (const int answer : c.answers) prompter.Answer(answer);
    const Seen seen = OnDialog([](QWidget* dialog) {
      Click(dialog, "cmdClosing");
      EXPECT_FALSE(Child<QLabel>(dialog, "lblWaitWarning")->isVisible()) << "the wait label is hidden again";
    });
    EXPECT_EQ(prompter.Texts(), c.texts);
    EXPECT_TRUE(seen.openAfter);
    EXPECT_EQ(CurrentPeriod(), 1);
    EXPECT_EQ(BalanceRows(1), QStringLiteral("0"));
  }
  EXPECT_TRUE(OperationLog().filter(QStringLiteral("结账")).isEmpty());
}

TEST_F(CloseWindow, ButtonsFollowTheSetsStateAndReopenFromAClosedYearBringsBackThePanelLabels) {
  // The carry-forward window stands in, so that its label on the panel may be enabled.
  ModWindows::RegisterFactory(QStringLiteral("frmProfitLoss"), [](QWidget*) { return new QDialog; });
  auto* book = qobject_cast<frmBook*>(ModWindows::ShowChildFront(QStringLiteral("frmBook")));
  ASSERT_NE(book, nullptr);
  auto* profit = Child<QLabel>(book, "lblProfit");
  EXPECT_TRUE(profit->isEnabled());

  Seen seen = OnDialog([](QWidget*) {});
  EXPECT_TRUE(seen.closing);
  EXPECT_FALSE(seen.unClosing) << "nothing closed yet";
  EXPECT_FALSE(seen.createNew);

  Exec(QStringLiteral("UPDATE TBL_Range SET Flag = 1 WHERE Range <= 3"));
  seen = OnDialog([](QWidget*) {});
  EXPECT_TRUE(seen.closing);
  EXPECT_TRUE(seen.unClosing);
  EXPECT_FALSE(seen.createNew);

  // Period 12 closed now: the panel's year-end labels go once the window is done.
  Exec(QStringLiteral("UPDATE TBL_Range SET Flag = 1"));
  seen = OnDialog([](QWidget*) {});
  EXPECT_FALSE(seen.closing);
  EXPECT_TRUE(seen.unClosing);
  EXPECT_TRUE(seen.createNew);
  EXPECT_FALSE(profit->isEnabled());

  prompter.Answer(Msg::Yes);
  seen = OnDialog([](QWidget* dialog) { Click(dialog, "cmdUnClosing"); });
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("本会计年度已经完成结账，是否要通过反结账将期间恢复到2009年12期？"),
                                           QStringLiteral("反结账成功。")}));
  EXPECT_FALSE(seen.openAfter) << "a confirmed reopen closes the window";
  EXPECT_EQ(CurrentPeriod(), 12);
  EXPECT_TRUE(profit->isEnabled());
  EXPECT_EQ(OperationLog().filter(QStringLiteral("账套[星光] 2009年第12期反结账,成功")).size(), 1);
  ModWindows::RemoveFactory(QStringLiteral("frmProfitLoss"));
}

// 反结账 is offered once a month of this year's books is closed. A set started in April 2008 keeps
// its 2009 books from January: with January closed (current period 2) the button reopens it, as the
// reopen itself allows. Read from the start date's month alone (4 is not below 2), the button
// stayed grey until May, and January to March could not be reopened at all. In the start's own
// year the months before April hold the opening: with March closed as initialisation leaves it,
// nothing is offered.
// The status bar names the period the books stand in: a close and a reopen move it at once.
TEST_F(CloseWindow, TheStatusBarFollowsTheCloseAndTheReopen) {
  SetToday({2009, 1, 31});
  main->ShowStatusBar();
  const auto* period = main->findChild<QLabel*>(QStringLiteral("Panel2"));
  ASSERT_NE(period, nullptr);
  EXPECT_EQ(period->text(), QStringLiteral("当前期间：2009年1期"));
  const struct {
    const char* button;
    const char* shown;
  } steps[] = {{"cmdClosing", "当前期间：2009年2期"}, {"cmdUnClosing", "当前期间：2009年1期"}};
  for (const auto& step : steps) {
    prompter.Clear();
    prompter.Answer(Msg::Yes);
    OnDialog([&step](QWidget* dialog) { Click(dialog, step.button); });
    EXPECT_EQ(period->text(), QString::fromUtf8(step.shown)) << step.button;
  }
}

TEST_F(CloseWindow, TheReopenIsOfferedFromTheYearsFirstMonthOfBooks) {
  struct Case {
    const char* start;
    int closedThrough;
    bool offered;
  };
  for (const Case& c : {Case{"2008-04-01", 1, true}, Case{"2009-04-01", 3, false}, Case{"2009-04-01", 4, true}}) {
    SCOPED_TRACE(c.start + std::string(" closed through ") + std::to_string(c.closedThrough));
    Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_ZTQYRQ = ?"), {QString::fromLatin1(c.start)});
    Exec(QStringLiteral("UPDATE TBL_Range SET Flag = CASE WHEN Range <= ? THEN 1 ELSE 0 END"), {c.closedThrough});
    prompter.Clear();
    if (c.offered) prompter.Answer(Msg::Yes);
    const Seen seen = OnDialog([&c](QWidget* dialog) {
      if (c.offered) Click(dialog, "cmdUnClosing");
    });
    EXPECT_EQ(seen.unClosing, c.offered);
    if (!c.offered) {
      EXPECT_EQ(CurrentPeriod(), c.closedThrough + 1);
      continue;
    }
    const QString now = QString::number(c.closedThrough + 1);
    const QString back = QString::number(c.closedThrough);
    EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("当前期间是2009年") + now +
                                                 QStringLiteral("期，是否要通过反结账将期间恢复到2009年") + back +
                                                 QStringLiteral("期？"),
                                             QStringLiteral("反结账成功。")}));
    EXPECT_EQ(CurrentPeriod(), c.closedThrough);
  }
}

TEST_F(CloseWindow, ADeclinedReopenChangesNothing) {
  Exec(QStringLiteral("UPDATE TBL_Range SET Flag = 1 WHERE Range <= 4"));
  prompter.Answer(Msg::No);
  const Seen seen = OnDialog([](QWidget* dialog) { Click(dialog, "cmdUnClosing"); });
  EXPECT_EQ(prompter.Texts(),
            QStringList{QStringLiteral("当前期间是2009年5期，是否要通过反结账将期间恢复到2009年4期？")});
  EXPECT_TRUE(seen.openAfter);
  EXPECT_EQ(CurrentPeriod(), 5);
}

TEST_F(CloseWindow, WithoutTheUploadFolderTheCloseStandsAndTheManagementEndIsNamed) {
  ASSERT_TRUE(QDir(ProgramFolder::Path() + QStringLiteral("/upload")).removeRecursively());
  SetToday({2009, 1, 31});
  prompter.Answer(Msg::Yes);
  OnDialog([](QWidget* dialog) { Click(dialog, "cmdClosing"); });
  EXPECT_EQ(prompter.Texts(),
            (QStringList{kConfirm, kDone,
                         QStringLiteral("无法连接管理端！\r\n请打开菜单 [系统管理]－>[系统设置] 检查设置及是否能连接成功！")}));
  EXPECT_EQ(CurrentPeriod(), 2);
  EXPECT_TRUE(ReadLines(QStringLiteral("Logs/20090131.log")).join(QString()).contains(QStringLiteral("frmClose")));

  // The reopen reports any trouble after it as the close's internal error, and stands too.
  prompter.Clear();
  prompter.Answer(Msg::Yes);
  OnDialog([](QWidget* dialog) { Click(dialog, "cmdUnClosing"); });
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("当前期间是2009年2期，是否要通过反结账将期间恢复到2009年1期？"),
                                           QStringLiteral("本月结账程序发生内部错误！")}));
  EXPECT_EQ(CurrentPeriod(), 1);
}

TEST_F(CloseWindow, ABackupIsOfferedBeforeTheCloseAndBeforeTheNewYear) {
  QStringList backups;
  QStringList newYears;
  ModWindows::RegisterFactory(QStringLiteral("frmBackup"), [&backups](QWidget*) { return new StandIn(&backups); });
  ModWindows::RegisterFactory(QStringLiteral("frmCreateNew"), [&newYears](QWidget*) { return new StandIn(&newYears); });
  const QString beforeClose = QStringLiteral("在结账之前建议先做数据备份，是否现在进行备份？");
  const QString beforeNewYear = QStringLiteral("在生成新年度账套之前建议先备份原账套，是否现在进行备份？");

  // Yes shows the backup alone; the close then goes on to its own question, declined here.
  SetToday({2009, 1, 31});
  prompter.Answer(Msg::Yes);
  prompter.Answer(Msg::No);
  OnDialog([](QWidget* dialog) { Click(dialog, "cmdClosing"); });
  EXPECT_EQ(prompter.Texts(), (QStringList{beforeClose, kConfirm}));
  EXPECT_EQ(backups, QStringList{QStringLiteral("backup")});
  EXPECT_EQ(CurrentPeriod(), 1);

  // Before the new year the window offers backup and restore; No goes straight on.
  Exec(QStringLiteral("UPDATE TBL_Range SET Flag = 1"));
  for (const int answer : {Msg::Yes, Msg::No}) {
    prompter.Clear();
    backups.clear();
    prompter.Answer(answer);
    OnDialog([](QWidget* dialog) { Click(dialog, "cmdCreateNew"); });
    EXPECT_EQ(prompter.Texts(), QStringList{beforeNewYear});
    EXPECT_EQ(backups, answer == Msg::Yes ? QStringList{QString()} : QStringList{});
  }
  EXPECT_EQ(newYears.size(), 2) << "the new year is made whatever the answer";
  ModWindows::RemoveFactory(QStringLiteral("frmCreateNew"));
}

TEST_F(CloseWindow, Screenshot) {
  Exec(QStringLiteral("UPDATE TBL_Range SET Flag = 1 WHERE Range <= 2"));
  OnDialog([](QWidget* dialog) {
    const QPixmap shot = dialog->grab();
    EXPECT_FALSE(shot.isNull());
    shot.save(QDir::tempPath() + QStringLiteral("/frmClose.png"));
    // While it works: the wait label in its reserved place.
    Child<QLabel>(dialog, "lblWaitWarning")->show();
    dialog->grab().save(QDir::tempPath() + QStringLiteral("/frmClose_wait.png"));
    Child<QLabel>(dialog, "lblWaitWarning")->hide();
  });
}

}  // namespace
