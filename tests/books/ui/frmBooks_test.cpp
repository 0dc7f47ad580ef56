// The three books from the menu to the window: one window per book, the choices handed back,
// the print header on paper, the workbook's header block and figures, a failed load told, and the
// query dialogs' keys and refusals.

#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPrinter>

#include "BookWindowFixture.h"
#include "app/ui/AppWindows.h"
#include "accountsets/AccountWrap.h"
#include "widgets/TabManager.h"
#include "books/BookQueries.h"
#include "books/ui/frmBankBill.h"
#include "books/ui/frmGenLed.h"
#include "books/ui/frmRest.h"
#include "books/ui/frmTrialBalance.h"
#include "grid/ui/PrintDevice.h"
#include "grid/ui/frmPrintPreview.h"
#include "report/DesktopPorts.h"
#include "report/XlsxReader.h"
#include "support/PdfText.h"

namespace {

// Adds to the fixture the period caption each of the three books should show, worked out apart
// from the window under test so that the two can be compared.
class BookWindows : public BookWindowFixture {
 protected:
  // The trial balance is asked by dates, so its caption is a fixed text for the whole of January.
  // The other two name a range of months, and their default runs from the last available period to
  // that same period.
  static QString Caption(const char* name) {
    if (QString::fromLatin1(name) == QLatin1String("frmTrialBalance")) {
      return QStringLiteral("会计期间：2009-01-01—2009-01-31");
    }
    const std::vector<int> periods = QString::fromLatin1(name) == QLatin1String("frmRest")
                                         ? Books::BalanceTablePeriods()
                                         : Books::GeneralLedgerPeriods();
    // The empty check comes first because back() on an empty vector is undefined. With no period
    // the caption expected is an empty string.
    return periods.empty() ? QString() : Books::PeriodCaption(QStringLiteral("2009"), periods.back(), periods.back());
  }
};

const BookWindowFixture::Book kBooks[] = {BookWindowFixture::kRest, BookWindowFixture::kTrial,
                                          BookWindowFixture::kLedger};

TEST_F(BookWindows, EachBookOpensFromItsMenuMaximisedInFrontWithItsTabTitleAndPeriod) {
  for (const Book& book : kBooks) {
    SCOPED_TRACE(book.window);
    QString dialog;
    // The empty chooser leaves the dialog at its defaults, and the last argument brings back the
    // name of the dialog that came up, which is checked even when no window follows.
    BookWindow* window = OpenFromMenu(book, {}, &dialog);
    EXPECT_EQ(dialog, Text(book.dialog));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), Text(book.title));
    EXPECT_EQ(window->Title(), Text(book.title));
    EXPECT_EQ(window->PeriodCaption(), Caption(book.window));
    QMdiSubWindow* frame = ModWindows::FrameOf(window);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(frame->mdiArea()->activeSubWindow(), frame);
    // The comparison is strict, so a tab found at position 0 fails just as a negative result does.
    EXPECT_GT(ModTabManager::FindTab(Text(book.title)), 0);
    EXPECT_EQ(window->Grid()->Mode(), SpreadGrid::OperationMode::RowMode);
    EXPECT_TRUE(window->Sheet().Redraw());
    // The focus is set while the activation's events are handled, so they must run before the
    // focus is read.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), Child<QPushButton>(window, "cmdReturnSearchPage"))
        << "the first activation puts the focus on the return button";
    EXPECT_GT(window->Sheet().RowCount(), 0);
    EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'\n').toStdString();
  }
}

// A year file of a set started in an earlier year keeps that start date: the books name their
// months by the file's own year, not by the start's.
TEST_F(BookWindows, ABookOfAYearAfterTheStartsIsNamedByItsOwnYear) {
  // The start moves to 2008 while the file's own year stays 2009. Caption() writes 2009 outright,
  // so a window that took its year from the start date would show 2008 and fail.
  Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_ZTQYRQ = '2008-04-01'"));
  for (const Book& book : {kRest, kLedger}) {
    SCOPED_TRACE(book.window);
    BookWindow* window = OpenFromMenu(book);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->PeriodCaption(), Caption(book.window));
  }
}

