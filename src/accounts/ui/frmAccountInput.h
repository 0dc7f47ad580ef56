#pragma once

#include <QDialog>
#include <optional>

#include "accounts/ClsAccount.h"

class QLabel;
class QLineEdit;
class QTreeWidget;

// "键盘精灵": a small popup at the bottom right of the screen where the user types a code prefix or
// part of a name and takes one of the matching leaf accounts of the leaf-account cache.
class frmAccountInput : public QDialog {
  Q_OBJECT

 public:
  explicit frmAccountInput(QWidget* parent = nullptr);

  std::optional<ClsAccount> ShowForm();
  // Refills the list with the cache entries that match the text.
  void DataBind(const QString& text);
  // Takes the selected entry (or the only one).
  void Take();
  const std::optional<ClsAccount>& Chosen() const { return chosen_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  std::optional<ClsAccount> chosen_;
  bool justLoaded_ = true;
  QLineEdit* txtCTM_Id = nullptr;
  QLabel* lblContent = nullptr;
  QTreeWidget* tvAccount = nullptr;
};
