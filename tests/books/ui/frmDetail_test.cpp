// The ledgers from the menu to the window: the query dialog in its three modes and its refusals,
// the detail ledger paged with F5-F8, the drill-down to the voucher, the print of every account
// and the workbook, the return to the dialog, and the balance rows' double-click.

#include <QClipboard>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrinter>
#include <QStyle>
#include <algorithm>

#include "LedgerWindowFixture.h"
#include "accounts/AccountLookups.h"
#include "app/ui/AppWindows.h"
#include "app/ui/Skin.h"
#include "books/ui/frmRest.h"
#include "grid/ui/GridDelegate.h"
#include "grid/ui/GridPageRenderer.h"
#include "grid/ui/GridQt.h"
#include "grid/ui/PrintDevice.h"
#include "grid/ui/frmPrintPreview.h"
#include "report/DesktopPorts.h"
#include "report/XlsxReader.h"
#include "support/DrawnTexts.h"
#include "support/PdfText.h"
#include "transfers/ModAmount.h"

namespace {

// Drives the ledger windows as a user would, through menu, keys and mouse, on top of the accounts,
// vouchers and prompt recorder that LedgerWindowFixture provides. The helpers here are static and
// keep no state, so the order in which a test calls them matters only through the windows it has
// open.
class LedgerWindows : public LedgerWindowFixture {
 protected:
  // Builds the heading text in full-width brackets, such as （1001） followed by the account's full
  // name. The tests compare it exactly, so the bracket form is part of the expected result.
  static QString Label(const QString& code) {
    return QStringLiteral("（") + code + QStringLiteral("）") + ModAccount::GetAccountFullName(code);
  }

  // The row of the grid whose hidden voucher id is `id`.
  static int RowOfVoucher(const GridModel& grid, qint32 id, int column = 9) {
    // Grid rows count from 1, so 0 is free to mean "not found" and callers assert a row above 0
    // before using it. The default column 9 holds the id in the detail ledger; the currency and
    // quantity ledgers pass 13 or 14.
    for (int r = 1; r <= grid.RowCount(); ++r) {
      if (grid.RawText(r, column).trimmed() == QString::number(id)) return r;
    }
    return 0;
  }

  // Goes through real mouse events on the viewport, so the grid's own hit testing takes part. The
  // sheet counts rows and columns from 1 and the Qt model from 0: row 1 becomes model row 0, and
  // model column 2 is the sheet's third column. A failed assertion in here returns from this
  // helper alone, not from the calling test.
  static void DoubleClickRow(BookWindow* window, int row) {
    SpreadGrid* grid = window->Grid();
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, 2));
    ASSERT_TRUE(cell.isValid()) << row;
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QApplication::processEvents();
  }

  // Finds voucher windows by object name among the loaded ones; each comparison adds 0 or 1 to the
  // count.
  static int EditorCount() {
    int count = 0;
    for (QWidget* w : ModWindows::LoadedWindows()) count += w->objectName() == QLatin1String("frmBillNew");
    return count;
  }
};

TEST_F(LedgerWindows, TheMenuRangeOfThreeAccountsPagesWithF5ToF8AndEachAccountGetsItsOwnBook) {
  frmDetail* window = OpenDetail(QStringLiteral("1001"), QStringLiteral("550204"));
  ASSERT_NE(window, nullptr);
  // The dialog was given two end codes, and the query resolves them to the list of accounts that
  // will be paged.
  EXPECT_EQ(window->Query().AccountRange, (QStringList{"1001", "1002", "550204"}));
  QMdiSubWindow* frame = ModWindows::FrameOf(window);
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->isMaximized());
  EXPECT_EQ(window->PeriodCaption(), QStringLiteral("会计期间：2009年1期"));
  EXPECT_TRUE(window->Sheet().IsColumnHidden(9)) << "the voucher id stays out of sight";

  // Each page: counter, account label, whether 对方科目 shows (the day journal of cash and bank),
  // and which of first/previous/next/last can be pressed.
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* counter;
    const char* code;
    bool counterColumn;
    // back covers the first and previous buttons, forward the next and last. On page 2/3 both are
    // true; on 1/3 back is false, on 3/3 forward is.
    bool back, forward;
  } steps[] = {
      {Qt::Key_unknown, Qt::NoModifier, "1/3", "1001", true, false, true},
      {Qt::Key_F7, Qt::NoModifier, "2/3", "1002", true, true, true},
      {Qt::Key_F7, Qt::ShiftModifier, "2/3", "1002", true, true, true},  // a modifier: nothing
      {Qt::Key_F8, Qt::NoModifier, "3/3", "550204", false, true, false},
      {Qt::Key_F8, Qt::NoModifier, "3/3", "550204", false, true, false},  // already the last
      {Qt::Key_F6, Qt::NoModifier, "2/3", "1002", true, true, true},
      {Qt::Key_F5, Qt::NoModifier, "1/3", "1001", true, false, true},
  };
  // The first entry carries Key_unknown, so it presses nothing and checks the window as it opened.
  // The entries depend on their order, as each starts from the page the one before left.
  for (const auto& s : steps) {
    SCOPED_TRACE(s.counter + std::string(" ") + s.code);
    if (s.key != Qt::Key_unknown) {
      // The key goes to the grid, where a user's focus would be, so paging has to work from there
      // and not just from the buttons.
      QTest::keyClick(window->Grid(), s.key, s.modifiers);
      QApplication::processEvents();
    }
    EXPECT_EQ(Counter(window), Text(s.counter));
    EXPECT_EQ(window->AccountLabel(), Label(Text(s.code)));
    // The flag in the table says "shown" while the sheet answers "hidden", hence the negation.
    // 1001 and 1002 show the column, 550204 hides it.
    EXPECT_EQ(!window->Sheet().IsColumnHidden(4), s.counterColumn);
    EXPECT_EQ(Child<QPushButton>(window, "cmdAccountFirst")->isEnabled(), s.back);
    EXPECT_EQ(Child<QPushButton>(window, "cmdAccountPrevious")->isEnabled(), s.back);
    EXPECT_EQ(Child<QPushButton>(window, "cmdAccountNext")->isEnabled(), s.forward);
    EXPECT_EQ(Child<QPushButton>(window, "cmdAccountEnd")->isEnabled(), s.forward);
    ASSERT_GT(window->Sheet().RowCount(), 0);
    EXPECT_EQ(window->Sheet().Text(1, 3), QStringLiteral("期初余额"));
  }
  // The prompter is not cleared inside the loop, so this covers all the steps: F8 on the last page
  // must be silent, unlike the direct DoNext call on a last page, which does give a message.
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'\n').toStdString();
}

TEST_F(LedgerWindows, PagingPastEitherEndSaysSoAndStays) {
  frmDetail* window = OpenDetail(QStringLiteral("1001"), QStringLiteral("1002"));
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(Counter(window), QStringLiteral("1/2"));
  // The paging method is called directly because the previous button is disabled on the first page
  // and could not deliver the click.
  window->DoPrevious();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("已经是第一个!")});
  EXPECT_EQ(Counter(window), QStringLiteral("1/2"));
  window->DoLast();
  // Drops whatever has been recorded so far, so that the comparison below sees the one message of
  // DoNext.
  prompter.Clear();
  window->DoNext();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("已经是最后一个!")});
  EXPECT_EQ(Counter(window), QStringLiteral("2/2"));
  EXPECT_EQ(window->AccountLabel(), Label(QStringLiteral("1002")));
}

TEST_F(LedgerWindows, ARangeWithNothingToShowOpensEmptyWithZeroOfZeroAndNothingToPrint) {
  // A leaf of the chart without balance or voucher line.
  QString idle;
  // The candidates are tried in order and the first leaf without voucher lines in periods 1 to 12
  // is taken, so the test does not hang on one fixed code staying unused.
  for (const QString& code : {QStringLiteral("1009"), QStringLiteral("1101"), QStringLiteral("1131"),
                              QStringLiteral("1151"), QStringLiteral("1201")}) {
    if (Books::IsLeafAccount(code) && !ModAmount::HasAccountVouchers(code, 1, 12)) {
      idle = code;
      break;
    }
  }
  // If none of the candidates qualifies, the test stops here instead of opening a ledger for an
  // empty code.
  ASSERT_FALSE(idle.isEmpty());
  frmDetail* window = OpenDetail(idle);
  ASSERT_NE(window, nullptr);
  // The account list is empty, yet the label still names the code that was asked for: the heading
  // comes from the query, not from a page.
  EXPECT_TRUE(window->Query().AccountRange.isEmpty());
  EXPECT_EQ(Counter(window), QStringLiteral("0/0"));
  EXPECT_EQ(window->AccountLabel(), Label(idle));
  EXPECT_EQ(window->Sheet().RowCount(), 0);
  for (const char* button : {"cmdAccountFirst", "cmdAccountPrevious", "cmdAccountNext", "cmdAccountEnd"}) {
    EXPECT_FALSE(Child<QPushButton>(window, button)->isEnabled()) << button;
  }
  // With no page there is nothing to preview, so the click must end in this message.
  Click(window, "cmdPrint");
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("对不起，没有要打印的数据!")});
}

