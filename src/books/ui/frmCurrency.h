#pragma once

#include "books/ui/AccountLedgerWindow.h"

// "复币式账": the multi-currency day-detail ledger of one foreign-currency leaf, foreign and base
// amounts side by side with each line's rate.
class frmCurrency : public AccountLedgerWindow {
  Q_OBJECT

 public:
  explicit frmCurrency(const Books::LedgerQuery& query, QWidget* parent = nullptr);

 protected:
  void SetupGrid(GridModel& grid) const override;
  bool Fill(GridModel& grid) override;
  QStringList ExportHeader() const override;
  QString PrintHeader() const override;
  Margins PrintMargins() const override { return {0.4, 0.2, 0.5, 0.4}; }
};
