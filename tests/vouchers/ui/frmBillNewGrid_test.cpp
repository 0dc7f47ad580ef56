// The voucher editor's grid under the keys and the mouse: the walk over the cells that take input
// and out at its ends, the checks when the focus leaves the grid, the cell tips, Ctrl+V and the
// "..." button.

#include <QClipboard>
#include <QHelpEvent>
#include <QMdiSubWindow>
#include <QToolTip>
#include <string>

#include "BillEditorFixture.h"
#include "data/Messages.h"

namespace {

using BillNewGridCol = VoucherSheet::Column;

class BillGrid : public OpenedBillEditor {
 protected:
  bool GridHasFocus() const {
    QWidget* focus = FocusedWidget();
    return focus == bill->Grid() || bill->Grid()->isAncestorOf(focus);
  }
  QPoint Cell() const { return {bill->Grid()->CurrentRow(), bill->Grid()->CurrentColumn()}; }
  void StartAt(int row, int col) {
    bill->Grid()->setFocus();
    bill->Grid()->SetCurrentCell(row, col);
    QApplication::processEvents();
  }
  QPoint CellCentre(int row, int col) const {
    return bill->Grid()->visualRect(bill->Grid()->model()->index(row - 1, col - 1)).center();
  }
  // The cell the cursor is on, the highlighted cells and, when a cell editor has the focus, its
  // cell and text; every cell as "row,col".
  std::string Seen() const {
    SpreadGrid* grid = bill->Grid();
    QStringList highlighted;
    for (const QModelIndex& cell : grid->selectionModel()->selectedIndexes()) {
      highlighted << QStringLiteral("%1,%2").arg(cell.row() + 1).arg(cell.column() + 1);
    }
    highlighted.sort();
    QString seen = QStringLiteral("cursor %1,%2 highlight %3").arg(grid->CurrentRow()).arg(grid->CurrentColumn())
                       .arg(highlighted.join(u' '));
    if (auto* editor = qobject_cast<QLineEdit*>(FocusedWidget()); editor && grid->isAncestorOf(editor)) {
      const QModelIndex under = grid->indexAt(editor->geometry().center());
      seen += QStringLiteral(" editor %1,%2 %3").arg(under.row() + 1).arg(under.column() + 1).arg(editor->text());
    }
    return seen.toStdString();
  }
};

TEST_F(BillGrid, EnterAndTabWalkTheCellsThatTakeInputAndLeaveAtTheEnds) {
  const struct {
    const char* name;
    int row, col;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QPoint to;           // the cell the cursor ends on, while the grid keeps the focus
    const char* leaves;  // or the header box that takes the focus
  } cases[] = {
      {"Tab passes the name column",
       1,
       BillNewGridCol::kAccountCode,
       Qt::Key_Tab,
       Qt::NoModifier,
       {1, BillNewGridCol::kDebit},
       nullptr},
      {"Tab stops on the button",
       1,
       BillNewGridCol::kCredit,
       Qt::Key_Tab,
       Qt::NoModifier,
       {1, BillNewGridCol::kDetailButton},
       nullptr},
      {"Tab goes on to the next line",
       1,
       BillNewGridCol::kDetailButton,
       Qt::Key_Tab,
       Qt::NoModifier,
       {2, BillNewGridCol::kExplanation},
       nullptr},
      {"Shift+Tab back to the button above",
       2,
       BillNewGridCol::kExplanation,
       Qt::Key_Backtab,
       Qt::ShiftModifier,
       {1, BillNewGridCol::kDetailButton},
       nullptr},
      {"Shift+Tab passes the name column",
       1,
       BillNewGridCol::kDebit,
       Qt::Key_Backtab,
       Qt::ShiftModifier,
       {1, BillNewGridCol::kAccountCode},
       nullptr},
      {"Tab past the last line: the totals row takes no cursor",
       2,
       BillNewGridCol::kDetailButton,
       Qt::Key_Tab,
       Qt::NoModifier,
       {},
       "txtNo"},
      {"Shift+Tab before the first cell",
       1,
       BillNewGridCol::kExplanation,
       Qt::Key_Backtab,
       Qt::ShiftModifier,
       {},
       "txtAttachment"},
      {"Enter on the last line's button appends a line",
       2,
       BillNewGridCol::kDetailButton,
       Qt::Key_Return,
       Qt::NoModifier,
       {3, BillNewGridCol::kExplanation},
       nullptr},
      {"Enter from the credit passes the button of a line that lacks nothing",
       1,
       BillNewGridCol::kCredit,
       Qt::Key_Return,
       Qt::NoModifier,
       {2, BillNewGridCol::kExplanation},
       nullptr},
      {"Enter from the last line's credit appends a line",
       2,
       BillNewGridCol::kCredit,
       Qt::Key_Return,
       Qt::NoModifier,
       {3, BillNewGridCol::kExplanation},
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VoucherSheet::Clear(bill->Sheet());
    StartAt(c.row, c.col);
    Key(c.key, c.modifiers);
    QApplication::processEvents();
    if (c.leaves) {
      EXPECT_EQ(FocusedWidget(), Child<QWidget>(bill, c.leaves));
    } else {
      EXPECT_TRUE(GridHasFocus());
      EXPECT_EQ(Cell(), c.to);
    }
  }
  // From an open editor: what was typed is in the cell once Tab has moved on.
  VoucherSheet::Clear(bill->Sheet());
  StartAt(1, BillNewGridCol::kDebit);
  Type(QStringLiteral("12"));
  Key(Qt::Key_Tab);
  EXPECT_EQ(Cell(), QPoint(1, BillNewGridCol::kCredit));
  EXPECT_EQ(bill->Sheet().Text(1, BillNewGridCol::kDebit), QStringLiteral("12.00"));
}

TEST_F(BillGrid, LeavingTheGridForTheHeaderJudgesTheAccountLastTyped) {
  const struct {
    const char* name;
    bool takeAboveFirst;  // an account taken from the list on line 1 before
    const char* typed;    // into line 2's account cell
    const char* message;  // nullptr: none, and the header box keeps the focus
  } cases[] = {
      {"a leaf passes", false, "1001", nullptr},
      {"an account with sub-accounts", false, "5502", "请选择最子级科目代码。"},
      {"an unknown code, after a pick on the line above", true, "1999", "科目代码：1999不存在，请重新输入。"},
  };
  QAction* insert = Entry(bill, "Insert");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VoucherSheet::Clear(bill->Sheet());
    if (c.takeAboveFirst) {
      StartAt(1, BillNewGridCol::kAccountCode);
      Type(QStringLiteral("100"));
      Key(Qt::Key_Return);
      ASSERT_EQ(bill->Sheet().Text(1, BillNewGridCol::kAccountCode), QStringLiteral("1001"));
    }
    StartAt(2, BillNewGridCol::kAccountCode);
    EXPECT_TRUE(insert->isEnabled());  // the line entries follow the grid's focus
    Type(QString::fromLatin1(c.typed));
    prompter.Clear();
    Child<QLineEdit>(bill, "txtAttachment")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(bill->Sheet().Text(2, BillNewGridCol::kAccountCode), QString::fromLatin1(c.typed));
    if (c.message) {
      EXPECT_EQ(prompter.Texts(), QStringList{QString::fromUtf8(c.message)});
      EXPECT_TRUE(GridHasFocus());
      EXPECT_EQ(Cell(), QPoint(2, BillNewGridCol::kAccountCode));
      EXPECT_TRUE(insert->isEnabled());
    } else {
      EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'\n').toStdString();
      EXPECT_EQ(FocusedWidget(), Child<QWidget>(bill, "txtAttachment"));
      EXPECT_FALSE(insert->isEnabled());
    }
  }
}

