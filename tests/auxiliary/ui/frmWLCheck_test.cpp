// Verification from the main menu: the query dialog's checks and its own picker's item, the
// window's grid, a double-click verifying and unverifying an item, 自动核销(&A), the close check and
// the return to the query.

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

#include "widgets/TabManager.h"
#include "app/ui/AppWindows.h"
#include "auxiliary/ui/frmWLCheckDetail.h"
#include "auxiliary/ui/frmWLCheckSearch.h"
#include "grid/ui/PrintDevice.h"
#include "grid/ui/SpreadGrid.h"
#include "grid/ui/frmPrintPreview.h"
#include "report/GridModel.h"
#include "support/DamagedFiles.h"
#include "support/PristineYear.h"
#include "support/PdfText.h"
#include "support/PreviewPrint.h"
#include "vouchers/ui/BillEditorFixture.h"

namespace {

// 9901 应收测试 (current-account, by party) with party C1's B1 (debit 100, credit 100) and B2
// (debit 50), and party C2's balanced B3; 9902 其他测试 is kept by party but not by business number.
class VerificationWindow : public BillEditorFixture {
 protected:
  // A fatal failure in the base SetUp only returns from that function, so it is tested for here
  // before any SQL runs. The accounts and parties go in first, then the entries that refer to
  // them.
  void SetUp() override {
    BillEditorFixture::SetUp();
    if (HasFatalFailure()) return;
    // The two accounts differ in DTL_No: 9901 carries 1 and passes the dialog's checks, while 9902
    // carries 0 and is refused with 请选择正确往来核销科目. ACC_FZHS is the same for both, so it cannot be
    // what separates them.
    Exec(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_BZ, ACC_JD, ACC_FZHS, DTL_No) "
                        "VALUES ('9901', '应收测试', 'USD', 1, '1000', 1), ('9902', '其他测试', 'RMB', 1, '1000', 0)"));
    Exec(QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Name) VALUES ('C1', '甲公司'), ('C2', '乙公司')"));
    // The accounts were inserted by plain SQL, so the account cache's timer routine is run by hand
    // after them, before a test types 9901.
    ModAccountCache::TimAccount_Timer();
    // B1 nets to 100 - 100 = 0 and B3 to 30 - 30 = 0, while B2 stays open at 50. Several tests
    // depend on exactly this split, and the dates rise in the order kOpenC1 lists the rows.
    Add("B1", "2009-01-05", 100, 0, "C1");
    Add("B1", "2009-01-06", 0, 100, "C1");
    Add("B2", "2009-01-07", 50, 0, "C1");
    Add("B3", "2009-01-08", 30, 0, "C2");
    Add("B3", "2009-01-09", 0, 30, "C2");
  }
  // Every entry goes to account 9901 with the same explanation. DTL_Status is left out of the
  // insert, and the tests count on such rows starting as unverified. The bound values must keep
  // the order of the question marks: number, date, debit, credit, party.
  static void Add(const char* number, const char* date, double debit, double credit, const char* party) {
    Exec(QStringLiteral("INSERT INTO TBL_Business (DTL_AccountCode, DTL_No, DTL_Date, DTL_Explanation, "
                        "DTL_DebitAmount, DTL_CreditAmount, DTL_CustomerID) VALUES ('9901', ?, ?, '销售', ?, ?, ?)"),
         {number, date, debit, credit, party});
  }
  // Builds by hand what the dialog would otherwise collect, so a test can open the window or
  // restore the dialog without the menu. The texts are not looked up: the currency stays 美元 [USD]
  // even for 9902, which is an RMB account.
  static WLCheckRequest PartyRequest(const char* account = "9901", const char* party = "C1",
                                     const char* name = "甲公司") {
    WLCheckRequest request;
    request.query = {QString::fromUtf8(account), 1, QString::fromUtf8(party), false};
    request.accountText = QString::fromUtf8(account);
    request.typeText = QStringLiteral("往来");
    request.nameText = QString::fromUtf8(name);
    request.currencyText = QStringLiteral("美元 [USD]");
    return request;
  }
  // Yields null when no such window is loaded, since qobject_cast passes a null through; the
  // closing tests rely on that.
  static frmWLCheckDetail* Window() {
    return qobject_cast<frmWLCheckDetail*>(ModWindows::FindLoaded(QStringLiteral("frmWLCheckDetail")));
  }
  // Adds each comparison as 0 or 1. Window() returns a single window and so could not reveal a
  // second one.
  static int WindowCount() {
    int count = 0;
    for (QWidget* w : ModWindows::LoadedWindows()) count += w->objectName() == QLatin1String("frmWLCheckDetail");
    return count;
  }
  // Each grid row as mark, number, party, explanation, debit, credit, side and balance.
  static QStringList Rows(const frmWLCheckDetail* window) {
    QStringList rows;
    // GridModel counts rows and columns from 1, unlike the lists the tests index. Trimming turns
    // blank cells into nothing between two bars, so an unmarked row starts with a bar and a marked
    // one with "*|".
    const GridModel& grid = window->Grid()->Model();
    for (int r = 1; r <= grid.RowCount(); ++r) {
      QStringList cells;
      for (const int c : {1, 2, 3, 8, 9, 10, 11, 12}) cells << grid.Text(r, c).trimmed();
      rows << cells.join(QLatin1Char('|'));
    }
    return rows;
  }
  // Takes the row as GridModel counts it, from 1, and subtracts one for the Qt index: row 4 is
  // index 3. The event goes to the viewport because visualRect gives viewport coordinates. A
  // failed assertion here leaves only this helper, not the calling test.
  static void DoubleClick(frmWLCheckDetail* window, int row) {
    SpreadGrid* grid = window->Grid();
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, 7));
    ASSERT_TRUE(cell.isValid()) << row;
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QApplication::processEvents();
  }
  // Returns a number of entries, not a yes or no: a fully verified B1 gives 2 because it has a
  // debit and a credit row, and B2 gives 1.
  static int Verified(const char* number, const char* party) {
    return Value(QStringLiteral("SELECT count(*) FROM TBL_Business WHERE DTL_Status <> 0 AND DTL_No = ? AND "
                                "DTL_CustomerID = ?"),
                 {number, party})
        .toInt();
  }
  // The menu's 往来核销(&C) with `step` run on its dialog.
  void FromMenu(std::function<void(frmWLCheckSearch*)> step) {
    // The handler has to be armed before the action is triggered, because the trigger does not
    // come back until the modal dialog has closed.
    WhenModal([step = std::move(step)](QWidget* modal) {
      auto* dialog = qobject_cast<frmWLCheckSearch*>(modal);
      ASSERT_NE(dialog, nullptr) << modal->objectName().toStdString();
      step(dialog);
      // A step that leaves the dialog open, or stops early at a failed assertion of its own, would
      // otherwise keep the modal loop running and hang the test.
      if (dialog->isVisible()) dialog->reject();
    });
    QAction* action = main->MenuAction(QStringLiteral("WangLaiC"));
    ASSERT_TRUE(action && action->isEnabled());
    action->trigger();
    QApplication::processEvents();
    // processEvents does not by itself deliver every deferred deletion, so these are sent
    // explicitly; otherwise a closed window could still be found by the checks that follow.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The menu's dialog as the user fills it: 9901 by parties, the first party picked with Enter in
  // the picker, 确定 clicked; the main window active again once the dialog has gone.
  void DetailThroughTheDialog() {
    // The order matters: the account must be typed before the type box offers 往来 at index 1, and
    // the type chosen before the picker button is pressed, which otherwise only asks for a type.
    // The picker's handler is armed just ahead of the click that opens it.
    FromMenu([](frmWLCheckSearch* dialog) {
      Child<QLineEdit>(dialog, "txtKemu")->setText(QStringLiteral("9901"));
      Child<QComboBox>(dialog, "cmbHeSType")->setCurrentIndex(1);
      WhenModal([](QWidget* picker) {
        QTest::keyClick(picker->findChild<QLineEdit*>(QStringLiteral("txtCTM_Id")), Qt::Key_Return);
      });
      QTest::mouseClick(Child<QPushButton>(dialog, "cmdHesuanNM"), Qt::LeftButton);
      QTest::mouseClick(Child<QPushButton>(dialog, "cmdYes"), Qt::LeftButton);
    });
    ASSERT_TRUE(AppWindows::WaitActive(main));
    QApplication::processEvents();
  }
  // Presses the button through its own click(), then flushes events and deferred deletions, so
  // Window() can be compared with null straight afterwards. A pointer to a window the button
  // closes must not be used after this call.
  static void Click(QWidget* window, const char* button) {
    Child<QPushButton>(window, button)->click();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // C1's six rows with nothing verified. The balance runs within a number: 100, then 100 - 100 =
  // 0, shown as 平 with an empty amount. The total is 150 - 100 = 50 on the debit side. Counted
  // from 1, row 3 is B1's subtotal and row 4 is B2, the rows the double-click tests aim at; mid(0,
  // 3) is B1's whole group.
  const QStringList kOpenC1{"|发票号：B1|甲公司|销售|100.00||借|100.00",
                            "|发票号：B1|甲公司|销售||100.00|平|",
                            "|||小计|100.00|100.00|平|",
                            "|发票号：B2|甲公司|销售|50.00||借|50.00",
                            "|||小计|50.00||借|50.00",
                            "|||总计|150.00|100.00|借|50.00"};
};

// From the menu, before an account is typed, the 币种 box is as tall as the boxes above it and
// lies wholly inside the dialog.
TEST_F(VerificationWindow, TheDialogsCurrencyRowIsWholeBeforeAnAccountIsTyped) {
  FromMenu([&](frmWLCheckSearch* dialog) {
    QApplication::processEvents();
    AppWindows::Screenshot(dialog, QStringLiteral("frmWLCheckSearch-from-the-menu"));
    // The label is empty at this point, so its height cannot come from its text; it is measured
    // against the item name box instead.
    auto* currency = Child<QLabel>(dialog, "lblBT");
    EXPECT_TRUE(currency->text().isEmpty());
    EXPECT_GE(currency->height(), Child<QLineEdit>(dialog, "txtHeSNM")->height());
    EXPECT_TRUE(dialog->rect().contains(currency->geometry()));
    Click(dialog, "cmdCannel");
  });
}

TEST_F(VerificationWindow, MenuDialogTakesItsOwnPickersItemAndOpensTheWindowWithItsRows) {
  // Collected inside the dialog's step and compared after it, when the dialog itself may be gone.
  QString currency;
  QStringList types;
  FromMenu([&](frmWLCheckSearch* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("核销往来业务"));
    Child<QLineEdit>(dialog, "txtKemu")->setText(QStringLiteral("9901"));
    currency = Child<QLabel>(dialog, "lblBT")->text();
    auto* type = Child<QComboBox>(dialog, "cmbHeSType");
    for (int i = 0; i < type->count(); ++i) types << type->itemText(i);
    type->setCurrentIndex(1);
    WhenModal([](QWidget* picker) {
      auto* id = picker->findChild<QLineEdit*>(QStringLiteral("txtCTM_Id"));
      ASSERT_NE(id, nullptr);
      QTest::keyClick(id, Qt::Key_Return);  // the first party, C1
    });
    // The click returns only once the picker has closed, so the name it filled in can be read on
    // the next line.
    Child<QPushButton>(dialog, "cmdHesuanNM")->click();
    EXPECT_EQ(Child<QLineEdit>(dialog, "txtHeSNM")->text(), QStringLiteral("甲公司"));
    Click(dialog, "cmdYes");
    EXPECT_FALSE(dialog->isVisible());
  });
  EXPECT_EQ(currency, QStringLiteral("美元 [USD]"));
  EXPECT_EQ(types, (QStringList{QStringLiteral("请选择...."), QStringLiteral("往来")}));
  frmWLCheckDetail* window = Window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("核销明细： 应收测试"));
  EXPECT_EQ(Rows(window), kOpenC1);
  EXPECT_EQ(Child<QLineEdit>(window, "txtHSname")->text(), QStringLiteral("甲公司"));
  EXPECT_EQ(Child<QLabel>(window, "lblBname")->text(), QStringLiteral("美元 [USD]"));
  // The whole path from menu to filled window must raise no message.
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'\n').toStdString();

  // A second query replaces the window rather than adding one.
  ASSERT_NE(frmWLCheckDetail::Open(PartyRequest("9901", "C2", "乙公司")), nullptr);
  EXPECT_EQ(WindowCount(), 1);
  // Reads through Window() again, because the earlier pointer belongs to the window that was
  // replaced. B3's first entry is a debit of 30, so the balance there is 30.
  EXPECT_EQ(Rows(Window()).first(), QStringLiteral("|发票号：B3|乙公司|销售|30.00||借|30.00"));
}

// The accountant has a voucher open in front when he asks for a verification: the new window takes
// the front, maximised, with the keys, once the dialog is gone, and the strip shows its tab.
TEST_F(VerificationWindow, TheDialogBringsTheWindowToTheFrontMaximisedOverTheWindowInFront) {
  frmBillNew* voucher = OpenFromMenu();
  ASSERT_NE(voucher, nullptr);
  QMdiArea* area = ModWindows::MdiArea();
  // These two checks fix the starting point: the voucher really is in front and holds the focus,
  // so the later checks prove a change and not a state that was there all along.
  ASSERT_EQ(area->activeSubWindow(), ModWindows::FrameOf(voucher));
  ASSERT_TRUE(voucher->isAncestorOf(FocusedWidget()));

  DetailThroughTheDialog();
  if (HasFatalFailure()) return;

  frmWLCheckDetail* window = Window();
  ASSERT_NE(window, nullptr);
  QMdiSubWindow* frame = ModWindows::FrameOf(window);
  EXPECT_EQ(area->activeSubWindow(), frame);
  EXPECT_TRUE(frame->isMaximized());
  // Focus may rest on a widget inside the frame or on the frame itself; isAncestorOf does not
  // count a widget as its own ancestor, hence the second test.
  EXPECT_TRUE(frame->isAncestorOf(FocusedWidget()) || FocusedWidget() == frame);
  const ModTabManager::TabManager& strip = ModTabManager::Instance();
  // Tabs are numbered from 1 here, so a selection of 0 would become index -1 on the next line; the
  // assertion stops the test first.
  ASSERT_GT(strip.SelectedTab(), 0);
  EXPECT_EQ(strip.Tabs().at(strip.SelectedTab() - 1), window->windowTitle());
  ASSERT_TRUE(AppWindows::Resize(main, QSize(1280, 720)));
  AppWindows::Screenshot(main, QStringLiteral("frmWLCheckDetail-from-its-dialog"));
}

