/*
 * Drives the first page of a set still being prepared, from its clickable words to the end of
 * initialisation. Each test calls Start for April 2009, finds the page or window it needs, and
 * acts on it with clicks, typed figures or rows written straight into the tables. Results are read
 * back from the prompter's texts, the stored balances, the set's status and the windows still
 * loaded. Answers to prompts must be queued before the click that raises them, since the whole
 * exchange runs inside that click. Opening balances sit in period 3, the last one before the
 * starting month.
 */
#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "opening/ui/OpeningWindowFixture.h"
#include "accountsets/AccountWrap.h"
#include "data/Messages.h"
#include "opening/EndInitialisation.h"
#include "app/ui/frmInitial.h"

namespace {

class InitialPage : public OpeningWindowFixture {
 protected:
  static bool Enabled(QWidget* page, const char* name) {
    return page->findChild<QLabel*>(QString::fromLatin1(name))->isEnabled();
  }
  // Returns the page inside the active subwindow, not the frame around it, so that object names
  // can be compared; null when there is no MDI area or nothing in it is active.
  static QWidget* Active() {
    QMdiArea* area = ModWindows::MdiArea();
    return area && area->activeSubWindow() ? area->activeSubWindow()->widget() : nullptr;
  }
};

TEST_F(InitialPage, IsTheFirstPageOfASetUnderPreparationAndItsWordsFollowTheRole) {
  Start(QStringLiteral("2009-04-01"));
  QWidget* first = Active();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->objectName(), QStringLiteral("frmInitial"));
  EXPECT_EQ(first->windowTitle(), QStringLiteral("初始设置"));
  EXPECT_FALSE(first->findChild<QLabel*>(QStringLiteral("lblWrap"))->isVisible());
  const struct {
    const char* user;
    bool enabled;
  } cases[] = {{"管理员", false}, {"输入员", true}, {"审核员", false}, {"主管", true}};
  for (const auto& c : cases) {
    LogOn(QString::fromUtf8(c.user));
    // A fresh page is built after each logon, so its words are set for the role just given. It is
    // never shown, which does not matter because isEnabled does not depend on visibility.
    frmInitial page;
    for (const char* word : {"lblAccount", "lblBalance", "lblRate", "lblEndInit"}) {
      EXPECT_EQ(Enabled(&page, word), c.enabled) << c.user << " " << word;
    }
  }
}

// Each word is clicked on the same page, which stays loaded behind the windows it opens; the check
// is on the active subwindow, so a window that was loaded but left at the back would fail.
TEST_F(InitialPage, TheChartAndTheCurrencyWordsBringTheirWindowsForward) {
  Start(QStringLiteral("2009-04-01"));
  QWidget* page = ModWindows::FindLoaded(QStringLiteral("frmInitial"));
  ASSERT_NE(page, nullptr);
  const struct {
    const char* word;
    const char* window;
  } cases[] = {{"lblAccount", "frmAccountantInfo"}, {"lblRate", "frmRateShow"}};
  for (const auto& c : cases) {
    QTest::mouseClick(page->findChild<QLabel*>(QString::fromLatin1(c.word)), Qt::LeftButton);
    QApplication::processEvents();
    QWidget* active = Active();
    ASSERT_NE(active, nullptr) << c.word;
    EXPECT_EQ(active->objectName(), QString::fromLatin1(c.window)) << c.word;
  }
}

// The window is open with the cash row stored and the capital still being typed: ending the
// initialisation stores and rolls up what is typed before it judges the trial balance.
TEST_F(InitialPage, EndingInitialisationJudgesWhatIsTypedAndStartsTheSet) {
  const QString kOfferBackup = QStringLiteral("在结束初始化之前建议先做数据备份，是否现在进行备份？");
  const struct {
    const char* capital;
    QStringList messages;
    bool started;
  } cases[] = {
      // 1002 800.00 against capital 700.00: the refusal gives both totals and what is out.
      {"700",
       {kOfferBackup, Opening::ConfirmEndText(),
        QStringLiteral("初始余额试算表不平衡，不能结束初始化。\n期初余额：借方合计 800.00，贷方合计 700.00，差额 100.00。")},
       false},
      {"800", {kOfferBackup, Opening::ConfirmEndText(), QStringLiteral("已结束初始化。")}, true},
  };
  for (const auto& c : cases) {
    // Each case starts from a new set, because the balanced one closes periods and unloads the
    // page.
    Start(QStringLiteral("2009-04-01"));
    frmInitialData* window = OpenFromPage();
    ASSERT_NE(window, nullptr);
    SpreadGrid* grid = Grid(window, "fpSpread1");
    Cursor(grid, RowOf(grid->Model(), QStringLiteral("100201")), 7);
    Type(QStringLiteral("800"));
    Cursor(grid, RowOf(grid->Model(), QStringLiteral("3101")), 7);
    Type(QString::fromLatin1(c.capital));
    // The capital must still be in the cell editor here. If it had already been committed, the
    // test would no longer show that ending the initialisation takes in unfinished typing.
    ASSERT_TRUE(grid->IsEditing());

    QWidget* page = ModWindows::FindLoaded(QStringLiteral("frmInitial"));
    ASSERT_NE(page, nullptr);
    prompter.Clear();
    // Answers are used in the order the prompts appear: No to the backup offer, then Yes to the
    // confirmation.
    prompter.Answer(Msg::No);  // no backup now
    prompter.Answer(Msg::Yes);
    QTest::mouseClick(page->findChild<QLabel*>(QStringLiteral("lblEndInit")), Qt::LeftButton);
    QApplication::processEvents();
    // processEvents does not carry out deleteLater requests made at this level, so they are forced
    // here before the windows are looked up.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(prompter.Texts(), c.messages) << c.capital;
    // The typed capital is stored in both cases: the refusal at 700 still keeps the 700.
    EXPECT_EQ(Stored(QStringLiteral("RST_CreditAmountQM"), QStringLiteral("3101"), 3).toDouble(),
              QString::fromLatin1(c.capital).toDouble());
    // The 800 was typed on 100201 and is read from its parent 1002, which shows the roll-up.
    EXPECT_EQ(Stored(QStringLiteral("RST_DebitAmountQM"), QStringLiteral("1002"), 3).toDouble(), 800);
    const ClsAccountWrap& set = ModAccountWrap::AccountWrap();
    EXPECT_EQ(set.IsStartStatusTrue(), c.started);
    for (int period = 1; period <= 4; ++period) {
      // With an April start, periods 1 to 3 become closed and 4 stays open; after a refusal all
      // four are open.
      EXPECT_EQ(set.IsRangeClosed(period), c.started && period < 4) << c.capital << " period " << period;
    }
    // Both windows go when the set starts and both stay after a refusal, so that the figures can
    // be corrected.
    EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmInitial")) == nullptr, c.started);
    EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmInitialData")) == nullptr, c.started);
    if (c.started) {
      ASSERT_NE(Active(), nullptr);
      EXPECT_EQ(Active()->objectName(), QStringLiteral("frmBook"));
    }
    AppWindows::CloseAll();
  }
}