TEST_F(LedgerWindows, TheDialogRefusesWithTheExactMessageAndStaysOpen) {
  // Sets up the bank account as a foreign currency and quantity account. The cash account 1001 is
  // the one the last two cases expect to be refused.
  MakeBankForeignAndQuantity();
  const struct {
    Ledger ledger;
    const char* code;
    const char* message;
    // Tells whether the refusal empties the code box. Among these cases that happens for the
    // unknown code 9999 alone; a known but unsuitable code such as 5502 stays for the user to
    // correct.
    bool codeCleared;
  } cases[] = {
      {kDetail, "", "请选择会计科目。", false},
      {kDetail, "9999", "该科目代码不存在，请选择会计科目。", true},
      {kCurrency, "5502", "请选择最底层科目。", false},
      {kCurrency, "1001", "该科目不是外币科目，请选择外币科目。", false},
      {kQuantity, "1001", "该科目不是数量核算科目，请选择数量核算科目。", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    prompter.Clear();
    // Set inside the callback. Without it the test could not tell a refusal from a callback that
    // never ran, whose checks would then have been skipped unnoticed.
    bool refused = false;
    QString left;
    QWidget* window = OpenLedger(c.ledger, Text(c.code), QString(), [&](frmDetailSearch* dialog) {
      refused = true;
      left = Child<QLineEdit>(dialog, "txtAccCode")->text();
      EXPECT_EQ(dialog->windowTitle(), Text(c.ledger.title));
      // The box for the last code belongs to the detail ledger; the currency and quantity ledgers
      // work on a single account and hide it.
      EXPECT_EQ(Child<QLineEdit>(dialog, "txtAccCodeTo")->isVisible(), QString::fromLatin1(c.ledger.window) == "frmDetail");
    });
    EXPECT_TRUE(refused);
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(prompter.Texts(), QStringList{Text(c.message)});
    EXPECT_EQ(left, c.codeCleared ? QString() : Text(c.code));
  }
}

TEST_F(LedgerWindows, TheLastCodeBoxRefusesPastingAndSymbolsWithoutTouchingTheClipboard) {
  frmDetailSearch dialog(main);
  dialog.show();
  QApplication::processEvents();
  // The clipboard holds a plausible account code, so a paste that got through would show up in the
  // box, and a handler that emptied the clipboard would be noticed further down.
  QApplication::clipboard()->setText(QStringLiteral("1002"));
  auto* box = Child<QLineEdit>(&dialog, "txtAccCodeTo");
  box->setFocus();
  // Four ways to paste are tried in turn: Ctrl+V, Shift+Insert, the middle button, which pastes
  // the selection on X11, and the right button's context menu.
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
  QTest::mouseClick(box, Qt::MiddleButton);
  QTest::mouseClick(box, Qt::RightButton);
  EXPECT_EQ(box->text(), QString());
  EXPECT_EQ(box->contextMenuPolicy(), Qt::NoContextMenu);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1002")) << "the user's clipboard stays";
  // Typing is filtered character by character: the hyphen is dropped while digits and the letter
  // pass, so 10-02a becomes 1002a.
  QTest::keyClicks(box, "10-02a");
  EXPECT_EQ(box->text(), QStringLiteral("1002a"));
  // The dialog lives on the stack, so it leaves the window list before its destructor runs at the
  // end of the test.
  ModWindows::Unregister(&dialog);
}

TEST_F(LedgerWindows, ADoubleClickedLineOpensItsVoucherForEditingAndReplacesTheOneOpenedBefore) {
  frmDetail* window = OpenDetail(QStringLiteral("1001"));
  ASSERT_NE(window, nullptr);
  const int firstRow = RowOfVoucher(window->Sheet(), first);
  const int secondRow = RowOfVoucher(window->Sheet(), second);
  ASSERT_GT(firstRow, 0);
  ASSERT_GT(secondRow, 0);

  DoubleClickRow(window, firstRow);
  // QPointer turns null when the widget is destroyed. A plain pointer would dangle after the
  // second double-click and could not show that the first voucher window is gone.
  QPointer<QWidget> editor = window->VoucherWindow();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->objectName(), QStringLiteral("frmBillNew"));
  // Mode and MasterId are read as Qt properties, so the editor's class is not needed here. A
  // property that did not exist would read as an empty text or 0 and fail the comparison.
  EXPECT_EQ(editor->property("Mode").toString(), QStringLiteral("UPDATE"));
  EXPECT_EQ(editor->property("MasterId").toInt(), first);
  ASSERT_NE(ModWindows::FrameOf(editor), nullptr);
  EXPECT_TRUE(ModWindows::FrameOf(editor)->isMaximized());
  EXPECT_TRUE(ModWindows::FrameOf(window)->isMinimized()) << "the other child windows are minimised";

  DoubleClickRow(window, secondRow);
  QApplication::processEvents();
  EXPECT_TRUE(editor.isNull()) << "the first voucher window went";
  ASSERT_NE(window->VoucherWindow(), nullptr);
  EXPECT_EQ(window->VoucherWindow()->property("MasterId").toInt(), second);
  // Replacing must not leave the earlier editor loaded, so the count stays at one even after two
  // vouchers were opened.
  EXPECT_EQ(EditorCount(), 1);

  // The opening row has no voucher: nothing opens, and the voucher opened before goes.
  ModWindows::FrameOf(window)->showMaximized();
  DoubleClickRow(window, 1);
  EXPECT_EQ(window->VoucherWindow(), nullptr);
  EXPECT_EQ(EditorCount(), 0);
}

