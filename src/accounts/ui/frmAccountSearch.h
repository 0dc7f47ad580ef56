#pragma once

#include <QDialog>
#include <memory>
#include <optional>

#include "accounts/ClsAccount.h"

class AccountDic;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// "科目选择": finds a leaf account by part of its code or name in the leaf-account cache it took when
// it loaded; 新增 adds a missing account through the editor and into the list.
class frmAccountSearch : public QDialog {
  Q_OBJECT

 public:
  explicit frmAccountSearch(QWidget* parent = nullptr);

  std::optional<ClsAccount> ShowForm();
  // Takes the current cache and refills the list from the query text.
  void GetAccountData();
  void DataBind(const QString& text);
  void Submit();  // 确定(&N)
  void New();     // 新增(F2)
  const std::optional<ClsAccount>& Chosen() const { return chosen_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  std::shared_ptr<AccountDic> dic_;
  std::optional<ClsAccount> chosen_;
  bool justLoaded_ = true;
  QLineEdit* txtCTM_Id = nullptr;
  QTreeWidget* TreeView1 = nullptr;
  QPushButton* cmdNew = nullptr;
  QPushButton* cmdSubmit = nullptr;
  QPushButton* cmdCancel = nullptr;
};