// With a voucher open in front, the window a query dialog opens comes in front of it, maximised and
// with the keys, once the dialog is gone: each book's modal dialog and the modeless voucher query.
TEST_F(BookWindows, TheWindowAQueryDialogOpensComesInFrontOfTheWindowInFront) {
  // Each query is given by its menu item, the name of its dialog, the button that confirms it and
  // the window it should open. The last one, the voucher query, has a dialog that is not modal.
  const struct {
    const char* menu;
    const char* dialog;
    const char* button;
    const char* window;
  } queries[] = {{kRest.menu, kRest.dialog, "cmdConfirm", kRest.window},
                 {kTrial.menu, kTrial.dialog, "cmdConfirm", kTrial.window},
                 {kLedger.menu, kLedger.dialog, "cmdConfirm", kLedger.window},
                 {"MenuBillEdit", "frmBillSearch", "btnQuery", "frmBillCheck"}};
  for (const auto& query : queries) {
    SCOPED_TRACE(query.window);
    // A voucher is opened again in each round, so that the window left in front by the round
    // before is not what the new one is measured against. The qualified name picks the voucher's
    // opener, not the one for books.
    frmBillNew* voucher = BillEditorFixture::OpenFromMenu();
    ASSERT_NE(voucher, nullptr);
    // The keys must start inside the voucher, or the focus check at the end could pass without
    // anything having moved.
    ASSERT_TRUE(voucher->isAncestorOf(FocusedWidget()));
    // This has to be queued before the menu item is triggered: a modal dialog keeps trigger() from
    // returning, and the timer then fires inside the dialog's own event loop. For the modeless
    // dialog it fires in the processEvents() after the trigger. Either way it runs within the
    // round, while the captured query still exists. A failed ASSERT in here leaves only the
    // lambda, so the checks below still run.
    QTimer::singleShot(0, qApp, [&query] {
      QWidget* dialog = QApplication::activeModalWidget();
      // A modeless dialog is no active modal widget, so the voucher query is looked up among the
      // loaded windows instead.
      if (!dialog) dialog = ModWindows::FindLoaded(Text(query.dialog));
      ASSERT_NE(dialog, nullptr);
      ASSERT_EQ(dialog->objectName(), Text(query.dialog));
      QTest::mouseClick(Child<QPushButton>(dialog, query.button), Qt::LeftButton);
    });
    main->MenuAction(Text(query.menu))->trigger();
    QApplication::processEvents();
    // Qt reports a focus widget only for an active window, and the closing dialog hands activation
    // back through the window system. Wait for that first, then let the focus events that follow
    // it run.
    ASSERT_TRUE(AppWindows::WaitActive(main));
    QApplication::processEvents();

    QWidget* window = ModWindows::FindLoaded(Text(query.window));
    ASSERT_NE(window, nullptr);
    QMdiSubWindow* frame = ModWindows::FrameOf(window);
    EXPECT_EQ(frame->mdiArea()->activeSubWindow(), frame);
    EXPECT_TRUE(frame->isMaximized());
    // The focus may rest on the frame itself or on anything inside it; which control gets it
    // differs from window to window and is not fixed here.
    EXPECT_TRUE(frame == FocusedWidget() || frame->isAncestorOf(FocusedWidget()));
  }
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'\n').toStdString();
}

TEST_F(BookWindows, TheTrialBalanceOfJanuaryListsTheMonthsMovementAndBalancedTotals) {
  BookWindow* window = OpenFromMenu(kTrial);
  ASSERT_NE(window, nullptr);
  // Code and the six figures of each row; the names are the chart's.
  QStringList rows;
  const GridModel& grid = window->Sheet();
  for (int r = 1; r <= grid.RowCount(); ++r) {
    // Column 2, the account's name, is left out. Columns 3 to 8 are debit and credit pairs for the
    // opening balance, the movement and the closing balance, so "1001||||100.00||100.00" is a
    // credit movement of 100 and a credit closing balance of 100.
    QStringList cells{grid.Text(r, 1).trimmed()};
    for (int col = 3; col <= 8; ++col) cells << grid.Text(r, col).trimmed();
    // mid(1) drops the code before the test for emptiness, so an account without figures is
    // skipped, while the totals row, which has figures but no code, is kept. Its credit of 300 is
    // the 100 of 1001 plus the 200 of 1002, against the 300 debit of 5502.
    if (!cells.mid(1).join(QString()).isEmpty()) rows << cells.join(u'|');
  }
  // 1001: 100 in, 100 out and the red reversal of the 100 in; 1002: 300 out less the reversal's
  // 100; 5502: 300. Nothing was open before January.
  EXPECT_EQ(rows, QStringList({QStringLiteral("1001||||100.00||100.00"), QStringLiteral("1002||||200.00||200.00"),
                               QStringLiteral("5502|||300.00||300.00|"), QStringLiteral("|||300.00|300.00|300.00|300.00")}));
  // The rows above leave out the name column, so the label of the totals is checked here, together
  // with its place as the last row.
  EXPECT_EQ(grid.Text(grid.RowCount(), 2), QStringLiteral("合计"));
}

