#pragma once

#include <QDialog>
#include <QString>

class ClsService;
class GridModel;
class QComboBox;
class QLineEdit;
class QPushButton;
class SpreadGrid;
struct GridKeyEvent;

// "新增业务" / "修改业务": one business definition, its number, content and kind, and its account
// rows in a six-column grid (前描述, 科目代码, 科目名称, 后描述, 借贷方向, 显示金额). A right click in
// 科目代码 picks an account; 保存 checks the definition (ServiceChecks) and stores it, and the dialog
// answers Accepted once it is stored. The opener sets Mode ("AddNew" or "Update") and, to edit,
// fills it with ShowDefinition.
class frmServiceEdit : public QDialog {
  Q_OBJECT
  Q_PROPERTY(QString Mode READ Mode WRITE SetMode)
  Q_PROPERTY(QString SvcID READ SvcID WRITE SetSvcID)

 public:
  explicit frmServiceEdit(QWidget* parent = nullptr);

  const QString& Mode() const { return mode_; }
  void SetMode(const QString& mode) { mode_ = mode; }
  // In mode "Update", the number the edited definition is stored under.
  const QString& SvcID() const { return svcId_; }
  void SetSvcID(const QString& id) { svcId_ = id; }

  // The stored definition in the boxes and the grid, its number locked: the window is then in mode
  // "Update" under that number, captioned "修改业务".
  void ShowDefinition(const ClsService& service);

  // 插行(F9): a blank row before the row (-1: the active row).
  void DoInsert(int row);
  // 删行(F10): the active row goes, without a question.
  void DoDelete();
  // 保存(F3): true when the definition was stored (the window then closes).
  bool Save();

  SpreadGrid* Grid() const { return fpSpread1; }
  GridModel& Sheet();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  void ConnectGrid();
  void OnKeyDown(GridKeyEvent* key);
  void PickAccount(int row, int col);
  void FocusCell(int row, int col);
  void CommitOpenEditor();

  QString mode_ = QStringLiteral("AddNew");
  QString svcId_;

  QLineEdit* txtSvcID = nullptr;
  QLineEdit* txtSvcContent = nullptr;
  QComboBox* ComboBillType = nullptr;
  SpreadGrid* fpSpread1 = nullptr;
  QPushButton* cmdInsertRow = nullptr;
  QPushButton* cmdDeleteRow = nullptr;
  QPushButton* cmdSave = nullptr;
  QPushButton* cmdCancel = nullptr;
};
