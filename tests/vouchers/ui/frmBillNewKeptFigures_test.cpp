// What the user typed into a voucher line stays there: an account corrected under an amount keeps
// the amount on every road that takes an account, and one whose amount is typed in the line-detail
// dialog says so and opens it; the other roads that rewrite a cell (Esc under the list, the dialog
// opened on a line's empty side, a paste, a template) keep what the line held or say why; Enter
// through a line kept by customers asks for the party there and then goes on to the next line;
// Enter on an empty account cell of a line with an amount stops.

#include <QClipboard>

#include "BillEditorFixture.h"
#include "vouchers/ui/EditorPopup.h"

namespace {

using KeptCol = VoucherSheet::Column;

// Fixture for the tests below. Cases built on TwoLines start from the same two balanced lines of
// 300, so a lost or moved amount shows up as a changed cell text.
class BillKeptFigures : public OpenedBillEditor {
 protected:
  QPoint Cell() const { return {bill->Grid()->CurrentRow(), bill->Grid()->CurrentColumn()}; }
  // Rows and columns here count from 1 while the model counts from 0, hence the minus ones: row 1,
  // column 2 is index(0, 1). The point is in viewport coordinates, so clicks on it must be sent to
  // viewport() and not to the grid itself.
  QPoint CellCentre(int row, int col) const {
    return bill->Grid()->visualRect(bill->Grid()->model()->index(row - 1, col - 1)).center();
  }
  // Line 1 "办公费" on 550202 with the debit 300, line 2 on 1001 with the credit 300.
  void TwoLines() {
    GridModel& sheet = bill->Sheet();
    VoucherSheet::Clear(sheet);
    // The totals row is looked up after the clear, so the index belongs to the emptied sheet and
    // not to what an earlier case left behind.
    VoucherSheet::InsertLine(sheet, VoucherSheet::TotalsRow(sheet));
    const struct {
      const char* code;
      const char* debit;
      const char* credit;
    } lines[] = {{"550202", "300", ""}, {"1001", "", "300"}};
    int row = 1;
    for (const auto& line : lines) {
      sheet.SetText(row, KeptCol::kExplanation, QStringLiteral("办公费"));
      VoucherSheet::SetLineAccount(sheet, row, QString::fromLatin1(line.code), false);
      // Both sides are written, the blank one too; a blank credit after the debit must leave the
      // 300 standing. The cases read it back as 300.00, so the sheet formats the figure on the way
      // in.
      sheet.SetText(row, KeptCol::kDebit, QString::fromLatin1(line.debit));
      sheet.SetText(row, KeptCol::kCredit, QString::fromLatin1(line.credit));
      ++row;
    }
    // Recomputed once both lines are in, because the first test also compares the debit sum box
    // with 300.00.
    VoucherSheet::UpdateTotals(sheet);
    bill->Grid()->setFocus();
    bill->Grid()->SetCurrentCell(1, KeptCol::kExplanation);
    QApplication::processEvents();
  }
  // The account picker answered with `code` once it is up.
  static void PickerTakes(const char* code) {
    // Call this before the click or key that brings the picker up: a modal dialog holds the caller
    // in its own event loop, so the answer has to be waiting already.
    WhenModal([code](QWidget* picker) {
      auto* tree = picker->findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
      ASSERT_NE(tree, nullptr);
      // The match is on the start of an item's text, so whatever follows the code there does not
      // matter, and the recursive flag reaches accounts nested under a parent. The first hit is
      // the one chosen.
      const QList<QTreeWidgetItem*> found =
          tree->findItems(QString::fromLatin1(code), Qt::MatchStartsWith | Qt::MatchRecursive);
      ASSERT_FALSE(found.isEmpty());
      tree->setCurrentItem(found.first());
      picker->findChild<QPushButton*>(QStringLiteral("cmdSubmit"))->click();
    });
  }
  // A double-click on a cell opens it with its text, as the user corrects it.
  void OpenCell(int row, int col) {
    const QPoint at = CellCentre(row, col);
    QTest::mouseClick(bill->Grid()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(bill->Grid()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
  }
  void OpenLineOnesCode() { OpenCell(1, KeptCol::kAccountCode); }
  // Columns 1 to 5 of a line as the user sees them.
  QString LineText(int row) const {
    QStringList cells;
    // Relies on the columns from kExplanation to kCredit being consecutive. An empty cell still
    // gets its bar, so a line with only a credit ends in "||300.00" and one with only a debit in
    // "|300.00|".
    for (int col = KeptCol::kExplanation; col <= KeptCol::kCredit; ++col) cells << bill->Sheet().Text(row, col);
    return cells.join(u'|');
  }
};

TEST_F(BillKeptFigures, AnAccountCorrectedUnderAnAmountKeepsTheAmountOnEveryRoad) {
  enum class Road { TypedEnter, TypedTab, ListPick, RightClickPicker, CtrlOPicker };
  const struct {
    const char* name;
    Road road;
    const char* account;  // line 1's account afterwards
  } cases[] = {
      {"a code typed over the old one, Enter", Road::TypedEnter, "550204"},
      {"a code typed over the old one, Tab", Road::TypedTab, "550205"},
      {"the start of a code, Enter takes the list's first entry", Road::ListPick, "550201"},
      {"the picker of a right click", Road::RightClickPicker, "1002"},
      {"the picker of Ctrl+O", Road::CtrlOPicker, "1002"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The lines are rebuilt for each road and the prompter is emptied after that, so a message
    // found at the end comes from the road itself.
    TwoLines();
    prompter.Clear();
    switch (c.road) {
      case Road::TypedEnter:
      case Road::TypedTab:
      case Road::ListPick:
        OpenLineOnesCode();
        // Selects the old code so that typing replaces it; without this the new digits would be
        // added to 550202.
        Key(Qt::Key_A, Qt::ControlModifier);
        // For the list road just 5502 is typed. The expected 550201 is neither that text nor the
        // line's old 550202, so the check passes only if the list's first entry was really taken.
        Type(QString::fromLatin1(c.road == Road::ListPick ? "5502" : c.account));
        Key(c.road == Road::TypedTab ? Qt::Key_Tab : Qt::Key_Return);
        break;
      case Road::RightClickPicker:
        PickerTakes(c.account);
        QTest::mouseClick(bill->Grid()->viewport(), Qt::RightButton, Qt::NoModifier,
                          CellCentre(1, KeptCol::kAccountCode));
        break;
      case Road::CtrlOPicker:
        // Ctrl+O works on the current cell, so the cursor is put there first; the right click
        // above carries its own position.
        bill->Grid()->SetCurrentCell(1, KeptCol::kAccountCode);
        PickerTakes(c.account);
        Key(Qt::Key_O, Qt::ControlModifier);
        break;
    }
    QApplication::processEvents();
    const GridModel& sheet = bill->Sheet();
    EXPECT_EQ(sheet.Text(1, KeptCol::kAccountCode), QString::fromLatin1(c.account));
    EXPECT_EQ(sheet.Text(1, KeptCol::kAccountName), ModAccount::GetAccountFullName(QString::fromLatin1(c.account)));
    EXPECT_EQ(sheet.Text(1, KeptCol::kDebit), QStringLiteral("300.00"));
    // The total is checked beside the cell, since an amount could stay visible in the line and yet
    // drop out of the sum.
    EXPECT_EQ(Child<QLineEdit>(bill, "txtDebitSum")->text(), QStringLiteral("300.00"));
    EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'\n').toStdString();
  }
}

TEST_F(BillKeptFigures, TheRoadsThatRewriteACellKeepWhatTheLineHeldOrSayWhy) {
  Exec(QStringLiteral("UPDATE TBL_Account SET ACC_WBHS = 1, ACC_BZ = 'USD' WHERE ACC_Code = '1002'"));
  Exec(QStringLiteral("INSERT INTO TBL_Rate (Rat_Code, RAT_Type, RAT_Date, RAT_Rate) VALUES ('USD', '美元', "
                      "'2009-01-01', 6.8)"));
  // The accounts were changed by SQL behind the program's back, so the cache is reloaded before a
  // lookup or a dialog relies on 1002 being a foreign-currency account.
  ModAccountCache::TimAccount_Timer();
  // Gives the popup an entry beginning with 办公, so that typing those two characters into an
  // explanation brings the list up for the Esc case.
  bill->findChild<EditorPopup*>(QStringLiteral("panelKey"))->SetExplanations({QStringLiteral("办公用品")});
  const QString office = QStringLiteral("办公费|550202|") + ModAccount::GetAccountFullName(QStringLiteral("550202"));
  const QString cash = QStringLiteral("办公费|1001|") + ModAccount::GetAccountFullName(QStringLiteral("1001"));
  // Types over line `row`'s cell with the list open, then Esc and Tab.
  const auto escUnderTheList = [this](int row, int col, const QString& typed) {
    OpenCell(row, col);
    Key(Qt::Key_A, Qt::ControlModifier);
    Type(typed);
    // Esc is meant to be pressed with the list up; were it hidden, the case would run down another
    // road and prove nothing about this one.
    ASSERT_TRUE(bill->findChild<EditorPopup*>(QStringLiteral("panelKey"))->IsShown());
    Key(Qt::Key_Escape);
    // Tab leaves the cell after Esc, and the expected line is the one from before the typing:
    // 550202 and not 55.
    Key(Qt::Key_Tab);
  };
  // Pastes onto a cell that is current but not opened, then leaves it with Tab so that the result
  // is settled before the line is read. A copied figure may end in a newline: "1,250.50\n" is
  // expected to go in as 1,250.50 and to empty the credit on the other side.
  const auto paste = [this](int row, int col, const QString& clip) {
    QApplication::clipboard()->setText(clip);
    bill->Grid()->SetCurrentCell(row, col);
    Key(Qt::Key_V, Qt::ControlModifier);
    Key(Qt::Key_Tab);
  };
  const struct {
    const char* name;
    // Held as a function and run in the loop after TwoLines, so each action finds fresh lines
    // rather than those present when the table is built.
    std::function<void()> act;
    QString line1, line2;  // columns 1 to 5 afterwards
    QStringList said;
  } cases[] = {
      {"Esc under the list over a code typed over", [&] { escUnderTheList(1, KeptCol::kAccountCode, QStringLiteral("55")); },
       office + QStringLiteral("|300.00|"), cash + QStringLiteral("||300.00"), {}},
      {"Esc under the list over an explanation typed over",
       [&] { escUnderTheList(2, KeptCol::kExplanation, QStringLiteral("办公")); }, office + QStringLiteral("|300.00|"),
       cash + QStringLiteral("||300.00"), {}},
      {"the line-detail dialog opened on the empty side of a foreign-currency line",
       [&] {
         GridModel& sheet = bill->Sheet();
         VoucherSheet::SetLineAccount(sheet, 2, QStringLiteral("1002"), false);
         sheet.SetText(2, KeptCol::kRate, QStringLiteral("6.8"));
         // 44.12 at 6.8 makes 300.016, which would round to 300.02. The dialog showing 300.00
         // therefore proves that it took the line's own credit and did not work the amount out
         // again.
         sheet.SetText(2, KeptCol::kCurrencyCredit, QStringLiteral("44.12"));
         // The cursor stands on the debit although the amount is a credit; after OK the 300.00
         // must still be on the credit side.
         bill->Grid()->SetCurrentCell(2, KeptCol::kDebit);
         WhenModal([](QWidget* dialog) {
           EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("txtLocalCurrency"))->text(),
                     QStringLiteral("300.00"));
           dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
         });
         Key(Qt::Key_O, Qt::ControlModifier);
         QApplication::processEvents();
       },
       office + QStringLiteral("|300.00|"), QStringLiteral("办公费|1002|银行存款 ||300.00"), {}},
      {"a digit typed into the amount of a foreign-currency line starts the dialog's foreign amount",
       [&] {
         GridModel& sheet = bill->Sheet();
         VoucherSheet::SetLineAccount(sheet, 2, QStringLiteral("1002"), false);
         // Empties the credit so that the line holds no amount and the figure in the dialog can
         // come only from the keys typed.
         sheet.SetText(2, KeptCol::kCredit, QString());
         bill->Grid()->setFocus();
         bill->Grid()->SetCurrentCell(2, KeptCol::kDebit);
         QApplication::processEvents();
         // The cell's widget is fetched before the key is sent, because once the dialog is up the
         // focus belongs to one of its boxes.
         QWidget* cell = QApplication::focusWidget();
         ASSERT_NE(cell, nullptr);
         WhenModal([](QWidget* dialog) {
           // The keys after the first reach the box the dialog gives the focus.
           QWidget* box = dialog->focusWidget();
           ASSERT_NE(box, nullptr);
           QTest::keyClicks(box, QStringLiteral("00"));
           // The 5 that opened the dialog and the two zeros typed in it must join to 500; at the
           // stored rate of 6.8 that is the 3,400.00 expected in the debit.
           EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("txtCurrency"))->text(), QStringLiteral("500"));
           dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
         });
         QTest::keyClick(cell, Qt::Key_5);
         QApplication::processEvents();
       },
       office + QStringLiteral("|300.00|"), QStringLiteral("办公费|1002|银行存款 |3,400.00|"), {}},
      {"a paste past the amount's range", [&] { paste(1, KeptCol::kDebit, QStringLiteral("999999999999")); },
       office + QStringLiteral("|300.00|"), cash + QStringLiteral("||300.00"),
       {QStringLiteral("输入的数字超出范围，最大为99,999,999,999.99。")}},
      {"a paste of no figure", [&] { paste(1, KeptCol::kDebit, QStringLiteral("三百")); },
       office + QStringLiteral("|300.00|"), cash + QStringLiteral("||300.00"),
       {QStringLiteral("粘贴的“三百”不是数字，没有粘贴。")}},
      {"a paste of three decimals", [&] { paste(1, KeptCol::kDebit, QStringLiteral("12.345")); },
       office + QStringLiteral("|300.00|"), cash + QStringLiteral("||300.00"),
       {QStringLiteral("粘贴的“12.345”超过2位小数，没有粘贴。")}},
      {"a figure copied from a sheet, over the other side", [&] { paste(2, KeptCol::kDebit, QStringLiteral("1,250.50\n")); },
       office + QStringLiteral("|300.00|"), cash + QStringLiteral("|1,250.50|"), {}},
      {"a paste of what no key types into an explanation", [&] { paste(1, KeptCol::kExplanation, QStringLiteral("9%'折扣")); },
       QStringLiteral("9折扣|550202|") + ModAccount::GetAccountFullName(QStringLiteral("550202")) +
           QStringLiteral("|300.00|"),
       cash + QStringLiteral("||300.00"), {}},
      {"a template over a line with a credit and a department",
       [&] {
         bill->Sheet().SetText(2, KeptCol::kDepartmentId, QStringLiteral("01"));
         // Stands in for the user's choice with a template of one line: 550204, debit 120, credit
         // 0.
         frmBillNew::RegisterTemplatePicker([](QWidget*) -> std::optional<frmBillNew::TemplatePick> {
           return frmBillNew::TemplatePick{QStringLiteral("领用"), {{QStringLiteral("550204"), 120, 0}}};
         });
         // What Ctrl+O opens depends on the current cell: the template picker on an explanation,
         // the account picker on a code, the line-detail dialog on an amount.
         bill->Grid()->SetCurrentCell(2, KeptCol::kExplanation);
         Key(Qt::Key_O, Qt::ControlModifier);
         // The picker is registered on the class and not on this window, so it is emptied again to
         // keep it out of whatever runs next.
         frmBillNew::RegisterTemplatePicker({});
         // LineText stops at the credit column, so the old department, which the template must
         // clear, needs a check of its own.
         EXPECT_EQ(bill->Sheet().Text(2, KeptCol::kDepartmentId), QString());
       },
       office + QStringLiteral("|300.00|"),
       QStringLiteral("领用|550204|") + ModAccount::GetAccountFullName(QStringLiteral("550204")) +
           QStringLiteral("|120.00|"),
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TwoLines();
    prompter.Clear();
    c.act();
    QApplication::processEvents();
    // Both lines are compared each time, so a road that spoils the line it was not used on fails
    // too.
    EXPECT_EQ(LineText(1).toStdString(), c.line1.toStdString());
    EXPECT_EQ(LineText(2).toStdString(), c.line2.toStdString());
    EXPECT_EQ(prompter.Texts().join(u'\n').toStdString(), c.said.join(u'\n').toStdString());
  }
}