// The window answers its keys as soon as the dialog has gone: F12 closes it at once, whether it
// opened alone or over a voucher in front, with no click into it first.
TEST_F(VerificationWindow, F12ClosesTheWindowRightAfterTheDialog) {
  // The first pass must end with the window closed, or the second would start with one left over.
  // The voucher is opened only in the second pass.
  for (const bool overVoucher : {false, true}) {
    SCOPED_TRACE(overVoucher ? "over a voucher" : "alone");
    if (overVoucher) {
      ASSERT_NE(OpenFromMenu(), nullptr);
    }
    DetailThroughTheDialog();
    if (HasFatalFailure()) return;
    frmWLCheckDetail* window = Window();
    ASSERT_NE(window, nullptr);
    // Checked before the key is pressed, so a failure names the widget that held the focus instead
    // of just reporting a window that stayed open.
    EXPECT_TRUE(window->isAncestorOf(FocusedWidget())) << FocusedWidget()->metaObject()->className();
    Key(Qt::Key_F12);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Window(), nullptr);
    EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'\n').toStdString();
  }
}

// Each case fills a fresh dialog and confirms it, expecting exactly one message and no window.
// Since the whole list of texts is compared, a second message from a later check would fail the
// case too.
TEST_F(VerificationWindow, EntryChecksStopTheQueryWithTheirMessages) {
  struct Case {
    const char* what;
    std::function<void(frmWLCheckSearch*)> fill;
    const char* message;
  };
  const std::vector<Case> cases{
      {"no account", [](frmWLCheckSearch*) {}, "会计科目不能为空！"},
      {"no such account",
       [](frmWLCheckSearch* d) { Child<QLineEdit>(d, "txtKemu")->setText(QStringLiteral("12345")); },
       "核算类别不能为空！"},
      {"a type but no item",
       [](frmWLCheckSearch* d) {
         Child<QLineEdit>(d, "txtKemu")->setText(QStringLiteral("9901"));
         Child<QComboBox>(d, "cmbHeSType")->setCurrentIndex(1);
       },
       "核算名称不能为空！"},
      {"typing the account again forgets the item",
       [this](frmWLCheckSearch* d) {
         // Starts from a complete query, then passes through 990 and back to 9901. The final text
         // equals the first, yet the type and item must be gone, so the type check is the one that
         // fires.
         d->Restore(PartyRequest());
         Child<QLineEdit>(d, "txtKemu")->setText(QStringLiteral("990"));
         Child<QLineEdit>(d, "txtKemu")->setText(QStringLiteral("9901"));
       },
       "核算类别不能为空！"},
      {"an account not followed by business number",
       [this](frmWLCheckSearch* d) { d->Restore(PartyRequest("9902")); }, "请选择正确往来核销科目"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prompter.Clear();
    // The dialog lives on the stack and is confirmed directly, without a modal loop. It is taken
    // out of the window register before it goes out of scope, so the next case does not meet it
    // there.
    frmWLCheckSearch dialog(main);
    c.fill(&dialog);
    // The answer must be queued before Confirm, which raises the message within the call.
    prompter.Answer(Msg::OK);
    dialog.Confirm();
    EXPECT_EQ(prompter.Texts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(WindowCount(), 0);
    ModWindows::Unregister(&dialog);
  }

  prompter.Clear();
  frmWLCheckSearch dialog(main);
  Child<QPushButton>(&dialog, "cmdHesuanNM")->click();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("请选择核算类别!")});
  ModWindows::Unregister(&dialog);
}

