/*
 * Drives the opening-balance window by key strokes, clicks and sheet switches, and compares what
 * the grid shows, what TBL_Rest holds and what the prompter was told. A test starts the set first,
 * lays down accounts and balances by SQL, then opens the window, so that the figures are there
 * when it loads. A set starting 2009-04-01 stores its openings under period 3, one starting
 * 2009-01-01 under period 0. Typed figures show at once in the row's year opening and in its
 * parent, but reach the table when the cursor or the focus leaves the row, or on a sheet switch, a
 * summarise or a close. Triggers that abort a write play the part of a store that refuses.
 */
#include <QClipboard>
#include <QDialog>
#include <QTimer>
#include <QKeyEvent>
#include <QLineEdit>

#include "OpeningWindowFixture.h"
#include "grid/ui/PrintDevice.h"
#include "grid/ui/frmPrintPreview.h"
#include "report/DesktopPorts.h"
#include "report/XlsxReader.h"
#include "widgets/TabManager.h"
#include "data/Messages.h"
#include "opening/LockedCells.h"
#include "opening/OpeningRollUp.h"
#include "support/PreviewPrint.h"

namespace {

class OpeningWindow : public OpeningWindowFixture {
 protected:
  // An April set's opening window and the cash row's number; null when either is missing.
  SpreadGrid* OpenAtCash(int& cash) {
    Start(QStringLiteral("2009-04-01"));
    frmInitialData* window = OpenFromPage();
    SpreadGrid* grid = window ? Grid(window, "fpSpread1") : nullptr;
    // RowOf counts from 1, so 0 stands for "no such row". A missing grid gives 0 as well, which
    // lets one test below cover both.
    cash = grid ? RowOf(grid->Model(), QStringLiteral("1001")) : 0;
    return cash > 0 ? grid : nullptr;
  }
};

// Follows two figures on one row through three stages: while they are typed, when the cursor moves
// along the row, and when it leaves the row.
TEST_F(OpeningWindow, KeyboardFiguresLandAtTheOpeningPeriodWhenTheCursorLeavesTheRow) {
  Start(QStringLiteral("2009-04-01"));
  // A row of the same account for period 0, so that a save which looked its row up by account
  // alone would overwrite the 7 and be caught at the end.
  Exec(QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_DebitAmountQM) VALUES ('100201', 0, 7)"));
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  // Three months lie before April, so the openings belong to period 3; a January start gives 0.
  EXPECT_EQ(window->Period(), 3);
  SpreadGrid* grid = Grid(window, "fpSpread1");
  ASSERT_TRUE(grid && grid->isVisible());
  GridModel& cells = grid->Model();
  const int bank = RowOf(cells, QStringLiteral("100201"));
  const int parent = RowOf(cells, QStringLiteral("1002"));
  ASSERT_GT(bank, 0);
  ASSERT_GT(parent, 0);

  // Column 7 takes the period's opening, column 4 the cumulative debit and column 5 the cumulative
  // credit; column 3, the year opening, is worked out from them.
  Cursor(grid, bank, 7);
  Type(QStringLiteral("500"));
  // While typing: the year opening and the parent follow the editor, nothing is stored yet.
  EXPECT_TRUE(grid->IsEditing());
  // With no cumulative figures yet the year opening equals the period opening: 500 − 0 + 0 =
  // 500.00.
  EXPECT_EQ(cells.Text(bank, 3), QStringLiteral("500.00"));
  EXPECT_EQ(cells.Text(parent, 7), QStringLiteral("500.00"));
  EXPECT_EQ(cells.Text(parent, 3), QStringLiteral("500.00"));
  // The move ends the edit in column 7 but stays on the row, and a row is saved as a whole when it
  // is left.
  Cursor(grid, bank, 4);
  // Along the row nothing is stored.
  EXPECT_EQ(Stored(QStringLiteral("RST_DebitAmountQM"), QStringLiteral("100201"), 3), QString());
  Type(QStringLiteral("100"));
  // 500 − 100 + 0 = 400.00. The parent takes the cumulative debit as typed, as 100201 is the one
  // child with a figure here.
  EXPECT_EQ(cells.Text(bank, 3), QStringLiteral("400.00")) << "借: 期初 − 累计借方 + 累计贷方";
  EXPECT_EQ(cells.Text(parent, 4), QStringLiteral("100.00"));
  Key(Qt::Key_Down);

  // The three columns of one saved row: QM holds the period opening, BQ the cumulative debit and
  // QC the year opening worked out from the two.
  EXPECT_EQ(Stored(QStringLiteral("RST_DebitAmountQM"), QStringLiteral("100201"), 3).toDouble(), 500);
  EXPECT_EQ(Stored(QStringLiteral("RST_DebitAmountBQ"), QStringLiteral("100201"), 3).toDouble(), 100);
  EXPECT_EQ(Stored(QStringLiteral("RST_DebitAmountQC"), QStringLiteral("100201"), 3).toDouble(), 400);
  EXPECT_EQ(Stored(QStringLiteral("RST_DebitAmountQM"), QStringLiteral("100201"), 0).toDouble(), 7)
      << "another period's row is not the opening row";
  // The period 0 row laid down at the start and one new row for period 3. Two edited cells must
  // not give two rows.
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_Rest WHERE RST_AccId = '100201'")), QStringLiteral("2"));
}

// An accountant types a column of openings: Enter takes the cursor down to the next row's cell of
// the same column, past a row whose figures are its children's sums, and the next figure goes there.
TEST_F(OpeningWindow, EnterTakesTheNextFigureToTheNextRowOfTheColumn) {
  Start(QStringLiteral("2009-04-01"));
  // Two sub-accounts of 2121, so that the first two cases have a pair of rows that both take
  // figures. They must exist before the window loads its rows.
  Exec(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC, ACC_JD, ACC_BZ) VALUES "
                      "('212101', '甲公司', 2, 2, 'RMB'), ('212102', '乙公司', 2, 2, 'RMB')"));
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  SpreadGrid* grid = Grid(window, "fpSpread1");
  const GridModel& cells = grid->Model();
  const struct {
    const char* first;
    const char* next;  // the next row that takes the column's figures
    int col;
  } cases[] = {
      {"212101", "212102", 7},  // 期初余额
      {"212101", "212102", 4},  // 累计借方
      {"1001", "100201", 7},    // past 1002, the sum of its sub-accounts
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " column " + std::to_string(c.col));
    const int first = RowOf(cells, QString::fromLatin1(c.first));
    const int next = RowOf(cells, QString::fromLatin1(c.next));
    ASSERT_GT(first, 0);
    // Also fails when the next account is missing, as RowOf would then give 0.
    ASSERT_GT(next, first);
    Cursor(grid, first, c.col);
    Type(QStringLiteral("800"));
    Key(Qt::Key_Return);
    // In the last case the cursor starts on 1001 and must land on 100201, having passed the row of
    // 1002.
    EXPECT_EQ(grid->CurrentRow(), next);
    EXPECT_EQ(grid->CurrentColumn(), c.col);
    // Typed without a call to Cursor first: the figure reaches the next row because Enter has
    // already put the cursor there.
    Type(QStringLiteral("700"));
    Key(Qt::Key_Return);
    EXPECT_EQ(cells.Text(first, c.col), QStringLiteral("800.00"));
    EXPECT_EQ(cells.Text(next, c.col), QStringLiteral("700.00"));
  }
  // The first row was stored as the cursor left it.
  EXPECT_EQ(Stored(QStringLiteral("RST_DebitAmountQM"), QStringLiteral("1001"), 3).toDouble(), 800);
}

