#pragma once

#include "books/LedgerQueries.h"
#include "books/ui/BookWindow.h"
#include "books/ui/VoucherDrill.h"

class QLabel;

// The twins 复币式账 (frmCurrency) and 数量金额明细账 (frmQuantity): the ledger of the one account of
// their query under "科目名称：" and that account's label, landscape print, a double-click on a
// line opening its voucher, the return handing the query back to the ledger query dialog.
class AccountLedgerWindow : public BookWindow {
  Q_OBJECT

 public:
  const Books::LedgerQuery& Query() const { return query_; }
  QString AccountLabel() const;
  // Opens the voucher of the row's line; other rows open nothing.
  void OpenVoucherOf(int row);
  QWidget* VoucherWindow() const { return drill_.Editor(); }

 protected:
  // `voucherColumn` is the hidden column of the voucher ids; `replaceVoucher` whether a second
  // double-click closes the voucher the first one opened.
  AccountLedgerWindow(const QString& formName, const QString& caption, const Books::LedgerQuery& query,
                      int voucherColumn, bool replaceVoucher, QWidget* parent);

  void AfterFill() override;
  QString ExportTitle() const override;
  int ExportColumns() const override { return voucherColumn_ - 1; }
  int PrintOrientation() const override { return 2; }
  std::function<void()> HandBack() const override;

  // The row a fill selects (0: none).
  void SetPosition(int row) { position_ = row; }

  Books::LedgerQuery query_;

 private:
  int voucherColumn_;
  int position_ = 0;
  VoucherDrill drill_;
  QLabel* Label1 = nullptr;
  QLabel* LabelACCName = nullptr;
};
