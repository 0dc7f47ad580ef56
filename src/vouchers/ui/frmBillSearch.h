#pragma once

#include <QDialog>

#include "vouchers/BillQuery.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The voucher query dialog: which vouchers to list (type, dates, account code; on the advanced
// panel number, state, preparer, poster, the four ids and an account name) for one of four jobs,
// its SearchMode: "SEARCH" 查询修改, "CHECK" 凭证审核, "UNPOST" 凭证冲销, "PRINT" 凭证打印.
// 查询(&F) checks the dates, closes an open result list, hands the conditions to a new one
// (frmBillCheck) and closes itself. The list's 返回查询条件(&E) hands the conditions back.
class frmBillSearch : public QDialog {
  Q_OBJECT
  Q_PROPERTY(QString SearchMode READ SearchMode WRITE SetSearchMode)

 public:
  explicit frmBillSearch(QWidget* parent = nullptr);

  QString SearchMode() const { return searchMode_; }
  // Sets caption and title by the mode; an unknown mode leaves them as they are.
  void SetSearchMode(const QString& mode);

  // The conditions as the controls hold them (texts trimmed).
  BillQuery::BillFilter Filter() const;
  // Puts conditions back into the controls; a value that cannot be shown is skipped.
  void SetFilter(const BillQuery::BillFilter& filter);

  // 查询(&F). False when the dialog stays open (a date refused, the open list kept).
  bool Query();
  bool IsAdvanced() const { return advanced_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Build();
  QWidget* BuildMain();
  QWidget* BuildAdvanced();
  void FillBillTypes();
  void SetDefaultDates();
  void ShowAdvanced(bool advanced);
  void CloseDialog();

  QLabel* lblTip = nullptr;
  QGroupBox* Frame1 = nullptr;
  QComboBox* cbBillType = nullptr;
  QDateEdit* DTPickerDateFrom = nullptr;
  QDateEdit* DTPickerDateTo = nullptr;
  QLineEdit* txtAccountCode = nullptr;
  QGroupBox* PanSelect = nullptr;
  QLineEdit* txtNo = nullptr;
  QComboBox* cbStatus = nullptr;
  QLineEdit* txtEnter = nullptr;
  QLineEdit* txtPost = nullptr;
  QLineEdit* txtDepartmentID = nullptr;
  QLineEdit* txtClerkID = nullptr;
  QLineEdit* txtCustomerID = nullptr;
  QLineEdit* txtProjectID = nullptr;
  QLineEdit* txtAccName = nullptr;
  QPushButton* btnQuery = nullptr;
  QPushButton* btnHightSelect = nullptr;
  QPushButton* btnBack = nullptr;
  QPushButton* btnClose = nullptr;

  QString searchMode_;
  bool advanced_ = false;
  bool firstShow_ = true;
};
