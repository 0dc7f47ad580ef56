// The current-account statement from the main menu: the query dialog's checks and hand-over, the
// statement's pages and paging keys, the return to the dialog, opening an item's voucher, and the
// pictures of both windows.

#include <QCheckBox>
#include <QLabel>
#include <QMdiSubWindow>

#include "auxiliary/ui/frmCurrentAccountReport.h"
#include "auxiliary/ui/frmCurrentAccountReportSel.h"
#include "grid/ui/PrintDevice.h"
#include "grid/ui/frmPrintPreview.h"
#include "report/DesktopPorts.h"
#include "report/GridModel.h"
#include "report/XlsxReader.h"
#include "support/DamagedFiles.h"
#include "support/PristineYear.h"
#include "support/PreviewPrint.h"
#include "vouchers/ui/BillEditorFixture.h"

namespace {

// Runs the statement the way a user does: FromMenu opens the dialog, Choose fills it, Confirm
// opens the statement, and Report finds that window again. SetUp stores the account, the parties
// and one voucher; items are added by each test that needs them, so a test without items still has
// a valid account.
class CurrentAccountStatement : public BillEditorFixture {
 protected:
  // The account and both parties must exist before a test opens the dialog, which checks the
  // account on confirming. The early return keeps the inserts from running after a failed base
  // SetUp.
  void SetUp() override {
    BillEditorFixture::SetUp();
    if (HasFatalFailure()) return;
    Exec(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC, ACC_BZ, ACC_JD, ACC_FZHS, DTL_No) "
                        "VALUES ('9901', '应收往来', 1, 'RMB', 1, '1100', 1)"));
    Exec(QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Name) VALUES ('C01', '甲公司'), ('C02', '乙公司')"));
    // The id is kept because items refer to a voucher by id, while the statement shows its number,
    // 7, as 记账-007.
    voucher_ = StoreVoucher(7);
  }

  // Stores one item on 9901. With a voucher id the item can lead to that voucher; without one,
  // both voucher columns are stored as null and it stands for an item entered at the opening of
  // the books.
  void Item(const char* number, const char* date, double debit, double credit, const char* customer,
            const DbValue& masterId = DbValue::Null()) {
    // Joins the fixed prefix and the id, so voucher id 12 gives "4:12". The empty string left for
    // an item without a voucher is turned into null in the insert below.
    const QString billNoType = masterId.HasValue() ? QStringLiteral("4:") + masterId.ToString() : QString();
    Exec(QStringLiteral("INSERT INTO TBL_Business (DTL_AccountCode, DTL_No, DTL_Date, DTL_Explanation, "
                        "DTL_DebitAmount, DTL_CreditAmount, DTL_CustomerID, DTL_MasterId, DTL_BillNoType) "
                        "VALUES ('9901', ?, ?, '往来摘要', ?, ?, ?, ?, ?)"),
         {QString::fromUtf8(number), QString::fromUtf8(date), debit, credit, QString::fromUtf8(customer), masterId,
          billNoType.isEmpty() ? DbValue::Null() : DbValue(billNoType)});
  }
  // Two parties: 甲公司 with a voucher item and an initial one, 乙公司 with an item of 2008.
  void TwoParties() {
    // 甲公司 comes to 100 - 40 = 60 on the 借 side and 乙公司 to 25 on the 贷 side. B9 carries the same
    // voucher id as the first item but a 2008 date, which the tests use to tell this year's items
    // from older ones.
    Item("A1", "2009-01-20", 100, 0, "C01", voucher_);
    Item("A1", "2009-01-21", 0, 40, "C01");
    Item("B9", "2008-12-30", 0, 25, "C02", voucher_);
  }

  // 往来对帐单(&D) from the main menu, `step` run on its dialog.
  void FromMenu(std::function<void(frmCurrentAccountReportSel*)> step) {
    bool shown = false;
    // Armed before the menu action is triggered, since the modal dialog holds the trigger until it
    // closes. The cast is checked with EXPECT, not ASSERT, so that an unexpected modal is still
    // closed at the end and the test goes on.
    WhenModal([&shown, step = std::move(step)](QWidget* modal) {
      auto* dialog = qobject_cast<frmCurrentAccountReportSel*>(modal);
      EXPECT_NE(dialog, nullptr) << modal->objectName().toStdString();
      shown = dialog != nullptr;
      if (dialog) step(dialog);
      if (modal->isVisible()) modal->close();
    });
    QAction* action = main->MenuAction(QStringLiteral("WangLaiD"));
    // A missing or disabled action would bring up no dialog, so this stops the test before the
    // trigger with a plain cause.
    ASSERT_TRUE(action && action->isEnabled());
    action->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(shown) << "the menu showed no statement dialog";
  }

  // Fills the dialog's conditions. The ids go in after the type because changing the type empties
  // them. An empty type leaves the type box as it stands, and the date is the same 2009-01-31 for
  // each caller.
  static void Choose(frmCurrentAccountReportSel* dialog, const char* account, const char* type, const char* first = "",
                     const char* last = "") {
    Child<QLineEdit>(dialog, "txtAccCode")->setText(QString::fromUtf8(account));
    auto* types = Child<QComboBox>(dialog, "cmbType");
    if (*type) types->setCurrentIndex(types->findText(QString::fromUtf8(type)));
    Child<QLineEdit>(dialog, "txtTypeCode")->setText(QString::fromUtf8(first));
    Child<QLineEdit>(dialog, "txtTypeCodeTo")->setText(QString::fromUtf8(last));
    Child<QDateEdit>(dialog, "DTPicker1")->setDate(QDate(2009, 1, 31));
  }

  // Looks the window up by its object name each time and gives null when none is loaded. Call it
  // again after a confirm or a return, since those can replace the statement and leave an older
  // pointer dangling.
  static frmCurrentAccountReport* Report() {
    return qobject_cast<frmCurrentAccountReport*>(ModWindows::FindLoaded(QStringLiteral("frmCurrentAccountReport")));
  }
  // Turns each row into its shown cells joined by "|", empty cells included, so a row of twelve
  // columns has eleven separators and a value in the wrong column shows up in the comparison.
  static QStringList Rows(const frmCurrentAccountReport* report) {
    QStringList rows;
    const GridModel& grid = report->Sheet();
    for (int row = 1; row <= grid.RowCount(); ++row) {
      QStringList cells;
      for (int col = 1; col <= frmCurrentAccountReport::kShownColumns; ++col) cells << grid.Text(row, col);
      rows << cells.join(QLatin1Char('|'));
    }
    return rows;
  }
  // One digit for each button in the order first, previous, next, last, 1 meaning enabled. On two
  // pages "0011" belongs to page 1 and "1100" to page 2.
  static QString Buttons(frmCurrentAccountReport* report) {
    QString state;
    for (const char* name : {"cmdFirst", "cmdPre", "cmdNext", "cmdLast"})
      state += Child<QPushButton>(report, name)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return state;
  }

  // The ports and the probe are shared beyond one test, and the file chooser captures a test's
  // local path by reference. Emptying them here keeps a later test from calling into a frame that
  // has ended.
  void TearDown() override {
    DesktopPorts::SetSaveFileChooser({});
    DesktopPorts::SetFileOpener({});
    PrintDevice::SetPrinterProbe({});
    BillEditorFixture::TearDown();
  }

  qint32 voucher_ = 0;
};

