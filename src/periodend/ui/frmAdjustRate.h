#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class ClickLabel;
class RestrictedEdit;

// "期末调汇": the user checks each currency's period-end rate (and corrects it through the rate
// dialog), names the gain-and-loss account and the closing explanation, and then, as ticked,
// sees the adjustment table, has the vouchers made and posted. The rules and the writing are the
// core's (AdjustRateInput, AdjustRateRun); this window asks and routes.
class frmAdjustRate : public QDialog {
  Q_OBJECT

 public:
  explicit frmAdjustRate(QWidget* parent = nullptr);

  // Fills the rate list again.
  void BindDGRate();
  // 确定.
  void Run();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LoadBillTypes();
  void EditRate();
  void PickAccount();
  void OnAccountCodeChanged();
  void OnBillToggled(bool on);
  // False when the table could not be read (told): the run would book on the same unread figures.
  bool ShowReport();

  QString serial_;  // RAT_Serial of the rate row last made current
  bool rewriting_ = false;

  QLabel* Label2 = nullptr;
  QTableWidget* dgRate = nullptr;
  QLabel* lblAccCode = nullptr;
  RestrictedEdit* txtAccCode = nullptr;
  ClickLabel* Image1 = nullptr;
  QLabel* lblSummary = nullptr;
  RestrictedEdit* txtSummary = nullptr;
  QLabel* lblAccountingDocument = nullptr;
  QLabel* Label1 = nullptr;
  QComboBox* cmbBillType = nullptr;
  QCheckBox* chkBill = nullptr;
  QCheckBox* chkPrintRate = nullptr;
  QCheckBox* chkAutoOPT = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
};
