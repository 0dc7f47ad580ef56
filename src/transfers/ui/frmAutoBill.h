#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;
class SpreadGrid;
class GridModel;

// "自动转账": the transfer schemes of the open set. The user ticks the schemes to run and generates
// their vouchers for the current period (optionally posted at once), and adds, edits and deletes
// schemes through the scheme editor.
class frmAutoBill : public QDialog {
  Q_OBJECT

 public:
  explicit frmAutoBill(QWidget* parent = nullptr);

  // Columns of the list, from 1.
  static constexpr int kColMark = 1;
  static constexpr int kColRanges = 2;
  static constexpr int kColName = 3;
  static constexpr int kColType = 4;
  static constexpr int kColId = 5;

  // Fills the list again; every mark goes.
  void FillSchemeList();
  // 生成, 新增, 修改 and 删除, as their buttons run them.
  void Generate();
  void NewScheme();
  void EditScheme();
  void DeleteScheme();

  const GridModel& List() const;
  SpreadGrid* Grid() const { return fpSpread1; }

  // A list of schemes that could not be read as the window opened is not shown, its failure told:
  // empty, it would read as a set without schemes.
  int exec() override;

 private:
  void Build();
  void RefreshButtons();
  void OnMarkChanged();
  bool AnyMarked() const;
  void OpenEditor(const QString& caption, qint32 id);

  SpreadGrid* fpSpread1 = nullptr;
  QCheckBox* chkSelectAll = nullptr;
  QCheckBox* chkAutoPostBill = nullptr;
  QPushButton* cmdCreate = nullptr;
  QPushButton* cmdNew = nullptr;
  QPushButton* cmdUpdate = nullptr;
  QPushButton* cmdDelete = nullptr;
  QPushButton* cmdExit = nullptr;
  bool listRead_ = false;
};