// Enter opens the next row's editor by itself: a stray key there, taken back with Esc, gives back
// the figure that was there and everything that followed from it, and stores nothing.
TEST_F(OpeningWindow, EscInTheNextRowsEditorGivesBackItsFigureAndStoresNothing) {
  Start(QStringLiteral("2009-04-01"));
  // Both the period and the year opening are 200, so that columns 7 and 3 start equal on the bank
  // row and, as its sum, on the parent.
  Exec(QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_DebitAmountQM, RST_DebitAmountQC) "
                      "VALUES ('100201', 3, 200, 200)"));
  Exec(QStringLiteral("CREATE TABLE Written (code TEXT)"));
  // The triggers log each write to TBL_Rest by account. Comparing amounts alone would miss a save
  // that wrote the same 200 back.
  for (const char* event : {"INSERT", "UPDATE", "DELETE"}) {
    // In SQLite a delete trigger can read just the old row and an insert trigger just the new one,
    // so the prefix has to follow the event.
    const QString row = QLatin1String(event) == QLatin1String("DELETE") ? QStringLiteral("old") : QStringLiteral("new");
    Exec(QStringLiteral("CREATE TRIGGER Written%1 AFTER %1 ON TBL_Rest BEGIN INSERT INTO Written VALUES (%2.RST_AccId); END")
             .arg(QLatin1String(event), row));
  }
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  SpreadGrid* grid = Grid(window, "fpSpread1");
  const GridModel& cells = grid->Model();
  const int cash = RowOf(cells, QStringLiteral("1001"));
  const int bank = RowOf(cells, QStringLiteral("100201"));
  const int parent = RowOf(cells, QStringLiteral("1002"));
  ASSERT_GT(bank, parent);
  // The figure, its year opening and the same two cells of the parent are kept as a snapshot,
  // since typing changes all four and Esc has to bring all four back.
  const QStringList shown{cells.Text(bank, 7), cells.Text(bank, 3), cells.Text(parent, 7), cells.Text(parent, 3)};
  ASSERT_EQ(shown, QStringList(4, QStringLiteral("200.00")));

  Cursor(grid, cash, 7);
  // Enter saves the cash row, passes 1002 and opens the editor on 100201.
  Type(QStringLiteral("1600"));
  Key(Qt::Key_Return);
  ASSERT_EQ(grid->CurrentRow(), bank);
  ASSERT_TRUE(grid->IsEditing());
  // The key replaces the 200 in the open editor, and the year opening turns to 9.00 before
  // anything is committed, so Esc has derived cells to restore too.
  Type(QStringLiteral("9"));
  ASSERT_EQ(cells.Text(bank, 3), QStringLiteral("9.00"));
  Key(Qt::Key_Escape);
  EXPECT_FALSE(grid->IsEditing());
  EXPECT_EQ(grid->CurrentRow(), bank);
  EXPECT_EQ((QStringList{cells.Text(bank, 7), cells.Text(bank, 3), cells.Text(parent, 7), cells.Text(parent, 3)}), shown);

  // Leaving the row stores nothing of it; the row before was stored as Enter left it.
  Exec(QStringLiteral("DELETE FROM Written"));
  // The log was emptied just before, because saving the cash row had written to it. What it holds
  // after this key can come from leaving the bank row alone.
  Key(Qt::Key_Down);
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM Written")), QStringLiteral("0"));
  EXPECT_EQ(Stored(QStringLiteral("RST_DebitAmountQM"), QStringLiteral("100201"), 3).toDouble(), 200);
  EXPECT_EQ(Stored(QStringLiteral("RST_DebitAmountQC"), QStringLiteral("100201"), 3).toDouble(), 200);
  EXPECT_EQ(Stored(QStringLiteral("RST_DebitAmountQM"), QStringLiteral("1001"), 3).toDouble(), 1600);
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'|').toStdString();
}

// Each case sends its keys one by one and ends with Enter; the cell and the full list of messages
// are then compared.
TEST_F(OpeningWindow, NumberCellsRefuseTextAndFiguresOutOfRange) {
  int cash = 0;
  SpreadGrid* grid = OpenAtCash(cash);
  ASSERT_NE(grid, nullptr);
  GridModel& cells = grid->Model();
  const QString range = QStringLiteral("输入的数字超出范围，最大为999,999,999,999.99。");
  // The first argument is the text as it would have read with the key taken, the second the key
  // itself. In "12ab" the second message quotes "12b" and not "12ab", because the a never got into
  // the cell.
  const auto letter = [](const char* after, const char* key) {
    return QStringLiteral("“%1”不是数字，键入的“%2”没有采用。").arg(QLatin1String(after), QLatin1String(key));
  };
  // Fourteen nines show the limit: twelve are kept, giving 999,999,999,999.00, and the other two
  // bring one range message each. The last case shows that a minus sign and a decimal point pass
  // without a word.
  const struct {
    const char* typed;
    const char* shown;
    QStringList said;
  } cases[] = {
      // A letter is refused with a word, each time; the digits about it go on in the cell.
      {"abc", "", {letter("a", "a"), letter("b", "b"), letter("c", "c")}},
      {"12ab", "12.00", {letter("12a", "a"), letter("12b", "b")}},
      // The cell takes twelve digits; each digit past them is refused and said.
      {"99999999999999", "999,999,999,999.00", {range, range}},
      {"-5.5", "-5.50", {}},
  };
  for (const auto& c : cases) {
    // Clears the cell through the model, so that a figure kept from the case before can't pass for
    // this case's result.
    cells.SetText(cash, 7, QString());
    Cursor(grid, cash, 7);
    prompter.Clear();
    Type(QString::fromLatin1(c.typed));
    Key(Qt::Key_Return);
    EXPECT_EQ(cells.Text(cash, 7), QString::fromUtf8(c.shown)) << c.typed;
    // Comparing whole lists checks the number and the order of the messages, and for an empty list
    // that nothing was said.
    EXPECT_EQ(prompter.Texts(), c.said) << c.typed;
    // Puts the cursor on another row wherever Enter left it, so that the next case enters the cash
    // cell afresh.
    Cursor(grid, cash + 1, 7);
  }
}

