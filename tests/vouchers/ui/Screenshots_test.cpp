// Pictures of the voucher editor, saved when QUORVANE_SCREENSHOTS names a folder: a typed
// four-line voucher, a reversing voucher in red, and the print preview of a stored voucher. They
// are for looking at, not assertions.

#include "BillEditorFixture.h"

namespace {

using Col = VoucherSheet::Column;

class BillScreenshots : public BillEditorFixture {
 protected:
  // Pending layout and paint events run first, so the picture shows the state the test has just
  // set up.
  static void Shoot(QWidget* window, const QString& name) {
    QApplication::processEvents();
    AppWindows::Screenshot(window, name);
  }
};

TEST_F(BillScreenshots, AFourLineVoucher) {
  ASSERT_TRUE(AppWindows::Resize(main, QSize(1100, 700)));
  frmBillNew* bill = OpenFromMenu();
  ASSERT_NE(bill, nullptr);
  GridModel& sheet = bill->Sheet();
  const struct {
    const char* explanation;
    const char* account;
    double debit, credit;
  } lines[] = {
      {"报销差旅费", "550205", 1200, 0},
      {"报销差旅费", "1001", 0, 1200},
      {"购买办公用品", "550204", 300, 0},
      {"购买办公用品", "1002", 0, 300},
  };
  for (int i = 0; i < 4; ++i) {
    const int row = i + 1;
    // When the next line would land on the totals row, a line is inserted there first, so the
    // voucher's figures never overwrite the totals.
    if (row >= VoucherSheet::TotalsRow(sheet)) VoucherSheet::InsertLine(sheet, VoucherSheet::TotalsRow(sheet));
    sheet.SetText(row, Col::kExplanation, QString::fromUtf8(lines[i].explanation));
    sheet.SetText(row, Col::kAccountCode, QString::fromLatin1(lines[i].account));
    sheet.SetText(row, Col::kAccountName, ModAccount::GetAccountFullName(QString::fromLatin1(lines[i].account)));
    // Zero amounts are skipped, so the opposite side of each line stays blank instead of showing a
    // zero.
    if (lines[i].debit != 0) sheet.SetNumber(row, Col::kDebit, lines[i].debit);
    if (lines[i].credit != 0) sheet.SetNumber(row, Col::kCredit, lines[i].credit);
  }
  // The cells were written straight into the model, so the totals are asked for explicitly: 1200 +
  // 300 = 1500 on both sides.
  VoucherSheet::UpdateTotals(sheet);
  bill->Grid()->setFocus();
  bill->Grid()->SetCurrentCell(4, Col::kCredit);
  Shoot(main, QStringLiteral("frmBillNew"));
  Shoot(bill, QStringLiteral("frmBillNew-window"));
  // The lines were never stored; clearing the flag keeps them from counting as unsaved changes
  // when the window closes.
  bill->SetIsChanged(false);
}

TEST_F(BillScreenshots, TheAccountListOpenUnderTheCellBeingTyped) {
  ASSERT_TRUE(AppWindows::Resize(main, QSize(1100, 700)));
  frmBillNew* bill = OpenFromMenu();
  ASSERT_NE(bill, nullptr);
  GridModel& sheet = bill->Sheet();
  sheet.SetText(1, Col::kExplanation, QStringLiteral("提取现金"));
  sheet.SetText(1, Col::kAccountCode, QStringLiteral("1001"));
  sheet.SetText(1, Col::kAccountName, ModAccount::GetAccountFullName(QStringLiteral("1001")));
  sheet.SetNumber(1, Col::kDebit, 500);
  VoucherSheet::UpdateTotals(sheet);
  bill->Grid()->setFocus();
  bill->Grid()->SetCurrentCell(2, Col::kExplanation);
  Type(QStringLiteral("提取现金"));
  Key(Qt::Key_Return);
  Type(QStringLiteral("10"));
  EXPECT_TRUE(bill->findChild<QWidget*>(QStringLiteral("panelKey"))->isVisible());
  Shoot(main, QStringLiteral("frmBillNew-popup"));
  Key(Qt::Key_Escape);
  bill->SetIsChanged(false);
}

TEST_F(BillScreenshots, AReversingVoucherAndItsPrintPreview) {
  ASSERT_TRUE(AppWindows::Resize(main, QSize(1100, 700)));
  const qint32 id = StoreVoucher(5, 2, QStringLiteral("admin"), 1234.5);
  frmBillNew* bill = OpenStored(id, QStringLiteral("UNPOST"));
  ASSERT_NE(bill, nullptr);
  bill->Grid()->setFocus();
  Key(Qt::Key_F10);
  Shoot(main, QStringLiteral("frmBillNew-reversal"));
  bool previewed = false;
  // The handler has to be set before F11 is pressed, since the preview is modal and holds up the
  // key call until it closes. The flag proves that a preview really appeared, as a handler that
  // never ran would otherwise go unnoticed.
  WhenModal([&](QWidget* preview) {
    previewed = true;
    preview->resize(900, 700);
    Shoot(preview, QStringLiteral("frmBillNew-print-preview"));
    preview->close();
  });
  Key(Qt::Key_F11);
  EXPECT_TRUE(previewed);
}

}  // namespace