TEST_F(CurrentAccountStatement, DialogRefusesIncompleteConditions) {
  const struct {
    const char* account;
    const char* type;
    const char* first;
    const char* last;
    const char* message;
    const char* focus;
  } cases[] = {
      {"", "", "", "", "会计科目不能为空", "txtAccCode"},
      {"9901", "", "", "", "核算类别不能为空", "cmbType"},
      {"1001", "", "", "", "您输入的科目不存在 或者 该科目没有设置核算类别", "txtAccCode"},
      {"9999", "", "", "", "您输入的科目不存在 或者 该科目没有设置核算类别", "txtAccCode"},
      {"9901", "往来单位", "9", "10", "核算编号大小不正确", "txtTypeCode"},
  };
  FromMenu([&](frmCurrentAccountReportSel* dialog) {
    dialog->activateWindow();
    // Each case must give exactly its one message, put the focus on the field to correct and keep
    // the dialog open. The ids 9 and 10 are refused although 9 is the smaller number: they are
    // compared as text, where "9" comes after "10".
    for (const auto& c : cases) {
      SCOPED_TRACE(c.message);
      Choose(dialog, c.account, c.type, c.first, c.last);
      prompter.Clear();
      EXPECT_FALSE(dialog->Confirm());
      EXPECT_EQ(prompter.Texts(), QStringList{QString::fromUtf8(c.message)});
      EXPECT_EQ(dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString(), QString::fromUtf8(c.focus));
      EXPECT_TRUE(dialog->isVisible());
    }
    // Another type empties the ids; "(全部)" locks them.
    Choose(dialog, "9901", "往来单位", "C01", "C02");
    // Index 0 is "(全部)", which needs no ids, so both the boxes' contents and the means to fill
    // them go.
    Child<QComboBox>(dialog, "cmbType")->setCurrentIndex(0);
    EXPECT_EQ(Child<QLineEdit>(dialog, "txtTypeCode")->text(), QString());
    EXPECT_FALSE(Child<QLineEdit>(dialog, "txtTypeCode")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(dialog, "cmdTypeCodeTo")->isEnabled());
    // Only digits reach the account box.
    auto* account = Child<QLineEdit>(dialog, "txtAccCode");
    account->clear();
    account->setFocus();
    // Typed key by key because setText would bypass a validator or key filter. The "a" and the "-"
    // are dropped and 9901 remains.
    QTest::keyClicks(account, "99a0-1");
    EXPECT_EQ(account->text(), QStringLiteral("9901"));
    // Enter moves on like Tab.
    QTest::keyClick(account, Qt::Key_Return);
    EXPECT_EQ(dialog->focusWidget()->objectName(), QStringLiteral("cmdAccCode"));
  });
  // None of the confirms was accepted, so closing the dialog must leave no statement behind.
  EXPECT_EQ(Report(), nullptr);
}

