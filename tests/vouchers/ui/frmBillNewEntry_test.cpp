// The voucher editor from the menu's 凭证输入, worked from the keyboard only: a four-line voucher
// typed and saved with F3; refused and failed saves that keep every cell and header box; the
// question before a changed voucher is closed or the program ends.

#include <QToolBar>

#include "BillEditorFixture.h"
#include "periodend/MonthClose.h"

namespace {

using BillNewEntryCol = VoucherSheet::Column;

class BillEntry : public BillEditorFixture {
 protected:
  // Enter walks columns 1, 2, 4, 5 and then the next line (the button only where the line lacks
  // its detail).
  static void Enter(int times = 1) {
    for (int i = 0; i < times; ++i) Key(Qt::Key_Return);
  }
  static QPoint Cell(frmBillNew* bill) { return {bill->Grid()->CurrentRow(), bill->Grid()->CurrentColumn()}; }
};

// However the editor is opened or brought forward again (another window in front of it), the first
// keys typed are line 1's explanation, and the proposed number is left alone.
TEST_F(BillEntry, TheFirstKeysTypedGoToLineOnesExplanation) {
  const auto pageInFront = [] {
    QWidget* page = ModWindows::ShowChildFront(QStringLiteral("frmBook"));
    ASSERT_NE(page, nullptr);
    QApplication::processEvents();
  };
  const auto clickLabel = [&pageInFront] {
    pageInFront();
    QTest::mouseClick(Child<QLabel>(ModWindows::FindLoaded(QStringLiteral("frmBook")), "lblBillNew"), Qt::LeftButton);
    QApplication::processEvents();
  };
  const struct {
    const char* road;
    std::function<void()> open;
  } roads[] = {
      {"menu", [this] { OpenFromMenu(); }},
      {"menu by its keys",
       [this] {
         QTest::keyClick(main, Qt::Key_B, Qt::AltModifier);
         QApplication::processEvents();
         QWidget* menu = QApplication::activePopupWidget();
         ASSERT_NE(menu, nullptr);
         QTest::keyClick(menu, Qt::Key_N);
         QApplication::processEvents();
       }},
      {"page label", clickLabel},
      {"menu, open behind the page",
       [&, this] {
         ASSERT_NE(OpenFromMenu(), nullptr);
         pageInFront();
         OpenFromMenu();
       }},
      {"page label, open behind the page",
       [&, this] {
         ASSERT_NE(OpenFromMenu(), nullptr);
         clickLabel();
       }},
      {"menu over the page, after the editor was closed",
       [&, this] {
         frmBillNew* first = OpenFromMenu();
         ASSERT_NE(first, nullptr);
         ASSERT_TRUE(ModWindows::Unload(first));
         QApplication::processEvents();
         pageInFront();
         OpenFromMenu();
       }},
  };
  for (const auto& r : roads) {
    SCOPED_TRACE(r.road);
    r.open();
    auto* bill = qobject_cast<frmBillNew*>(ModWindows::FindLoaded(QStringLiteral("frmBillNew")));
    ASSERT_NE(bill, nullptr);
    Type(QStringLiteral("提现"));
    Key(Qt::Key_Return);
    Type(QStringLiteral("1001"));
    Key(Qt::Key_Return);
    EXPECT_EQ(bill->Sheet().Text(1, BillNewEntryCol::kExplanation), QStringLiteral("提现"));
    EXPECT_EQ(bill->Sheet().RawText(1, BillNewEntryCol::kAccountCode), QStringLiteral("1001"));
    EXPECT_EQ(Child<QLineEdit>(bill, "txtNo")->text(), QStringLiteral("1"));
    bill->SetIsChanged(false);
    ASSERT_TRUE(ModWindows::Unload(bill));
    QApplication::processEvents();
  }
}

TEST_F(BillEntry, AFourLineVoucherTypedWithKeysIsStoredAndANewOneFollows) {
  frmBillNew* bill = OpenFromMenu();
  ASSERT_NE(bill, nullptr);
  EXPECT_EQ(bill->windowTitle(), QStringLiteral("凭证输入"));
  EXPECT_EQ(Child<QLineEdit>(bill, "txtNo")->text(), QStringLiteral("1"));
  EXPECT_EQ(Child<QDateEdit>(bill, "txtEnterDate")->date(), QDate(2009, 1, 31));
  // The header is walked with Enter; from the attachments Enter goes into the first cell.
  Child<QLineEdit>(bill, "txtNo")->setFocus();
  Enter(3);
  ASSERT_TRUE(bill->Grid()->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == bill->Grid());
  ASSERT_EQ(Cell(bill), QPoint(1, BillNewEntryCol::kExplanation));

  // Line 1: a Chinese explanation, the account typed in full, the debit typed.
  Type(QStringLiteral("报销差旅费"));
  Enter();
  EXPECT_EQ(Cell(bill), QPoint(1, BillNewEntryCol::kAccountCode));
  Type(QStringLiteral("550205"));
  Enter();
  EXPECT_EQ(Cell(bill), QPoint(1, BillNewEntryCol::kDebit));  // the name column never takes the cursor
  Type(QStringLiteral("1200"));
  Enter(2);
  // Line 2: Enter copies the explanation above, the account comes from the list by its code's
  // first digits, Enter on the empty credit balances the voucher and goes on to line 3.
  EXPECT_EQ(Cell(bill), QPoint(2, BillNewEntryCol::kExplanation));
  Enter();
  Type(QStringLiteral("100"));
  Enter();
  Enter();  // the empty debit: the debit side is the larger, nothing to fill
  Enter();  // the empty credit: takes 1,200.00
  // Line 3: a department account completed by Ctrl+O in its amount cell.
  Type(QStringLiteral("购买办公用品"));
  Enter();
  Type(QStringLiteral("550204"));
  Enter();
  WhenModal([](QWidget* dialog) {
    auto* department = dialog->findChild<QLineEdit*>(QStringLiteral("txtDepartmentID"));
    ASSERT_NE(department, nullptr);
    department->setFocus();
    QTest::keyClicks(department, QStringLiteral("01"));
    dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
  });
  Key(Qt::Key_O, Qt::ControlModifier);
  Type(QStringLiteral("300"));
  Enter(2);
  // Line 4.
  Enter();
  Type(QStringLiteral("1002"));
  Enter(2);
  Type(QStringLiteral("300"));
  Enter();
  EXPECT_EQ(Child<QLineEdit>(bill, "txtDebitSum")->text(), QStringLiteral("1,500.00"));
  EXPECT_EQ(Child<QLineEdit>(bill, "txtCreditSum")->text(), QStringLiteral("1,500.00"));

  Key(Qt::Key_F3);
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'\n').toStdString();
  EXPECT_EQ(Value(QStringLiteral("SELECT VCH_No || ' ' || VCH_EnterDate || ' ' || VCH_Enter FROM TBL_BillMaster")),
            QStringLiteral("1 2009-01-31 主管"));
  const auto lines = Database::GetRecordset(QStringLiteral(
      "SELECT DTL_Explanation, DTL_AccountCode, DTL_DebitAmount, DTL_CreditAmount, "
      "coalesce(DTL_DepartmentID, '') FROM TBL_BillDetail ORDER BY DTL_DetailId"));
  ASSERT_TRUE(lines.has_value());
  QStringList stored;
  for (int row = 0; row < lines->RecordCount(); ++row) {
    stored << QStringLiteral("%1 %2 %3 %4 %5")
                  .arg(lines->Value(row, 0).ToString(), lines->Value(row, 1).ToString())
                  .arg(lines->Value(row, 2).ToDouble())
                  .arg(lines->Value(row, 3).ToDouble())
                  .arg(lines->Value(row, 4).ToString());
  }
  EXPECT_EQ(stored, (QStringList{QStringLiteral("报销差旅费 550205 1200 0 "), QStringLiteral("报销差旅费 1001 0 1200 "),
                                 QStringLiteral("购买办公用品 550204 300 0 01"), QStringLiteral("购买办公用品 1002 0 300 ")}));
  // An empty voucher follows: the next number, the same date, nothing typed.
  EXPECT_EQ(Child<QLineEdit>(bill, "txtNo")->text(), QStringLiteral("2"));
  EXPECT_EQ(Child<QDateEdit>(bill, "txtEnterDate")->date(), QDate(2009, 1, 31));
  EXPECT_EQ(Child<QLineEdit>(bill, "txtMasterID")->text(),
            QString::number(Value(QStringLiteral("SELECT VCH_MasterId FROM TBL_BillMaster")).toInt() + 1));
  EXPECT_TRUE(bill->Sheet().Text(1, BillNewEntryCol::kExplanation).isEmpty());
  EXPECT_FALSE(bill->IsChanged());
}