// Enter on a code that names no account says so and keeps the cursor in the account cell, so what
// is typed next goes into that cell; Right names the code at once.
TEST_F(BillGrid, AnUnknownCodeKeepsTheCursorInTheAccountCell) {
  StartAt(1, BillNewGridCol::kAccountCode);
  Type(QStringLiteral("1999"));
  prompter.Clear();
  Key(Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("科目代码：1999不存在，请重新输入。")});
  prompter.Clear();
  EXPECT_TRUE(GridHasFocus());
  EXPECT_EQ(Cell(), QPoint(1, BillNewGridCol::kAccountCode));
  Type(QStringLiteral("5"));
  Key(Qt::Key_Right);
  QApplication::processEvents();
  EXPECT_EQ(bill->Grid()->EditorText(), QStringLiteral("5"));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("科目代码：5不存在，请重新输入。")});
  EXPECT_EQ(Cell(), QPoint(1, BillNewGridCol::kAccountCode));
  EXPECT_EQ(bill->Sheet().Text(1, BillNewGridCol::kDebit), QString());
}

// A line's account typed over with a code that names none: leaving the cell by any road says so,
// keeps the cursor there, and the name cell no longer shows the old account's name beside it.
TEST_F(BillGrid, AnUnknownCodeIsSaidOnLeavingAndNeverSitsBesideAnotherName) {
  const struct {
    const char* name;
    std::function<void()> leave;
  } cases[] = {
      {"Enter", [] { Key(Qt::Key_Return); }},
      {"Tab", [] { Key(Qt::Key_Tab); }},
      {"a click on the debit cell",
       [this] {
         QTest::mouseClick(bill->Grid()->viewport(), Qt::LeftButton, Qt::NoModifier,
                           CellCentre(1, BillNewGridCol::kDebit));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VoucherSheet::Clear(bill->Sheet());
    StartAt(1, BillNewGridCol::kAccountCode);
    Type(QStringLiteral("1001"));
    Key(Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_FALSE(bill->Sheet().Text(1, BillNewGridCol::kAccountName).isEmpty());
    StartAt(1, BillNewGridCol::kAccountCode);
    Type(QStringLiteral("9999"));
    prompter.Clear();
    c.leave();
    QApplication::processEvents();
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("科目代码：9999不存在，请重新输入。")});
    EXPECT_EQ(Cell(), QPoint(1, BillNewGridCol::kAccountCode));
    EXPECT_EQ(bill->Sheet().Text(1, BillNewGridCol::kAccountName), QString());
  }
}

// However the cursor is asked to leave an unknown code, the cell the user sees highlighted stays
// the account cell, and the digits typed next go into it: never into the debit cell clicked or the
// line below. 清除 then starts over from a highlight that still marks where the keys go.
TEST_F(BillGrid, TheHighlightStaysWhereTheKeysGoOnAnUnknownCode) {
  ASSERT_TRUE(AppWindows::Resize(main, QSize(1100, 700)));
  const struct {
    const char* name;
    std::function<void()> move;  // after Enter has kept the cursor on the code
    QStringList messages;
    const char* picture;  // saved when QUORVANE_SCREENSHOTS names a folder
  } cases[] = {
      {"a click on the debit cell",
       [this] {
         QTest::mouseClick(bill->Grid()->viewport(), Qt::LeftButton, Qt::NoModifier,
                           CellCentre(1, BillNewGridCol::kDebit));
       },
       {QStringLiteral("科目代码：9999不存在，请重新输入。")},
       "frmBillNew-unknown-code-click"},
      {"Right, OK on the message, then Down",
       [] {
         Key(Qt::Key_Right);
         Key(Qt::Key_Down);
       },
       {QStringLiteral("科目代码：9999不存在，请重新输入。"), QStringLiteral("科目代码：9999不存在，请重新输入。")},
       "frmBillNew-unknown-code-down"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VoucherSheet::Clear(bill->Sheet());
    StartAt(1, BillNewGridCol::kAccountCode);
    Type(QStringLiteral("9999"));
    Key(Qt::Key_Return);
    prompter.Clear();
    c.move();
    QApplication::processEvents();
    EXPECT_EQ(prompter.Texts(), c.messages);
    EXPECT_EQ(Seen(), "cursor 1,2 highlight 1,2");
    AppWindows::Screenshot(main, QString::fromLatin1(c.picture));
    Type(QStringLiteral("500"));
    EXPECT_EQ(Seen(), "cursor 1,2 highlight 1,2 editor 1,2 500");
    AppWindows::Screenshot(main, QString::fromLatin1(c.picture) + QStringLiteral("-typed"));
    EXPECT_EQ(bill->Sheet().Text(1, BillNewGridCol::kDebit), QString());
    EXPECT_EQ(bill->Sheet().Text(2, BillNewGridCol::kAccountCode), QString());

    // 清除 drops all of it, the open editor's digits too; what is typed next starts afresh
    // where entry starts, line 1's explanation.
    prompter.Clear();
    prompter.Answer(Msg::Yes);
    Key(Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("确定要清除当前输入吗？")});
    EXPECT_FALSE(VoucherSheet::HasInput(bill->Sheet()));
    EXPECT_EQ(Seen(), "cursor 1,1 highlight 1,1");
    ASSERT_TRUE(GridHasFocus());
    Type(QStringLiteral("1001"));
    EXPECT_EQ(Seen(), "cursor 1,1 highlight 1,1 editor 1,1 1001");
  }
}

TEST_F(BillGrid, TipsHelpOnlyWhileTheVoucherMayBeTyped) {
  Exec(QStringLiteral("UPDATE TBL_Account SET ACC_Quantity = 1 WHERE ACC_Code = '1002'"));
  GridModel& sheet = bill->Sheet();
  sheet.SetText(1, BillNewGridCol::kAccountCode, QStringLiteral("1002"));    // quantities: a digit opens the dialog
  sheet.SetText(2, BillNewGridCol::kAccountCode, QStringLiteral("550204"));  // a department: a digit does not
  const QString amountTip = QStringLiteral("按任意数字健，打开辅助核算金额输入窗口。");
  const struct {
    int row, col;
    QString tip;
  } cases[] = {
      {1, BillNewGridCol::kExplanation, QStringLiteral("按[Ctrl+O]按钮，选择摘要。")},
      {2, BillNewGridCol::kAccountName, QStringLiteral("科目名称不可以输入,选择科目后自动显示。")},
      {1, BillNewGridCol::kCredit, amountTip},
      {2, BillNewGridCol::kDebit, QString()},
  };
  const auto tipOver = [&](int row, int col) {
    QString tip = QStringLiteral("the grid's own");
    Q_EMIT bill->Grid()->cellTipRequested(row, col, &tip);
    return tip;
  };
  for (const auto& c : cases) EXPECT_EQ(tipOver(c.row, c.col), c.tip) << c.row << "," << c.col;

  // The mouse resting over a cell shows the window's answer.
  bill->Grid()->setFocus();
  const QPoint at = CellCentre(1, BillNewGridCol::kExplanation);
  QHelpEvent help(QEvent::ToolTip, at, bill->Grid()->viewport()->mapToGlobal(at));
  QApplication::sendEvent(bill->Grid()->viewport(), &help);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), QStringLiteral("按[Ctrl+O]按钮，选择摘要。"));
  QToolTip::hideText();

  // A reviewed voucher is not typed into: no tips.
  const qint32 id = StoreVoucher(1, 1);
  bill->SetIsChanged(false);
  Key(Qt::Key_F5);
  ASSERT_EQ(Child<QLineEdit>(bill, "txtMasterID")->text(), QString::number(id));
  EXPECT_EQ(tipOver(1, BillNewGridCol::kExplanation), QString());
  EXPECT_EQ(tipOver(1, BillNewGridCol::kAccountName), QString());
}