TEST_F(LedgerWindows, ThePrintOfAllAccountsStartsEachAccountOnANewPageUnderItsNameAndRestoresTheShownOne) {
  frmDetail* window = OpenDetail(QStringLiteral("1001"), QStringLiteral("550204"));
  ASSERT_NE(window, nullptr);
  // Moves to the middle account before printing. From there a print that left the window on the
  // first or the last account would be caught by the 2/3 check at the end.
  window->DoNext();
  const QStringList shown = Rows(window->Sheet());
  const auto pages = PrintedPages(window, PathOf(QStringLiteral("ledgers.pdf")));
  ASSERT_TRUE(pages.has_value());
  ASSERT_EQ(pages->size(), 3) << pages->join(QStringLiteral("\n=====\n")).toStdString();
  const QStringList codes{"1001", "1002", "550204"};
  for (int p = 0; p < 3; ++p) {
    QString page = pages->at(p);
    // Spaces are taken out of both the page and the title, so the gaps that text extraction from a
    // PDF may put between glyphs do not decide the comparison.
    page.remove(u' ');
    QString title = QStringLiteral("科目名称：") + Label(codes.at(p));
    title.remove(u' ');
    EXPECT_TRUE(page.contains(title)) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("明细账")));
    for (int other = 0; other < 3; ++other) {
      if (other != p) {
        // The code is looked for with its brackets, because the bare digits 1001 could also turn
        // up in a figure or a voucher number.
        EXPECT_FALSE(page.contains(QStringLiteral("（") + codes.at(other) + QStringLiteral("）")));
      }
    }
  }
  EXPECT_EQ(Counter(window), QStringLiteral("2/3"));
  EXPECT_EQ(window->AccountLabel(), Label(QStringLiteral("1002")));
  EXPECT_EQ(Rows(window->Sheet()), shown) << "the shown ledger is back";
  EXPECT_TRUE(window->Grid()->isVisible());
}