// A comma is a thousands separator where it stands as one; typed or pasted anywhere else, the
// figure is refused and said, and the cell keeps what it held.
TEST_F(OpeningWindow, ACommaInAFigureStandsOnlyAsAThousandsSeparator) {
  // Runs every figure twice, typed and pasted, since the two ways can end differently: typing is
  // judged as it goes, a paste as one piece.
  int cash = 0;
  SpreadGrid* grid = OpenAtCash(cash);
  ASSERT_NE(grid, nullptr);
  GridModel& cells = grid->Model();
  const auto refusal = [](const char* figure) {
    return QStringLiteral("“%1”中的逗号只能用作千位分隔符（如1,234.50），没有采用。").arg(QLatin1String(figure));
  };
  // In ",5" the typed comma is refused at once and the 5 goes in alone, giving 5.00, while the
  // paste is refused whole. In "1,,2" the second comma is refused at its key, which leaves "1,";
  // the 2 then makes "1,2", which is refused as a figure, so there are two messages. "1,5" brings
  // one message, as its comma could still have become a separator, as in 1,500.
  const struct {
    const char* figure;
    QStringList typedSaid;  // typed key by key: a comma that can stand nowhere is refused at once
    const char* typedShown;
    const char* pastedShown;
  } cases[] = {
      {"1,5", {refusal("1,5")}, "", ""},
      {"12,34", {refusal("12,34")}, "", ""},
      {",5", {refusal(",")}, "5.00", ""},
      {"1,,2", {refusal("1,,"), refusal("1,2")}, "", ""},
      {"1,234.5", {}, "1,234.50", "1,234.50"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.figure);
    cells.SetText(cash, 7, QString());
    Cursor(grid, cash, 7);
    prompter.Clear();
    Type(QString::fromLatin1(c.figure));
    Key(Qt::Key_Return);
    EXPECT_EQ(cells.Text(cash, 7), QString::fromUtf8(c.typedShown)) << "typed";
    // Without cumulative figures column 3 equals column 7, so a refused figure must leave it blank
    // as well.
    EXPECT_EQ(cells.Text(cash, 3), QString::fromUtf8(c.typedShown)) << "the year opening follows what was kept";
    EXPECT_EQ(prompter.Texts(), c.typedSaid) << "typed";

    // The second half starts again from a blank cell and an empty message list, so that nothing
    // typed above counts towards the paste.
    cells.SetText(cash, 7, QString());
    Cursor(grid, cash, 7);
    prompter.Clear();
    QApplication::clipboard()->setText(QString::fromLatin1(c.figure));
    Type(QStringLiteral("0"));
    Key(Qt::Key_Backspace);  // an open, empty editor to paste into
    // The paste must go to the line edit inside the cell, which holds the focus while a cell is
    // edited. Were no editor open, the cast would give null and the test would stop here.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    Key(Qt::Key_Return);
    // The one figure whose comma stands before three digits. Each of the others brings a single
    // message that quotes the pasted text whole.
    const bool refused = QString::fromLatin1(c.figure) != QStringLiteral("1,234.5");
    EXPECT_EQ(cells.Text(cash, 7), QString::fromUtf8(c.pastedShown)) << "pasted";
    EXPECT_EQ(prompter.Texts(), refused ? QStringList{refusal(c.figure)} : QStringList()) << "pasted";
  }
}

// A figure refused for its comma is not taken, and neither is anything the sheet worked out from
// it while it was typed: the cell, its year opening and its parent keep the figure the cell held,
// and leaving the cell once more stores that figure, not an empty one.
TEST_F(OpeningWindow, ARefusedCommaKeepsTheFigureTheCellHeld) {
  Start(QStringLiteral("2009-04-01"));
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  SpreadGrid* grid = Grid(window, "fpSpread1");
  GridModel& cells = grid->Model();
  const int bank = RowOf(cells, QStringLiteral("100201"));
  const int parent = RowOf(cells, QStringLiteral("1002"));
  ASSERT_GT(bank, 0);
  // A good figure is typed and stored first, so that there is something for each refusal to fall
  // back on.
  Cursor(grid, bank, 7);
  Type(QStringLiteral("500"));
  Key(Qt::Key_Return);
  ASSERT_EQ(Stored(QStringLiteral("RST_DebitAmountQM"), QStringLiteral("100201"), 3).toDouble(), 500);
  // The last figure has a minus sign, so the check of the comma has to hold for negative figures
  // too.
  for (const char* figure : {"1,5", "12,34", "-1,5"}) {
    SCOPED_TRACE(figure);
    Cursor(grid, bank, 7);
    prompter.Clear();
    Type(QString::fromLatin1(figure));
    Key(Qt::Key_Return);
    // Cleared before typing and counted after Enter: one message per figure, not one per key.
    EXPECT_EQ(prompter.Texts().size(), 1);
    EXPECT_TRUE(grid->IsEditing()) << "the cursor stays on the refused figure";
    // The first digits had already passed through the year opening and the parent while they were
    // typed. All four cells must be back at 500.00, not just the one being edited.
    for (const auto& [row, col] : {std::pair(bank, 7), std::pair(bank, 3), std::pair(parent, 7), std::pair(parent, 3)}) {
      EXPECT_EQ(cells.Text(row, col), QStringLiteral("500.00")) << "row " << row << " col " << col;
    }
    // Enter on what the refusal left in the cell.
    Key(Qt::Key_Return);
    // Committing what the refusal left must give the old figure again, with no rest of the refused
    // text.
    EXPECT_EQ(cells.Text(bank, 7), QStringLiteral("500.00"));
    Key(Qt::Key_Up);
    // Read after the cursor has moved on, as that is when a row is saved. A blank stored by
    // mistake would read as 0 here.
    EXPECT_EQ(Stored(QStringLiteral("RST_DebitAmountQM"), QStringLiteral("100201"), 3).toDouble(), 500);
  }
}

