#pragma once

#include <QDialog>
#include <QStringList>

#include "accounts/AccountEntry.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class AccountTextEdit;

// "新增会计科目" / "修改会计科目": adds one account ("NEW" from the chart window, "select" from the
// windows that pick accounts) or changes one ("EDIT"). The checks and the save are the core's.
class frmAccountantEdit : public QDialog {
  Q_OBJECT

 public:
  explicit frmAccountantEdit(QWidget* parent = nullptr);
  ~frmAccountantEdit() override;

  // Set Mode first, then GetCode (which fills the dialog), then show it.
  void SetMode(const QString& mode) { mode_ = mode; }
  const QString& Mode() const { return mode_; }
  void SetGetCode(const QString& code);
  const QString& GetCode() const { return getCode_; }
  // Shows the dialog modally; the code saved, or GetCode when nothing was saved.
  QString ShowForm();
  bool Saved() const { return saved_; }

  // The entry as the controls hold it.
  AccountEntry Entry() const;
  // 保存(F3).
  void Save();

  // Opens the editor over `parent` in a mode with a starting code; what ShowForm returns.
  static QString Open(const QString& mode, const QString& code, const QString& caption, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Fill();
  void OnCodeChanged(const QString& text);
  void OnCategoryChanged(int index);
  void OnCurrencyChanged(int index);
  void OnQuantityToggled(bool on);
  void AfterSave(const AccountEntry& entry);
  void FocusOn(ModAccountEntry::Focus focus);

  QString mode_;
  QString getCode_;
  bool saved_ = false;
  QStringList currencyCodes_;

  QLineEdit* txtCode = nullptr;
  QLabel* Label7 = nullptr;
  AccountTextEdit* txtName = nullptr;
  QComboBox* cmbType = nullptr;
  QComboBox* cmbBz = nullptr;
  QRadioButton* optAcc_WBHS[3] = {};
  QRadioButton* optAcc_JD[2] = {};
  QCheckBox* chk_Quantity = nullptr;
  AccountTextEdit* txtUnit = nullptr;
  QLabel* Label5 = nullptr;
  QCheckBox* chkUnit = nullptr;
  QCheckBox* chkDepartment = nullptr;
  QCheckBox* chkEmployee = nullptr;
  QCheckBox* chkProject = nullptr;
  QCheckBox* chkHS = nullptr;
  QPushButton* cmdSave = nullptr;
  QPushButton* cmdCancel = nullptr;
};
