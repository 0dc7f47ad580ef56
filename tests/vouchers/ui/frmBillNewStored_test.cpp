// The voucher editor over stored vouchers: an update saved and the window closed, review with F9
// in CHECK mode, reversal with F10 in UNPOST mode, and paging with F5 to F8 that asks about a
// changed voucher first.

#include "BillEditorFixture.h"

namespace {

using BillNewStoredCol = VoucherSheet::Column;

class StoredBill : public BillEditorFixture {};

TEST_F(StoredBill, AnUpdateSavedInUpdateModeSaysSoAndCloses) {
  const qint32 id = StoreVoucher(1);
  frmBillNew* bill = OpenStored(id, QStringLiteral("UPDATE"));
  ASSERT_NE(bill, nullptr);
  EXPECT_EQ(bill->windowTitle(), QStringLiteral("凭证修改"));
  EXPECT_EQ(bill->Sheet().Text(1, BillNewStoredCol::kAccountCode), QStringLiteral("1001"));
  EXPECT_FALSE(bill->IsChanged());
  // Turns null once the window is deleted, so the check after the save can be made without
  // touching a dead pointer.
  QPointer<frmBillNew> guard(bill);
  bill->Sheet().SetText(1, BillNewStoredCol::kExplanation, QStringLiteral("提取备用金"));
  // The text was written straight into the sheet and not typed, so the changed flag is raised by
  // hand.
  bill->SetIsChanged(true);
  bill->Grid()->setFocus();
  Key(Qt::Key_F3);
  // A window closed with deleteLater stays alive until the event loop handles its deletion; this
  // carries it out at once.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("凭证修改保存成功。")});
  EXPECT_TRUE(guard.isNull() || !ModWindows::IsRegistered(guard));
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(DTL_Explanation, '/') FROM TBL_BillDetail WHERE DTL_MasterId = ?"),
                  {id}),
            QStringLiteral("提取备用金/提取现金"));
}

// Esc after an amount typed gives back the line as it was: the other side the typing cleared, and
// on the last line the empty line the typing added. The voucher saved after is the one stored.
TEST_F(StoredBill, EscAfterATypedAmountGivesBackTheLineAsItWas) {
  // The last argument is the amount on each side: 250 in debit on account 1001 and 250 in credit
  // on 1002.
  const qint32 id = StoreVoucher(1, 0, QStringLiteral("admin"), 250);
  frmBillNew* bill = OpenStored(id, QStringLiteral("UPDATE"));
  ASSERT_NE(bill, nullptr);
  const QStringList before = Everything(bill);
  const int last = VoucherSheet::LineRows(bill->Sheet());
  const struct {
    const char* name;
    int row;
  } cases[] = {{"over the credit of the second line", 2}, {"on the last line", last}};
  // Both cases run in the same window against the same snapshot, so anything the first Esc failed
  // to give back would fail the second case too.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bill->Grid()->setFocus();
    bill->Grid()->SetCurrentCell(c.row, BillNewStoredCol::kDebit);
    // On row 2 the 9 in debit clears the credit of 250; on the last row it makes the sheet add an
    // empty line below.
    Type(QStringLiteral("9"));
    ASSERT_TRUE(bill->Grid()->IsEditing());
    // Without a visible change here, the equality after Esc would prove nothing.
    ASSERT_NE(Everything(bill), before);
    Key(Qt::Key_Escape);
    EXPECT_FALSE(bill->Grid()->IsEditing());
    EXPECT_EQ(Everything(bill), before);
  }
  QPointer<frmBillNew> guard(bill);
  // The lines are back to their stored state, so the flag is raised by hand before the save. The
  // query then shows that the restored amounts, not the typed 9, are written.
  bill->SetIsChanged(true);
  bill->Grid()->setFocus();
  Key(Qt::Key_F3);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The casts drop the decimals, so each line reads as code, debit and credit in whole numbers,
  // such as 1001:250:0.
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(DTL_AccountCode || ':' || CAST(DTL_DebitAmount AS INTEGER) || ':' || "
                                 "CAST(DTL_CreditAmount AS INTEGER), '/') "
                                 "FROM TBL_BillDetail WHERE DTL_MasterId = ?"),
                  {id}),
            QStringLiteral("1001:250:0/1002:0:250")) << prompter.Texts().join(u'|').toStdString();
}

