#pragma once

#include <QDialog>

class QLabel;
class SpreadGrid;

// "汇率调整表": how the current period's foreign-currency leaf accounts would be revalued, row by
// row, with totals. It only shows; the exchange adjustment opens it before it books anything.
class frmPrintAdjustRate : public QDialog {
  Q_OBJECT

 public:
  explicit frmPrintAdjustRate(QWidget* parent = nullptr);

  // Whether the table was read; one that could not be is not shown, its failure told: empty, it
  // would read as a period without foreign-currency balances.
  bool Read() const { return read_; }
  int exec() override;

 private:
  void Load();

  QLabel* lblTitle = nullptr;
  QLabel* lblPeriod = nullptr;
  SpreadGrid* fpAdjustRate = nullptr;
  bool read_ = true;
};
