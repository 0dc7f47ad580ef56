#pragma once

#include <QDialog>

class QGroupBox;
class QPushButton;
class QRadioButton;

// "初始余额": the choice of how the set's opening position is entered. 确定 records it and opens the
// window that takes it: the opening-balance window, or a new voucher for the history before the
// start. No menu opens it; it is there for the day a page offers the choice.
class frmInitialSelect : public QDialog {
  Q_OBJECT

 public:
  explicit frmInitialSelect(QWidget* parent = nullptr);
  ~frmInitialSelect() override;

  void cmdConfirm_Click();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QGroupBox* Frame1_ = nullptr;
  QRadioButton* balances_ = nullptr;  // Option1(1)
  QRadioButton* vouchers_ = nullptr;  // Option1(0)
  QPushButton* cmdConfirm_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
};
