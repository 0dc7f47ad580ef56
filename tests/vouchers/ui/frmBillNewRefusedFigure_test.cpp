// A figure the voucher's amount cell refuses for its comma is not taken, and nothing done on the
// way is kept either: an amount typed on one side of a line clears the other side as it is typed,
// and the refusal gives that side back, so that leaving the cell again loses neither.

#include "BillEditorFixture.h"
#include "data/FigureText.h"

namespace {

using RefusedFigureCol = VoucherSheet::Column;

class RefusedVoucherFigure : public OpenedBillEditor {
 protected:
  // Line 1: 办公费 on the credit side, 250.00; line 2 empty below it.
  void CreditLine() {
    GridModel& sheet = bill->Sheet();
    VoucherSheet::Clear(sheet);
    sheet.SetText(1, RefusedFigureCol::kExplanation, QStringLiteral("购买办公用品"));
    VoucherSheet::SetLineAccount(sheet, 1, QStringLiteral("550204"), false);
    sheet.SetText(1, RefusedFigureCol::kCredit, QStringLiteral("250"));
    VoucherSheet::UpdateTotals(sheet);
  }
};

TEST_F(RefusedVoucherFigure, TheOtherSideOfTheLineComesBackWithTheRefusal) {
  for (const char* figure : {"1,5", "12,34", "-1,5"}) {
    SCOPED_TRACE(figure);
    CreditLine();
    const int totals = VoucherSheet::TotalsRow(bill->Sheet());
    bill->Grid()->setFocus();
    bill->Grid()->SetCurrentCell(1, RefusedFigureCol::kDebit);
    QApplication::processEvents();
    prompter.Clear();
    Type(QString::fromLatin1(figure));
    EXPECT_EQ(bill->Sheet().Text(1, RefusedFigureCol::kCredit), QString()) << "typing a debit clears the credit";
    Key(Qt::Key_Tab);
    EXPECT_EQ(prompter.Texts(), QStringList{FigureText::MisplacedCommaText(QString::fromLatin1(figure))});
    EXPECT_EQ(bill->Sheet().Text(1, RefusedFigureCol::kCredit), QStringLiteral("250.00"));
    EXPECT_EQ(bill->Sheet().Text(1, RefusedFigureCol::kDebit), QString());
    // Tab again, on what the refusal left in the cell: the line is as it was.
    Key(Qt::Key_Tab);
    EXPECT_EQ(bill->Sheet().Text(1, RefusedFigureCol::kCredit), QStringLiteral("250.00"));
    EXPECT_EQ(bill->Sheet().Text(1, RefusedFigureCol::kDebit), QString());
    EXPECT_EQ(VoucherSheet::TotalsRow(bill->Sheet()), totals);
    bill->SetIsChanged(false);
  }
}

// Each key typed into a voucher's amount is kept or refused with a word, never dropped to leave
// another figure; after a refusal the keys go on in the same cell and the next figure goes in.
TEST_F(RefusedVoucherFigure, EachKeyIsKeptOrRefusedWithAWord) {
  const struct {
    const char* typed;
    const char* more;  // typed after Tab when the refusal kept the cursor in the cell
    const char* debit;
    const char* firstSaid;
  } cases[] = {
      {"1o00", "", "100.00", "“1o”不是数字，键入的“o”没有采用。"},
      {"12 34", "", "1,234.00", "“12 ”不是数字，键入的空格没有采用。"},
      {"1 000", "", "1,000.00", "“1 ”不是数字，键入的空格没有采用。"},
      {"１２３", "", "123.00", ""},
      {"7,2", "7500.5", "7,500.50", "“7,2”中的逗号只能用作千位分隔符（如1,234.50），没有采用。"},
      {"1,,2", "7500.5", "7,500.50", "“1,,”中的逗号只能用作千位分隔符（如1,234.50），没有采用。"},
      // A comma that opens a group past the largest figure is refused as the digit past it is.
      {"1,234,567,890,123", "", "1,234,567,890.00", "输入的数字超出范围，最大为99,999,999,999.99。"},
      {"12345678901234", "", "12,345,678,901.00", "输入的数字超出范围，最大为99,999,999,999.99。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    CreditLine();
    bill->Grid()->setFocus();
    bill->Grid()->SetCurrentCell(1, RefusedFigureCol::kDebit);
    QApplication::processEvents();
    prompter.Clear();
    Type(QString::fromUtf8(c.typed));
    if (QStringLiteral("1o00") == QLatin1String(c.typed)) {
      AppWindows::Screenshot(main, QStringLiteral("frmBillNew-refused-key"));
    }
    Key(Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(prompter.Texts().value(0), QString::fromUtf8(c.firstSaid)) << prompter.Texts().join(u'|').toStdString();
    if (*c.more != '\0') {
      EXPECT_EQ(bill->Grid()->CurrentColumn(), int(RefusedFigureCol::kDebit)) << "the refusal keeps the cursor";
      Type(QString::fromUtf8(c.more));
      Key(Qt::Key_Tab);
      QApplication::processEvents();
    }
    EXPECT_EQ(bill->Sheet().Text(1, RefusedFigureCol::kDebit), QString::fromUtf8(c.debit)) << bill->Sheet().Text(1, RefusedFigureCol::kDebit).toStdString();
    bill->SetIsChanged(false);
  }
}

}  // namespace