// The backup offered before the end: once it is done, the window says how to go on to the end (its
// 取消 would read as giving the end up) and keeps the size it opened with.
TEST_F(InitialPage, TheBackupBeforeTheEndSaysHowToGoOnAndKeepsItsSize) {
  Start(QStringLiteral("2009-04-01"));
  QWidget* page = ModWindows::FindLoaded(QStringLiteral("frmInitial"));
  ASSERT_NE(page, nullptr);
  QSize opened;
  QSize backedUp;
  QString line;
  QString button;
  // The click on lblEndInit does not return while the backup dialog is up, so the dialog has to be
  // worked from a timer that fires inside its event loop.
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal->objectName() != QLatin1String("frmBackup")) return;
    // Stopped before anything is clicked: the steps below process events, and another tick would
    // run them a second time on the same dialog.
    poll.stop();
    // The size is only taken once the window is on screen, when its layout has settled.
    static_cast<void>(QTest::qWaitForWindowExposed(modal));
    opened = modal->size();
    QTest::mouseClick(modal->findChild<QCheckBox*>(QStringLiteral("chkLocal")), Qt::LeftButton);
    prompter.Answer(Msg::OK);  // 开始本地备份。
    QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("cmdBackup")), Qt::LeftButton);
    QApplication::processEvents();
    // Read after events are processed, so a resize caused by the new text would show up here.
    backedUp = modal->size();
    line = modal->findChild<QLabel*>(QStringLiteral("lblstate"))->text();
    auto* goOn = modal->findChild<QPushButton*>(QStringLiteral("cmdCancel"));
    button = goOn->text();
    AppWindows::Screenshot(modal, QStringLiteral("frmBackup-before-the-end"));
    // Queued before the dialog is left, because the confirmation follows as soon as it closes. No
    // keeps the set unstarted, as the last check expects.
    prompter.Answer(Msg::No);  // 是否结束初始化？
    QTest::mouseClick(goOn, Qt::LeftButton);
  });
  poll.start();
  prompter.Clear();
  prompter.Answer(Msg::Yes);  // back up now
  QTest::mouseClick(page->findChild<QLabel*>(QStringLiteral("lblEndInit")), Qt::LeftButton);
  QApplication::processEvents();
  poll.stop();
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("在结束初始化之前建议先做数据备份，是否现在进行备份？"),
                                           QStringLiteral("开始本地备份。"), QStringLiteral("备份完成。"),
                                           Opening::ConfirmEndText()}));
  EXPECT_EQ(line, QStringLiteral("备份完成。点击“继续”接着结束初始化。"));
  EXPECT_EQ(button, QStringLiteral("继续(&C)"));
  // A default QSize is invalid, so this fails if the dialog never came up; without it two
  // untouched sizes would compare equal.
  EXPECT_TRUE(opened.isValid());
  EXPECT_EQ(backedUp, opened);
  EXPECT_FALSE(ModAccountWrap::AccountWrap().IsStartStatusTrue());
}

// 2121 is kept by parties and departments, and its departments carry 200.00 of its 300.00: the
// refusal names it on a second line, in the words of the opening-balance window's warning.
TEST_F(InitialPage, TheRefusalForItemsThatDisagreeNamesTheAccount) {
  Start(QStringLiteral("2009-04-01"));
  Exec(QStringLiteral("UPDATE TBL_Account SET ACC_FZHS = '1100' WHERE ACC_Code = '2121'"));
  Exec(QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_CreditAmountQC, RST_CreditAmountQM) "
                      "VALUES ('2121', 3, 300, 300)"));
  // The type 1 row matches the account's 300, while the type 2 row holds 200 and leaves 100
  // unaccounted for.
  Exec(QStringLiteral("INSERT INTO TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range, CSR_CreditAmountQC, "
                      "CSR_CreditAmountQM) VALUES ('2121', 1, 'C1', 3, 300, 300), ('2121', 2, 'D1', 3, 200, 200)"));
  QWidget* page = ModWindows::FindLoaded(QStringLiteral("frmInitial"));
  ASSERT_NE(page, nullptr);
  prompter.Clear();
  QTest::mouseClick(page->findChild<QLabel*>(QStringLiteral("lblEndInit")), Qt::LeftButton);
  QApplication::processEvents();
  // The refusal is the only text expected: neither the backup offer nor the confirmation comes
  // before it, which is why no answers are queued.
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("当前科目下设的核算项目数据不平衡!不能结束初始化!\n"
                                                         "科目2121下设的核算项目数据不平衡!")});
  EXPECT_FALSE(ModAccountWrap::AccountWrap().IsStartStatusTrue());
}

// The asset card editor and the chart editors may both have left word: the chart change is not
// dropped for the asset one.
TEST_F(InitialPage, AnActivationWithBothFlagsStillFollowsTheChart) {
  Start(QStringLiteral("2009-04-01"));
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  // Written straight to the table, so the open window learns of 100101 only through the flag set
  // below.
  Exec(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC, ACC_JD, ACC_BZ) VALUES ('100101', '备用金', 2, 1, 'RMB')"));
  window->setProperty("ShowGDZCSpread", true);
  window->setProperty("NeedRefresh", true);
  // Called directly with both flags set, so the outcome does not depend on the window system
  // delivering an activation.
  window->OnActivated();
  EXPECT_GT(RowOf(Grid(window, "fpSpread1")->Model(), QStringLiteral("100101")), 0);
  // Both flags must be cleared by the one activation, or the next would repeat the work.
  EXPECT_FALSE(window->property("NeedRefresh").toBool());
  EXPECT_FALSE(window->property("ShowGDZCSpread").toBool());
}

}  // namespace
