#pragma once

#include "statements/ui/StatementWindow.h"

// "主要税金应交明细表": per tax account the opening unpaid amount, the amount payable, the amount
// paid and the closing unpaid amount, for the month and for the year.
class frmShouldTax : public StatementWindow {
  Q_OBJECT

 public:
  explicit frmShouldTax(QWidget* parent = nullptr)
      : StatementWindow(Statements::Statement::Tax,
                        {"frmShouldTax", "lblTip", "LabelRange", "fpSpread1", {0.4, 0.3, 0.2, 0.5}}, parent) {}
};
