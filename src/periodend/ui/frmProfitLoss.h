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

  // Fills the account list. A list that cannot be read is told and not shown (exec).
  void bindData();

  // Over a list of accounts that could not be read the window is not shown: empty, it would read as
  // a year without profit-and-loss accounts.
  int exec() override;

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
  bool listRead_ = false;
};
