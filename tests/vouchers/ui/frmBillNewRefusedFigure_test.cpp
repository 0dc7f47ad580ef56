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

}  // namespace