TEST_F(BookWindows, AConfirmReplacesTheOpenWindowOfThatBookSoThereIsOnlyOne) {
  for (const Book& book : kBooks) {
    SCOPED_TRACE(book.window);
    // A QPointer turns null when its window is deleted, so it can still be asked about after the
    // second confirm, where a plain pointer might dangle.
    QPointer<BookWindow> first = OpenFromMenu(book);
    ASSERT_NE(first, nullptr);
    // The accounting-process panel opens the dialog without closing the book first.
    BookWindow* second = ConfirmDirectly(book);
    // processEvents() does not run deletions posted with deleteLater(), so they are sent by hand
    // before the windows are counted.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(second, nullptr);
    // Either outcome will do: the first window is already destroyed, or it still exists but is no
    // longer registered.
    EXPECT_TRUE(first.isNull() || !ModWindows::IsRegistered(first));
    EXPECT_EQ(LoadedCount(book), 1);
    EXPECT_EQ(ModTabManager::Instance().Tabs().count(Text(book.title)), 1);
  }
}

TEST_F(BookWindows, BackToTheConditionsRestoresEveryChoiceAndTheNextConfirmLeavesOneWindow) {
  // choose moves the dialog away from its defaults, and read lists its choices as text. The same
  // read is used before the confirm and after the return, so the two lists can be compared
  // directly.
  const struct {
    Book book;
    std::function<void(BookQueryDialog*)> choose;
    std::function<QStringList(BookQueryDialog*)> read;  // the dialog's choices as the user sees them
  } cases[] = {
      {kRest,
       [](BookQueryDialog* d) {
         Child<QComboBox>(d, "ComboJC")->setCurrentIndex(1);
         Child<QComboBox>(d, "ComboStartMonth")->setCurrentIndex(0);
         Child<QComboBox>(d, "ComboEndMonth")->setCurrentIndex(0);
         Child<QCheckBox>(d, "CheckDisplay")->setChecked(false);
         auto* money = Child<QComboBox>(d, "CmMoney");
         // The last entry is taken by count, so the test does not depend on which entries the list
         // holds.
         money->setCurrentIndex(money->count() - 1);
       },
       [](BookQueryDialog* d) {
         QStringList seen;
         for (const char* list : {"ComboJC", "ComboStartMonth", "ComboEndMonth", "CmMoney"})
           seen << Child<QComboBox>(d, list)->currentText();
         // The check box joins the list as "1" or "0", so that one comparison of string lists
         // covers every control.
         seen << QString::number(Child<QCheckBox>(d, "CheckDisplay")->isChecked());
         return seen;
       }},
      {kTrial,
       [](BookQueryDialog* d) {
         // Both dates differ from the January range the dialog opens with, and the end lies in
         // another month, so a dialog that merely came up with its defaults again would be
         // noticed.
         Child<QDateEdit>(d, "DTPickerStartDate")->setDate(QDate(2009, 1, 5));
         Child<QDateEdit>(d, "DTPickerEndDate")->setDate(QDate(2009, 2, 20));
         Child<QComboBox>(d, "ComboJC")->setCurrentIndex(1);
         Child<QCheckBox>(d, "CheckDisplay")->setChecked(false);
       },
       [](BookQueryDialog* d) {
         return QStringList{Child<QDateEdit>(d, "DTPickerStartDate")->date().toString(Qt::ISODate),
                            Child<QDateEdit>(d, "DTPickerEndDate")->date().toString(Qt::ISODate),
                            Child<QComboBox>(d, "ComboJC")->currentText(),
                            QString::number(Child<QCheckBox>(d, "CheckDisplay")->isChecked())};
       }},
      {kLedger,
       [](BookQueryDialog* d) {
         Child<QComboBox>(d, "ComboJC")->setCurrentIndex(1);
         Child<QLineEdit>(d, "txtAccCode")->setText(QStringLiteral("1002"));
         Child<QCheckBox>(d, "CheckDisplay")->setChecked(false);
       },
       [](BookQueryDialog* d) {
         // The two months are not changed above, but they are read all the same: the defaults must
         // come back along with the choices made.
         return QStringList{Child<QComboBox>(d, "ComboStartMonth")->currentText(),
                            Child<QComboBox>(d, "ComboEndMonth")->currentText(),
                            Child<QComboBox>(d, "ComboJC")->currentText(), Child<QLineEdit>(d, "txtAccCode")->text(),
                            QString::number(Child<QCheckBox>(d, "CheckDisplay")->isChecked())};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.book.window);
    QStringList chosen;
    BookWindow* window = OpenFromMenu(c.book, [&](BookQueryDialog* d) {
      c.choose(d);
      // Read back from the controls and not copied from the values set, so that whatever the
      // dialog itself makes of a choice is part of what must be restored.
      chosen = c.read(d);
    });
    ASSERT_NE(window, nullptr);

    QStringList restored;
    QString dialogName;
    // Set up before the click, because the click brings up a modal dialog and does not return
    // until that dialog is closed.
    WhenModal([&](QWidget* modal) {
      dialogName = modal->objectName();
      auto* dialog = qobject_cast<BookQueryDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(LoadedCount(c.book), 0) << "the book is gone while its dialog is up";
      restored = c.read(dialog);
      dialog->Confirm();
    });
    // The book is given up while its dialog is shown, so window must not be used after this click.
    // What is loaded afterwards is the window made by the second confirm.
    Click(window, "cmdReturnSearchPage");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dialogName, Text(c.book.dialog));
    EXPECT_EQ(restored, chosen);
    EXPECT_EQ(LoadedCount(c.book), 1);
  }
}