// The asset accounts take their figures from the cards; an account kept by items from its items,
// in the per-item window once that exists.
TEST_F(OpeningWindow, AssetRowsStayLockedAndAnItemRowOpensThePerItemWindowOnceItExists) {
  Start(QStringLiteral("2009-04-01"));
  // Makes 1131 an account kept by items, so that its cells are locked and a double click has a
  // window to ask for.
  Exec(QStringLiteral("UPDATE TBL_Account SET ACC_FZHS = '0100' WHERE ACC_Code = '1131'"));
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  SpreadGrid* grid = Grid(window, "fpSpread1");
  const GridModel& cells = grid->Model();
  for (const char* code : {"1501", "1502", "1131"}) {
    const int row = RowOf(cells, QString::fromLatin1(code));
    ASSERT_GT(row, 0) << code;
    // These are the three columns that take typed figures on this sheet; the others aren't checked
    // here.
    for (int col : {4, 5, 7}) EXPECT_TRUE(cells.Style(row, col).locked) << code << " column " << col;
  }
  const auto doubleClick = [grid](int row) {
    // Grid rows count from 1 and the Qt model from 0, so row 5 is index 4. The rectangle is in
    // viewport coordinates, which is why the click goes to the viewport and not to the grid.
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, 1));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QApplication::processEvents();
  };
  const int items = RowOf(cells, QStringLiteral("1131"));
  // Taken out first, so that the first double click meets the case where no such window can be
  // made.
  ModWindows::RemoveFactory(QStringLiteral("frmCheckAccountBalance"));
  doubleClick(items);  // nothing to open without the window
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  QStringList opened;
  // Puts a plain dialog in place of the per-item window. It notes which account and side it was
  // opened for, then closes itself.
  ModWindows::RegisterFactory(QStringLiteral("frmCheckAccountBalance"), [&opened](QWidget*) {
    auto* dialog = new QDialog;
    // The zero timer waits for the event loop, by which time the opener has set the properties on
    // the dialog. Rejecting it from there also ends a modal run, which would otherwise hold up the
    // test.
    QTimer::singleShot(0, dialog, [dialog, &opened] {
      opened << dialog->property("CurAcc_NO").toString() + QLatin1Char('/') + dialog->property("DebitOrCredit").toString();
      dialog->reject();
    });
    return dialog;
  });
  // Cash is an ordinary account, so this click must add nothing: the list checked below holds the
  // entry of 1131 alone.
  doubleClick(RowOf(cells, QStringLiteral("1001")));
  doubleClick(items);
  // Carries out pending deleteLater calls now, as processEvents may leave them waiting. The
  // dialog's timer refers to the local list, so no dialog should outlast it.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ModWindows::RemoveFactory(QStringLiteral("frmCheckAccountBalance"));
  EXPECT_EQ(opened, QStringList{QStringLiteral("1131/借")});
  // The mark that the per-item window is open has to be down again once the dialog has closed.
  EXPECT_FALSE(window->property("isfrmcheckAccountBalanceOpen").toBool());
}

// A row whose figures cannot be typed takes no keys: a digit typed there never takes the cursor to
// a row whose figure begins with it (现金's 1,000.00), where the next keys would replace that figure.
TEST_F(OpeningWindow, DigitsTypedOnALockedRowChangeNoRow) {
  Start(QStringLiteral("2009-04-01"));
  // 1131 is locked because it is kept by items, 1501 because its figures come from the asset
  // cards, so the loop covers both reasons for a lock.
  Exec(QStringLiteral("UPDATE TBL_Account SET ACC_FZHS = '1000', DTL_No = 1 WHERE ACC_Code = '1131'"));
  // Gives cash a figure that begins with 1. Qt's item views by default treat typed keys as a
  // search, and the 1 of "1500" would find this row.
  Exec(QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_DebitAmountQM, RST_DebitAmountQC) "
                      "VALUES ('1001', 3, 1000, 1000)"));
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  SpreadGrid* grid = Grid(window, "fpSpread1");
  const GridModel& cells = grid->Model();
  const int cash = RowOf(cells, QStringLiteral("1001"));
  ASSERT_GT(cash, 0);
  ASSERT_EQ(cells.Text(cash, 7), QStringLiteral("1,000.00"));
  for (const char* code : {"1131", "1501"}) {
    const int row = RowOf(cells, QString::fromLatin1(code));
    ASSERT_GT(row, 0) << code;
    const QString before = cells.Text(row, 7);
    Cursor(grid, row, 7);
    // Cleared after the cursor has moved, so that just the messages brought by the keys are
    // counted.
    prompter.Clear();
    Type(QStringLiteral("1500"));
    Key(Qt::Key_Escape);
    EXPECT_EQ(grid->CurrentRow(), row) << code;
    EXPECT_FALSE(grid->IsEditing()) << code;
    EXPECT_EQ(cells.Text(row, 7), before) << code;
    EXPECT_EQ(cells.Text(cash, 7), QStringLiteral("1,000.00")) << code;
    EXPECT_EQ(cells.Text(cash, 3), QStringLiteral("1,000.00")) << code;
    // An account kept by items says where its figures go, an asset account that its come from its
    // cards: at each key, none dropped without a word.
    const QStringList told(4, Opening::LockedCellNote(QLatin1String(code) == QLatin1String("1131")
                                                          ? Opening::LockedCell::PerItem
                                                          : Opening::LockedCell::AssetCards,
                                                      false));
    // "1500" is four keys, so the note is expected four times; the Esc that follows adds none.
    EXPECT_EQ(prompter.Texts(), told) << code;
  }
  // Leaves the row, so that a wrong change to cash would have had its chance to be stored before
  // the table is read.
  Key(Qt::Key_Up);
  EXPECT_EQ(Stored(QStringLiteral("RST_DebitAmountQM"), QStringLiteral("1001"), 3).toDouble(), 1000);
  EXPECT_EQ(Stored(QStringLiteral("RST_DebitAmountQC"), QStringLiteral("1001"), 3).toDouble(), 1000);
}

