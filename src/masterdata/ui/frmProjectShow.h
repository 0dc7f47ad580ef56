#pragma once

#include <QString>
#include <QWidget>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "项目信息": the projects of the open set as a tree of up to three levels; added and renamed
// through the project editor, deleted while nothing names them and they have no sub-projects.
class frmProjectShow : public QWidget {
  Q_OBJECT

 public:
  explicit frmProjectShow(QWidget* parent = nullptr);

  // Builds the tree again and selects the project of ExpandedCode.
  void bindData();
  const QString& ExpandedCode() const { return expandedCode_; }
  void SetExpandedCode(const QString& id) { expandedCode_ = id; }
  // The id of the selected node; "" when the tree is empty.
  QString SelectedId() const;

  void Add();     // 新增(F2)
  void Change();  // 修改(&E)
  void Delete();  // 删除(F4)

  Q_INVOKABLE void OnActivated();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QTreeWidgetItem* SelectedItem() const;
  void Edit();
  void AfterSave(const QString& id);

  QString expandedCode_;
  bool firstActivation_ = true;

  QLabel* lblTitle = nullptr;
  QFrame* Line1 = nullptr;
  QFrame* Picture2 = nullptr;
  QGroupBox* fraPrjList = nullptr;
  QTreeWidget* tvwProject = nullptr;
  QFrame* picCommand = nullptr;
  QPushButton* cmdAdd = nullptr;
  QPushButton* cmdUpdate = nullptr;
  QPushButton* cmdDelete = nullptr;
};
