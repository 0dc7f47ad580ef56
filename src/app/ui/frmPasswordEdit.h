#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "修改密码": the logged-on user changes his own password.
class frmPasswordEdit : public QDialog {
  Q_OBJECT

 public:
  explicit frmPasswordEdit(QWidget* owner = nullptr);

  // False, after its message, when the new password or its confirmation is too long.
  bool DataCheck();

 private:
  void OnConfirm();

  QLineEdit* txtOldPwd_;
  QLineEdit* txtNewPwd_;
  QLineEdit* txtAffirmPwd_;
};