// Goes full circle on B2: refused, verified, shown again with its mark, and unverified. Each step
// checks both the stored status and the rows on show.
TEST_F(VerificationWindow, DoubleClickVerifiesAndUnverifiesAfterItsWarning) {
  frmWLCheckDetail* window = frmWLCheckDetail::Open(PartyRequest());
  ASSERT_NE(window, nullptr);
  QApplication::processEvents();

  DoubleClick(window, 3);  // 小计: nothing to verify
  EXPECT_TRUE(prompter.Texts().isEmpty());

  prompter.Answer(Msg::Cancel);
  DoubleClick(window, 4);
  EXPECT_EQ(Verified("B2", "C1"), 0);

  prompter.Answer(Msg::OK);
  DoubleClick(window, 4);
  // The warning appears twice because the texts were not cleared after the cancelled attempt.
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("手动核销可能会造成数据不平，你确定要手动核销吗？"),
                                           QStringLiteral("手动核销可能会造成数据不平，你确定要手动核销吗？")}));
  EXPECT_EQ(Verified("B2", "C1"), 1);
  // B2 leaves the list together with its subtotal, and the total falls from 150 to 100 on the
  // debit side, which now balances.
  EXPECT_EQ(Rows(window), kOpenC1.mid(0, 3) + QStringList{"|||总计|100.00|100.00|平|"});

  // Ticking the box brings verified entries back, marked with an asterisk. B2 is again row 4,
  // index 3 in the list, so the same double-click now takes the other direction and gives the
  // other warning.
  Child<QCheckBox>(window, "Check1")->click();
  QApplication::processEvents();
  ASSERT_EQ(Rows(window).size(), 6);
  EXPECT_EQ(Rows(window).at(3), QStringLiteral("*|发票号：B2|甲公司|销售|50.00||借|50.00"));
  prompter.Clear();
  prompter.Answer(Msg::OK);
  DoubleClick(window, 4);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("手动反核销可能会造成数据不平，你确定要手动核销吗？")});
  EXPECT_EQ(Verified("B2", "C1"), 0);
  // The box is still ticked, but with nothing verified the rows match the open list exactly,
  // without marks.
  EXPECT_EQ(Rows(window), kOpenC1);
}