// The print hides the ledger's grid and account label until its preview closes; the window behind
// the preview keeps its layout all the while: the title row, the period and the buttons stay put.
TEST_F(LedgerWindows, TheWindowBehindThePrintPreviewKeepsItsLayout) {
  frmDetail* window = OpenDetail(QStringLiteral("1001"), QStringLiteral("550204"));
  ASSERT_NE(window, nullptr);
  QApplication::processEvents();
  // Records name, position and size of each control as one text, so a failed comparison names the
  // control that moved. It is called before, during and after the preview.
  const auto places = [window] {
    QStringList places;
    for (const char* name : {"lblTip", "Label1", "LabelYear", "linSep", "cmdReturnSearchPage", "cmdCopyData",
                             "cmdPrint", "cmdAccountFirst", "cmdAccountEnd", "lblAccountAmount"}) {
      const QWidget* control = Child<QWidget>(window, name);
      // The position is mapped into window coordinates, since a control's own position is relative
      // to its parent and would not change if the parent itself moved.
      const QRect place(control->mapTo(window, QPoint(0, 0)), control->size());
      places << QStringLiteral("%1 %2,%3 %4x%5")
                    .arg(QString::fromLatin1(name))
                    .arg(place.x())
                    .arg(place.y())
                    .arg(place.width())
                    .arg(place.height());
    }
    return places;
  };
  const QStringList before = places();
  AppWindows::Screenshot(main, QStringLiteral("frmDetail_before_preview"));
  // Makes the printer check answer true, so the preview opens on a machine without a printer too.
  PrintDevice::SetPrinterProbe([] { return true; });
  QStringList during;
  bool previewed = false;
  // The handler has to be in place before the click on the print button, as the preview opens in
  // the course of that click. It closes the preview itself so the test can go on.
  WhenPreview([&](QWidget* preview) {
    previewed = true;
    QApplication::processEvents();
    during = places();
    AppWindows::Screenshot(main, QStringLiteral("frmDetail_behind_preview"));
    AppWindows::Screenshot(preview, QStringLiteral("frmDetail_preview"));
    preview->close();
  });
  auto* print = Child<QPushButton>(window, "cmdPrint");
  QTest::mouseClick(print, Qt::LeftButton, Qt::NoModifier, print->rect().center());
  QApplication::processEvents();
  // Without a preview, during would still be empty and the comparison below would fail for a
  // misleading reason.
  ASSERT_TRUE(previewed);
  EXPECT_EQ(during, before);
  EXPECT_EQ(places(), before);
}

TEST_F(LedgerWindows, TheWorkbookHasTheAccountTitleAndBalanceOverTwoColumnsWithoutTheVoucherId) {
  frmDetail* window = OpenDetail(QStringLiteral("1001"));
  ASSERT_NE(window, nullptr);
  XlsxReader reader;
  const auto sheet = CopiedSheet(window, PathOf(QStringLiteral("ledger.xlsx")), reader);
  ASSERT_TRUE(sheet.has_value());
  EXPECT_EQ(sheet->Value(1, 1), QStringLiteral("明细账  科目名称：") + Label(QStringLiteral("1001")));
  EXPECT_EQ(sheet->Value(2, 1), window->PeriodCaption());
  int headerRow = 0;
  // Rows 1 and 2 hold the title and the period, so the heading row is looked for from row 3 to 6;
  // the loop ends at the first match, and 0 means none was found.
  for (int r = 3; r <= 6 && !headerRow; ++r) {
    if (sheet->Value(r, 1) == QStringLiteral("日期")) headerRow = r;
  }
  ASSERT_GT(headerRow, 0);
  EXPECT_EQ(sheet->Value(headerRow, 7), QStringLiteral("余额"));
  // The heading 余额 must be one merged cell over columns 7 and 8 of the heading row.
  const Grid::CellRange balance = Grid::CellRange::Block(headerRow, 7, headerRow, 8);
  EXPECT_NE(std::find(sheet->merges.begin(), sheet->merges.end(), balance), sheet->merges.end());
  const GridModel& grid = window->Sheet();
  // The grid's rows follow the heading without a gap, so grid row n is workbook row headerRow + n.
  // With the heading in row 4 and 10 grid rows, the last row is 14.
  EXPECT_EQ(sheet->maxRow, headerRow + grid.RowCount());
  EXPECT_LE(sheet->maxColumn, 8) << "the voucher id stays out";
  const int line = RowOfVoucher(grid, first);
  ASSERT_GT(line, 0);
  EXPECT_EQ(sheet->Value(headerRow + line, 3), QStringLiteral("提取现金"));
}

TEST_F(LedgerWindows, TheReturnReopensTheDialogWithTheQuerysFirstCodeNotTheAccountShown) {
  frmDetail* window = OpenDetail(QStringLiteral("1001"), QStringLiteral("550204"));
  ASSERT_NE(window, nullptr);
  // Leaves 550204 on show, so a dialog filled from the displayed account instead of the query
  // would not read 1001.
  window->DoLast();
  QStringList seen;
  WhenModal([&](QWidget* modal) {
    seen << modal->objectName() << modal->windowTitle() << Child<QLineEdit>(modal, "txtAccCode")->text()
         << Child<QLineEdit>(modal, "txtAccCodeTo")->text()
         << QString::number(Child<QLineEdit>(modal, "txtAccCodeTo")->isVisible());
    modal->close();
  });
  Click(window, "cmdReturnSearchPage");
  EXPECT_EQ(seen, (QStringList{"frmDetailSearch", "日记账/明细账查询条件", "1001", "550204", "1"}));
  // The dialog was closed without confirming, so no detail ledger may be loaded: the return has
  // unloaded the old one and opened no other.
  EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmDetail")), nullptr);
}