TEST_F(StoredBill, StoredTextsLongerThanTheBoxesAndCellsTakeAreSavedUncut) {
  // The attachment box takes three digits by typing (the simple entry stores more) and an
  // explanation cell 100 characters.
  const qint32 id = StoreVoucher(1);
  // Two characters repeated 53 times make 106. One less is 105, still above the 100 that typing
  // allows, so a cut at the limit would show both on opening and after saving.
  const QString explanation = QStringLiteral("摘要").repeated(53);
  // Written by SQL before the window opens, since the editor's own boxes would not take such
  // values by typing.
  Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Attachment = 1200 WHERE VCH_MasterId = ?"), {id});
  Exec(QStringLiteral("UPDATE TBL_BillDetail SET DTL_Explanation = ? "
                      "WHERE DTL_MasterId = ? AND DTL_AccountCode = '1002'"),
       {explanation, id});
  frmBillNew* bill = OpenStored(id, QStringLiteral("UPDATE"));
  ASSERT_NE(bill, nullptr);
  EXPECT_EQ(Child<QLineEdit>(bill, "txtAttachment")->text(), QStringLiteral("1200"));

  // The cell's editor opens on the whole explanation; the user shortens it by one character.
  bill->Grid()->setFocus();
  // Row 2 is the line of account 1002, whose explanation was made long above.
  bill->Grid()->SetCurrentCell(2, BillNewStoredCol::kExplanation);
  bill->Grid()->EditCurrentCell();
  auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->text(), explanation);
  // Puts the caret at the end and drops any selection; with the whole text selected, Backspace
  // would empty the cell instead of taking one character.
  cell->end(false);
  Key(Qt::Key_Backspace);
  // Return ends the cell's edit, and the events it queued are handled before F3 saves the sheet.
  Key(Qt::Key_Return);
  QApplication::processEvents();
  Key(Qt::Key_F3);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("凭证修改保存成功。")});
  EXPECT_EQ(Value(QStringLiteral("SELECT VCH_Attachment FROM TBL_BillMaster WHERE VCH_MasterId = ?"), {id}),
            QStringLiteral("1200"));
  EXPECT_EQ(Value(QStringLiteral("SELECT DTL_Explanation FROM TBL_BillDetail WHERE DTL_MasterId = ? AND "
                                 "DTL_AccountCode = '1002'"),
                  {id}),
            explanation.chopped(1));
}

TEST_F(StoredBill, F9ReviewsInCheckModeAndTheEntryThenOffersToTakeItBack) {
  const qint32 id = StoreVoucher(1);
  frmBillNew* bill = OpenStored(id, QStringLiteral("CHECK"));
  ASSERT_NE(bill, nullptr);
  // The same menu entry serves both directions: its text changes with the voucher's status, so the
  // pointer is kept and its text read again after each key.
  QAction* check = Entry(bill, "Check");
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->text(), QStringLiteral("审核(F9)"));
  EXPECT_TRUE(check->isEnabled() && check->isVisible());
  bill->Grid()->setFocus();
  Key(Qt::Key_F9);
  // Status and reviewer are joined into one string, so a status of 1 without the reviewer's name
  // fails as well.
  EXPECT_EQ(Value(QStringLiteral("SELECT VCH_Status || ' ' || VCH_Checked FROM TBL_BillMaster WHERE VCH_MasterId = ?"),
                  {id}),
            QStringLiteral("1 主管"));
  EXPECT_EQ(Child<QLineEdit>(bill, "txtCheck")->text(), QStringLiteral("主管"));
  EXPECT_EQ(check->text(), QStringLiteral("取审(F10)"));
  // F10 takes the review back, as the reviewer may.
  Key(Qt::Key_F10);
  EXPECT_EQ(Value(QStringLiteral("SELECT VCH_Status FROM TBL_BillMaster WHERE VCH_MasterId = ?"), {id}),
            QStringLiteral("0"));
  EXPECT_EQ(check->text(), QStringLiteral("审核(F9)"));
}

TEST_F(StoredBill, F10InUnpostModeReversesAPostedVoucherAndShowsItInRed) {
  // The second argument is the stored status: 0 entered, 1 reviewed, 2 posted.
  const qint32 id = StoreVoucher(1, 2);
  frmBillNew* bill = OpenStored(id, QStringLiteral("UNPOST"));
  ASSERT_NE(bill, nullptr);
  QAction* modify = Entry(bill, "Modify");
  ASSERT_TRUE(modify && modify->isEnabled() && modify->isVisible());
  bill->Grid()->setFocus();
  Key(Qt::Key_F10);
  // The reversing voucher is a new record that names the original in VCH_RelatedID. The window
  // must have moved on to it, which its number box shows.
  const QString redId =
      Value(QStringLiteral("SELECT VCH_MasterId FROM TBL_BillMaster WHERE VCH_RelatedID = ?"), {id});
  ASSERT_FALSE(redId.isEmpty());
  EXPECT_EQ(Child<QLineEdit>(bill, "txtMasterID")->text(), redId);
  const GridModel& sheet = bill->Sheet();
  QStringList lines;
  // Takes the rows between the heading and the totals. An empty side leaves its blank in place:
  // the debit line ends in a blank, and the credit line has two blanks after its code.
  for (int row = 1; row < VoucherSheet::TotalsRow(sheet); ++row) {
    lines << sheet.Text(row, BillNewStoredCol::kAccountCode) + u' ' + sheet.Text(row, BillNewStoredCol::kDebit) + u' ' +
                 sheet.Text(row, BillNewStoredCol::kCredit);
  }
  // Sorted, so the test does not depend on the order in which the reversal writes its lines.
  lines.sort();
  EXPECT_EQ(lines.join(u'|').toStdString(), "1001 -100.00 |1002  -100.00");
  const Grid::CellStyle& style = sheet.Style(1, BillNewStoredCol::kExplanation);
  EXPECT_TRUE(style.hasForeColor);
  EXPECT_EQ(style.foreColor, Grid::Rgb(0xFF0000)) << std::hex << style.foreColor;
}