// Confirm opens the statement of 甲公司 and 乙公司 on two pages; the keys page like the buttons,
// and only while those can be pressed; the return brings the same conditions back.
TEST_F(CurrentAccountStatement, ConfirmShowsTheStatementAndPagesThroughIt) {
  TwoParties();
  FromMenu([](frmCurrentAccountReportSel* dialog) {
    Choose(dialog, "9901", "往来单位", "C01", "C02");
    EXPECT_TRUE(dialog->Confirm());
  });
  frmCurrentAccountReport* report = Report();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->windowTitle(), QStringLiteral("往来对帐单"));
  // One page for each party, 甲公司 first.
  EXPECT_EQ(report->PageCount(), 2);
  EXPECT_EQ(Child<QLabel>(report, "lblTitle")->text(), QStringLiteral("（项目）-（单位）甲公司-（部门）-（人员）"));
  EXPECT_EQ(Child<QLabel>(report, "lblDateTo")->text(), QStringLiteral("截至日期：2009-01-31"));
  EXPECT_EQ(Child<QLabel>(report, "lblCurrency")->text(), QStringLiteral("币种：人民币"));
  // The balance runs down the page: 100.00 after the first item, then 100 - 40 = 60.00. The second
  // row leaves the number blank because it belongs to the same A1, and its voucher cell is empty
  // because it has no voucher.
  EXPECT_EQ(Rows(report), (QStringList{"A1|2009-01-20|记账-007|往来摘要|100.00||借|100.00||甲公司||",
                                       "|2009-01-21||往来摘要||40.00|借|60.00||甲公司||",
                                       "|||小计|100.00|40.00|借|60.00||||", "|||合计|100.00|40.00|借|60.00||||"}));
  // Row 3 is the 小计, set off in yellow.
  EXPECT_EQ(report->Sheet().Style(3, 1).backColor, Grid::MakeRgb(255, 255, 0));
  EXPECT_EQ(Buttons(report), QStringLiteral("0011"));

  // The keys are sent to the grid, so it gets the focus first.
  report->Grid()->setFocus();
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int page;
    const char* buttons;
  } keys[] = {
      {Qt::Key_F7, Qt::ShiftModifier, 1, "0011"}, {Qt::Key_F7, Qt::NoModifier, 2, "1100"},
      {Qt::Key_F7, Qt::NoModifier, 2, "1100"},    {Qt::Key_F5, Qt::NoModifier, 1, "0011"},
      {Qt::Key_F8, Qt::NoModifier, 2, "1100"},    {Qt::Key_F6, Qt::NoModifier, 1, "0011"},
  };
  // Each row starts from the page the row before left, so their order matters. Shift+F7 does
  // nothing on page 1, F7 goes to page 2 and a second F7 stays there; F5 goes back, F8 goes
  // forward and F6 goes back again.
  for (const auto& k : keys) {
    QTest::keyClick(report->Grid(), k.key, k.modifiers);
    QApplication::processEvents();
    EXPECT_EQ(report->CurrentPage(), k.page) << k.key;
    EXPECT_EQ(Buttons(report), QString::fromLatin1(k.buttons)) << k.key;
    EXPECT_EQ(Child<QLabel>(report, "lblPageCount")->text(), QStringLiteral("%1/2").arg(k.page)) << k.key;
  }
  Child<QPushButton>(report, "cmdLast")->click();
  EXPECT_EQ(Child<QLabel>(report, "lblTitle")->text(), QStringLiteral("（项目）-（单位）乙公司-（部门）-（人员）"));
  // The item of 2008 shows the voucher type 记账 without a number, although its id is that of this
  // year's voucher 7.
  EXPECT_EQ(Rows(report).first(), QStringLiteral("B9|2008-12-30|记账|往来摘要||25.00|贷|25.00||乙公司||"));

  // Back to the dialog with the same six values; confirming unchanged shows page 1 again.
  WhenModal([](QWidget* modal) {
    auto* dialog = qobject_cast<frmCurrentAccountReportSel*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Child<QLineEdit>(dialog, "txtAccCode")->text(), QStringLiteral("9901"));
    EXPECT_EQ(Child<QComboBox>(dialog, "cmbType")->currentText(), QStringLiteral("往来单位"));
    EXPECT_EQ(Child<QLineEdit>(dialog, "txtTypeCode")->text(), QStringLiteral("C01"));
    EXPECT_EQ(Child<QLineEdit>(dialog, "txtTypeCodeTo")->text(), QStringLiteral("C02"));
    EXPECT_FALSE(Child<QCheckBox>(dialog, "chkBT")->isChecked());
    EXPECT_EQ(Child<QDateEdit>(dialog, "DTPicker1")->date(), QDate(2009, 1, 31));
    EXPECT_TRUE(dialog->Confirm());
  });
  // The handler above has to be armed before this click, because the dialog it opens is modal. It
  // confirms the unchanged conditions.
  Child<QPushButton>(report, "cmdReturnSearchPage")->click();
  QApplication::processEvents();
  // Looked up anew, since the old pointer may refer to a closed window.
  ASSERT_NE(Report(), nullptr);
  EXPECT_EQ(Report()->CurrentPage(), 1);
  EXPECT_EQ(Report()->PageCount(), 2);
}