TEST_F(LedgerWindows, ADoubleClickOnABalanceRowAsksForThatAccountsDetailLedger) {
  BookWindow* rest = OpenFromMenu(kRest);
  ASSERT_NE(rest, nullptr);
  int row = 0;
  // Searches the code column for 1002, trimmed so that padding around the code does not matter,
  // and stops at the first match.
  for (int r = 1; r <= rest->Sheet().RowCount() && !row; ++r) {
    if (rest->Sheet().Text(r, 1).trimmed() == QStringLiteral("1002")) row = r;
  }
  ASSERT_GT(row, 0);
  QStringList seen;
  // Registered ahead of the double-click that opens the dialog. It notes what the dialog was
  // prefilled with and then confirms it unchanged, so the ledger opened afterwards rests on the
  // prefilled code alone.
  WhenModal([&](QWidget* modal) {
    seen << modal->objectName() << modal->windowTitle() << Child<QLineEdit>(modal, "txtAccCode")->text();
    qobject_cast<frmDetailSearch*>(modal)->Confirm();
  });
  DoubleClickRow(rest, row);
  EXPECT_EQ(seen, (QStringList{"frmDetailSearch", "日记账/明细账查询条件", "1002"}));
  auto* detail = qobject_cast<frmDetail*>(ModWindows::FindLoaded(QStringLiteral("frmDetail")));
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->Query().AccountRange, QStringList{"1002"});
}

TEST_F(LedgerWindows, TheTwinLedgersNameOnlyTheirAccountAndOpenTheVoucherOfALine) {
  MakeBankForeignAndQuantity();
  for (const Ledger& ledger : {kCurrency, kQuantity}) {
    SCOPED_TRACE(ledger.window);
    // A last code handed in stays out of the heading: the ledger is of the first code alone.
    auto* window = qobject_cast<AccountLedgerWindow*>(OpenLedger(ledger, QStringLiteral("1002"), QStringLiteral("1001")));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->AccountLabel(), Label(QStringLiteral("1002")));
    EXPECT_TRUE(ModWindows::FrameOf(window)->isMaximized());
    // The hidden voucher id sits in column 13 of the currency ledger and 14 of the quantity
    // ledger, so the default column of RowOfVoucher does not apply here.
    const int idColumn = QString::fromLatin1(ledger.window) == "frmCurrency" ? 13 : 14;
    EXPECT_TRUE(window->Sheet().IsColumnHidden(idColumn));
    const int row = RowOfVoucher(window->Sheet(), second, idColumn);
    ASSERT_GT(row, 0);
    DoubleClickRow(window, row);
    ASSERT_NE(window->VoucherWindow(), nullptr);
    EXPECT_EQ(window->VoucherWindow()->property("MasterId").toInt(), second);
    EXPECT_EQ(window->VoucherWindow()->property("Mode").toString(), QStringLiteral("UPDATE"));
    // The voucher is unloaded before its ledger, and both before the next round, so the second
    // ledger does not meet windows left by the first.
    ModWindows::Unload(window->VoucherWindow());
    ModWindows::Unload(window);
    QApplication::processEvents();
  }
}

// Their thirteen columns fit landscape A4; the print helper checks that each page holds them all.
TEST_F(LedgerWindows, TheTwinLedgersPrintEveryColumnOnEachPage) {
  MakeBankForeignAndQuantity();
  for (const Ledger& ledger : {kCurrency, kQuantity}) {
    SCOPED_TRACE(ledger.window);
    QWidget* window = OpenLedger(ledger, QStringLiteral("1002"));
    ASSERT_NE(window, nullptr);
    // Each ledger prints to a file named after its window, so the second does not overwrite the
    // first.
    const auto pages = PrintedPages(window, PathOf(QString::fromLatin1(ledger.window) + QStringLiteral(".pdf")));
    ASSERT_TRUE(pages && !pages->isEmpty());
    ModWindows::Unload(window);
    QApplication::processEvents();
  }
}

