#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

// "未达账项期初余额": the layout of the opening outstanding items of one bank account, the
// enterprise's side beside the bank's. Only the two opening balances take input; how the rest is
// filled and where it is kept is not decided yet, so 保存(F3) does nothing. Registered by name;
// nothing in the program opens it yet.
class frmBankBillInit : public QDialog {
  Q_OBJECT

 public:
  explicit frmBankBillInit(QWidget* parent = nullptr);

 private:
  void Build();

  QComboBox* ddlAccount = nullptr;
  QLabel* lblAccountName = nullptr;
};
