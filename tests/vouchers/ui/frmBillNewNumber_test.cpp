// The voucher number box at F3: a number below 1, or none, is refused with the cursor back in the
// box, and nothing is stored.

#include "BillEditorFixture.h"

namespace {

using BillNewNumberCol = VoucherSheet::Column;

class BillNumber : public BillEditorFixture {};

TEST_F(BillNumber, ANumberBelowOneOrNoneIsRefusedAtTheNumberBox) {
  const struct {
    const char* name;
    const char* typed;
    bool leaveTheBox;  // the focus passes on before F3, and the box is formatted
    const char* message;
  } cases[] = {
      {"0", "0", false, "凭证号必须大于0。"},
      {"eight zeros", "00000000", false, "凭证号必须大于0。"},
      {"0 formatted away as the focus left", "0", true, "请输入凭证号。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    frmBillNew* bill = OpenFromMenu();
    ASSERT_NE(bill, nullptr);
    GridModel& sheet = bill->Sheet();
    for (const int row : {1, 2}) {
      sheet.SetText(row, BillNewNumberCol::kExplanation, QStringLiteral("提现"));
      sheet.SetText(row, BillNewNumberCol::kAccountCode, row == 1 ? QStringLiteral("1001") : QStringLiteral("1002"));
      sheet.SetText(row, row == 1 ? BillNewNumberCol::kDebit : BillNewNumberCol::kCredit, QStringLiteral("100"));
    }
    auto* no = Child<QLineEdit>(bill, "txtNo");
    no->setFocus();
    no->selectAll();
    Type(QString::fromLatin1(c.typed));
    if (c.leaveTheBox) {
      Child<QLineEdit>(bill, "txtAttachment")->setFocus();
      QApplication::processEvents();
    }
    prompter.Clear();
    Key(Qt::Key_F3);
    EXPECT_EQ(prompter.Texts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(FocusedWidget(), no);
    EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillMaster")), QStringLiteral("0"));
    EXPECT_EQ(sheet.Text(1, BillNewNumberCol::kDebit), QStringLiteral("100.00"));
    bill->SetIsChanged(false);
    ModWindows::Unload(bill);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace
