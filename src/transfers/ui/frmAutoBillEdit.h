#pragma once

#include <QDialog>
#include <QString>
#include <optional>

#include "transfers/SchemeChecks.h"

class ClsAccount;
class GridModel;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class SpreadGrid;
struct GridKeyEvent;

// "新增自动转账" / "修改自动转账": one transfer scheme, its name, months, voucher type and lines.
// Lines are checked as the cursor leaves them and the whole scheme on 保存 (SchemeChecks); the
// grid's hidden columns carry each line's stored state. Nothing is pasted into the grid.
class frmAutoBillEdit : public QDialog {
  Q_OBJECT

 public:
  explicit frmAutoBillEdit(QWidget* parent = nullptr);

  // Sets the caption and shows the stored scheme (masterId <> 0) or an empty one.
  void InitForm(const QString& caption, qint32 masterId);

  // 保存(F3), 插行(F9), 删行(F11), 重置: as the buttons run them. Save answers whether the scheme
  // was stored (the window then closes).
  bool Save();
  void InsertLine();
  void RemoveLine();
  void Reset();

  qint32 SchemeId() const { return schemeId_; }
  GridModel& Sheet();
  SpreadGrid* Grid() const { return fpSpread1; }

 Q_SIGNALS:
  // A scheme was stored: the list of schemes is out of date.
  void saved();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Build();
  void BuildChooser();
  void ConnectGrid();
  void FillTypes(const QString& wanted);

  // The period chooser.
  void OpenChooser();
  void ConfirmChooser();
  void CancelChooser();
  void OnFocusChanged(QWidget* old, QWidget* now);
  bool InChooser(const QWidget* widget) const;

  // Grid events.
  void OnLeaveCell(int row, int col, int newRow, int newCol, bool* cancel);
  void OnCellChanged(int row, int col);
  void OnKeyDown(GridKeyEvent* key);
  void OnKeyPress(GridKeyEvent* key);
  void OnButtonClicked(int row, int col);
  void OnModeChosen(int row);
  void EnterInGrid(int row, int col);
  void PickAccount();
  // Gives each new cell editor the filter that keeps pasted text out; true for the grid's events.
  bool WatchEditors(QObject* watched, QEvent* event);

  // Lines.
  SchemeChecks::SchemeLine Line(int row) const;
  void PutLine(int row, const SchemeChecks::SchemeLine& line);
  // Writes the account into the line; its items go only when the account is another one.
  void FillLineAccount(const ClsAccount& account, int row, bool keepSide);
  // Finds the 科目 text's account and writes it, or says that there is none (false).
  bool TakeLineAccount(int row);
  // Judges the line and keeps the verdict; a failure is told, and its column is the answer.
  std::optional<int> JudgeLine(int row);
  // Moves the cursor without the checks that leaving a cell runs.
  void MoveCursor(int row, int col);
  void FocusGridCell(int row, int col);
  void CommitOpenEditor();
  void Show(const SchemeChecks::SchemeProblem& problem);

  qint32 schemeId_ = 0;
  bool accountFilled_ = false;
  bool firstActivation_ = true;
  bool closingChooser_ = false;
  QObject* noPaste_ = nullptr;  // the mouse filter of the cell editors
  bool moving_ = false;   // the window moves the cursor: leaving a cell checks nothing
  bool loading_ = false;  // the window fills the grid: no change is the user's

  QLineEdit* txtName = nullptr;
  QLineEdit* txtRanges = nullptr;
  QFrame* rangePanel_ = nullptr;  // the raised panel the chooser stands on over the grid
  QGroupBox* FraRange = nullptr;
  QListWidget* LstRange = nullptr;
  QCheckBox* ChkAll = nullptr;
  QPushButton* CmdOK = nullptr;
  QPushButton* CmdCancel = nullptr;
  QComboBox* cmbType = nullptr;
  SpreadGrid* fpSpread1 = nullptr;
  QPushButton* cmdSave = nullptr;
  QPushButton* cmdNew = nullptr;
  QPushButton* cmdRemove = nullptr;
  QPushButton* cmdReset = nullptr;
  QPushButton* cmdExit = nullptr;
};
