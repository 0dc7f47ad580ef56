#pragma once

#include <QDialog>
#include <QString>
#include <vector>

#include "entry/Service.h"

class GridModel;
class frmServiceEdit;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class SpreadGrid;

// "业务定义": the business definitions of the open set, narrowed by number, content and kind, added
// and changed through the editor (frmServiceEdit), deleted after a question, and written to or
// read from a definition file. The smart entry window opens it modally.
class frmServiceInfo : public QDialog {
  Q_OBJECT

 public:
  explicit frmServiceInfo(QWidget* parent = nullptr);

  // 查询(&F): the definitions under the filters as they stand (trimmed).
  void Query();
  // 取消查询(&C) and every refill after a change: all definitions; the filters keep their texts.
  void ShowAll();
  // 新增(F2).
  void AddNew();
  // 修改(&E) and a double click: the editor on the definition of the active row.
  Q_INVOKABLE void doUpdate();
  // 删除(F4).
  void Delete();
  // 导入(&I) and 导出(&O), each through the file dialog.
  void Import();
  void Export();

  // The number of the definition the last change or delete acted on.
  const QString& LastNumber() const { return lastNumber_; }
  SpreadGrid* Grid() const { return fpSpread1; }
  const GridModel& List() const;

 private:
  void Build();
  void ShowRows(const std::vector<ModService::ServiceListRow>& rows);
  QString ActiveNumber() const;
  // Shows the editor modally; a save refills the list with all definitions.
  void RunEditor(frmServiceEdit* editor);

  QString lastNumber_;

  QGroupBox* Frame1 = nullptr;
  QGroupBox* Frame2 = nullptr;
  QLineEdit* txtSvcID = nullptr;
  QLineEdit* txtSvcContent = nullptr;
  QComboBox* ComboBillType = nullptr;
  QPushButton* cmdSelect = nullptr;
  QPushButton* cmdSelectAll = nullptr;
  SpreadGrid* fpSpread1 = nullptr;
  QPushButton* cmdAddNew = nullptr;
  QPushButton* cmdUpdate = nullptr;
  QPushButton* cmdDelete = nullptr;
  QPushButton* cmdInport = nullptr;
  QPushButton* cmdExport = nullptr;
};
