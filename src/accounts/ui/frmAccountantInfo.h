#pragma once

#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class QTabBar;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

// "会计科目": the chart of the open set as a tree under category tabs, or as a flat grid; adding
// and changing through the account editor, deleting behind the chart's guards.
class frmAccountantInfo : public QWidget {
  Q_OBJECT

 public:
  explicit frmAccountantInfo(QWidget* parent = nullptr);
  ~frmAccountantInfo() override;

  // Shows the current data again in the view that is shown.
  void RefreshData();
  void BindDataGrid();
  // Builds the tree for a tab (1 全部 .. 6 损益) and selects the node of the code.
  void BindTreeView(int tab, const QString& code);
  // Selecting a tab from outside acts as a click on it.
  void SelectTab(int tab);
  int SelectedTab() const;
  bool IsTreeShown() const;

  const QString& ExpandedCode() const { return expandedCode_; }
  void SetExpandedCode(const QString& code) { expandedCode_ = code; }
  const QString& CurrentCode() const { return currentCode_; }

  void Add();      // 新增(F2)
  void Change();   // 修改(&E)
  void Delete();   // 删除(F10)
  void cmdViewChange_Click();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void RebuildTree(const QString& code);
  bool HasAccounts() const;
  void OnNodeClicked(QTreeWidgetItem* item);
  void OnTreeActivated();
  void OnGridRowChanged();
  QString GridCode() const;

  QString currentCode_;
  QString expandedCode_;
  QString lastExpandedText_;
  bool nodeClicked_ = false;
  bool firstActivation_ = true;

  QLabel* Label1 = nullptr;
  QFrame* Line1 = nullptr;
  QTabBar* TabStrip1 = nullptr;
  QTreeWidget* TreeView1 = nullptr;
  QTableWidget* dgAccount = nullptr;
  QPushButton* cmdAdd = nullptr;
  QPushButton* cmdUpdate = nullptr;
  QPushButton* cmdDelete = nullptr;
  QPushButton* cmdViewChange = nullptr;
};