// The year damaged after the dialog was filled: 确定 tells the damage once and the window, as every
// book's, shows no statement, neither one without its currency nor one without its voucher types'
// names.
TEST_F(CurrentAccountStatement, AYearDamagedUnderTheDialogIsToldOnceAndNoStatementIsShown) {
  TwoParties();
  PristineYear pristine;
  for (const char* object : {"TBL_Account", "TBL_Business", "TBL_BillType"}) {
    SCOPED_TRACE(object);
    // Puts the year back before each round, so the dialog opens and fills over sound tables and
    // just one object is damaged at a time.
    pristine.Restore();
    FromMenu([this, &pristine, object](frmCurrentAccountReportSel* dialog) {
      Choose(dialog, "9901", "往来单位", "C01", "C02");
      // The damage comes between filling and confirming, so Confirm is the first to meet it. Its
      // result is not checked, as the window may open empty or not at all.
      pristine.Damage(QString::fromUtf8(object));
      prompter.Clear();
      dialog->Confirm();
      QApplication::processEvents();
      ExpectDamageToldOnce();
    });
    // A window that did open must have no rows and no pages; it is unloaded so the next round
    // starts without one.
    if (Report()) {
      EXPECT_EQ(Rows(Report()), QStringList());
      EXPECT_EQ(Report()->PageCount(), 0);
      ModWindows::Unload(Report());
    }
    QApplication::processEvents();
    // processEvents may leave deferred deletions waiting when no event loop is running, so they
    // are sent by hand. Otherwise the old window could still be found in the next round.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(Report(), nullptr);
  }
}