TEST_F(BillKeptFigures, AnAccountWhoseAmountIsTypedInTheDialogSaysSoAndOpensIt) {
  Exec(QStringLiteral("UPDATE TBL_Account SET ACC_WBHS = 1, ACC_BZ = 'USD' WHERE ACC_Code = '1002'"));
  Exec(QStringLiteral("INSERT INTO TBL_Rate (Rat_Code, RAT_Type, RAT_Date, RAT_Rate) VALUES ('USD', '美元', "
                      "'2009-01-01', 6.8)"));
  ModAccountCache::TimAccount_Timer();
  TwoLines();
  prompter.Clear();
  OpenLineOnesCode();
  Key(Qt::Key_A, Qt::ControlModifier);
  Type(QStringLiteral("1002"));
  Key(Qt::Key_Return);
  // The dialog opens once the move that took the account is over.
  QString opened;
  QString rowAmount;
  // Can be set up after Enter because the dialog comes with the processEvents below and not within
  // the key press. The amount is read while the dialog is open, which shows that the 300.00 was
  // not cleared to wait for an answer.
  WhenModal([&](QWidget* dialog) {
    opened = dialog->objectName();
    rowAmount = bill->Sheet().Text(1, KeptCol::kDebit);
    static_cast<QDialog*>(dialog)->reject();
  });
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("科目银行存款按外币核算，请输入外币金额。")});
  EXPECT_EQ(opened, QStringLiteral("frmAssistantCheck"));
  EXPECT_EQ(rowAmount, QStringLiteral("300.00"));
  // Cancelling the dialog leaves the cursor on the debit, the side that holds the amount.
  EXPECT_EQ(Cell(), QPoint(1, KeptCol::kDebit));
}