TEST_F(BookWindows, ThePrintedPageCarriesTheTitleTheSetsNameAndThePeriod) {
  const QString setName = ModAccountWrap::AccountWrap().GetCurrentWrapName();
  // With an empty name the search below would be for the label alone and would pass without
  // showing that the name was printed.
  ASSERT_FALSE(setName.isEmpty());
  for (const Book& book : kBooks) {
    SCOPED_TRACE(book.window);
    BookWindow* window = OpenFromMenu(book);
    ASSERT_NE(window, nullptr);
    const auto pages = PrintedPages(window, PathOf(QString::fromLatin1(book.window) + QStringLiteral(".pdf")));
    ASSERT_TRUE(pages && !pages->isEmpty());
    QString first = pages->front();
    // Text taken from a PDF can have spaces between its pieces, so they are removed before the
    // search. The texts looked for are not stripped in the same way and must therefore hold no
    // spaces themselves.
    first.remove(QLatin1Char(' '));
    EXPECT_TRUE(first.contains(Text(book.title))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("制表单位：") + setName)) << first.toStdString();
    EXPECT_TRUE(first.contains(window->PeriodCaption())) << first.toStdString();
  }
}

TEST_F(BookWindows, TheWorkbookHasTheMergedHeaderBlockAndEveryFigureOfTheGrid) {
  using Grid::CellRange;
  // The header takes sheet rows 4 and 5. The code and the name each span both rows, and each pair
  // of figure columns shares one merged heading in row 4 with its two sides named below it.
  const std::vector<CellRange> summaryHeads = {CellRange::Block(4, 1, 5, 1), CellRange::Block(4, 2, 5, 2),
                                               CellRange::Block(4, 3, 4, 4), CellRange::Block(4, 5, 4, 6),
                                               CellRange::Block(4, 7, 4, 8)};
  // In the general ledger the first six columns span both header rows, and only columns 7 and 8
  // share a heading. That is why its second header row is blank in columns 3 to 6.
  std::vector<CellRange> ledgerHeads;
  for (int col = 1; col <= 6; ++col) ledgerHeads.push_back(CellRange::Block(4, col, 5, col));
  ledgerHeads.push_back(CellRange::Block(4, 7, 4, 8));
  const struct {
    Book book;
    std::vector<CellRange> merges;
    QStringList secondHeaderRow;  // columns 3 to 8 of sheet row 5
  } cases[] = {
      {kRest, summaryHeads, {"借方", "贷方", "借方", "贷方", "借方", "贷方"}},
      {kTrial, summaryHeads, {"借方", "贷方", "借方", "贷方", "借方", "贷方"}},
      {kLedger, ledgerHeads, {"", "", "", "", "方向", "金额"}},
  };
  // Stands in for opening the finished workbook, so that no program is started for it.
  DesktopPorts::SetFileOpener([](const QString&) { return true; });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.book.window);
    const QString path = PathOf(QString::fromLatin1(c.book.window) + QStringLiteral(".xlsx"));
    // The export asks for a file name; this answers at once with the path of the current round,
    // where a real file dialog would hold up the test.
    DesktopPorts::SetSaveFileChooser([&](const QString&, const QString&, const QString&) { return path; });
    // Level 2 and every account, so that the sheet has indented names and blank figures too.
    BookWindow* window = OpenFromMenu(c.book, [](BookQueryDialog* d) {
      Child<QComboBox>(d, "ComboJC")->setCurrentIndex(1);
      Child<QCheckBox>(d, "CheckDisplay")->setChecked(false);
    });
    ASSERT_NE(window, nullptr);
    Click(window, "cmdCopyData");

    XlsxReader reader;
    ASSERT_TRUE(reader.Open(path)) << reader.Error().toStdString();
    const auto sheet = reader.ReadSheet(0);
    ASSERT_TRUE(sheet.has_value());
    EXPECT_EQ(sheet->Value(1, 1), Text(c.book.title));
    EXPECT_EQ(sheet->Value(2, 1), window->PeriodCaption());
    for (const CellRange& merge : c.merges) {
      // Only the presence of each expected merge is checked, so further merges in the sheet do not
      // fail the test.
      EXPECT_NE(std::find(sheet->merges.begin(), sheet->merges.end(), merge), sheet->merges.end())
          << merge.row1 << "," << merge.col1 << "-" << merge.row2 << "," << merge.col2;
    }
    QStringList second;
    for (int col = 3; col <= 8; ++col) second << sheet->Value(5, col);
    EXPECT_EQ(second, c.secondHeaderRow);

    const GridModel& grid = window->Sheet();
    ASSERT_GT(grid.RowCount(), 1);
    // Five rows stand above the data, so grid row r is sheet row 5 + r and the first one lands in
    // row 6. Equality also shows that nothing is written below the last grid row.
    EXPECT_EQ(sheet->maxRow, 5 + grid.RowCount());
    int figures = 0;
    for (int r = 1; r <= grid.RowCount(); ++r) {
      for (int col = 1; col <= grid.ColumnCount(); ++col) {
        SCOPED_TRACE(QStringLiteral("row %1 column %2").arg(r).arg(col).toStdString());
        const XlsxReader::Cell* cell = sheet->CellAt(5 + r, col);
        // A figure must reach the workbook as a number and not as text that looks like one, so
        // both the type of the cell and its value are compared. The value is held against the
        // grid's own number and not its formatted text.
        if (grid.CellTypeOf(r, col) == Grid::CellType::Number) {
          ++figures;
          ASSERT_NE(cell, nullptr);
          EXPECT_EQ(cell->type, XlsxReader::Cell::Type::Number);
          EXPECT_NEAR(cell->value.toDouble(), grid.Value(r, col), 1e-9);
        } else {
          // A blank grid cell may be missing from the sheet altogether; a missing cell counts as
          // empty text. Both sides are trimmed, so the indent of a name is not compared.
          EXPECT_EQ(cell ? cell->value.trimmed() : QString(), grid.Text(r, col).trimmed());
        }
      }
    }
    // Without this a grid holding no number cells would pass with no figure ever compared.
    EXPECT_GT(figures, 0);
  }
}

