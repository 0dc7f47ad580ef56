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

// The editor left open proposing number 1 while another window stores a posted voucher under
// number 1 (another id): the number the window proposed is taken afresh at F3, and the posted
// voucher keeps its own; a number the user typed keeps its place and moves the later ones up.
TEST_F(BillNumber, AProposedNumberTakenMeanwhileIsTakenAfreshATypedOneIsInserted) {
  const struct {
    const char* name;
    const char* typed;  // nullptr: the proposed number is left as it is
    const char* numbers;  // id=number of each voucher, by id
    const char* said;     // what the save tells: a number other than the one shown
  } cases[] = {
      {"proposed", nullptr, "1=2 50=1", "凭证已保存为记账第2号。"},
      {"typed", "1", "1=1 50=2", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Exec(QStringLiteral("DELETE FROM TBL_BillMaster"));
    frmBillNew* bill = OpenFromMenu();
    ASSERT_NE(bill, nullptr);
    ASSERT_EQ(Child<QLineEdit>(bill, "txtNo")->text(), QStringLiteral("1"));
    Exec(QStringLiteral("INSERT INTO TBL_BillMaster (VCH_MasterId, VCH_BillType, VCH_No, VCH_EnterDate, VCH_Status, "
                        "VCH_Checked, VCH_Post) VALUES (50, 4, 1, '2009-01-20', 2, '张三', '李四')"));
    GridModel& sheet = bill->Sheet();
    for (const int row : {1, 2}) {
      sheet.SetText(row, BillNewNumberCol::kExplanation, QStringLiteral("提现"));
      sheet.SetText(row, BillNewNumberCol::kAccountCode, row == 1 ? QStringLiteral("1001") : QStringLiteral("1002"));
      sheet.SetText(row, row == 1 ? BillNewNumberCol::kDebit : BillNewNumberCol::kCredit, QStringLiteral("100"));
    }
    VoucherSheet::UpdateTotals(sheet);
    bill->SetIsChanged(true);
    if (c.typed) {
      auto* no = Child<QLineEdit>(bill, "txtNo");
      no->setFocus();
      no->selectAll();
      Type(QString::fromLatin1(c.typed));
    }
    bill->Grid()->setFocus();
    prompter.Clear();
    Key(Qt::Key_F3);
    EXPECT_EQ(prompter.Texts().join(u'|'), QString::fromUtf8(c.said));
    EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(VCH_MasterId || '=' || VCH_No, ' ') FROM "
                                   "(SELECT VCH_MasterId, VCH_No FROM TBL_BillMaster ORDER BY VCH_MasterId)")),
              QString::fromLatin1(c.numbers));
    bill->SetIsChanged(false);
    ModWindows::Unload(bill);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace
