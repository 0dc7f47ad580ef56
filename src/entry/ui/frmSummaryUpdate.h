#pragma once

#include <QDialog>
#include <QString>

#include "entry/SimpleTemplateChecks.h"

class ClickLabel;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The simple template editor: adds (Mode "NEW") or modifies (Mode "EDIT", SendId = the template's
// content) one simple template: its content, debit and credit accounts (typed, or picked from the
// chart's leaves with the "…" pictures or F7) and voucher type. Saving checks the entries first;
// closing a modified template asks before anything typed is dropped.
class frmSummaryUpdate : public QDialog {
  Q_OBJECT
  Q_PROPERTY(QString Mode READ Mode WRITE SetMode)
  Q_PROPERTY(QString SendId READ SendId WRITE SetSendId)

 public:
  explicit frmSummaryUpdate(QWidget* parent = nullptr);

  const QString& Mode() const { return mode_; }
  void SetMode(const QString& mode) { mode_ = mode; }
  const QString& SendId() const { return sendId_; }
  void SetSendId(const QString& content) { sendId_ = content; }

  // Fills the type list and, in EDIT mode, the boxes from the stored template. The first showing
  // loads when the opener has not.
  void Load();
  // The checks of the entries; the first failure is shown and its box gets the cursor.
  bool CheckData();
  // 保存(F3): checked, written, "保存成功" and closed; open with the entries after a refusal or a
  // failure.
  void Save();
  // 关闭(F12), Esc: a modified template is offered for saving first.
  void CloseForm();

  // The number of the template being modified (EDIT), 0 otherwise.
  qint64 EditedId() const { return editedId_; }
  bool IsChanged() const { return changed_; }

 protected:
  void reject() override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  SimpleTemplateChecks::Entries Entries() const;
  void Show(const SimpleTemplateChecks::Problem& problem);
  QLineEdit* BoxOf(SimpleTemplateChecks::Box box) const;
  void CodeChanged(QLineEdit* box, QLabel* name);
  // A key in a code box whose text is no number: told, and the key goes nowhere.
  bool RefuseKey(QLineEdit* box, const QKeyEvent* key);
  // The account picker for a code box: the chosen leaf's code into the box, its name beside it.
  void Pick(QLineEdit* box, QLabel* name);
  void PickDebit();
  void PickCredit(bool fromKey);

  QString mode_;
  QString sendId_;
  qint64 editedId_ = 0;
  bool loaded_ = false;
  bool changed_ = false;
  bool saved_ = false;

  QLabel* lblSmr_Conent = nullptr;
  QLineEdit* txtSmr_Content = nullptr;
  QLabel* lbl_DebitAccountCode = nullptr;
  QLineEdit* txt_DebitAccountCode = nullptr;
  ClickLabel* Image1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* lbl_DebitAccountName = nullptr;
  QLabel* lbl_CreditAccountCode = nullptr;
  QLineEdit* txt_CreditAccountCode = nullptr;
  ClickLabel* Image2 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* lbl_CreditAccountName = nullptr;
  QLabel* lbl_BillType = nullptr;
  QComboBox* cmbBillType = nullptr;
  QPushButton* cmdSave = nullptr;
  QPushButton* cmdCancel = nullptr;
};