TEST_F(BookWindows, ABookThatCannotBeComputedSaysSoWithItsTitleAndPrintsNothing) {
  // With the table of voucher lines renamed, any statement that names it fails, while the rest of
  // the set can still be read and the dialogs still open.
  Exec(QStringLiteral("ALTER TABLE TBL_BillDetail RENAME TO TBL_BillDetail_Gone"));
  for (const Book& book : kBooks) {
    SCOPED_TRACE(book.window);
    prompter.Clear();
    BookWindow* window = OpenFromMenu(book);
    ASSERT_NE(window, nullptr) << "the window still opens";
    // The whole list is compared, so a second message, or one without the book's title, fails as
    // well.
    EXPECT_EQ(prompter.Texts(), QStringList{Text(book.title) + QStringLiteral("程序发生内部错误！")});
    EXPECT_TRUE(window->Sheet().Redraw()) << "drawing resumes";
    // Emptied so that the message of the print press is judged alone and not together with that of
    // the failed load.
    prompter.Clear();
    Click(window, "cmdPrint");
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("对不起，没有要打印的数据!")});
  }
}

TEST_F(BookWindows, EachQueryDialogIsWideEnoughForItsWholeTitle) {
  // The window manager writes the caption bold, a size larger than the dialog's text, with the
  // program's name after it, and puts the icon and the buttons beside it.
  const auto titleBar = [](const QWidget* dialog) {
    QFont title = dialog->font();
    title.setBold(true);
    // For example, a 10 point dialog font is measured as a 12 point bold title.
    title.setPointSizeF(title.pointSizeF() * 1.2);
    // The width of the text is followed by an allowance of 4 * 24 = 96 pixels for the icon and the
    // buttons.
    return QFontMetrics(title).horizontalAdvance(dialog->windowTitle() + QStringLiteral(" — ") +
                                                 QGuiApplication::applicationDisplayName()) +
           4 * 24;
  };
  // The captions the menus give the ledger dialog come after it is made.
  for (const char* menu : {"MenuBlance", "MenuAccountRest", "MenuGenLed", "MenuDetail", "MenuQuantity"}) {
    SCOPED_TRACE(menu);
    // The width is checked only inside the callback, so the flag is what fails the test when no
    // dialog of this type comes up.
    bool seen = false;
    OnMenuDialog<BookQueryDialog>(menu, [&](BookQueryDialog* dialog) {
      seen = true;
      EXPECT_GE(dialog->width(), titleBar(dialog)) << dialog->windowTitle().toStdString();
      // The detail and the quantity ledger share one dialog class, so the menu's name is added to
      // keep the pictures apart.
      AppWindows::Screenshot(dialog, dialog->objectName() + QLatin1Char('-') + QString::fromLatin1(menu));
    });
    EXPECT_TRUE(seen);
  }
}

