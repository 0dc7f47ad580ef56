#pragma once

#include "statements/ui/StatementWindow.h"

// "利润表": the month's and the year's own income and expenses of one period.
class frmprofit : public StatementWindow {
  Q_OBJECT

 public:
  explicit frmprofit(QWidget* parent = nullptr)
      : StatementWindow(Statements::Statement::Profit,
                        {"frmprofit", "Label1", "lblMonthRage", "worksheet", {1.0, 0.5, 0.4, 0.6}}, parent) {}
};
