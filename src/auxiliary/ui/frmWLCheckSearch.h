#pragma once

#include <QDialog>
#include <optional>

#include "accounts/ClsAccount.h"

struct WLCheckRequest;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "核销往来业务": the account, one of its auxiliary dimensions and one item of it, for the
// verification window. The item comes from the picker this dialog opens, and only from it.
class frmWLCheckSearch : public QDialog {
  Q_OBJECT

 public:
  explicit frmWLCheckSearch(QWidget* parent = nullptr);

  // The entry checks of 确定(&N); true when all pass (each failure has told the user).
  bool CheckEmpty();
  // The account of the code: the type list rebuilt from its dimensions and reset to "请选择....",
  // which empties the item.
  void GetAccCode(const QString& code);
  // The verification window's return: its query back in the controls.
  void Restore(const WLCheckRequest& request);
  // 确定(&N): the checks, then the verification window for the chosen item.
  void Confirm();

  // The chosen item's id; empty while none is chosen.
  const QString& ItemId() const { return itemId_; }

 private:
  void AccountTextChanged(const QString& text);
  void PickAccount();
  void PickItem();
  int SelectedDimension() const;

  std::optional<ClsAccount> account_;
  bool accountUnread_ = false;  // the chart could not be read for the account typed
  QString itemId_;

  QLineEdit* txtKemu = nullptr;
  QPushButton* cmdKemu = nullptr;
  QComboBox* cmbHeSType = nullptr;
  QLineEdit* txtHeSNM = nullptr;
  QPushButton* cmdHesuanNM = nullptr;
  QLabel* lblBT = nullptr;
  QPushButton* cmdYes = nullptr;
  QPushButton* cmdCannel = nullptr;
};