// The multi-currency ledger keeps the column widths of its layout, the direction column two
// characters wide; in the font the program runs with, every heading, and every date, voucher,
// figure and direction the ledger writes, shows whole between its column's margins. Explanations
// and counter accounts are the user's free texts and left out.
TEST_F(LedgerWindows, TheMultiCurrencyLedgersHeadingsAndFiguresShowWholeInTheirColumns) {
  // Switches the application font for this test and puts it back in the destructor, which also
  // runs when an ASSERT leaves the test early. It must be created before the window opens, so that
  // the grid is laid out in the program's font.
  const struct ProgramFont {
    QFont before = QApplication::font();
    ProgramFont() { QApplication::setFont(ModSkin::UiFont(before)); }
    ~ProgramFont() { QApplication::setFont(before); }
  } programFont;
  MakeBankForeignAndQuantity();
  auto* window = qobject_cast<AccountLedgerWindow*>(OpenLedger(kCurrency, QStringLiteral("1002")));
  ASSERT_NE(window, nullptr);
  const GridModel& sheet = window->Sheet();
  const SpreadGrid* grid = window->Grid();
  constexpr int kDirection = 10;
  EXPECT_EQ(sheet.ColumnWidth(kDirection), 2.0);
  // Sums the pixel widths of the sheet columns col1 to col2, both included. Sheet columns count
  // from 1 and grid columns from 0, hence c - 1, and a hidden column adds nothing.
  const auto pixels = [grid](int col1, int col2) {
    int width = 0;
    for (int c = col1; c <= col2; ++c) width += grid->isColumnHidden(c - 1) ? 0 : grid->columnWidth(c - 1);
    return width;
  };

  const QHeaderView* header = grid->horizontalHeader();
  const int headerMargin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
  const QFontMetrics headerMetrics(header->font());
  for (int hr = 1; hr <= sheet.ColumnHeaderRows(); ++hr) {
    for (int c = 1; c <= 12; ++c) {
      int last = c;
      // A heading that spans cells is measured once, at its top left cell, against the width of
      // its whole span. One over columns 7 and 8 is checked at column 7 with last = 8; at column 8
      // the loop moves on.
      if (const auto span = sheet.HeaderSpanAt(hr, c)) {
        if (span->row1 != hr || span->col1 != c) continue;
        last = span->col2;
      }
      const QString text = sheet.HeaderText(hr, c);
      // The margin is taken off twice, for the left and the right side.
      EXPECT_LE(headerMetrics.horizontalAdvance(text), pixels(c, last) - 2 * headerMargin)
          << "heading row " << hr << ", column " << c << ": " << text.toStdString();
    }
  }

  int directions = 0;
  for (int r = 1; r <= sheet.RowCount(); ++r) {
    // Columns 3 and 4 are missing because they hold the free texts, which may be longer than their
    // column.
    for (const int c : {1, 2, 5, 6, 7, 8, 9, kDirection, 11, 12}) {
      const QString text = sheet.Text(r, c);
      if (text.trimmed().isEmpty()) continue;
      // Measures with the font of the cell itself, as a style may differ from the sheet's base
      // font and change the text's width.
      const QFontMetrics metrics(GridQt::ToFont(sheet.Style(r, c).font, sheet.Font()));
      EXPECT_LE(metrics.horizontalAdvance(text), pixels(c, c) - 2 * GridDelegate::kTextMargin)
          << "row " << r << ", column " << c << ": " << text.toStdString();
      directions += c == kDirection;
    }
  }
  // Makes sure that the narrow direction column really had texts to measure; with blank cells
  // alone the loop would pass without checking it.
  EXPECT_GT(directions, 0);
}

// A text drawn inside the clip its painter held: how far its glyphs' box stands inside the clip's
// top and bottom, in the device's pixels (below 0: cut).
struct Clearance {
  QString text;
  double above = 0;
  double below = 0;
};

