#pragma once

#include "statements/ui/StatementWindow.h"

// "资产负债表": the balance sheet of one period, from the closed balances, or provisionally for a
// period not closed yet. The chooser reads IsBalance once the window has loaded.
class frmAsset : public StatementWindow {
  Q_OBJECT
  Q_PROPERTY(bool IsBalance READ IsBalance)

 public:
  explicit frmAsset(QWidget* parent = nullptr);

  // False until a load has found 资产总计 equal to 负债和所有者权益总计 in both columns.
  bool IsBalance() const { return isBalance_; }

 protected:
  void SetupGrid(GridModel& grid) const override;
  bool Fill(GridModel& grid) override;
  QStringList ExportHeader() const override;
  QString PrintHeader() const override;
  Margins PrintMargins() const override { return {0.4, 0.15, 0.15, 0.5}; }

 private:
  bool isBalance_ = false;
};