TEST_F(BookWindows, TheDialogsMoveOnWithEnterRefuseWithTheirMessagesAndCloseWithF12) {
  const struct {
    Book book;
    const char* first;       // focused when the dialog comes up
    const char* afterEnter;  // focused after Enter
    std::function<void(BookQueryDialog*)> refused;  // sets choices a check refuses
    QString message;
    const char* focusAfter;  // "" where the focus does not move
  } cases[] = {
      {kRest, "ComboStartMonth", "ComboEndMonth",
       [](BookQueryDialog* d) {
         auto* start = Child<QComboBox>(d, "ComboStartMonth");
         // The start goes to the last month and the end to the first, which is the wrong order
         // only if the list holds at least two months.
         start->setCurrentIndex(start->count() - 1);
         Child<QComboBox>(d, "ComboEndMonth")->setCurrentIndex(0);
       },
       QStringLiteral("您输入的开始期间大于结束期间，请确认后重新输入。"), ""},
      {kTrial, "DTPickerStartDate", "DTPickerEndDate",
       [](BookQueryDialog* d) { Child<QDateEdit>(d, "DTPickerStartDate")->setDate(QDate(2008, 12, 1)); },
       QStringLiteral("您输入的开始日期应该是2009年度的日期，请确认后重新输入。"), "DTPickerStartDate"},
      {kLedger, "ComboStartMonth", "ComboEndMonth",
       [](BookQueryDialog* d) { Child<QLineEdit>(d, "txtAccCode")->setText(QStringLiteral("9999")); },
       QStringLiteral("该科目代码不存在，请选择会计科目。"), "txtAccCode"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.book.window);
    prompter.Clear();
    bool ran = false;
    WhenModal([&](QWidget* modal) {
      ran = true;
      auto* dialog = qobject_cast<BookQueryDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      // Until the dialog is active there may be no focus widget at all, and the key press below
      // needs one to go to.
      ASSERT_TRUE(AppWindows::WaitActive(dialog));
      QApplication::processEvents();
      ASSERT_NE(QApplication::focusWidget(), nullptr);
      EXPECT_EQ(QApplication::focusWidget()->objectName(), Text(c.first));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      EXPECT_EQ(QApplication::focusWidget()->objectName(), Text(c.afterEnter));

      // The choices are spoiled only after the Enter check, so the focus read above is not
      // disturbed by them.
      c.refused(dialog);
      EXPECT_FALSE(dialog->Confirm());
      EXPECT_EQ(prompter.Texts(), QStringList{c.message});
      EXPECT_TRUE(dialog->isVisible());
      if (*c.focusAfter) {
        EXPECT_EQ(QApplication::focusWidget()->objectName(), Text(c.focusAfter));
      }
      // findChild gives null for a dialog without an account field, and the check is then skipped.
      // In the general ledger's dialog it shows that the refused 9999 has been cleared.
      if (auto* code = dialog->findChild<QLineEdit*>(QStringLiteral("txtAccCode"))) {
        EXPECT_TRUE(code->text().isEmpty()) << "an unknown code is emptied";
      }
      // Besides being checked, this ends the modal dialog, which a refused confirm leaves open;
      // the menu's trigger() below cannot return before that.
      QTest::keyClick(dialog, Qt::Key_F12);
      EXPECT_FALSE(dialog->isVisible());
    });
    main->MenuAction(Text(c.book.menu))->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(ran);
    EXPECT_EQ(LoadedCount(c.book), 0) << "nothing was handed over";
  }
}