// A single id, in either box, is a range of that one item; "(全部)" hands over no ids at all.
TEST_F(CurrentAccountStatement, OneIdIsARangeOfOneItem) {
  TwoParties();
  const struct {
    const char* type;
    const char* first;
    const char* last;
    const char* handedFirst;
    const char* handedLast;
    int pages;
  } cases[] = {{"往来单位", "", "C02", "C02", "C02", 1},
               {"往来单位", "C01", "", "C01", "C01", 1},
               {"(全部)", "", "", "", "", 2}};
  // With one box filled, the id is handed over as both ends, so C02 alone becomes C02 to C02 and
  // gives one page. "(全部)" hands over empty ids and gives both parties' pages.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first + std::string("..") + c.last);
    FromMenu([&](frmCurrentAccountReportSel* dialog) {
      Choose(dialog, "9901", c.type, c.first, c.last);
      EXPECT_TRUE(dialog->Confirm());
    });
    frmCurrentAccountReport* report = Report();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->TypeCode(), QString::fromUtf8(c.handedFirst));
    EXPECT_EQ(report->TypeCodeTo(), QString::fromUtf8(c.handedLast));
    EXPECT_EQ(report->PageCount(), c.pages);
  }
  // Each confirm replaced the statement open before it.
  int open = 0;
  // Adds 1 for each loaded window of that name; after three confirms the sum must still be 1.
  for (QWidget* w : ModWindows::LoadedWindows()) open += w->objectName() == QLatin1String("frmCurrentAccountReport");
  EXPECT_EQ(open, 1);
}

TEST_F(CurrentAccountStatement, DoubleClickOpensTheItemsVoucher) {
  TwoParties();
  // Dated this year, so the refusal comes from the missing voucher and not from the year.
  Item("A2", "2009-01-22", 5, 0, "C01", 4242);  // its voucher is gone
  FromMenu([](frmCurrentAccountReportSel* dialog) {
    Choose(dialog, "9901", "(全部)");
    EXPECT_TRUE(dialog->Confirm());
  });
  frmCurrentAccountReport* report = Report();
  ASSERT_NE(report, nullptr);
  // Two A1 items and their 小计, then A2 and its 小计, then the 合计: 2 + 1 + 1 + 1 + 1 = 6. The row
  // numbers below rest on this.
  ASSERT_EQ(report->Sheet().RowCount(), 6);

  const struct {
    int row;
    const char* message;
  } refusals[] = {
      {0, ""},   // the header
      {3, ""},   // 小计
      {6, ""},   // 合计
      {2, "该记录不能关联到凭证"},  // an initial item
      {4, "该凭证不存在，可能已被删除或者此条数据是初始化时录入的数据。"},
  };
  // An empty message means the row is passed over in silence. Rows 2 and 4 are items and say why
  // no voucher can open; in each case no editor may appear.
  for (const auto& r : refusals) {
    prompter.Clear();
    report->OpenVoucherOf(r.row);
    EXPECT_EQ(prompter.Texts(), *r.message ? QStringList{QString::fromUtf8(r.message)} : QStringList{}) << r.row;
    EXPECT_EQ(report->Editor(), nullptr) << r.row;
  }

  prompter.Clear();
  // Model index 0, 0 is sheet row 1, the A1 item that has the stored voucher. A real double-click
  // is sent here to check that the grid leads to the same result as OpenVoucherOf.
  QTest::mouseDClick(report->Grid()->viewport(), Qt::LeftButton, {},
                     report->Grid()->visualRect(report->Grid()->model()->index(0, 0)).center());
  QApplication::processEvents();
  auto* editor = qobject_cast<frmBillNew*>(report->Editor());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->windowTitle(), QStringLiteral("往来记账凭证修改"));
  EXPECT_EQ(Child<QLineEdit>(editor, "txtMasterID")->text(), QString::number(voucher_));
  EXPECT_TRUE(ModWindows::FrameOf(editor)->isMaximized());
  EXPECT_TRUE(prompter.Texts().isEmpty());

  // A second double-click replaces the editor the first one opened.
  QPointer<QWidget> first = editor;
  report->OpenVoucherOf(1);
  QApplication::processEvents();
  // A QPointer turns null when its widget is destroyed, so this proves the first editor was
  // deleted and not just hidden.
  EXPECT_TRUE(first.isNull());
  EXPECT_NE(report->Editor(), nullptr);

  // An item of another year cannot open this year's voucher of the same id.
  Child<QPushButton>(report, "cmdLast")->click();
  prompter.Clear();
  // Row 1 of the last page is B9 of 2008. Its voucher id exists this year, so looking up the id
  // alone would open the wrong voucher.
  report->OpenVoucherOf(1);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("该记录不能关联到本年凭证")});
}

