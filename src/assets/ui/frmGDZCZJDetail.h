#pragma once

#include <QWidget>

class GridModel;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class SpreadGrid;

// 固定资产折旧明细表: a read-only child window listing, for a closed period of the open year, every
// card that depreciated in it. The periods offered run from the set's start month to the last
// closed one; the last is shown first. The grid can be written to a workbook.
class frmGDZCZJDetail : public QWidget {
  Q_OBJECT

 public:
  explicit frmGDZCZJDetail(QWidget* parent = nullptr);

  // Fills the grid for the chosen period.
  Q_INVOKABLE void SetSpread1Data();
  // 复制数据到Excel(&C).
  void CopyData();

  int Period() const { return period_; }
  const GridModel& Sheet() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Build();
  void Activated();

  int year_ = 0;
  int period_ = 0;
  QLabel* lblTip = nullptr;
  QFrame* linSep = nullptr;
  QWidget* Picture1 = nullptr;
  QLabel* LabelYear = nullptr;
  QComboBox* ComboRange = nullptr;
  QLabel* Label1 = nullptr;
  SpreadGrid* fpSpread1 = nullptr;
  QPushButton* cmdReturnSearchPage = nullptr;
  QPushButton* cmdCopyData = nullptr;
};