// The account whose items the end of initialisation would refuse is named in red as the window
// loads, and the line stays on the sheets such accounts are typed on: the first, and beside the
// rate each other currency's, where a dollar account kept by parties is typed. 1131 is kept in
// dollars by parties, 2121 (a credit account) by parties and departments.
TEST_F(OpeningWindow, TheWarningNamesTheAccountWhoseItemsAreOutOnEverySheetItIsTypedOn) {
  // Each case fills the tables, opens a window of its own and reads the information line on the
  // first sheet, on the dollar sheet and on the first sheet again. A last part checks that a
  // refresh works the warning out anew.
  Start(QStringLiteral("2009-04-01"));
  Exec(QStringLiteral("UPDATE TBL_Account SET ACC_BZ = 'USD', ACC_WBHS = 2, ACC_FZHS = '1000' WHERE ACC_Code = '1131'"));
  Exec(QStringLiteral("UPDATE TBL_Account SET ACC_FZHS = '1100' WHERE ACC_Code = '2121'"));
  Exec(QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Name) VALUES ('C1', '甲公司')"));
  Exec(QStringLiteral("INSERT INTO TBL_Department (Dpt_Id, Dpt_Name) VALUES ('D1', '销售部')"));
  // The account's own total, 14,000 or 2,000 dollars, with no items behind it. Alone it is out by
  // the whole sum.
  const QString dollarTotal = QStringLiteral(
      "INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_DebitAmountQC, RST_DebitAmountQM, RST_CurrencyDebitQC, "
      "RST_CurrencyDebitQM) VALUES ('1131', 3, 14000, 14000, 2000, 2000)");
  // In the third case the item matches the total of 14,000 but has 1,999 dollars against 2,000, so
  // the currency message is due and not the general one. In the last the party's 300 matches the
  // account, but the department has 200, so each kind of item must add up by itself.
  const struct {
    const char* name;
    QStringList arrange;
    QString warning;
  } cases[] = {
      {"nothing out", {}, QString()},
      {"a total typed before the items", {dollarTotal}, QStringLiteral("科目1131下设的核算项目数据不平衡!")},
      {"the parties' dollars a dollar short",
       {dollarTotal,
        QStringLiteral("INSERT INTO TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range, CSR_DebitAmountQC, "
                       "CSR_DebitAmountQM) VALUES ('1131', 1, 'C1', 3, 14000, 14000)"),
        QStringLiteral("INSERT INTO TBL_FZHSCurrency (CSC_AccCode, CSC_HSType, CSC_HSId, CSC_CurrencyDebit, "
                       "CSC_CurrencyCredit) VALUES ('1131', 1, 'C1', 1999, 0)")},
       QStringLiteral("科目1131下设的核算项目外币余额不平衡!")},
      {"the departments short of the parties",
       {QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_CreditAmountQC, RST_CreditAmountQM) "
                       "VALUES ('2121', 3, 300, 300)"),
        QStringLiteral("INSERT INTO TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range, CSR_CreditAmountQC, "
                       "CSR_CreditAmountQM) VALUES ('2121', 1, 'C1', 3, 300, 300), ('2121', 2, 'D1', 3, 200, 200)")},
       QStringLiteral("科目2121下设的核算项目数据不平衡!")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one database, so balances of the case before would otherwise count in this
    // one. The accounts, the customer and the department stay.
    for (const char* table : {"TBL_Rest", "TBL_FZHSRest", "TBL_FZHSCurrency"}) {
      Exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
    }
    for (const QString& sql : c.arrange) Exec(sql);
    prompter.Clear();
    frmInitialData* window = OpenFromPage();
    ASSERT_NE(window, nullptr);
    auto* info = window->findChild<QLabel*>(QStringLiteral("LabelInfo"));
    // Checks that the warning is there exactly when one is expected, that it is set in red, and
    // that the text begins with the given piece. An empty piece matches any text, so the case with
    // nothing out is held by the first check.
    const auto shows = [&](const QString& line) {
      EXPECT_EQ(info->text().contains(QStringLiteral("不平衡")), !c.warning.isEmpty()) << info->text().toStdString();
      if (!c.warning.isEmpty()) {
        EXPECT_TRUE(info->text().contains(QStringLiteral("<span style=\"color:#ff0000\">") + c.warning))
            << info->text().toStdString();
      }
      EXPECT_TRUE(info->text().startsWith(line)) << info->text().toStdString();
    };
    shows(c.warning.isEmpty() ? QString() : QStringLiteral("<span"));
    // The distance of the loop's reference from the start of the array is the case's index, 0 to
    // 3, which keeps the pictures' names apart.
    Shot(window, QStringLiteral("opening-warning-") + QString::number(&c - cases));
    Choose(window, QStringLiteral("美元"));
    // On a currency sheet the rate comes first and the warning after it, so the rate has to stand
    // at the start in all four cases.
    shows(QStringLiteral("汇率：6.8000"));
    Shot(window, QStringLiteral("opening-warning-dollars-") + QString::number(&c - cases));
    // Goes back by the list's first entry, to show that the warning returns without the rate that
    // the dollar sheet put in front.
    Choose(window, window->findChild<QComboBox*>(QStringLiteral("ComboSpreadList"))->itemText(0));
    shows(c.warning.isEmpty() ? QString() : QStringLiteral("<span"));
    EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(' ').toStdString();
    // The warning is worked out as a window loads, so each case closes its window before the next
    // one opens.
    window->close();
    QApplication::processEvents();
  }

  // Out since the window loaded, and the chart changed: the refreshed window checks again.
  for (const char* table : {"TBL_Rest", "TBL_FZHSRest", "TBL_FZHSCurrency"}) {
    Exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
  }
  // Opened while the balance tables are empty, so it loads without a warning. The total that puts
  // 1131 out is added afterwards.
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  Exec(dollarTotal);
  // Sets the refresh mark by hand and calls the activation handler directly, so the test doesn't
  // depend on the desktop giving the window focus.
  window->setProperty("NeedRefresh", true);
  window->OnActivated();
  EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("LabelInfo"))
                  ->text()
                  .contains(QStringLiteral("科目1131下设的核算项目数据不平衡!")));
}

// Checks the conversion while the figure is typed, then saves by moving the focus out of the grid
// instead of using a key that leaves the row.
TEST_F(OpeningWindow, AForeignFigureConvertsAtTheSheetsRateAndIsStoredWhenTheFocusLeaves) {
  Start(QStringLiteral("2009-04-01"));
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  Choose(window, QStringLiteral("美元"));
  EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("LabelInfo"))->text(), QStringLiteral("汇率：6.8000"));
  SpreadGrid* grid = Grid(window, "fpSpread2");
  ASSERT_TRUE(grid->isVisible());
  GridModel& cells = grid->Model();
  const int dollars = RowOf(cells, QStringLiteral("100202"));
  ASSERT_GT(dollars, 0);
  // On this sheet column 10 takes the opening in dollars and column 11 its value at the rate: 10 ×
  // 6.8 = 68.00. Columns 3 and 4 show the year opening in the same two forms.
  Cursor(grid, dollars, 10);
  Type(QStringLiteral("10"));
  EXPECT_EQ(cells.Text(dollars, 11), QStringLiteral("68.00"));
  EXPECT_EQ(cells.Text(dollars, 3), QStringLiteral("10.00"));
  EXPECT_EQ(cells.Text(dollars, 4), QStringLiteral("68.00"));

  // The row is still the current one; turning to the list stores it.
  window->findChild<QComboBox*>(QStringLiteral("ComboSpreadList"))->setFocus();
  // Two passes: the second handles what the first one may have queued in answer to the change of
  // focus.
  QApplication::processEvents();
  QApplication::processEvents();
  // Both amounts are stored, the dollars as typed and the converted value beside them.
  EXPECT_EQ(Stored(QStringLiteral("RST_CurrencyDebitQM"), QStringLiteral("100202"), 3).toDouble(), 10);
  EXPECT_EQ(Stored(QStringLiteral("RST_DebitAmountQM"), QStringLiteral("100202"), 3).toDouble(), 68);
}

