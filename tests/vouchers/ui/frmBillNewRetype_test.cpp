// A line's account code typed over in the voucher editor: the line's department, party, business
// number, foreign amount and quantity belong to the account it held, so a changed account drops
// them whichever way the cell is left and keeps the amount the user typed; the same code typed
// again keeps them all.

#include <QListWidget>

#include "BillEditorFixture.h"
#include "app/ui/AppWindows.h"
#include "vouchers/ui/EditorPopup.h"

namespace {

using BillNewRetypeCol = VoucherSheet::Column;

class BillRetype : public OpenedBillEditor {
 protected:
  // Line 1 as the line-detail dialog leaves it: 办公费 of department 01 with a party, a business
  // number, a foreign debit and a debit quantity, and the debit 1,000.
  void DetailedLine() {
    GridModel& sheet = bill->Sheet();
    VoucherSheet::Clear(sheet);
    sheet.SetText(1, BillNewRetypeCol::kExplanation, QStringLiteral("购买办公用品"));
    sheet.SetText(1, BillNewRetypeCol::kAccountCode, QStringLiteral("550204"));
    sheet.SetText(1, BillNewRetypeCol::kAccountName,
                  ModAccount::GetAccountFullName(QStringLiteral("550204")) + QStringLiteral("---财务部---INV-7"));
    sheet.SetText(1, BillNewRetypeCol::kDebit, QStringLiteral("1000"));
    sheet.SetText(1, BillNewRetypeCol::kCurrencyDebit, QStringLiteral("150"));
    sheet.SetText(1, BillNewRetypeCol::kQuantityDebit, QStringLiteral("4"));
    sheet.SetText(1, BillNewRetypeCol::kUnitPrice, QStringLiteral("250"));
    sheet.SetText(1, BillNewRetypeCol::kDepartmentId, QStringLiteral("01"));
    sheet.SetText(1, BillNewRetypeCol::kCustomerId, QStringLiteral("C01"));
    sheet.SetText(1, BillNewRetypeCol::kBusinessNo, QStringLiteral("INV-7"));
    VoucherSheet::UpdateTotals(sheet);
  }
  // Columns 1, 2, 4 and 5, then the hidden columns 8..21 that hold anything, as "column=text".
  QString Line1() const {
    const GridModel& sheet = bill->Sheet();
    QStringList cells;
    for (const int col : {int(BillNewRetypeCol::kExplanation), int(BillNewRetypeCol::kAccountCode),
                          int(BillNewRetypeCol::kDebit), int(BillNewRetypeCol::kCredit)}) {
      cells << sheet.Text(1, col);
    }
    for (int col = BillNewRetypeCol::kCurrencyDebit; col <= VoucherSheet::kColumnCount; ++col) {
      if (!sheet.Text(1, col).isEmpty()) cells << QString::number(col) + QLatin1Char('=') + sheet.Text(1, col);
    }
    return cells.join(QLatin1Char('|'));
  }
};

TEST_F(BillRetype, AnotherAccountTypedOverALineDropsTheOldDetailsTheSameCodeKeepsThem) {
  enum class Leave { Enter, Tab, Click, SaveKey };
  const QString kept = QStringLiteral("购买办公用品|550204|1,000.00||8=150|11=4|13=250|14=01|17=C01|21=INV-7");
  const QString afresh = QStringLiteral("购买办公用品|550205|1,000.00|");
  const struct {
    const char* name;
    const char* typed;
    int downs;  // Down presses in the list before the cell is left
    Leave leave;
    const QString& line;
  } cases[] = {
      {"another account, Enter takes it from the list", "550205", 0, Leave::Enter, afresh},
      {"another account, Tab", "550205", 0, Leave::Tab, afresh},
      {"another account, a click on the next line", "550205", 0, Leave::Click, afresh},
      {"another account, F3 with the cell still open", "550205", 0, Leave::SaveKey, afresh},
      {"the same code again, Enter", "550204", 0, Leave::Enter, kept},
      {"the same code again, Tab", "550204", 0, Leave::Tab, kept},
      // 5502 lists 550201, 550202, 550203, 550204 ...
      {"the start of a code, the list walked down to the line's own account", "5502", 3, Leave::Enter, kept},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DetailedLine();
    bill->Grid()->setFocus();
    bill->Grid()->SetCurrentCell(1, BillNewRetypeCol::kAccountCode);
    QApplication::processEvents();
    Type(QString::fromLatin1(c.typed));
    for (int i = 0; i < c.downs; ++i) Key(Qt::Key_Down);
    prompter.Clear();
    switch (c.leave) {
      case Leave::Enter: Key(Qt::Key_Return); break;
      case Leave::Tab: Key(Qt::Key_Tab); break;
      case Leave::Click: {
        const QRect cell =
            bill->Grid()->visualRect(bill->Grid()->model()->index(1, BillNewRetypeCol::kExplanation - 1));
        QTest::mouseClick(bill->Grid()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        break;
      }
      case Leave::SaveKey: Key(Qt::Key_F3); break;
    }
    QApplication::processEvents();
    EXPECT_EQ(Line1().toStdString(), c.line.toStdString());
    if (&c.line == &afresh) {
      EXPECT_EQ(bill->Sheet().Text(1, BillNewRetypeCol::kAccountName),
                ModAccount::GetAccountFullName(QStringLiteral("550205")));
    }
    // Nothing of the old account reaches the store: the one line is refused.
    if (c.leave == Leave::SaveKey) {
      EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("请至少输入两条记录。")});
    }
    EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillMaster")), QStringLiteral("0"));
    EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_Business")), QStringLiteral("0"));
  }
}

// A parent typed over a line's code and an entry of its list clicked once: the cell shows the
// child's code and name at once, not the parent beside the line's old name, and leaving the cell
// by a click takes that child.
TEST_F(BillRetype, AChildClickedOnceInTheListShowsInTheCellAsItIsTaken) {
  const struct {
    int entry;  // 5502 lists 550201, 550202, ...
    const char* child;
  } cases[] = {{0, "550201"}, {1, "550202"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.child);
    DetailedLine();
    bill->Grid()->setFocus();
    bill->Grid()->SetCurrentCell(1, BillNewRetypeCol::kAccountCode);
    QApplication::processEvents();
    Type(QStringLiteral("5502"));
    auto* list = bill->findChild<EditorPopup*>()->findChild<QListWidget*>();
    ASSERT_TRUE(list && list->isVisible());
    const QString child = QString::fromLatin1(c.child);
    const QString name = ModAccount::GetAccountFullName(child);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(c.entry)).center());
    QApplication::processEvents();
    const bool editing = bill->Grid()->IsEditing();
    EXPECT_EQ(editing ? bill->Grid()->EditorText() : bill->Sheet().Text(1, BillNewRetypeCol::kAccountCode), child);
    EXPECT_EQ(bill->Sheet().Text(1, BillNewRetypeCol::kAccountName), name);
    AppWindows::Screenshot(bill, QStringLiteral("AccountClickedInList_%1").arg(child));

    const QRect next = bill->Grid()->visualRect(bill->Grid()->model()->index(1, BillNewRetypeCol::kExplanation - 1));
    QTest::mouseClick(bill->Grid()->viewport(), Qt::LeftButton, Qt::NoModifier, next.center());
    QApplication::processEvents();
    EXPECT_EQ(bill->Sheet().Text(1, BillNewRetypeCol::kAccountCode), child);
    EXPECT_EQ(bill->Sheet().Text(1, BillNewRetypeCol::kAccountName), name);
  }
}

}  // namespace