TEST_F(BillGrid, CtrlVAndShiftInsertPasteIntoTheCellOrOpenTheLineDetailDialog) {
  const struct {
    const char* name;
    const char* account;  // line 1
    int col;
    const char* typedFirst;  // into the cell before the paste, with its editor open
    QString clipboard;
    bool dialog;
    QString cell;  // the cell once Enter has left it
  } cases[] = {
      {"an amount on a plain line", "1001", BillNewGridCol::kDebit, "", QStringLiteral("300"), false,
       QStringLiteral("300.00")},
      {"at the caret of an open editor", "1001", BillNewGridCol::kCredit, "1", QStringLiteral("23"), false,
       QStringLiteral("123.00")},
      {"an explanation", "1001", BillNewGridCol::kExplanation, "", QStringLiteral("收到货款"), false,
       QStringLiteral("收到货款")},
      // The department is typed in the dialog, with the amount; the clipboard stays out of the cell.
      {"an amount on a department line", "550204", BillNewGridCol::kDebit, "", QStringLiteral("300"), true, QString()},
  };
  // Shift+Insert pastes as Ctrl+V does, into a closed cell as into an open editor.
  const struct {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } pasteKeys[] = {{"Ctrl+V", Qt::Key_V, Qt::ControlModifier}, {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier}};
  for (const auto& paste : pasteKeys) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(paste.name) + " " + c.name);
      VoucherSheet::Clear(bill->Sheet());
      bill->Sheet().SetText(1, BillNewGridCol::kAccountCode, QString::fromLatin1(c.account));
      QApplication::clipboard()->setText(c.clipboard);
      StartAt(1, c.col);
      Type(QString::fromLatin1(c.typedFirst));
      QString opened;
      WhenModal([&opened](QWidget* dialog) {
        opened = dialog->objectName();
        static_cast<QDialog*>(dialog)->reject();
      });
      Key(paste.key, paste.modifiers);
      QApplication::processEvents();
      EXPECT_EQ(opened, c.dialog ? QStringLiteral("frmAssistantCheck") : QString());
      if (!c.dialog) Key(Qt::Key_Return);
      EXPECT_EQ(bill->Sheet().Text(1, c.col), c.cell);
    }
  }
}

TEST_F(BillGrid, TheButtonOpensTheDialogOnlyWhereItServesAndGoesOnToTheNextLine) {
  const struct {
    const char* name;
    const char* account;
    bool dialog;
    QPoint to;
    const char* message;
  } cases[] = {
      {"a department line", "550204", true, {2, BillNewGridCol::kExplanation}, nullptr},
      {"a plain line", "1001", false, {2, BillNewGridCol::kExplanation}, nullptr},
      {"no account yet", "", false, {1, BillNewGridCol::kAccountCode}, "请输入科目代码。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VoucherSheet::Clear(bill->Sheet());
    bill->Sheet().SetText(1, BillNewGridCol::kAccountCode, QString::fromLatin1(c.account));
    StartAt(1, BillNewGridCol::kDebit);
    prompter.Clear();
    QString opened;
    WhenModal([&opened](QWidget* dialog) {
      opened = dialog->objectName();
      static_cast<QDialog*>(dialog)->reject();
    });
    QTest::mouseClick(bill->Grid()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      CellCentre(1, BillNewGridCol::kDetailButton));
    QApplication::processEvents();
    EXPECT_EQ(opened, c.dialog ? QStringLiteral("frmAssistantCheck") : QString());
    EXPECT_EQ(prompter.Texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList());
    EXPECT_EQ(Cell(), c.to);
  }
}

}  // namespace

