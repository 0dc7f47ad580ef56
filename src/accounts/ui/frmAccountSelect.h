#pragma once

#include <QDialog>
#include <optional>

#include "accounts/ClsAccount.h"

class QLabel;
class QPushButton;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;

// "科目选择": picks a leaf account from the chart, by category tab, or from a flat list of the leaves
// with one property (searchtype 1 往来业务核算, 2 auxiliary, 3 foreign currency, 4 quantity).
class frmAccountSelect : public QDialog {
  Q_OBJECT

 public:
  explicit frmAccountSelect(int searchtype = 0, QWidget* parent = nullptr);

  // Shows the picker modally; the chosen leaf, or nothing.
  static std::optional<ClsAccount> ShowForm(int searchtype = 0, QWidget* parent = nullptr);

  int searchtype() const { return searchtype_; }
  const QString& ExpandedCode() const { return expandedCode_; }
  void SetExpandedCode(const QString& code) { expandedCode_ = code; }
  QString formName;

  // Fills the tree for a tab number (1 全部 ...) with a filter.
  void dataList(int tab, int filter);
  // Selecting a tab from outside refills the tree for it.
  void SelectTab(int tab);
  const std::optional<ClsAccount>& Chosen() const { return chosen_; }

  void Submit();  // 确定(&N)
  void New();     // 新增(F2)

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool EmptyTreeRefused();
  void Accept(QTreeWidgetItem* item);

  int searchtype_ = 0;
  QString expandedCode_;
  bool hasAccounts_ = false;
  bool read_ = true;  // the chart was read when the tree was last filled
  std::optional<ClsAccount> chosen_;
  QTabBar* TabStrip1 = nullptr;
  QTreeWidget* TreeView1 = nullptr;
  QPushButton* cmdNew = nullptr;
  QPushButton* cmdSubmit = nullptr;
  QPushButton* cmdCancel = nullptr;
};
