#pragma once

#include "statements/ui/StatementWindow.h"

// "资产负债表": the balance sheet of one period, from the closed balances, or provisionally for a
// period not closed yet. The chooser reads IsBalance once the window has loaded: false until a
// load has found 资产总计 equal to 负债和所有者权益总计 in both columns.
class frmAsset : public StatementWindow {
  Q_OBJECT
  Q_PROPERTY(bool IsBalance READ IsBalance)

 public:
  explicit frmAsset(QWidget* parent = nullptr)
      : StatementWindow(Statements::Statement::BalanceSheet,
                        {"frmAsset", "Label1", "Label2", "Worksheet", {0.4, 0.15, 0.15, 0.5}}, parent) {}

  bool IsBalance() const { return Balanced(); }
};