TEST_F(OpeningWindow, ARowTypedOnTheQuantitySheetSurvivesASwitchOfSheet) {
  Start(QStringLiteral("2009-04-01"));
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  Choose(window, QStringLiteral("-数量-"));
  SpreadGrid* grid = Grid(window, "fpSpread3");
  GridModel& cells = grid->Model();
  const int stock = RowOf(cells, QStringLiteral("1211"));
  ASSERT_GT(stock, 0);
  // Column 10 takes the opening quantity here, and column 3 follows it as the year opening.
  Cursor(grid, stock, 10);
  Type(QStringLiteral("25"));
  EXPECT_EQ(cells.Text(stock, 3), QStringLiteral("25.00"));
  // No key leaves the row: the switch itself must keep the figure.
  Choose(window, QStringLiteral("人民币"));
  // Read from the table before turning back, so that a figure which merely stayed in the grid's
  // memory can't pass for a saved one.
  EXPECT_EQ(Stored(QStringLiteral("RST_QuantityDebitQM"), QStringLiteral("1211"), 3).toDouble(), 25);
  Choose(window, QStringLiteral("-数量-"));
  // The grid is looked up again but the row number is kept, so the sheet has to list its accounts
  // in the same order after the switch.
  EXPECT_EQ(Grid(window, "fpSpread3")->Model().Text(stock, 10), QStringLiteral("25.00"));
}

TEST_F(OpeningWindow, TheTrialBalanceSheetGivesItsVerdict) {
  Start(QStringLiteral("2009-04-01"));
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  GridModel& cells = Grid(window, "fpSpread1")->Model();
  auto* info = window->findChild<QLabel*>(QStringLiteral("LabelInfo"));
  // Cash is 800.00 on the debit side in both rounds. Capital of 300 leaves the table out by 500,
  // capital of 800 balances it, and the second round types over the figures of the first.
  const struct {
    const char* capital;
    bool balanced;
  } cases[] = {{"300", false}, {"800", true}};
  for (const auto& c : cases) {
    Choose(window, QStringLiteral("人民币"));
    SpreadGrid* grid = Grid(window, "fpSpread1");
    Cursor(grid, RowOf(cells, QStringLiteral("1001")), 7);
    Type(QStringLiteral("800"));
    Cursor(grid, RowOf(cells, QStringLiteral("3101")), 7);
    Type(QString::fromLatin1(c.capital));
    // Leaves the capital row so that it is stored before the switch; the cash row was left when
    // the cursor moved to 3101.
    Key(Qt::Key_Down);
    Choose(window, QStringLiteral("-试算平衡表-"));
    EXPECT_TRUE(Grid(window, "fpSpread4")->isVisible());
    // Both wordings are checked in each round, so a line that gave both verdicts, or none, would
    // fail.
    EXPECT_EQ(info->text().contains(QStringLiteral("试算表已平衡。")), c.balanced) << c.capital;
    EXPECT_EQ(info->text().contains(QStringLiteral("试算表不平衡！")), !c.balanced) << c.capital;
  }
  const GridModel& trial = Grid(window, "fpSpread4")->Model();
  // The last row holds the totals. After the balanced round both sides stand at 800.00.
  EXPECT_EQ(trial.Text(trial.RowCount(), 2), QStringLiteral("合  计"));
  EXPECT_EQ(trial.Text(trial.RowCount(), 7), QStringLiteral("800.00"));
  EXPECT_EQ(trial.Text(trial.RowCount(), 8), QStringLiteral("800.00"));
}

TEST_F(OpeningWindow, TheSummariseRollsUpAndTellsWhetherItStored) {
  Start(QStringLiteral("2009-04-01"));
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  SpreadGrid* grid = Grid(window, "fpSpread1");
  Cursor(grid, RowOf(grid->Model(), QStringLiteral("100201")), 7);
  Type(QStringLiteral("120"));
  prompter.Clear();
  // Called while the editor is still open on the 120, so the command itself has to take the figure
  // in before it adds up the parents.
  window->cmdSave_Click();
  EXPECT_EQ(prompter.Texts(), QStringList{Opening::kSummarisedText});
  EXPECT_EQ(Stored(QStringLiteral("RST_DebitAmountQM"), QStringLiteral("1002"), 3).toDouble(), 120);

  // A store that refuses every write: the figures stay on screen and no success is claimed.
  Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON TBL_Rest BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  // The trigger bars updates and not inserts. That is enough here, because the first summarise has
  // already stored a row for 100201.
  const int bank = RowOf(grid->Model(), QStringLiteral("100201"));
  Cursor(grid, bank, 7);
  Type(QStringLiteral("9"));
  // Taken from the cell rather than written out, so that the later check asks whether the screen
  // stayed as it was. The line below makes sure that the key did change the old 120.00.
  const QString typed = grid->Model().Text(bank, 7);
  EXPECT_NE(typed, QStringLiteral("120.00"));
  prompter.Clear();
  window->cmdSave_Click();
  // The message about the failed save must be among those shown, and the one that claims success
  // must not.
  EXPECT_TRUE(prompter.Texts().contains(QStringLiteral("保存出错！"))) << prompter.Texts().join(u'|').toStdString();
  EXPECT_FALSE(prompter.Texts().contains(Opening::kSummarisedText));
  EXPECT_EQ(grid->Model().Text(bank, 7), typed);
  // The table still has the figure of the first summarise while the screen has the new one.
  EXPECT_EQ(Stored(QStringLiteral("RST_DebitAmountQM"), QStringLiteral("100201"), 3).toDouble(), 120);
  Exec(QStringLiteral("DROP TRIGGER refuse"));
}

// 2171 应交税金 and 217101 应交增值税 are kept on the credit side; under them 21710104 减免税款 on the
// debit side holds 1,200.00 and 21710105 销项税额 on the credit side 5,000.00. Both parents hold
// 5,000.00 − 1,200.00 = 3,800.00 on the credit side: on screen while typing, after 汇总, and in the
// year file.
TEST_F(OpeningWindow, AChildOnTheOtherSideTakesFromItsParentsOnScreenAsInTheFile) {
  Start(QStringLiteral("2009-04-01"));
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  SpreadGrid* grid = Grid(window, "fpSpread1");
  const GridModel& cells = grid->Model();
  // Each child is typed and its row left by the Down key, so the parents take in first a debit and
  // then a credit.
  TypeInto(window, QStringLiteral("21710104"), 7, QStringLiteral("1200"));
  Key(Qt::Key_Down);
  TypeInto(window, QStringLiteral("21710105"), 7, QStringLiteral("5000"));
  Key(Qt::Key_Down);
  // Looks the row up by its code at each call, so the helper doesn't rely on row numbers found
  // before the summarise.
  const auto shown = [&cells](const char* code, int col) { return cells.Text(RowOf(cells, QString::fromLatin1(code)), col); };
  // The nearer parent first, then the one above it: the second shows that the net amount, not the
  // two gross ones, went up another level.
  for (const char* parent : {"217101", "2171"}) {
    EXPECT_EQ(shown(parent, 6), QStringLiteral("贷")) << parent;
    EXPECT_EQ(shown(parent, 7), QStringLiteral("3,800.00")) << parent << " typed";
    EXPECT_EQ(shown(parent, 3), QStringLiteral("3,800.00")) << parent << " typed";
  }
  prompter.Clear();
  window->cmdSave_Click();
  EXPECT_EQ(prompter.Texts(), QStringList{Opening::kSummarisedText});
  for (const char* parent : {"217101", "2171"}) {
    const QString code = QString::fromLatin1(parent);
    EXPECT_EQ(shown(parent, 7), QStringLiteral("3,800.00")) << parent << " summarised";
    // The net 3,800 stands on the credit side and the debit side reads 0. Storing 5,000 and 1,200
    // on a side each would fail here.
    EXPECT_EQ(Stored(QStringLiteral("RST_CreditAmountQM"), code, 3).toDouble(), 3800) << parent;
    EXPECT_EQ(Stored(QStringLiteral("RST_DebitAmountQM"), code, 3).toDouble(), 0) << parent;
  }
}

