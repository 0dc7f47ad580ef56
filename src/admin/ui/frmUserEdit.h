#pragma once

#include <QDialog>

#include "data/User.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// The modal editor of one user: a new one ("新增用户") or a stored one ("修改用户"). It changes
// the record it is given only when the write succeeded.
class frmUserEdit : public QDialog {
  Q_OBJECT

 public:
  explicit frmUserEdit(QWidget* parent = nullptr);

  // "NEW" or "EDIT", set by the list before ShowForm; only the duplicate-name check reads it.
  void SetMode(const QString& mode) { mode_ = mode; }
  const QString& Mode() const { return mode_; }

  // Fills the boxes from the record and shows the dialog modally; QDialog::Accepted after a save.
  int ShowForm(ClsUser& record);
  // Fills the boxes from the record (ShowForm runs it).
  void InitForm(ClsUser& record);
  // 保存(F3): true when the user was written and the dialog closed.
  bool cmdSave_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  QWidget* BoxOf(int field) const;

  ClsUser* record_ = nullptr;
  QString mode_;

  QGroupBox* frmEdit = nullptr;
  QLineEdit* txtUsrName = nullptr;
  QLineEdit* txtUsrPwd = nullptr;
  QComboBox* cmbUsrAuth = nullptr;
  QLineEdit* txtUsrDesc = nullptr;
  QLineEdit* txtUsrId = nullptr;
  QPushButton* cmdSave = nullptr;
  QPushButton* cmdCancel = nullptr;
};