// Keeps the drawn texts that contain one of the wanted words and measures their room in the clip.
// With the baseline at 30, ascent 12, descent 4 and a clip from 15 to 40, above is 30 - 12 - 15 =
// 3 and below is 40 - 30 - 4 = 6. The metrics are taken for the device, so they follow its
// resolution.
std::vector<Clearance> Clearances(DrawnTexts::RecordingDevice& device, const QStringList& wanted) {
  std::vector<Clearance> found;
  for (const DrawnTexts::DrawnText& drawn : device.Drawn()) {
    if (!std::any_of(wanted.begin(), wanted.end(), [&](const QString& w) { return drawn.text.contains(w); })) continue;
    const QFontMetricsF metrics(drawn.font, &device);
    found.push_back({drawn.text, drawn.baseline - metrics.ascent() - drawn.clip.top(),
                     drawn.clip.bottom() - drawn.baseline - metrics.descent()});
  }
  return found;
}

// A bank voucher against many wage lines: its 对方科目 cell holds more lines than the ledger's
// count of characters gives it. Every line shows whole on screen and on paper, at the preview's
// resolution and the printer's, and the bold headings of the print stand clear of their rules.
TEST_F(LedgerWindows, ACounterCellOfManyLinesShowsEveryLineWholeOnScreenAndOnPaper) {
  StoreBankAgainstManyWages();
  frmDetail* window = OpenDetail(QStringLiteral("1002"));
  ASSERT_NE(window, nullptr);
  QApplication::processEvents();
  const QString wages = QStringLiteral("应付工资");

  SpreadGrid* grid = window->Grid();
  // Renders the viewport into a device that records text instead of pixels, so the test can read
  // where each line was drawn and how it was clipped.
  DrawnTexts::RecordingDevice screen(grid->viewport()->size(), 96, 1);
  grid->viewport()->render(&screen);
  const std::vector<Clearance> shown = Clearances(screen, {wages});
  // The count comes first: a line that was never drawn would leave no clearance to fail on.
  EXPECT_GE(shown.size(), 4u) << "the cell shows fewer lines than its text needs";
  for (const Clearance& line : shown) {
    // A pixel is left to the rounding of the glyphs' box on the screen.
    EXPECT_GE(line.above, -1) << line.text.toStdString() << " cut at the top on screen";
    EXPECT_GE(line.below, -1) << line.text.toStdString() << " cut at the bottom on screen";
  }

  PrintDevice::SetPrinterProbe([] { return true; });
  bool previewed = false;
  WhenPreview([&](QWidget* preview) {
    previewed = true;
    // The sheet is fetched while the preview is open, since that is when the print's own sheet is
    // at hand.
    const GridModel* sheet = frmPrintPreview::SheetPrint();
    ASSERT_NE(sheet, nullptr);
    // The size is A4 in points, and OrientedPaper turns it to suit the sheet.
    const GridPageRenderer pages(*sheet, GridPageRenderer::OrientedPaper(*sheet, QSizeF(595.3, 841.9)));
    for (const int dpi : {96, 1200}) {
      SCOPED_TRACE(dpi);
      // A point is 1/72 inch, so this is about 1.33 pixels at 96 dpi and 16.67 at 1200. The
      // paper's 595.3 points become 794 and 9922 pixels.
      const double perPoint = dpi / 72.0;
      DrawnTexts::RecordingDevice paper((pages.PaperSize() * perPoint).toSize(), dpi, 1);
      QPainter painter(&paper);
      pages.Paint(painter, 0);
      // Painting has to be finished before the recorded texts are read.
      painter.end();
      const std::vector<Clearance> printed = Clearances(paper, {wages});
      EXPECT_GE(printed.size(), 4u);
      for (const Clearance& line : printed) {
        EXPECT_GE(line.above, 0) << line.text.toStdString() << " cut at the top on paper";
        EXPECT_GE(line.below, 0) << line.text.toStdString() << " cut at the bottom on paper";
      }
      const std::vector<Clearance> headings = Clearances(paper, {QStringLiteral("凭证字号"), QStringLiteral("对方科目")});
      ASSERT_FALSE(headings.empty());
      for (const Clearance& heading : headings) {
        // Headings need a full point of room on either side, more than the wage lines' 0, so that
        // bold glyphs do not touch the rules. Scaling by perPoint keeps the demand the same at
        // both resolutions.
        EXPECT_GE(heading.above, perPoint) << heading.text.toStdString() << " against the rule above";
        EXPECT_GE(heading.below, perPoint) << heading.text.toStdString() << " against the rule below";
      }
    }
    preview->close();
  });
  Click(window, "cmdPrint");
  // The paper checks all sit inside the callback, so the test must also fail if the preview never
  // opened.
  EXPECT_TRUE(previewed);
}

}  // namespace
