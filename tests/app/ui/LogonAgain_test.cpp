// 系统登录 and 切换账套 as the accountant uses them: the real logon window, the real set chooser
// answered with the mouse, and afterwards the windows that work on a set, which must work on the
// set now chosen, for the user now logged on.

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "LogonFixture.h"
#include "accountsets/WrapOpen.h"
#include "books/ui/frmDetailSearch.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/ProgramFolder.h"
#include "report/GridModel.h"

namespace {

// The 星光 2009 set of the window roads (主管, four cards) and a second set, 明月 2010, with a
// card and a voucher of its own, so that a window shows which set it works on.
class LogonAgain : public LogonFixture {
 protected:
  void SetUp() override {
    LogonFixture::SetUp();
    if (HasFatalFailure()) return;
    SetState moon;
    moon.startDate = QStringLiteral("2010-01-01");
    WriteSetState(MakeSetFile(QStringLiteral("明月"), 2010), 2010, moon);
    ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("明月"), 2010));
    StoreCard(QStringLiteral("M01"), QStringLiteral("明月的车"), QStringLiteral("2010-01-05"), 12345);
    StoreVoucher(1, 0, QStringLiteral("主管"), 777, QDate(2010, 1, 8));
    ModAccountWrap::CloseWrap();
  }

  QString Panel(int i) const { return main->findChild<QLabel*>(QStringLiteral("Panel%1").arg(i))->text(); }

  // The windows of their own on the screen.
  static QStringList ShownWindows() {
    QStringList names;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible() && !w->objectName().isEmpty()) names << w->objectName();
    }
    names.sort();
    return names;
  }

  static QStringList ChildWindows() {
    QStringList names;
    for (QWidget* w : ModWindows::LoadedWindows()) {
      if (ModWindows::IsChild(w)) names << w->objectName();
    }
    names.sort();
    return names;
  }

  // Every cell of the window's grids, trimmed, joined by "|".
  static QString GridText(QWidget* window) {
    QStringList cells;
    for (const SpreadGrid* grid : window->findChildren<SpreadGrid*>()) {
      const GridModel& model = grid->Model();
      for (int r = 1; r <= model.RowCount(); ++r) {
        for (int c = 1; c <= model.ColumnCount(); ++c) {
          if (!model.Text(r, c).trimmed().isEmpty()) cells << model.Text(r, c).trimmed();
        }
      }
    }
    return cells.join(QLatin1Char('|'));
  }

  // 凭证输入 from the menu: the date it offers.
  QDate VoucherDate() {
    QWidget* bill = MenuChild("MenuBillNew", "frmBillNew")();
    EXPECT_NE(bill, nullptr);
    return bill ? Child<QDateEdit>(bill, "txtEnterDate")->date() : QDate();
  }

  // 明细账 of 1001 from the menu: the ledger's cells.
  QString CashLedger() {
    WhenModal([](QWidget* modal) {
      auto* dialog = qobject_cast<frmDetailSearch*>(modal);
      ASSERT_NE(dialog, nullptr) << modal->objectName().toStdString();
      Child<QLineEdit>(dialog, "txtAccCode")->setText(QStringLiteral("1001"));
      if (!dialog->Confirm()) dialog->reject();
    });
    Menu("MenuDetail")();
    QApplication::processEvents();
    QWidget* ledger = ModWindows::FindLoaded(QStringLiteral("frmDetail"));
    EXPECT_NE(ledger, nullptr);
    return ledger ? GridText(ledger) : QString();
  }

  QString AssetList() {
    QWidget* list = MenuChild("MenuGDZCList", "frmGDZCList")();
    EXPECT_NE(list, nullptr);
    return list ? Rows(list).join(QLatin1Char('\n')) : QString();
  }

};

TEST_F(LogonAgain, AnotherUserAnotherSetThenTheSameUserAgainThenCancel) {
  Logon()->ShowForm();
  ASSERT_NE(LogOnAs(QStringLiteral("主管"), QStringLiteral("星光"), 2009), nullptr);
  EXPECT_EQ(chooserOver, QStringLiteral("frmLogon"));
  EXPECT_EQ(chooserFocus, QStringLiteral("LstWrap"));
  EXPECT_EQ(Panel(1), QStringLiteral("当前账套名称：星光"));
  EXPECT_EQ(VoucherDate().year(), 2009);
  EXPECT_TRUE(AssetList().contains(QStringLiteral("车床")));
  Menu("MenuMemory")();
  EXPECT_EQ(ShownWindows(), (QStringList{QStringLiteral("frmMain"), QStringLiteral("frmMemory")}));

  // 系统登录: every window goes with the main window, the user's memos too, the set is closed,
  // the logon is up.
  LogOnAgain();
  EXPECT_EQ(main, nullptr);
  EXPECT_EQ(ChildWindows(), QStringList());
  EXPECT_EQ(ShownWindows(), QStringList{QStringLiteral("frmLogon")});
  EXPECT_FALSE(Database::Connection().IsOpen());
  frmLogon* logon = Logon();
  Activate(logon);
  EXPECT_TRUE(Child<QLineEdit>(logon, "txtUserPwd")->hasFocus());
  AppWindows::Screenshot(logon, QStringLiteral("logon-again"));

  // Another user, another set: the main window is built for him and for it.
  ASSERT_NE(LogOnAs(QStringLiteral("输入员"), QStringLiteral("明月"), 2010), nullptr);
  EXPECT_EQ(Panel(1), QStringLiteral("当前账套名称：明月"));
  EXPECT_EQ(Panel(2), QStringLiteral("当前期间：2010年1期"));
  EXPECT_EQ(Panel(3), QStringLiteral("当前操作员：输入员"));
  EXPECT_TRUE(main->MenuAction(QStringLiteral("MenuBillNew"))->isEnabled());
  EXPECT_FALSE(main->MenuAction(QStringLiteral("MainMenuBook"))->isEnabled());
  EXPECT_FALSE(main->MenuAction(QStringLiteral("MainMenuReport"))->isEnabled());
  EXPECT_FALSE(main->MenuAction(QStringLiteral("MainMenuSystem"))->isEnabled());
  EXPECT_NE(ModWindows::FindLoaded(QStringLiteral("frmBook")), nullptr) << "the first page of a started set";
  AppWindows::Screenshot(main, QStringLiteral("logon-again-enterer-moon"));
  EXPECT_EQ(VoucherDate(), QDate(2010, 1, 31));
  const QString moonCards = AssetList();
  EXPECT_TRUE(moonCards.contains(QStringLiteral("明月的车"))) << moonCards.toStdString();
  EXPECT_FALSE(moonCards.contains(QStringLiteral("车床"))) << moonCards.toStdString();

  // The supervisor again, on 星光: his menus, 星光's books.
  LogOnAgain();
  ASSERT_NE(LogOnAs(QStringLiteral("主管"), QStringLiteral("星光"), 2009), nullptr);
  EXPECT_EQ(Panel(1), QStringLiteral("当前账套名称：星光"));
  EXPECT_EQ(Panel(3), QStringLiteral("当前操作员：主管"));
  EXPECT_TRUE(main->MenuAction(QStringLiteral("MainMenuBook"))->isEnabled());
  EXPECT_EQ(VoucherDate().year(), 2009);
  const QString starCash = CashLedger();
  EXPECT_TRUE(starCash.contains(QStringLiteral("80,000.00"))) << starCash.toStdString();
  EXPECT_FALSE(starCash.contains(QStringLiteral("777.00"))) << starCash.toStdString();
  EXPECT_TRUE(AssetList().contains(QStringLiteral("车床")));

  // The same user on the same set once more: the same program, nothing of the last run left.
  LogOnAgain();
  ASSERT_NE(LogOnAs(QStringLiteral("主管"), QStringLiteral("星光"), 2009), nullptr);
  EXPECT_EQ(ChildWindows(), QStringList{QStringLiteral("frmBook")});
  EXPECT_EQ(Panel(3), QStringLiteral("当前操作员：主管"));
  EXPECT_TRUE(CashLedger().contains(QStringLiteral("80,000.00")));

  // A chooser cancelled leaves the logon up; the logon's 取 消 ends the program.
  LogOnAgain();
  logon = Logon();
  Activate(logon);
  AnswerChooser(QString(), 0, true);
  Child<QLineEdit>(logon, "txtUserPwd")->setFocus();
  for (int i = 0; i < 2; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ForgetChooser();
  EXPECT_EQ(frmMain::Instance(), nullptr);
  EXPECT_TRUE(logon->isVisible());
  EXPECT_EQ(endRequests, 0);
  QTest::keyClick(logon, Qt::Key_Escape);
  EXPECT_EQ(endRequests, 1);
}

TEST_F(LogonAgain, SwitchingSetAndBackAndCancelling) {
  Logon()->ShowForm();
  ASSERT_NE(LogOnAs(QStringLiteral("主管"), QStringLiteral("星光"), 2009), nullptr);
  EXPECT_EQ(VoucherDate().year(), 2009);
  AssetList();
  Menu("MenuMemory")();

  // A voucher being typed is asked about first: kept when its save is refused, and with it the set.
  QWidget* bill = MenuChild("MenuBillNew", "frmBillNew")();
  ASSERT_NE(bill, nullptr);
  Activate(main);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
  ASSERT_TRUE(bill->property("IsChanged").toBool());
  prompter.Clear();
  prompter.Answer(Msg::Yes);
  bool asked = false;
  WhenChooser([&asked](QWidget* chooser) {
    asked = true;
    QTest::keyClick(chooser, Qt::Key_Escape);
  });
  Switch();
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("是否保存当前凭证？"), QStringLiteral("请输入科目。")}));
  EXPECT_FALSE(asked);
  EXPECT_NE(ModWindows::FindLoaded(QStringLiteral("frmBillNew")), nullptr);
  EXPECT_EQ(Panel(1), QStringLiteral("当前账套名称：星光"));
  prompter.Clear();
  prompter.Answer(Msg::No);

  SwitchTo(QStringLiteral("明月"), 2010);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("是否保存当前凭证？")});
  EXPECT_EQ(chooserOver, QStringLiteral("frmMain"));
  EXPECT_EQ(chooserFocus, QStringLiteral("LstWrap"));
  EXPECT_EQ(ChildWindows(), QStringList{QStringLiteral("frmBook")}) << "the last set's windows went with it";
  EXPECT_EQ(ShownWindows(), QStringList{QStringLiteral("frmMain")});
  EXPECT_EQ(Panel(1), QStringLiteral("当前账套名称：明月"));
  EXPECT_EQ(Panel(2), QStringLiteral("当前期间：2010年1期"));
  EXPECT_EQ(Panel(3), QStringLiteral("当前操作员：主管"));
  AppWindows::Screenshot(main, QStringLiteral("switched-to-moon"));
  EXPECT_EQ(VoucherDate(), QDate(2010, 1, 31));
  const QString moonCash = CashLedger();
  EXPECT_TRUE(moonCash.contains(QStringLiteral("777.00"))) << moonCash.toStdString();
  EXPECT_FALSE(moonCash.contains(QStringLiteral("80,000.00"))) << moonCash.toStdString();
  const QString moonCards = AssetList();
  EXPECT_TRUE(moonCards.contains(QStringLiteral("明月的车"))) << moonCards.toStdString();
  EXPECT_FALSE(moonCards.contains(QStringLiteral("车床"))) << moonCards.toStdString();

  SwitchTo(QStringLiteral("星光"), 2009);
  EXPECT_EQ(Panel(1), QStringLiteral("当前账套名称：星光"));
  EXPECT_EQ(VoucherDate().year(), 2009);
  const QString starCash = CashLedger();
  EXPECT_TRUE(starCash.contains(QStringLiteral("80,000.00"))) << starCash.toStdString();
  EXPECT_FALSE(starCash.contains(QStringLiteral("777.00"))) << starCash.toStdString();
  EXPECT_TRUE(AssetList().contains(QStringLiteral("车床")));

  // The open set cannot be deleted from the chooser; cancelled, the same main window, its
  // windows kept, the set still open.
  const QPointer<frmMain> before = main;
  const QStringList open = ChildWindows();
  prompter.Clear();
  WhenChooser([](QWidget* chooser) {
    if (Pick(chooser, QStringLiteral("星光"), 2009)) QTest::keyClick(chooser, Qt::Key_F4);
    QTest::keyClick(chooser, Qt::Key_Escape);
  });
  Switch();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("[星光_2009.qzr]正在使用中，请重新登录后重试。")});
  EXPECT_TRUE(QFile::exists(ProgramFolder::WrapFilePath(QStringLiteral("星光"), 2009)));
  EXPECT_EQ(main, before.data());
  EXPECT_EQ(ChildWindows(), open);
  EXPECT_EQ(Panel(1), QStringLiteral("当前账套名称：星光"));
  EXPECT_TRUE(AssetList().contains(QStringLiteral("车床")));
}

}  // namespace