TEST_F(BillEntry, ARefusedOrFailedSaveKeepsEveryCellAndHeaderBox) {
  const struct {
    const char* name;
    std::vector<std::array<const char*, 4>> lines;  // explanation, account, debit, credit
    bool failWrites;
    const char* message;
    bool closedMonth = false;  // period 1, the voucher's month, closed by another window meanwhile
  } cases[] = {
      {"one line", {{"提现", "1001", "100", ""}}, false, "请至少输入两条记录。"},
      {"unbalanced", {{"提现", "1001", "100", ""}, {"提现", "1002", "", "90"}}, false, "借贷金额不相等，请核对。"},
      {"no explanation", {{"提现", "1001", "100", ""}, {"", "1002", "", "100"}}, false, "请输入摘要。"},
      {"not a leaf", {{"提现", "1001", "100", ""}, {"提现", "5502", "", "100"}}, false,
       "5502科目代码不是最子级科目，请重新输入。"},
      {"the database fails", {{"提现", "1001", "100", ""}, {"提现", "1002", "", "100"}}, true, "新建保存失败，请重试。"},
      {"a closed month", {{"提现", "1001", "100", ""}, {"提现", "1002", "", "100"}}, false,
       "期间1已经结账，不能输入此期间的数据。", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    frmBillNew* bill = OpenFromMenu();
    ASSERT_NE(bill, nullptr);
    GridModel& sheet = bill->Sheet();
    for (size_t i = 0; i < c.lines.size(); ++i) {
      const int row = int(i) + 1;
      if (row >= VoucherSheet::TotalsRow(sheet)) VoucherSheet::InsertLine(sheet, VoucherSheet::TotalsRow(sheet));
      for (int col : {1, 2, 4, 5}) {
        const char* text = c.lines[i][col == 1 ? 0 : col == 2 ? 1 : col == 4 ? 2 : 3];
        sheet.SetText(row, col, QString::fromUtf8(text));
      }
    }
    VoucherSheet::UpdateTotals(sheet);
    Child<QLineEdit>(bill, "txtAttachment")->setText(QStringLiteral("3"));
    bill->SetIsChanged(true);
    if (c.failWrites) {
      Exec(QStringLiteral("CREATE TRIGGER FailLines BEFORE INSERT ON TBL_BillDetail BEGIN SELECT RAISE(ABORT, 'x'); END"));
    }
    if (c.closedMonth) Exec(QStringLiteral("UPDATE TBL_Range SET flag = TRUE WHERE Range = 1"));
    const QStringList before = Everything(bill);
    prompter.Clear();
    bill->Grid()->setFocus();
    Key(Qt::Key_F3);
    EXPECT_EQ(prompter.Texts().value(0), QString::fromUtf8(c.message));
    EXPECT_EQ(Everything(bill), before);
    EXPECT_TRUE(bill->IsChanged());
    EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillMaster")), QStringLiteral("0"));
    if (c.failWrites) Exec(QStringLiteral("DROP TRIGGER FailLines"));
    if (c.closedMonth) Exec(QStringLiteral("UPDATE TBL_Range SET flag = FALSE WHERE Range = 1"));
    bill->SetIsChanged(false);
    ModWindows::Unload(bill);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// A voucher typed in the editor and left open while its month is closed keeps January's date and
// number. Saving it is refused as for any voucher of a closed month: F3 names the closed month, the
// toolbar's 保存 finds the date outside the current period; nothing is stored either way.
TEST_F(BillEntry, AVoucherLeftOpenWhileItsMonthIsClosedIsNotSaved) {
  frmBillNew* bill = OpenFromMenu();
  ASSERT_NE(bill, nullptr);
  bill->Grid()->setFocus();
  bill->Grid()->SetCurrentCell(1, BillNewEntryCol::kExplanation);
  Type(QStringLiteral("提现"));
  Enter();
  Type(QStringLiteral("1001"));
  Enter();
  Type(QStringLiteral("100"));
  Enter(2);
  Enter();
  Type(QStringLiteral("1002"));
  Enter(3);  // the empty credit takes the balance
  ASSERT_EQ(Child<QLineEdit>(bill, "txtCreditSum")->text(), QStringLiteral("100.00"));

  ASSERT_EQ(MonthClose::Close(1).Status, MonthClose::Outcome::Done);
  EXPECT_EQ(Child<QDateEdit>(bill, "txtEnterDate")->date(), QDate(2009, 1, 31));
  EXPECT_EQ(Child<QLineEdit>(bill, "txtNo")->text(), QStringLiteral("1"));
  const QStringList before = Everything(bill);
  auto* toolbar = Child<QToolBar>(bill, "tbButtons");
  const struct {
    const char* name;
    std::function<void()> save;
    const char* message;
  } cases[] = {
      {"F3", [] { Key(Qt::Key_F3); }, "期间1已经结账，不能输入此期间的数据。"},
      {"保存 on the toolbar",
       [&] { QTest::mouseClick(toolbar->widgetForAction(Entry(bill, "Save")), Qt::LeftButton); },
       "日期输入不正确，请输入当前期间内的日期"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bill->Grid()->setFocus();
    prompter.Clear();
    c.save();
    QApplication::processEvents();
    EXPECT_EQ(prompter.Texts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(Everything(bill), before);
    EXPECT_TRUE(bill->IsChanged());
    EXPECT_EQ(Value(QStringLiteral("SELECT (SELECT count(*) FROM TBL_BillMaster) + (SELECT count(*) FROM "
                                   "TBL_BillDetail) + (SELECT count(*) FROM TBL_Business)")),
              QStringLiteral("0"));
  }
  bill->SetIsChanged(false);
}

TEST_F(BillEntry, ClosingAChangedVoucherAsksAndAFailingYesKeepsTheWindow) {
  const struct {
    const char* name;
    std::vector<int> answers;
    bool balanced;
    bool staysOpen;
    int stored;
    const char* refusal = "";  // what follows the question
    bool closedMonth = false;
  } cases[] = {
      {"No drops it", {Msg::No}, true, false, 0},
      {"Yes saves it", {Msg::Yes}, true, false, 1},
      {"Yes with a refused save stays", {Msg::Yes}, false, true, 0, "借贷金额不相等，请核对。"},
      {"Yes in a closed month stays", {Msg::Yes}, true, true, 0, "期间1已经结账，不能输入此期间的数据。", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Exec(QStringLiteral("DELETE FROM TBL_BillMaster"));
    frmBillNew* bill = OpenFromMenu();
    ASSERT_NE(bill, nullptr);
    GridModel& sheet = bill->Sheet();
    sheet.SetText(1, BillNewEntryCol::kExplanation, QStringLiteral("提现"));
    sheet.SetText(1, BillNewEntryCol::kAccountCode, QStringLiteral("1001"));
    sheet.SetText(1, BillNewEntryCol::kDebit, QStringLiteral("100"));
    sheet.SetText(2, BillNewEntryCol::kExplanation, QStringLiteral("提现"));
    sheet.SetText(2, BillNewEntryCol::kAccountCode, QStringLiteral("1002"));
    sheet.SetText(2, BillNewEntryCol::kCredit, c.balanced ? QStringLiteral("100") : QStringLiteral("10"));
    VoucherSheet::UpdateTotals(sheet);
    bill->SetIsChanged(true);
    if (c.closedMonth) Exec(QStringLiteral("UPDATE TBL_Range SET flag = TRUE WHERE Range = 1"));
    prompter.Clear();
    for (int answer : c.answers) prompter.Answer(answer);
    QPointer<frmBillNew> guard(bill);
    bill->DoClose();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(prompter.Texts().value(0), QStringLiteral("是否保存当前凭证？"));
    EXPECT_EQ(prompter.Texts().value(1), QString::fromUtf8(c.refusal));
    if (c.closedMonth) Exec(QStringLiteral("UPDATE TBL_Range SET flag = FALSE WHERE Range = 1"));
    EXPECT_EQ(!guard.isNull() && ModWindows::IsRegistered(guard), c.staysOpen);
    EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillMaster")), QString::number(c.stored));
    if (guard) {
      guard->SetIsChanged(false);
      ModWindows::Unload(guard);
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
}

TEST_F(BillEntry, EndingTheProgramWithAChangedVoucherAsksFirst) {
  frmBillNew* bill = OpenFromMenu();
  ASSERT_NE(bill, nullptr);
  bill->Sheet().SetText(1, BillNewEntryCol::kExplanation, QStringLiteral("提现"));
  bill->SetIsChanged(true);
  QPointer<frmBillNew> guard(bill);
  // 是否退出程序? OK, then 是否保存当前凭证？ Yes: the lone line is refused, so nothing ends.
  prompter.Answer(Msg::OK);
  prompter.Answer(Msg::Yes);
  main->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(prompter.Texts().mid(0, 2),
            (QStringList{QStringLiteral("是否退出程序?"), QStringLiteral("是否保存当前凭证？")}));
  EXPECT_EQ(endRequests, 0);
  EXPECT_FALSE(guard.isNull());
  EXPECT_EQ(guard ? guard->Sheet().Text(1, BillNewEntryCol::kExplanation) : QString(), QStringLiteral("提现"));
  if (guard) guard->SetIsChanged(false);
}

}  // namespace

namespace {

class BillEntryAfterSave : public BillEntry {
 protected:
  // A balanced two-line voucher put into the sheet, the grid with the keys.
  static void PutOne(frmBillNew* bill) {
    GridModel& sheet = bill->Sheet();
    sheet.SetText(1, BillNewEntryCol::kExplanation, QStringLiteral("提现"));
    sheet.SetText(1, BillNewEntryCol::kAccountCode, QStringLiteral("1001"));
    sheet.SetText(1, BillNewEntryCol::kDebit, QStringLiteral("100"));
    sheet.SetText(2, BillNewEntryCol::kExplanation, QStringLiteral("提现"));
    sheet.SetText(2, BillNewEntryCol::kAccountCode, QStringLiteral("1002"));
    sheet.SetText(2, BillNewEntryCol::kCredit, QStringLiteral("100"));
    VoucherSheet::UpdateTotals(sheet);
    bill->SetIsChanged(true);
    bill->Grid()->setFocus();
  }
  // The same, saved with F3.
  frmBillNew* SaveOne() {
    frmBillNew* bill = OpenFromMenu();
    if (!bill) return nullptr;
    PutOne(bill);
    Key(Qt::Key_F3);
    return bill;
  }
};

// F3 with the cursor on line 2's detail button, and F2 clearing a typed voucher: the next voucher
// starts where entry starts, line 1's explanation, and what is typed next goes there and on.
TEST_F(BillEntryAfterSave, TheNextVoucherStartsAtLineOnesExplanationAfterF3AndF2) {
  frmBillNew* bill = OpenFromMenu();
  ASSERT_NE(bill, nullptr);
  for (const Qt::Key command : {Qt::Key_F3, Qt::Key_F2}) {
    SCOPED_TRACE(command == Qt::Key_F3 ? "F3" : "F2");
    const GridModel& sheet = bill->Sheet();
    PutOne(bill);
    bill->Grid()->SetCurrentCell(2, BillNewEntryCol::kDetailButton);
    prompter.Clear();
    if (command == Qt::Key_F2) prompter.Answer(Msg::Yes);  // "确定要清除当前输入吗？"
    Key(command);
    ASSERT_TRUE(sheet.Text(2, BillNewEntryCol::kAccountCode).isEmpty());
    Type(QStringLiteral("销售商品"));
    Enter();
    Type(QStringLiteral("1131"));
    EXPECT_EQ(sheet.Text(1, BillNewEntryCol::kExplanation), QStringLiteral("销售商品"));
    Enter();
    EXPECT_EQ(sheet.Text(1, BillNewEntryCol::kAccountCode), QStringLiteral("1131"));
    for (int row = 2; row <= 3; ++row) EXPECT_TRUE(sheet.Text(row, BillNewEntryCol::kExplanation).isEmpty()) << row;
    // What was typed is dropped again for the next round, with the question answered.
    prompter.Answer(Msg::Yes);
    Key(Qt::Key_F2);
  }
  bill->SetIsChanged(false);
}

TEST_F(BillEntryAfterSave, ComingBackToTheWindowKeepsWhatIsTyped) {
  frmBillNew* bill = SaveOne();
  ASSERT_NE(bill, nullptr);
  ASSERT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillMaster")), QStringLiteral("1"));
  bill->Grid()->setFocus();
  bill->Grid()->SetCurrentCell(1, BillNewEntryCol::kExplanation);
  Type(QStringLiteral("收到货款"));
  Key(Qt::Key_Return);
  // Another window comes forward, then the editor again.
  ASSERT_NE(ModWindows::ShowChildFront(QStringLiteral("frmBook")), nullptr);
  ASSERT_NE(ModWindows::ShowChildFront(QStringLiteral("frmBillNew")), nullptr);
  QApplication::processEvents();
  EXPECT_EQ(bill->Sheet().Text(1, BillNewEntryCol::kExplanation), QStringLiteral("收到货款"));
  EXPECT_EQ(Child<QLineEdit>(bill, "txtNo")->text(), QStringLiteral("2"));
  bill->SetIsChanged(false);
}

TEST_F(BillEntryAfterSave, AnUnsavedVoucherTakesAFreshIdAndNumberKeepingWhatIsTyped) {
  frmBillNew* bill = OpenFromMenu();
  ASSERT_NE(bill, nullptr);
  bill->Sheet().SetText(1, BillNewEntryCol::kExplanation, QStringLiteral("收到货款"));
  const QString proposed = Child<QLineEdit>(bill, "txtMasterID")->text();
  // Another window stores a voucher under the proposed id and number meanwhile.
  StoreVoucher(1);
  ASSERT_EQ(Value(QStringLiteral("SELECT VCH_MasterId FROM TBL_BillMaster")), proposed);
  ASSERT_TRUE(QMetaObject::invokeMethod(bill, "RenewUnsaved"));
  EXPECT_EQ(Child<QLineEdit>(bill, "txtMasterID")->text(), QString::number(proposed.toInt() + 1));
  EXPECT_EQ(Child<QLineEdit>(bill, "txtNo")->text(), QStringLiteral("2"));
  EXPECT_EQ(bill->Sheet().Text(1, BillNewEntryCol::kExplanation), QStringLiteral("收到货款"));
}

}  // namespace

namespace {

TEST_F(BillEntry, RightAtTheEndOfAChineseExplanationMovesOn) {
  const struct {
    int leftPresses;  // caret moved back before Right
    int column;       // where the cursor then stands
  } cases[] = {
      {0, BillNewEntryCol::kAccountCode}, {1, BillNewEntryCol::kExplanation}, {4, BillNewEntryCol::kExplanation}};
  frmBillNew* bill = OpenFromMenu();
  ASSERT_NE(bill, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.leftPresses);
    bill->Grid()->setFocus();
    bill->Grid()->SetCurrentCell(1, BillNewEntryCol::kExplanation);
    Type(QStringLiteral("收到货款"));
    for (int i = 0; i < c.leftPresses; ++i) Key(Qt::Key_Left);
    Key(Qt::Key_Right);
    EXPECT_EQ(bill->Grid()->CurrentColumn(), c.column);
    Key(Qt::Key_Escape);
    bill->Sheet().SetText(1, BillNewEntryCol::kExplanation, QString());
  }
  bill->SetIsChanged(false);
}

TEST_F(BillEntry, ARightClickOnTheAccountCellKeepsTheAmountsWhetherOrNotAnAccountIsTaken) {
  const struct {
    const char* name;
    const char* pick;  // nullptr: the picker is cancelled
    const char* account;
    const char* debit;
  } cases[] = {
      {"cancelled", nullptr, "1001", "100.00"},
      {"an account taken", "1002", "1002", "100.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    frmBillNew* bill = OpenFromMenu();
    ASSERT_NE(bill, nullptr);
    GridModel& sheet = bill->Sheet();
    sheet.SetText(1, BillNewEntryCol::kExplanation, QStringLiteral("提现"));
    sheet.SetText(1, BillNewEntryCol::kAccountCode, QStringLiteral("1001"));
    sheet.SetText(1, BillNewEntryCol::kDebit, QStringLiteral("100"));
    bill->Grid()->setFocus();
    bill->Grid()->SetCurrentCell(1, BillNewEntryCol::kAccountCode);
    WhenModal([pick = c.pick](QWidget* picker) {
      if (!pick) {
        static_cast<QDialog*>(picker)->reject();
        return;
      }
      auto* tree = picker->findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
      ASSERT_NE(tree, nullptr);
      const QList<QTreeWidgetItem*> found =
          tree->findItems(QString::fromLatin1(pick), Qt::MatchStartsWith | Qt::MatchRecursive);
      ASSERT_FALSE(found.isEmpty());
      tree->setCurrentItem(found.first());
      picker->findChild<QPushButton*>(QStringLiteral("cmdSubmit"))->click();
    });
    const QRect cell = bill->Grid()->visualRect(bill->Grid()->model()->index(0, BillNewEntryCol::kAccountCode - 1));
    QTest::mouseClick(bill->Grid()->viewport(), Qt::RightButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(sheet.Text(1, BillNewEntryCol::kAccountCode), QString::fromLatin1(c.account));
    EXPECT_EQ(sheet.Text(1, BillNewEntryCol::kDebit), QString::fromLatin1(c.debit));
    bill->SetIsChanged(false);
    ModWindows::Unload(bill);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace
