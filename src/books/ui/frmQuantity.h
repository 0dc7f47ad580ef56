#pragma once

#include "books/ui/AccountLedgerWindow.h"

// "数量金额明细账": the quantity-amount detail ledger of one quantity leaf, quantity, unit price and
// amount of every line and of the balance.
class frmQuantity : public AccountLedgerWindow {
  Q_OBJECT

 public:
  explicit frmQuantity(const Books::LedgerQuery& query, QWidget* parent = nullptr);

 protected:
  void SetupGrid(GridModel& grid) const override;
  bool Fill(GridModel& grid) override;
  QStringList ExportHeader() const override;
  QString PrintHeader() const override;
  Margins PrintMargins() const override { return {0.3, 0.2, 0.5, 0.3}; }
};