// Another copy of the program verified B2 after the window was filled: the window still shows it
// open, and verifying it again leaves it verified rather than taking the verification back.
TEST_F(VerificationWindow, AnItemVerifiedSinceTheFillStaysVerifiedWhenVerifiedAgain) {
  frmWLCheckDetail* window = frmWLCheckDetail::Open(PartyRequest());
  ASSERT_NE(window, nullptr);
  QApplication::processEvents();
  // Written straight to the table, so the open window is not told and keeps its old rows.
  Exec(QStringLiteral("UPDATE TBL_Business SET DTL_Status = 1 WHERE DTL_No = 'B2'"));

  prompter.Answer(Msg::OK);
  DoubleClick(window, 4);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("手动核销可能会造成数据不平，你确定要手动核销吗？")});
  // A plain flip of the stored status would turn the 1 back into 0 here.
  EXPECT_EQ(Verified("B2", "C1"), 1);
  EXPECT_EQ(Rows(window), kOpenC1.mid(0, 3) + QStringList{"|||总计|100.00|100.00|平|"});
}

TEST_F(VerificationWindow, AutomaticVerificationMarksTheQueriedPartysBalancedBusinessOnly) {
  frmWLCheckDetail* window = frmWLCheckDetail::Open(PartyRequest());
  ASSERT_NE(window, nullptr);
  Click(window, "cmdAutoCheck");
  // Both of B1's entries are marked, as their sums agree at 100; B2 has 50 with no credit against
  // it and stays open.
  EXPECT_EQ(Verified("B1", "C1"), 2);
  EXPECT_EQ(Verified("B2", "C1"), 0);
  EXPECT_EQ(Verified("B3", "C2"), 0);  // balanced, but another party's
  EXPECT_EQ(Rows(window), (QStringList{"|发票号：B2|甲公司|销售|50.00||借|50.00", "|||小计|50.00||借|50.00",
                                       "|||总计|50.00||借|50.00"}));
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'\n').toStdString();
}