TEST_F(OpeningWindow, ARowTheStoreRefusesStaysTypedAndUnderTheCursor) {
  Start(QStringLiteral("2009-04-01"));
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  SpreadGrid* grid = Grid(window, "fpSpread1");
  const int cash = RowOf(grid->Model(), QStringLiteral("1001"));
  // Cash has no row for this period yet, so its first save is an insert and that is what the
  // trigger stops.
  Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON TBL_Rest BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  Cursor(grid, cash, 7);
  Type(QStringLiteral("640"));
  prompter.Clear();
  Key(Qt::Key_Down);
  // The refusal is told once, and the Down key doesn't take the cursor away from the unsaved row.
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("保存出错！")});
  EXPECT_EQ(grid->CurrentRow(), cash);
  EXPECT_EQ(grid->Model().Text(cash, 7), QStringLiteral("640.00"));
  EXPECT_EQ(Stored(QStringLiteral("RST_DebitAmountQM"), QStringLiteral("1001"), 3), QString());

  Exec(QStringLiteral("DROP TRIGGER refuse"));
  prompter.Clear();
  // The same key once more, with nothing typed again: the figure left in the row must still count
  // as unsaved for this to store it.
  Key(Qt::Key_Down);
  EXPECT_TRUE(prompter.Texts().isEmpty());
  EXPECT_EQ(Stored(QStringLiteral("RST_DebitAmountQM"), QStringLiteral("1001"), 3).toDouble(), 640);
}

// Covers the window's whole stay: commands that refuse while it is open, a close that saves and
// adds up, and the same popup working once it has gone.
TEST_F(OpeningWindow, F12ClosesAfterSummarisingAndTheImportCommandsWorkAgain) {
  Start(QStringLiteral("2009-04-01"));
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  // While the window is open the popup's other two commands refuse.
  for (const char* command : {"numIm", "del"}) {
    prompter.Clear();
    main->PopupMenu(QStringLiteral("mnuInitPop"))->findChild<QAction*>(QString::fromLatin1(command))->trigger();
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("请关闭初始数据录入界面。")}) << command;
  }
  SpreadGrid* grid = Grid(window, "fpSpread1");
  Cursor(grid, RowOf(grid->Model(), QStringLiteral("100201")), 7);
  // Left in the open editor, so that F12 has to take the figure in before it closes the window.
  Type(QStringLiteral("300"));
  // Kept now because the window no longer exists when its tab is looked for after the close.
  const QString caption = window->windowTitle();
  EXPECT_TRUE(ModTabManager::Instance().Tabs().contains(caption));
  Key(Qt::Key_F12);
  QApplication::processEvents();
  EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmInitialData")), nullptr);
  EXPECT_FALSE(ModTabManager::Instance().Tabs().contains(caption));
  // The parent's row is read because typing was done on its child: 300 there shows that the close
  // did the adding up as well as the save.
  EXPECT_EQ(Stored(QStringLiteral("RST_DebitAmountQM"), QStringLiteral("1002"), 3).toDouble(), 300)
      << "closing summarises";
  prompter.Clear();
  // The answer is given beforehand, as the question comes up while the action is being triggered.
  // No ends the command at its question.
  prompter.Answer(Msg::No);
  main->PopupMenu(QStringLiteral("mnuInitPop"))->findChild<QAction*>(QStringLiteral("del"))->trigger();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("初始余额一经删除将无法恢复，是否要删除初始余额?")});
}

// Closing stores what was typed; when the store refuses, the window stays with the figures so
// that nothing typed is lost, and the next close stores them.
TEST_F(OpeningWindow, AClosingTheStoreRefusesKeepsTheWindowAndItsFigures) {
  Start(QStringLiteral("2009-04-01"));
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  SpreadGrid* grid = Grid(window, "fpSpread1");
  const int bank = TypeInto(window, QStringLiteral("100201"), 7, QStringLiteral("300"));
  // Set after the figure was typed but before its row was left, so the first attempt to store it
  // is the one made by the close.
  Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON TBL_Rest BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  const QString caption = window->windowTitle();
  const QString question = QStringLiteral("初始数据没有保存，关闭后将丢失。是否仍然关闭？");
  prompter.Clear();
  // The answers are used in turn: OK dismisses the message about the failed save, then No declines
  // to close with the figures unsaved.
  prompter.Answer(Msg::OK);  // 保存出错！
  prompter.Answer(Msg::No);
  Key(Qt::Key_F12);
  QApplication::processEvents();
  // The same window object must still be loaded. This is an ASSERT because the lines below go on
  // using the pointer.
  ASSERT_EQ(ModWindows::FindLoaded(QStringLiteral("frmInitialData")), window);
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("保存出错！"), question}));
  EXPECT_TRUE(ModTabManager::Instance().Tabs().contains(caption));
  EXPECT_EQ(grid->Model().Text(bank, 7), QStringLiteral("300.00"));
  EXPECT_EQ(Stored(QStringLiteral("RST_DebitAmountQM"), QStringLiteral("100201"), 3), QString());
  // Still open: 删除初始余额 keeps refusing.
  prompter.Clear();
  main->PopupMenu(QStringLiteral("mnuInitPop"))->findChild<QAction*>(QStringLiteral("del"))->trigger();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("请关闭初始数据录入界面。")});

  Exec(QStringLiteral("DROP TRIGGER refuse"));
  prompter.Clear();
  // Closes by the window's own close this time instead of F12, with the store working again: no
  // question is due, and both the row and its parent are stored.
  window->close();
  QApplication::processEvents();
  EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmInitialData")), nullptr);
  EXPECT_FALSE(ModTabManager::Instance().Tabs().contains(caption));
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'|').toStdString();
  EXPECT_EQ(Stored(QStringLiteral("RST_DebitAmountQM"), QStringLiteral("100201"), 3).toDouble(), 300);
  EXPECT_EQ(Stored(QStringLiteral("RST_DebitAmountQM"), QStringLiteral("1002"), 3).toDouble(), 300);
}

