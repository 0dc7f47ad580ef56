#pragma once

#include <QDialog>
#include <optional>
#include <vector>

#include "accounts/ClsAccount.h"
#include "auxiliary/OpenItems.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class SpreadGrid;

// "核算明细：": the open items of one account, grouped by business number; the user picks a whole
// group and gets its number, balance and side back.
class frmBehoveBill : public QDialog {
  Q_OBJECT

 public:
  explicit frmBehoveBill(const QString& accountCode, QWidget* parent = nullptr);

  // Shows the window modally over `parent` (the main window when none is given). The chosen
  // group in AccountOPERATIONNO, AccountBALANCE and AccountDLRELATION; nothing when the window was
  // left without a choice.
  static std::optional<ClsAccount> ShowForm(const QString& accountCode, QWidget* parent = nullptr);

  // True unless a business number was chosen.
  bool cancel() const { return cancel_; }
  const std::optional<ClsAccount>& Result() const { return result_; }

  // Narrows the list to one auxiliary item (dimension 1-4 as the account's flags count them), or
  // lifts the narrowing with an empty id; the name goes into 核算名称 (an empty one keeps the old).
  void TakeItem(int dimension, const QString& itemId, const QString& name);

  SpreadGrid* Grid() const { return fpSpread1; }

 public Q_SLOTS:
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // False, after telling why, when the account or its items could not be read.
  bool Form_Load();
  void PickItem();
  void Refresh();
  bool Fill();
  void ChooseFrom(int row, bool refuseTotals);
  void Ok();
  void Print();

  QString accountCode_;
  std::vector<int> dimensions_;
  OpenItems::Filter filter_;
  std::vector<OpenItems::Row> rows_;
  std::optional<ClsAccount> result_;
  bool cancel_ = true;
  bool loaded_ = false;
  bool unread_ = false;  // the last reading failed: the empty list is no "no items"

  QComboBox* CmbSort = nullptr;
  QPushButton* btnHSName = nullptr;
  QLineEdit* txtName = nullptr;
  QLineEdit* txtBZ = nullptr;
  QCheckBox* ChkHX = nullptr;
  SpreadGrid* fpSpread1 = nullptr;
  QPushButton* btnPrint = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;
};