TEST_F(VerificationWindow, ClosingWarnsWhileTheVerifiedItemsOnShowDoNotBalance) {
  // B2 alone is verified, a debit of 50 with no credit, so the verified entries are out of balance
  // by 50. They have to be on show for the warning, hence the tick in the box below.
  Exec(QStringLiteral("UPDATE TBL_Business SET DTL_Status = 1 WHERE DTL_No = 'B2'"));
  frmWLCheckDetail* window = frmWLCheckDetail::Open(PartyRequest());
  ASSERT_NE(window, nullptr);
  Child<QCheckBox>(window, "Check1")->click();
  QApplication::processEvents();

  prompter.Answer(Msg::OK);  // correct it: the window stays
  Click(window, "cmdClose");
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("核销不平，是否更正！")});
  ASSERT_EQ(Window(), window);

  prompter.Answer(Msg::Cancel);
  // The second attempt closes by key instead of by button and must pass the same check. Cancel
  // declines the correction, so this time the window goes.
  window->Grid()->setFocus();
  QTest::keyClick(window->Grid(), Qt::Key_F12);
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // One text from each attempt, as the list was not cleared between them.
  EXPECT_EQ(prompter.Texts().size(), 2);
  EXPECT_EQ(Window(), nullptr);

  // With only open items on show there is nothing to weigh.
  prompter.Clear();
  window = frmWLCheckDetail::Open(PartyRequest());
  ASSERT_NE(window, nullptr);
  Click(window, "cmdClose");
  EXPECT_TRUE(prompter.Texts().isEmpty());
  EXPECT_EQ(Window(), nullptr);
}

// Party C9 has no entries at all. The print refuses with its message, while the automatic run and
// the close stay silent, so exactly one text is expected from the two clicks.
TEST_F(VerificationWindow, AnItemWithoutItemsLeavesNothingToPrintVerifyOrWeigh) {
  frmWLCheckDetail* window = frmWLCheckDetail::Open(PartyRequest("9901", "C9", "无此单位"));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Grid()->Model().RowCount(), 0);
  Click(window, "cmdPrint");
  Click(window, "cmdAutoCheck");
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("对不起，没有要打印的数据!")});
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_Business WHERE DTL_Status <> 0")), QStringLiteral("0"));
  Click(window, "cmdClose");
  EXPECT_EQ(Window(), nullptr);
}