// The same refusal as in the test before, answered the other way: Yes gives the figure up and lets
// the window go.
TEST_F(OpeningWindow, AStoreThatKeepsRefusingLetsTheWindowGoWhenTheUserSaysSo) {
  Start(QStringLiteral("2009-04-01"));
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  SpreadGrid* grid = Grid(window, "fpSpread1");
  Cursor(grid, RowOf(grid->Model(), QStringLiteral("100201")), 7);
  Type(QStringLiteral("300"));
  Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON TBL_Rest BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  const QString caption = window->windowTitle();
  prompter.Clear();
  prompter.Answer(Msg::OK);  // 保存出错！
  prompter.Answer(Msg::Yes);
  // Two prompts in all, the failed save and the question. Agreeing must not start another attempt
  // that would bring the message up again.
  Key(Qt::Key_F12);
  QApplication::processEvents();
  EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmInitialData")), nullptr);
  EXPECT_FALSE(ModTabManager::Instance().Tabs().contains(caption));
  EXPECT_EQ(prompter.Texts().size(), 2);
}

TEST_F(OpeningWindow, AJanuaryExportLeavesTheCumulativeColumnsOutAndTheSheetAsItWas) {
  Start(QStringLiteral("2009-01-01"));
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  // No month lies before January, so the period is 0 and the cumulative columns 4 and 5 have
  // nothing to show; they are hidden.
  EXPECT_EQ(window->Period(), 0);
  SpreadGrid* grid = Grid(window, "fpSpread1");
  GridModel& cells = grid->Model();
  const int cash = RowOf(cells, QStringLiteral("1001"));
  Cursor(grid, cash, 7);
  Type(QStringLiteral("250"));
  Key(Qt::Key_Down);
  EXPECT_TRUE(cells.IsColumnHidden(4));
  EXPECT_TRUE(cells.IsColumnHidden(5));

  QString written;
  // Replaces the save dialog, and the opener below replaces the program that would show the file,
  // so the export runs without a user. The chosen path is kept to read the file back.
  DesktopPorts::SetSaveFileChooser([this, &written](const QString&, const QString&, const QString&) {
    written = Root() + QStringLiteral("/opening.xlsx");
    return written;
  });
  DesktopPorts::SetFileOpener([](const QString&) { return true; });
  // A known text on the clipboard, to show that the export leaves the user's clipboard alone.
  QApplication::clipboard()->setText(QStringLiteral("the user's own"));
  const int columns = cells.ColumnCount();
  window->cmdCopyData_Click();
  // Both hooks outlive the test unless they are put back, and the chooser refers to a local
  // variable, so they are reset as soon as the export is done.
  DesktopPorts::SetSaveFileChooser({});
  DesktopPorts::SetFileOpener({});

  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("the user's own"));
  // The hidden columns are to be missing from the file but not from the grid, which must keep its
  // column count, its hidden state and its figures.
  EXPECT_EQ(cells.ColumnCount(), columns);
  EXPECT_TRUE(cells.IsColumnHidden(4));
  EXPECT_EQ(cells.Text(cash, 7), QStringLiteral("250.00"));

  XlsxReader reader;
  ASSERT_TRUE(reader.Open(written)) << written.toStdString();
  const std::optional<XlsxReader::Sheet> sheet = reader.ReadSheet(0);
  ASSERT_TRUE(sheet.has_value());
  QStringList header;
  // Row 4 holds the headings. A seventh cell is read to show that the table ends after six
  // columns.
  for (int c = 1; c <= 7; ++c) header << sheet->Value(4, c);
  EXPECT_EQ(header, (QStringList{QStringLiteral("科目代码"), QStringLiteral("科目名称"), QStringLiteral("年初余额"),
                                 QStringLiteral("方向"), QStringLiteral("期初余额"), QStringLiteral("核算项目"), QString()}));
  EXPECT_EQ(sheet->Value(1, 1), QStringLiteral("科目初始余额表（人民币）"));
  EXPECT_EQ(sheet->Value(2, 1), QStringLiteral("会计期间：2009年1期"));
  // Data follows the headings in row 4, so grid row 1 is sheet row 5. The opening moves from
  // column 7 to column 5 because columns 4 and 5 are left out.
  const int dataRow = 4 + cash;
  EXPECT_EQ(sheet->Value(dataRow, 1), QStringLiteral("1001"));
  EXPECT_EQ(sheet->Value(dataRow, 5).toDouble(), 250) << "期初余额 follows 方向 in the fifth column";
}

// A set that starts in April shows the cumulative columns too: every sheet that can be printed
// (the card and item sheets have no print button) still prints all its columns on each page of its
// paper; the trial balance sheet, portrait, runs widest for it.
TEST_F(OpeningWindow, EverySheetPrintsAllItsColumnsOnEachPage) {
  Start(QStringLiteral("2009-04-01"));
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  // Reports a printer as present, so that the print button leads to the preview on a machine
  // without one.
  PrintDevice::SetPrinterProbe([] { return true; });
  auto* list = window->findChild<QComboBox*>(QStringLiteral("ComboSpreadList"));
  auto* print = window->findChild<QPushButton*>(QStringLiteral("cmdPrint"));
  ASSERT_TRUE(list && print);
  QStringList sheets;
  for (int i = 0; i < list->count(); ++i) sheets << list->itemText(i);
  QStringList printed;
  for (const QString& sheet : sheets) {
    SCOPED_TRACE(sheet.toStdString());
    Choose(window, sheet);
    // Sheets without a print button are passed over here; the list compared at the end keeps a
    // button that went missing from being passed over too.
    if (!print->isVisible()) continue;
    printed << sheet;
    bool previewed = false;
    // Set up before the click, because the preview is checked and closed from inside this callback
    // while it is open. The print job is read there for the same reason.
    PreviewPrint::WhenPreview([&](QWidget* preview) {
      previewed = true;
      PreviewPrint::ExpectAllColumnsOnEachPage(*frmPrintPreview::SheetPrint());
      preview->close();
    });
    QTest::mouseClick(print, Qt::LeftButton, Qt::NoModifier, print->rect().center());
    QApplication::processEvents();
    // The column checks sit in the callback, so without this line a preview that never came up
    // would pass.
    EXPECT_TRUE(previewed);
  }
  PrintDevice::SetPrinterProbe({});
  // Names the printable sheets in list order. Both a sheet that lost its button and one that
  // gained it would show here.
  EXPECT_EQ(printed, (QStringList{QStringLiteral("人民币"), QStringLiteral("美元"), QStringLiteral("-数量-"),
                                  QStringLiteral("-试算平衡表-"), QStringLiteral("综合本位币")}))
      << sheets.join(u' ').toStdString();
}

}  // namespace