TEST_F(StoredBill, PagingAsksAboutAChangedVoucherFirst) {
  const qint32 first = StoreVoucher(1);
  const qint32 second = StoreVoucher(2, 0, QStringLiteral("admin"), 200);
  // With two vouchers stored, F7 and F8 both lead from the first to the second, and F6 on the
  // first has nowhere further to go. `shown` is the voucher expected in the window after the key.
  const struct {
    const char* name;
    Qt::Key key;
    bool changed;
    int answer;     // 0: no question
    bool balanced;  // the changed voucher saves
    qint32 shown;
    QStringList messages;
  } cases[] = {
      {"F7 unchanged pages at once", Qt::Key_F7, false, 0, true, second, {}},
      {"F7 changed, No drops the change", Qt::Key_F7, true, Msg::No, true, second, {QStringLiteral("是否保存当前凭证？")}},
      {"F8 changed, Yes saves and pages", Qt::Key_F8, true, Msg::Yes, true, second,
       {QStringLiteral("是否保存当前凭证？"), QStringLiteral("凭证修改保存成功。")}},
      {"F7 changed, Yes with a refused save stays", Qt::Key_F7, true, Msg::Yes, false, first,
       {QStringLiteral("是否保存当前凭证？"), QStringLiteral("借贷金额不相等，请核对。")}},
      {"F6 on the first shows it again", Qt::Key_F6, false, 0, true, first, {}},
  };
  frmBillNew* bill = OpenFromMenu();
  ASSERT_NE(bill, nullptr);
  // From a voucher not saved yet, Previous shows the last one.
  bill->Grid()->setFocus();
  Key(Qt::Key_F6);
  EXPECT_EQ(Child<QLineEdit>(bill, "txtMasterID")->text(), QString::number(second));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes the 改过 that the case answered with Yes has saved. It comes before F5, so that the
    // window loads the reset text.
    Exec(QStringLiteral("UPDATE TBL_BillDetail SET DTL_Explanation = '提取现金'"));
    bill->Grid()->setFocus();
    Key(Qt::Key_F5);
    ASSERT_EQ(Child<QLineEdit>(bill, "txtMasterID")->text(), QString::number(first));
    if (c.changed) {
      bill->Sheet().SetText(1, BillNewStoredCol::kExplanation, QStringLiteral("改过"));
      // The first voucher has 100 on each side; a credit of 90 leaves it unbalanced, and the save
      // is refused.
      bill->Sheet().SetText(2, BillNewStoredCol::kCredit, c.balanced ? QStringLiteral("100") : QStringLiteral("90"));
      // The amount bypassed the editor, so the totals are brought up to date by hand.
      VoucherSheet::UpdateTotals(bill->Sheet());
      bill->SetIsChanged(true);
    }
    prompter.Clear();
    // An answer is queued just for the cases that expect a question.
    if (c.answer) prompter.Answer(c.answer);
    bill->Grid()->setFocus();
    Key(c.key);
    EXPECT_EQ(prompter.Texts(), c.messages);
    EXPECT_EQ(Child<QLineEdit>(bill, "txtMasterID")->text(), QString::number(c.shown));
    // 改过 reaches the database when the answer is Yes and the voucher balances; after No or a
    // refused save the old text stays.
    EXPECT_EQ(Value(QStringLiteral("SELECT DTL_Explanation FROM TBL_BillDetail WHERE DTL_MasterId = ? AND "
                                   "DTL_AccountCode = '1001'"),
                    {first}),
              c.answer == Msg::Yes && c.balanced ? QStringLiteral("改过") : QStringLiteral("提取现金"));
    // The refused save leaves the voucher changed, and the F5 of the next round would ask about
    // it.
    bill->SetIsChanged(false);
  }
}

}  // namespace