TEST_F(BillKeptFigures, EnterThroughALineKeptByCustomersAsksForThePartyAndGoesOnToTheNextLine) {
  Exec(QStringLiteral("UPDATE TBL_Account SET ACC_FZHS = '1000' WHERE ACC_Code = '1131'"));
  Exec(QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Type, CTM_Name) VALUES ('K1', '1', '东方公司')"));
  ModAccountCache::TimAccount_Timer();
  VoucherSheet::Clear(bill->Sheet());
  bill->Grid()->setFocus();
  bill->Grid()->SetCurrentCell(1, KeptCol::kExplanation);
  QApplication::processEvents();
  prompter.Clear();

  // Enter walks from explanation to code, debit, credit and then the detail button; the account
  // name column is passed over.
  Type(QStringLiteral("销售货款"));
  Key(Qt::Key_Return);
  Type(QStringLiteral("1131"));
  Key(Qt::Key_Return);
  Type(QStringLiteral("5000"));
  Key(Qt::Key_Return);
  Key(Qt::Key_Return);  // the empty credit
  // Stops the test here if the walk went elsewhere, since the next Enter is expected to open the
  // dialog from this cell.
  ASSERT_EQ(Cell(), QPoint(1, KeptCol::kDetailButton));
  QString opened;
  // Must be in place before the Enter below, which opens the dialog; it fills in the party and
  // accepts.
  WhenModal([&opened](QWidget* dialog) {
    opened = dialog->objectName();
    auto* party = dialog->findChild<QLineEdit*>(QStringLiteral("txtCutomerID"));
    ASSERT_NE(party, nullptr);
    party->setFocus();
    QTest::keyClicks(party, QStringLiteral("K1"));
    dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
  });
  Key(Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(opened, QStringLiteral("frmAssistantCheck"));
  EXPECT_EQ(bill->Sheet().Text(1, KeptCol::kCustomerId), QStringLiteral("K1"));
  EXPECT_EQ(Cell(), QPoint(2, KeptCol::kExplanation));

  // Line 2 typed on: Enter copies the explanation, the code goes where codes go.
  Key(Qt::Key_Return);
  Type(QStringLiteral("5101"));
  Key(Qt::Key_Return);
  EXPECT_EQ(bill->Sheet().Text(2, KeptCol::kAccountCode), QStringLiteral("5101"));
  EXPECT_EQ(Cell(), QPoint(2, KeptCol::kDebit));
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'\n').toStdString();

  // A line whose account is whole goes on past the button without the dialog.
  bill->Grid()->SetCurrentCell(1, KeptCol::kDetailButton);
  // Still holds the name from the first dialog, so it is emptied; the check for no dialog would
  // otherwise fail on the old value.
  opened.clear();
  // No dialog is expected. Should one open, this records its name and closes it, so the test fails
  // on the check instead of hanging.
  WhenModal([&opened](QWidget* dialog) {
    opened = dialog->objectName();
    static_cast<QDialog*>(dialog)->reject();
  });
  Key(Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_TRUE(opened.isEmpty());
  EXPECT_EQ(Cell(), QPoint(2, KeptCol::kExplanation));
  if (QWidget* modal = QApplication::activeModalWidget()) static_cast<QDialog*>(modal)->reject();
}

TEST_F(BillKeptFigures, EnterOnAnEmptyAccountCellOfALineWithAnAmountStaysAndSaysSo) {
  VoucherSheet::Clear(bill->Sheet());
  bill->Sheet().SetText(1, KeptCol::kExplanation, QStringLiteral("销售货款"));
  // The amount is written straight into the sheet with no account beside it, the state in which
  // Enter on the code must stop.
  bill->Sheet().SetText(1, KeptCol::kDebit, QStringLiteral("5000"));
  bill->Grid()->setFocus();
  bill->Grid()->SetCurrentCell(1, KeptCol::kAccountCode);
  QApplication::processEvents();
  prompter.Clear();
  Key(Qt::Key_Return);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("请输入科目代码。")});
  EXPECT_EQ(Cell(), QPoint(1, KeptCol::kAccountCode));
  // A line without an amount walks on as before.
  bill->Sheet().SetText(1, KeptCol::kDebit, QString());
  // Drops the message of the first Enter, so that the empty list below speaks for the second one
  // alone.
  prompter.Clear();
  Key(Qt::Key_Return);
  EXPECT_TRUE(prompter.Texts().isEmpty());
  // With the debit emptied, the same key on the same cell moves on to the debit, so it is the
  // amount that makes Enter stop.
  EXPECT_EQ(Cell(), QPoint(1, KeptCol::kDebit));
}

}  // namespace
