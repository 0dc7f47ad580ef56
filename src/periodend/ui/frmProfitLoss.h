#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SpreadGrid;

// "结转损益": shows the leaf profit-and-loss accounts and the scheme of the vouchers, and carries
// the current period's balances forward to 本年利润 (ModProfitLoss::Run). It closes after every
// run, on 取消 and on Esc.
class frmProfitLoss : public QDialog {
  Q_OBJECT

 public:
  explicit frmProfitLoss(QWidget* parent = nullptr);

  // Fills the account list.
  void bindData();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void CarryForward();

  QLineEdit* txtBillSummary = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  SpreadGrid* fpSpreadProfitLoss = nullptr;
  QCheckBox* chkProfitLoss = nullptr;
  QPushButton* cmdCarryForward = nullptr;
  QPushButton* cmdCancel = nullptr;
};
