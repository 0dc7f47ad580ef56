#pragma once

#include <QDialog>

class QGroupBox;
class QPushButton;
class QRadioButton;

// 升级模式: how this installation takes its upgrades (by hand, automatically, or from a drive).
// The choice lives in the mode file alone; saving also sets the main window's automatic flag.
class frmUpdateMethod : public QDialog {
  Q_OBJECT

 public:
  explicit frmUpdateMethod(QWidget* parent = nullptr);

  // 确定(&N): writes the chosen mode; true when it was written and the dialog closed. A failed
  // write is told and the dialog stays.
  bool cmdSave_Click();

 private:
  void Build();
  // Selects the option of the stored mode; any other value leaves 手动升级 selected.
  void LoadMode();
  int ChosenMode() const;

  QGroupBox* fraUpdateMethod = nullptr;
  QRadioButton* optManual = nullptr;
  QRadioButton* optAuto = nullptr;
  QRadioButton* optUdrive = nullptr;
  QPushButton* cmdSave = nullptr;
  QPushButton* cmdCancel = nullptr;
};