TEST_F(BookWindows, TheBankStatementWindowsAreRegisteredAndALineIsStoredOnceUnderItsAccount) {
  // Create() below goes by name alone, so both names must have a factory registered.
  for (const char* name : {"frmBankBill", "frmBankBillInit"}) EXPECT_TRUE(ModWindows::HasFactory(Text(name))) << name;
  QWidget* made = ModWindows::Create(QStringLiteral("frmBankBill"), main);
  auto* bill = qobject_cast<frmBankBill*>(made);
  ASSERT_NE(bill, nullptr);
  EXPECT_EQ(Child<QLabel>(bill, "lblTip")->text(), QStringLiteral("银行对账单输入"));
  // A window that has just been made is in its input mode, with no stored line to delete.
  EXPECT_FALSE(Child<QPushButton>(bill, "cmdDelete")->isEnabled());
  auto* account = Child<QComboBox>(bill, "ddlAccount");
  ASSERT_GT(account->count(), 0) << "the bank accounts under 1002";
  account->setCurrentIndex(0);
  EXPECT_FALSE(Child<QLabel>(bill, "lblAccountName")->text().trimmed().isEmpty());
  // A quote in the settlement number is text like any other.
  Child<QLineEdit>(bill, "txtBankBillNo")->setText(QStringLiteral("JS'01"));
  Child<QLineEdit>(bill, "txtAmountDebit")->setText(QStringLiteral("1234.5"));
  EXPECT_EQ(bill->Save(), QStringLiteral("对账单保存成功!"));
  // The line is read back as one text. ifnull is needed because joining a NULL with || makes the
  // whole result NULL, and the two decimals turn 1234.5 into 1234.50 whatever form the amount is
  // stored in.
  const QString stored = QStringLiteral(
      "SELECT AccountCode || printf('|%.2f|%.2f|', AmountDebit, AmountCredit) || ifnull(Method, 'null') "
      "FROM TBL_BankBill WHERE BankBillCode = ?");
  EXPECT_EQ(Value(stored, {QStringLiteral("JS'01")}), account->currentText() + QStringLiteral("|1234.50|0.00|null"));
  // Saving again with nothing changed meets the number just stored and is refused, so the line is
  // not stored twice.
  EXPECT_EQ(bill->Save(), QStringLiteral("结算号已存在!"));

  // The same window goes over to updating with its fields still filled. Only the debit is changed,
  // so the result must show 99.00 under the same number and account, with the credit still 0.00.
  bill->SetMode(QStringLiteral("UPDATE"));
  EXPECT_EQ(Child<QLabel>(bill, "lblTip")->text(), QStringLiteral("银行对账单更新"));
  Child<QLineEdit>(bill, "txtAmountDebit")->setText(QStringLiteral("99"));
  EXPECT_EQ(bill->Save(), QStringLiteral("对账单更新成功!"));
  EXPECT_EQ(Value(stored, {QStringLiteral("JS'01")}), account->currentText() + QStringLiteral("|99.00|0.00|null"));
  // Taken out of the register before it is deleted, so that the register is not left with a
  // pointer to a destroyed window.
  ModWindows::Unregister(bill);
  delete bill;
}

}  // namespace
