#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

// "往来业务对帐单": the conditions of the current-account statement (an account, one of its
// dimensions with a range of item ids, the cut-off day, verified items or not). 确定(&N) opens the
// statement window (frmCurrentAccountReport) in place of an open one and closes the dialog.
class frmCurrentAccountReportSel : public QDialog {
  Q_OBJECT

 public:
  // The statement's six query values, as the statement hands them back.
  struct Conditions {
    QString accCode;
    QString bType;
    QString typeCode;
    QString typeCodeTo;
    bool disp = false;
    QDate range;
  };

  explicit frmCurrentAccountReportSel(QWidget* parent = nullptr);

  // The statement's values back in the controls: the account (which rebuilds the type list),
  // the type (which sets the id boxes' state), the ids, the check box and the day.
  void Restore(const Conditions& conditions);
  // 确定(&N); false when a check refused the conditions and the dialog stays open.
  bool Confirm();

 private:
  void RebuildTypes();
  void TypeChosen();
  void PickAccount();
  void PickId(QLineEdit* box);
  void SetIdsEnabled(bool enabled);
  void SetDateRange();

  QLineEdit* txtAccCode = nullptr;
  QPushButton* cmdAccCode = nullptr;
  QComboBox* cmbType = nullptr;
  QLineEdit* txtTypeCode = nullptr;
  QPushButton* cmdTypeCode = nullptr;
  QLineEdit* txtTypeCodeTo = nullptr;
  QPushButton* cmdTypeCodeTo = nullptr;
  QCheckBox* chkBT = nullptr;
  QDateEdit* DTPicker1 = nullptr;
  QPushButton* cmdConfirm = nullptr;
  QPushButton* cmdClose = nullptr;
};