TEST_F(VerificationWindow, ThePrintCarriesTheTitleSetGroupsAndSignatures) {
  frmWLCheckDetail* window = frmWLCheckDetail::Open(PartyRequest());
  ASSERT_NE(window, nullptr);
  const QString pdf = PathOf(QStringLiteral("verification.pdf"));
  // Reports a printer as present, so the print can go as far as the preview on a machine without
  // one.
  PrintDevice::SetPrinterProbe([] { return true; });
  bool previewed = false;
  PreviewPrint::WhenPreview([&](QWidget* preview) {
    previewed = true;
    PreviewPrint::SheetToPdf(pdf);
    preview->close();
  });
  Click(window, "cmdPrint");
  PrintDevice::SetPrinterProbe({});
  ASSERT_TRUE(previewed);
  const std::optional<QStringList> pages = PdfText::Pages(pdf);
  ASSERT_TRUE(pages.has_value());
  const QString text = pages->join(QLatin1Char('\n'));
  // 150.00 is the debit total, 100 + 50, and no single entry has that amount, so finding it shows
  // that the total row reached the paper.
  for (const QString& expected : {QStringLiteral("往来核销明细"), QStringLiteral("制表单位：星光"), QStringLiteral("发票号：B1"),
                                  QStringLiteral("小计"), QStringLiteral("总计"), QStringLiteral("150.00"),
                                  QStringLiteral("制表人："), QStringLiteral("审核人：")}) {
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
  }
  EXPECT_FALSE(text.contains(QStringLiteral("业务表编号")));
}

TEST_F(VerificationWindow, ReturnBringsTheDialogBackWithTheSameQuery) {
  frmWLCheckDetail* window = frmWLCheckDetail::Open(PartyRequest());
  ASSERT_NE(window, nullptr);
  QStringList shown;
  WhenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<frmWLCheckSearch*>(modal);
    ASSERT_NE(dialog, nullptr);
    // The window must already be gone while the dialog is up; the one found at the end is
    // therefore a new one, and the old pointer is not used again.
    EXPECT_EQ(WindowCount(), 0);
    shown << Child<QLineEdit>(dialog, "txtKemu")->text() << Child<QComboBox>(dialog, "cmbHeSType")->currentText()
          << Child<QLineEdit>(dialog, "txtHeSNM")->text() << Child<QLabel>(dialog, "lblBT")->text();
    AppWindows::Screenshot(dialog, QStringLiteral("frmWLCheckSearch"));
    Click(dialog, "cmdYes");
  });
  Click(window, "cmdReturn");
  EXPECT_EQ(shown, (QStringList{QStringLiteral("9901"), QStringLiteral("往来"), QStringLiteral("甲公司"),
                                QStringLiteral("美元 [USD]")}));
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Rows(Window()), kOpenC1);
}

// The year damaged under the open window: a verification by hand or automatic tells the damage
// once, as the damage and its remedy rather than the program's own fault, and writes nothing.
TEST_F(VerificationWindow, AVerificationOverADamagedYearTellsTheDamageOnceAndWritesNothing) {
  const QString year = PathOf(QStringLiteral("DB/星光/星光_2009.qzr"));
  const struct {
    const char* object;
    const char* name;
    // The confirmations expected apart from the damage message: a double-click asks one question
    // first, the automatic run asks none.
    qsizetype asked;
    std::function<void(frmWLCheckDetail*)> act;
  } cases[] = {
      {"TBL_Business", "a double-click", 1,
       [this](frmWLCheckDetail* window) {
         prompter.Answer(Msg::OK);
         DoubleClick(window, 4);
       }},
      {"TBL_Business", "自动核销", 0, [](frmWLCheckDetail* window) { Click(window, "cmdAutoCheck"); }},
  };
  PristineYear pristine;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.object) + ", " + c.name);
    pristine.Restore();
    frmWLCheckDetail* window = frmWLCheckDetail::Open(PartyRequest());
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    // The window has to be filled from the sound year first, so that row 4 is there to
    // double-click once the table is damaged.
    ASSERT_EQ(Rows(window), kOpenC1);
    pristine.Damage(QString::fromUtf8(c.object));
    // The digest is taken after the damage and before the action, so any difference can come only
    // from the action.
    const QByteArray file = FileDigest(year);
    prompter.Clear();
    c.act(window);
    ExpectDamageToldOnce(c.asked);
    EXPECT_EQ(FileDigest(year), file);
    // The damage was folded in before it was made: a log written since holds the verification.
    EXPECT_EQ(QFileInfo(year + QStringLiteral("-wal")).size(), 0);
    // Closes the window before the next pass restores the year file and opens another one.
    ModWindows::Unload(window);
    QApplication::processEvents();
  }
}

