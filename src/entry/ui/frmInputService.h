#pragma once

#include <QString>
#include <QWidget>
#include <QtGlobal>

#include "entry/ServiceEntry.h"

class ClickLabel;
class GridModel;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class SpreadGrid;

// "智能输入": a business journal record typed from a business definition. The user picks a kind
// (我要收款, 我要付款, 我要转账), a business of that kind in the tree, a leaf account in each row and
// the typed amounts; 保存(F3) stores the record with its voucher. The journal list opens a stored
// record here by name (OpenRecord) to change or delete it. The rows and their checks are the
// core's (ServiceEntry); the window shows them and routes the user's actions. A refused or failed
// store keeps everything on view for another try.
class frmInputService : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString Mode READ Mode)
  Q_PROPERTY(qint32 MasterId READ MasterId)

 public:
  explicit frmInputService(QWidget* parent = nullptr);
  ~frmInputService() override;

  // "" nothing to save, "AddNew" a new record of the business chosen, "Update" a change of the
  // record MasterId.
  const QString& Mode() const { return mode_; }
  qint32 MasterId() const { return masterId_; }

  // The stored record for a change or a delete: its lines with their leaves and amounts, its date
  // and name; the window comes to the front.
  Q_INVOKABLE void OpenRecord(qint32 masterId);

  // A type label clicked: kind 1 收, 2 付, 3 转; the tree lists the businesses of that kind.
  void ChooseKind(int kind);
  // A business clicked in the tree: a new record of it.
  void ChooseBusiness(QTreeWidgetItem* node);
  // 插行(F9), 删行(F10), 保存(F3), 删除(F4), 业务定义(&B).
  void InsertRow();
  void DeleteRow();
  void Save();
  void DeleteRecord();
  void OpenDefinitions();

  SpreadGrid* Grid() const { return fpSpread1; }
  const ServiceEntry::Sheet& Sheet() const { return sheet_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  QWidget* BuildLeftColumn();
  QWidget* BuildDetail();
  void Connect();
  void MarkKind(int kind);
  void ShowRows();
  void ShowRow(int row);
  void SetEditing(bool on);
  void OnCellChanged(int row, int col);
  void CommitOpenEditor();
  void FocusCell(int index, ServiceEntry::Field field);
  void CloseLater();
  // The window's function keys; true when the key was one of them.
  bool HandleKey(int key);

  QString mode_;
  qint32 masterId_ = 0;
  qint16 kind_ = 0;  // the kind of a new record: the chosen business's
  ServiceEntry::Sheet sheet_;
  bool writing_ = false;  // the window itself fills the grid

  QGroupBox* Frame1 = nullptr;
  ClickLabel* LabelServiceType[3] = {};
  QPushButton* cmdServiceInfo = nullptr;
  QGroupBox* Frame2 = nullptr;
  QTreeWidget* TreeViewService = nullptr;
  QGroupBox* Frame3 = nullptr;
  QLabel* LabelServiceName = nullptr;
  QLabel* LabelMode = nullptr;
  QFrame* Line1 = nullptr;
  QLabel* Label1 = nullptr;
  QDateEdit* DTPickerEnterDate = nullptr;
  SpreadGrid* fpSpread1 = nullptr;
  QWidget* PicCommand = nullptr;
  QPushButton* cmdInsertRow = nullptr;
  QPushButton* cmdDeleteRow = nullptr;
  QPushButton* cmdSave = nullptr;
  QPushButton* cmdDelete = nullptr;
  QPushButton* cmdClose = nullptr;
};
