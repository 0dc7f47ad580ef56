/*
 * Tests the pages frmBook and frmSystem through their child labels: which are enabled, what a
 * click or hover does and where they stand. What a page offers depends on state outside it, namely
 * the logged-on role and the window factories registered in ModWindows. A test of the labels
 * therefore sets up both before it builds the page, and after a later logon calls SetMenu so that
 * the labels are worked out again. The highlight kept by ModMenuFocus is shared between pages in
 * the same way.
 */
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "app/ui/frmBook.h"
#include "app/ui/frmSystem.h"
#include "app/ui/MainCommands.h"
#include "app/ui/MenuFocus.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Database.h"
#include "support/AppTestFolder.h"

namespace {

class Pages : public AppTestFolder {
 protected:
  void SetUp() override {
    AppTestFolder::SetUp();
    OpenSet(QStringLiteral("星光"), 2009, SetState{true, QStringLiteral("2009-01-01"), 2, 2});
  }
  // Factories outlive a test, so each one registered by the tests of this fixture is taken out
  // again. This matters most for frmTrialBalanceSearch, whose lambda holds a reference to a local
  // counter that is gone once its test ends.
  void TearDown() override {
    ModWindows::RemoveFactory(QStringLiteral("frmBillSearch"));
    ModWindows::RemoveFactory(QStringLiteral("frmUserList"));
    ModWindows::RemoveFactory(QStringLiteral("frmDownload"));
    ModWindows::RemoveFactory(QStringLiteral("frmTrialBalanceSearch"));
    ModWindows::RemoveFactory(QStringLiteral("frmTrialBalance"));
    AppTestFolder::TearDown();
  }
  static bool Enabled(QWidget* page, const char* name) {
    return page->findChild<QLabel*>(QString::fromLatin1(name))->isEnabled();
  }
  // sendEvent delivers the move synchronously, so its effect can be checked on the next line, and
  // the real mouse pointer plays no part.
  static void Hover(QWidget* w) {
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
  }
};

TEST_F(Pages, BookLabelsFollowTheRoleAndTheWindowsThatExist) {
  // Which windows exist is this test's choice, whatever an earlier test in the process registered.
  ModWindows::RegisterFactory(QStringLiteral("frmBillSearch"), [](QWidget*) { return new QWidget; });
  ModWindows::RemoveFactory(QStringLiteral("frmBillNew"));
  ModWindows::RemoveFactory(QStringLiteral("frmTrialBalanceSearch"));
  LogOn(QStringLiteral("审核员"));
  frmBook page;
  EXPECT_EQ(page.windowTitle(), QStringLiteral("账务处理"));
  EXPECT_TRUE(Enabled(&page, "lblBillCheck"));
  EXPECT_FALSE(Enabled(&page, "lblBillNew"));
  EXPECT_FALSE(Enabled(&page, "lblBalance"));
  LogOn(QStringLiteral("输入员"));
  page.SetMenu();
  EXPECT_TRUE(Enabled(&page, "lblModifyBill"));
  EXPECT_FALSE(Enabled(&page, "lblBillNew")) << "no voucher window is registered";
  EXPECT_FALSE(Enabled(&page, "lblBillCheck"));
}

TEST_F(Pages, ABookLabelLeavesTheOpenReportWhereTheMenuClosesIt) {
  int asked = 0;
  ModWindows::RegisterFactory(QStringLiteral("frmTrialBalanceSearch"), [&asked](QWidget*) {
    ++asked;
    auto* query = new QDialog;
    query->setObjectName(QStringLiteral("frmTrialBalanceSearch"));
    // The zero timer fires once an event loop runs, which for a modal dialog is its own loop.
    // Without it the click would wait for a user.
    QTimer::singleShot(0, query, &QDialog::reject);
    return query;
  });
  ModWindows::RegisterFactory(QStringLiteral("frmTrialBalance"), [](QWidget*) {
    auto* report = new QWidget;
    report->setObjectName(QStringLiteral("frmTrialBalance"));
    report->setWindowTitle(QStringLiteral("试算平衡表"));
    return report;
  });
  LogOn(QStringLiteral("主管"));
  QWidget* report = ModWindows::Create(QStringLiteral("frmTrialBalance"), nullptr);
  ASSERT_NE(report, nullptr);
  ModWindows::AddChild(report);
  frmBook page;
  QTest::mouseClick(page.findChild<QLabel*>(QStringLiteral("lblBalance")), Qt::LeftButton);
  EXPECT_EQ(asked, 1);
  EXPECT_NE(ModWindows::FindLoaded(QStringLiteral("frmTrialBalance")), nullptr);

  ModMainCommands::Run(QStringLiteral("MenuBlance"));
  // The count goes from 1 to 2, so the query was asked again; it is cancelled, so nothing puts a
  // new report in place of the closed one.
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmTrialBalance")), nullptr);
}

TEST_F(Pages, TheCalendarShowsTodaysMonth) {
  LogOn(QStringLiteral("主管"));
  frmBook page;
  EXPECT_EQ(page.DisplayedMonth(), QDate(2009, 3, 1));
  EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("strCurDate"))->text(), QStringLiteral("2009年3月"));
  // March 2009 begins on a Sunday: today, the 31st, stands in cell 30.
  EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("lblDays30"))->text(), QStringLiteral("31"));
  // The page is not shown here, so isVisible would be false for each label; isVisibleTo asks
  // whether this one would appear if the page did.
  EXPECT_FALSE(page.findChild<QLabel*>(QStringLiteral("lblDays31"))->isVisibleTo(&page));
  QTest::mouseClick(page.findChild<QLabel*>(QStringLiteral("lblNextMonth")), Qt::LeftButton);
  EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("strCurDate"))->text(), QStringLiteral("2009年4月"));
  QTest::mouseClick(page.findChild<QLabel*>(QStringLiteral("lblPreYear")), Qt::LeftButton);
  EXPECT_EQ(page.DisplayedMonth(), QDate(2008, 4, 1));
}