namespace {

// The totals stand under the amount columns however wide the grid draws them: a figure too wide
// for its column widens it into the room the grid has to spare.
TEST_F(BillGrid, TheTotalsStandUnderTheAmountColumnsWhenAFigureWidensThem) {
  // The editor at its smallest, where the amount columns are narrowest.
  QMdiSubWindow* frame = ModWindows::FrameOf(bill);
  ASSERT_NE(frame, nullptr);
  frame->showNormal();
  frame->resize(frame->minimumSizeHint());
  QApplication::processEvents();
  SpreadGrid* grid = bill->Grid();
  const int own = grid->columnWidth(BillNewGridCol::kDebit - 1);
  bill->Sheet().SetNumber(1, BillNewGridCol::kDebit, 999999999999.99);
  bill->Sheet().SetNumber(2, BillNewGridCol::kCredit, 999999999999.99);
  QApplication::processEvents();
  ASSERT_GT(grid->columnWidth(BillNewGridCol::kDebit - 1), own) << "the column did not widen";
  for (const auto& [column, box] : {std::pair{BillNewGridCol::kDebit, "txtDebitSum"},
                                    std::pair{BillNewGridCol::kCredit, "txtCreditSum"}}) {
    SCOPED_TRACE(box);
    auto* sum = Child<QLineEdit>(bill, box);
    const int left = grid->viewport()->mapTo(bill, QPoint(grid->columnViewportPosition(column - 1), 0)).x();
    EXPECT_EQ(sum->mapTo(bill, QPoint(0, 0)).x(), left);
    EXPECT_EQ(sum->width(), grid->columnWidth(column - 1));
  }
}

}  // namespace