// Print and export take the page as shown: its twelve visible columns, as plain texts.
TEST_F(CurrentAccountStatement, PrintAndExportTakeTheShownPage) {
  TwoParties();
  FromMenu([](frmCurrentAccountReportSel* dialog) {
    Choose(dialog, "9901", "(全部)");
    EXPECT_TRUE(dialog->Confirm());
  });
  frmCurrentAccountReport* report = Report();
  ASSERT_NE(report, nullptr);
  // Moves to 乙公司's page first, so output that took page 1 instead of the shown page would fail.
  Child<QPushButton>(report, "cmdLast")->click();

  const QString path = PathOf(QStringLiteral("statement.xlsx"));
  // Answers as if the workbook had been opened, so that the export starts no program during the
  // test.
  DesktopPorts::SetFileOpener([](const QString&) { return true; });
  DesktopPorts::SetSaveFileChooser([&](const QString&, const QString&, const QString&) { return path; });
  Child<QPushButton>(report, "cmdCopyData")->click();
  XlsxReader reader;
  ASSERT_TRUE(reader.Open(path)) << reader.Error().toStdString();
  const auto sheet = reader.ReadSheet(0);
  ASSERT_TRUE(sheet.has_value());
  EXPECT_EQ(sheet->Value(1, 1), QStringLiteral("往来对账单"));
  EXPECT_EQ(sheet->Value(2, 1), QStringLiteral("截至日期：2009-01-31"));
  EXPECT_EQ(sheet->Value(4, 1), QStringLiteral("业务编号"));
  EXPECT_EQ(sheet->Value(4, 12), QStringLiteral("人员名称"));
  // The sheet must end at column 12, so nothing beyond the visible columns is exported.
  EXPECT_EQ(sheet->maxColumn, 12);
  EXPECT_EQ(sheet->Value(5, 1), QStringLiteral("B9"));
  EXPECT_EQ(sheet->Value(5, 10), QStringLiteral("乙公司"));
  EXPECT_EQ(sheet->Value(7, 4), QStringLiteral("合计"));
  // Headings in row 4, then B9, its 小计 and the 合计 in rows 5 to 7, with nothing after them.
  EXPECT_EQ(sheet->maxRow, 7);

  PrintDevice::SetPrinterProbe([] { return true; });
  bool previewed = false;
  // Armed before the print button is clicked, since the preview has to be inspected and closed
  // while the click is still being handled.
  PreviewPrint::WhenPreview([&](QWidget* preview) {
    previewed = true;
    if (const GridModel* print = frmPrintPreview::SheetPrint()) {
      EXPECT_EQ(print->ColumnCount(), frmCurrentAccountReport::kShownColumns);
      PreviewPrint::ExpectAllColumnsOnEachPage(*print);
      EXPECT_EQ(print->RowCount(), 3);
      EXPECT_EQ(print->Text(1, 1), QStringLiteral("B9"));
      EXPECT_EQ(print->Text(3, 4), QStringLiteral("合计"));
      // The 合计 row goes to paper on a white background. The header checked next names the account
      // as 应收往来, not by its code.
      EXPECT_EQ(print->Style(3, 4).backColor, Grid::MakeRgb(255, 255, 255));
      EXPECT_TRUE(print->Print().header.contains(QStringLiteral("/f1/c往来对账单/n/n/f3/l对账科目：应收往来/r截至日期：2009-01-31")))
          << print->Print().header.toStdString();
    }
    preview->close();
  });
  Child<QPushButton>(report, "cmdPrint")->click();
  // The checks above run inside the handler, so without this a print that showed no preview would
  // pass unnoticed.
  EXPECT_TRUE(previewed);
}

TEST_F(CurrentAccountStatement, Screenshots) {
  TwoParties();
  // Changed before the dialog opens, so that both pictures show the account with all four
  // positions set instead of the two from SetUp.
  Exec(QStringLiteral("UPDATE TBL_Account SET ACC_FZHS = '1111' WHERE ACC_Code = '9901'"));
  FromMenu([](frmCurrentAccountReportSel* dialog) {
    Choose(dialog, "9901", "往来单位", "C01", "C02");
    QApplication::processEvents();
    AppWindows::Screenshot(dialog, QStringLiteral("frmCurrentAccountReportSel"));
    dialog->Confirm();
  });
  ASSERT_NE(Report(), nullptr);
  // A fixed size keeps the picture from depending on the screen it is taken on.
  ASSERT_TRUE(AppWindows::Resize(main, QSize(1280, 720)));
  AppWindows::Screenshot(main, QStringLiteral("frmCurrentAccountReport"));
  SUCCEED();
}

}  // namespace
