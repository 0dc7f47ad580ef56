#pragma once

#include <QDialog>
#include <optional>

#include "masterdata/ClsProject.h"

class QGroupBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "项目选择": picks a project from the project tree. 确定(&N) takes any project; a double-click or
// Enter in the tree only one without sub-projects. New projects can be added on the way. The
// choice is the picker's result and nothing else: no other window is written to.
class frmProjectSelect : public QDialog {
  Q_OBJECT

 public:
  explicit frmProjectSelect(QWidget* parent = nullptr);

  // Shows the picker modally over the parent; the chosen project, or nothing.
  static std::optional<ClsProject> ShowForm(QWidget* parent = nullptr);

  // Builds the tree again, with no node selected.
  Q_INVOKABLE void Form_Load();
  const std::optional<ClsProject>& Chosen() const { return chosen_; }

  void Send();     // 确定(&N)
  void Add();      // 新增(F2)
  void Cancel();   // 取消(ESC)

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Take(QTreeWidgetItem* item);
  void PickLeaf();

  std::optional<ClsProject> chosen_;
  QGroupBox* fraPrjList = nullptr;
  QTreeWidget* tvwProject = nullptr;
  QPushButton* btnAdd = nullptr;
  QPushButton* cmdSend = nullptr;
  QPushButton* cmdCancel = nullptr;
};
