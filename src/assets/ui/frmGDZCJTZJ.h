#pragma once

#include <QDialog>

class QPushButton;
class SpreadGrid;
class GridModel;

// 固定资产计提折旧: the cards due in the current period with their charges, the voucher lines that
// result, and 生成计提折旧凭证 which books them. A fixed-size modal dialog; its load lists
// everything, and Mode turns false when a line's account is missing from the chart (the user has
// been told, and the menu then drops the window unshown).
class frmGDZCJTZJ : public QDialog {
  Q_OBJECT
  Q_PROPERTY(bool Mode READ Mode WRITE SetMode)

 public:
  explicit frmGDZCJTZJ(QWidget* parent = nullptr);

  bool Mode() const { return mode_; }
  void SetMode(bool mode) { mode_ = mode; }

  // The due cards into the upper grid.
  Q_INVOKABLE void SetSpread1Data();
  // The voucher lines into the lower grid; Mode false when an account is missing.
  Q_INVOKABLE void SetSpread2Data();
  // 生成计提折旧凭证(&C).
  void CreateDepreciationBill();

  const GridModel& Cards() const;
  const GridModel& Lines() const;

 private:
  void Build();

  bool mode_ = true;
  int year_ = 0;
  int period_ = 0;
  SpreadGrid* fpSpread1 = nullptr;
  SpreadGrid* fpSpread2 = nullptr;
  QPushButton* cmdCreateBill = nullptr;
  QPushButton* cmdCancel = nullptr;
};