// Items the damage kept from being read are not "no data to print": the print reads them again
// and tells the damage once more rather than refusing an empty list.
TEST_F(VerificationWindow, ThePrintOfItemsTheDamageKeptFromBeingReadTellsTheDamageNotAnEmptyList) {
  frmWLCheckDetail* window = frmWLCheckDetail::Open(PartyRequest());
  ASSERT_NE(window, nullptr);
  QApplication::processEvents();
  PristineYear pristine;
  pristine.Damage(QStringLiteral("TBL_Business"));
  prompter.Clear();
  // Ticking the box makes the window read its entries again, this time from the damaged table.
  Child<QCheckBox>(window, "Check1")->click();
  QApplication::processEvents();
  ExpectDamageToldOnce();
  // Cleared so that the print's own message is counted by itself.
  prompter.Clear();
  Click(window, "cmdPrint");
  ExpectDamageToldOnce();
}

// The dialog's 确定 over a year damaged since it opened: the damage is told once, and no window
// stands for the items, neither an empty one nor one the dialog refused as "no such account".
TEST_F(VerificationWindow, TheDialogOverADamagedYearTellsTheDamageOnceAndOpensNoWindow) {
  const struct {
    // Each case damages a different table the query needs. For the account table the damage comes
    // first, so no type or item can be picked and 确定 is pressed with the account alone.
    const char* object;
    bool beforeTheAccount;  // the damage came before the account was typed
  } cases[] = {{"TBL_Account", true}, {"TBL_Business", false}, {"tbl_Customer", false}};
  PristineYear pristine;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.object);
    pristine.Restore();
    if (c.beforeTheAccount) pristine.Damage(QString::fromUtf8(c.object));
    FromMenu([&](frmWLCheckSearch* dialog) {
      Child<QLineEdit>(dialog, "txtKemu")->setText(QStringLiteral("9901"));
      if (!c.beforeTheAccount) {
        Child<QComboBox>(dialog, "cmbHeSType")->setCurrentIndex(1);
        WhenModal([](QWidget* picker) {
          QTest::keyClick(picker->findChild<QLineEdit*>(QStringLiteral("txtCTM_Id")), Qt::Key_Return);
        });
        QTest::mouseClick(Child<QPushButton>(dialog, "cmdHesuanNM"), Qt::LeftButton);
        // Confirms that the item was picked while the year was still sound; otherwise the damage
        // would not be what stops the query.
        ASSERT_FALSE(Child<QLineEdit>(dialog, "txtHeSNM")->text().isEmpty());
        pristine.Damage(QString::fromUtf8(c.object));
      }
      // Drops whatever was said while the dialog was being filled, so only the message raised by
      // 确定 is counted.
      prompter.Clear();
      QTest::mouseClick(Child<QPushButton>(dialog, "cmdYes"), Qt::LeftButton);
      ExpectDamageToldOnce();
      EXPECT_EQ(WindowCount(), 0);
    });
    EXPECT_EQ(WindowCount(), 0);
  }
}

TEST_F(VerificationWindow, Screenshot) {
  // B1 is verified and B2 is left open, so the picture holds marked and unmarked rows side by side
  // once the box is ticked.
  Exec(QStringLiteral("UPDATE TBL_Business SET DTL_Status = 1 WHERE DTL_No = 'B1'"));
  frmWLCheckDetail* window = frmWLCheckDetail::Open(PartyRequest());
  ASSERT_NE(window, nullptr);
  Child<QCheckBox>(window, "Check1")->click();
  ASSERT_TRUE(AppWindows::Resize(main, QSize(1280, 720)));
  AppWindows::Screenshot(main, QStringLiteral("frmWLCheckDetail"));
  SUCCEED();
}

}  // namespace
