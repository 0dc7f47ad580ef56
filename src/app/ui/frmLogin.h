#pragma once

#include <QDialog>
#include <optional>

#include "app/StartChecks.h"
#include "data/User.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// "系统登录" of an account set: the older logon that the restore of a server backup shows. It
// lists the data files lying directly in DB, opens the chosen set's year-0 file on the shared
// connection, lists the users stored in that file and logs one of them on.
class frmLogin : public QDialog {
  Q_OBJECT

 public:
  explicit frmLogin(QWidget* parent = nullptr, const ModStartup::Environment& environment = {});

  // Shows the dialog and then runs its 新建账套 button.
  void CreateNewWrap();

  int WrongCount() const { return wrong_; }

 private:
  void Load();
  void OnSetChosen();
  void OnUserChosen();
  void OnConfirm();
  void OnCancel();
  void OnNewSet();
  void OnChangePassword();

  QComboBox* ComboAccountWrapName_;
  QComboBox* ComboUserName_;
  QLineEdit* txtUserPwd_;
  QPushButton* cmdConfirm_;
  QPushButton* cmdPasswordEdit_;
  QPushButton* cmdAddAccountWrap_;
  std::optional<ClsUser> user_;
  int wrong_ = 0;
};