// Of the two vouchers one has status 0. Deleting it is the only change between the two checks, so
// it alone turns the answer from false to true.
TEST_F(Pages, PostingFromThePageReportsWhetherTheMonthIsDone) {
  LogOn(QStringLiteral("主管"));
  frmBook page;
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_BillMaster (VCH_MasterId, VCH_EnterDate, VCH_Status) "
                                                "VALUES (1, '2009-03-02', 1), (2, '2009-03-03', 0)")),
            2);
  EXPECT_FALSE(page.YN());
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("DELETE FROM TBL_BillMaster WHERE VCH_Status=0")), 1);
  EXPECT_TRUE(page.YN());
  // Qt's override cursor belongs to the whole application, so one left behind here would stay over
  // its other windows too.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Pages, TheSystemPageLabelsAndTheirHover) {
  ModWindows::RegisterFactory(QStringLiteral("frmUserList"), [](QWidget*) { return new QWidget; });
  ModWindows::RegisterFactory(QStringLiteral("frmDownload"), [](QWidget*) { return new QWidget; });
  ModWindows::RemoveFactory(QStringLiteral("frmBackup"));
  LogOn(QStringLiteral("审核员"));
  frmSystem page;
  page.resize(900, 700);
  page.show();
  EXPECT_FALSE(Enabled(&page, "lblUser"));
  LogOn(QStringLiteral("管理员"));
  page.SetMenu();
  EXPECT_TRUE(Enabled(&page, "lblUser"));

  auto* user = page.findChild<QLabel*>(QStringLiteral("lblUser"));
  auto* upgrade = page.findChild<QLabel*>(QStringLiteral("lblUpgrade"));
  Hover(user);
  EXPECT_EQ(ModMenuFocus::Highlighted(), user);
  EXPECT_EQ(user->palette().color(QPalette::WindowText), QColor(255, 143, 2));
  EXPECT_TRUE(user->font().underline());
  // Over the picture the highlight stays; over another label it moves; over the page it goes.
  Hover(page.findChild<QLabel*>(QStringLiteral("imgSystem")));
  EXPECT_EQ(ModMenuFocus::Highlighted(), user);
  Hover(upgrade);
  EXPECT_EQ(ModMenuFocus::Highlighted(), upgrade);
  EXPECT_FALSE(user->font().underline());
  EXPECT_EQ(user->palette().color(QPalette::WindowText), QColor(0, 0, 0));
  Hover(&page);
  EXPECT_EQ(ModMenuFocus::Highlighted(), nullptr);
  // A label whose window is not part of the program yet is disabled and does not react.
  auto* backup = page.findChild<QLabel*>(QStringLiteral("lblBackRestore"));
  EXPECT_FALSE(backup->isEnabled());
}

TEST_F(Pages, TheSystemPageIconsStandInAGrid) {
  frmSystem page;
  // A hidden widget gets its resize event only when it is shown, so the positions are read after
  // show.
  page.resize(900, 700);
  page.show();
  const QRect user = page.findChild<QLabel*>(QStringLiteral("lblUser"))->geometry();
  const QRect backup = page.findChild<QLabel*>(QStringLiteral("lblBackRestore"))->geometry();
  const QRect upgrade = page.findChild<QLabel*>(QStringLiteral("lblUpgrade"))->geometry();
  // 备份与恢复 and 系统升级 side by side, their captions on one line; 权限管理 right above
  // 备份与恢复. The picture draws each icon from the same places.
  EXPECT_EQ(backup.bottom(), upgrade.bottom());
  // QRect::center works in whole pixels, hence the tolerance of 1: from left edge 0, a width of 10
  // has its centre at 4 and a width of 11 at 5.
  EXPECT_NEAR(user.center().x(), backup.center().x(), 1);
  EXPECT_GT(upgrade.left(), backup.right());
  EXPECT_GT(backup.bottom(), user.bottom());
}

// HighlightLabel takes a label with the caption of the highlighted one for the same label, so the
// second call leaves the first highlighted.
TEST_F(Pages, LabelsOfTheSameCaptionCountAsOne) {
  QLabel first(QStringLiteral("试算平衡"));
  QLabel second(QStringLiteral("试算平衡"));
  ModMenuFocus::HighlightLabel(&first);
  ModMenuFocus::HighlightLabel(&second);
  EXPECT_EQ(ModMenuFocus::Highlighted(), &first);
  EXPECT_FALSE(second.font().underline());
  // The labels are locals while the highlight is shared, so it is let go before they are
  // destroyed.
  ModMenuFocus::ResetHighlight();
}

}  // namespace
