#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "银行对账单": enters (Mode "NEW") or updates (Mode "UPDATE") one bank statement line of a bank
// account under 1002. The checks, the existence test and the save are the core's
// (ModBankBill::SaveBankBill); the window stays open with its values after a save. Nothing in
// the program opens it yet: it is registered by name for the bank reconciliation to come.
class frmBankBill : public QDialog {
  Q_OBJECT
  Q_PROPERTY(QString Mode READ Mode WRITE SetMode)

 public:
  explicit frmBankBill(QWidget* parent = nullptr);

  const QString& Mode() const { return mode_; }
  // "NEW" or "UPDATE": the heading and the buttons follow.
  void SetMode(const QString& mode);

  // 保存(F3); the text the core showed ("" for an unknown mode).
  QString Save();

 private:
  void Build();
  void AccountChosen();

  QLabel* lblTip = nullptr;
  QComboBox* ddlAccount = nullptr;
  QLabel* lblAccountName = nullptr;
  QLineEdit* txtBankBillNo = nullptr;
  QComboBox* ddlMethod = nullptr;
  QDateEdit* txtBankBillDate = nullptr;
  QLineEdit* txtAmountDebit = nullptr;
  QLineEdit* txtAmountCredit = nullptr;
  QPlainTextEdit* txtMemo = nullptr;
  QPushButton* cmdSave = nullptr;
  QPushButton* cmdDelete = nullptr;
  QPushButton* cmdQuit = nullptr;
  QString mode_;
};
