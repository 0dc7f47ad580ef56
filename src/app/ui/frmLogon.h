#pragma once

#include <QDialog>
#include <functional>
#include <vector>

#include "app/Logon.h"
#include "app/StartChecks.h"
#include "data/User.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "系统登录": the program's first window. Creating it runs the start checks; every showing reads
// the users afresh; its OK logs a user on and hands over to the account-set chooser, after which
// it closes itself and shows the main window. Closing it any other way ends the program.
class frmLogon : public QDialog {
  Q_OBJECT

 public:
  // The program's one logon window; created (with the start checks) on first use. After the
  // checks have ended the program, it exists but is not to be shown.
  static frmLogon* Instance(const ModStartup::Environment& environment = {});
  // Forgets the window (tests, between programs).
  static void Reset();

  // How the logon asks for a set: the account-set chooser. Returns 0 when a set was opened, -1
  // when the user cancelled. Tests put their own in; an empty one restores the chooser.
  using Chooser = std::function<int(QWidget* caller)>;
  static void SetChooser(Chooser chooser);
  static int ChooseSet(QWidget* caller);

  // Loads (the user list afresh) and shows the window.
  void ShowForm();

  // Set once a set was opened after a logon; while false, closing the window ends the program.
  bool IsClose() const { return isClose_; }
  void SetIsClose(bool value) { isClose_ = value; }
  int WrongCount() const { return attempts_.WrongCount(); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  explicit frmLogon(const ModStartup::Environment& environment);
  void Load();
  void OnConfirm();
  void OnCancel();
  void HandOver();

  QLabel* Picture1_;
  QComboBox* ComboUserName_;
  QLineEdit* txtUserPwd_;
  QPushButton* cmdConfirm_;
  QPushButton* cmdCancel_;
  QLabel* lblVersion_;
  std::vector<ClsUser> users_;
  ModLogon::Attempts attempts_;
  bool isClose_ = false;
  bool automaticUpgrade_ = false;
  bool closingForSet_ = false;
};
