#pragma once

#include <QString>
#include <QWidget>

class GridModel;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class SpreadGrid;

// "流水帐": the business journal records of one month of the open set, all of them or those of
// one business, one row per line. A double-click opens the row's record for a change in the smart
// entry window (智能输入), unless its month is closed; the list is read again whenever the window
// comes to the front, so a change made there shows on return. The list and its rules are the
// core's (ServiceJournalList); the window shows and routes.
class frmServiceList : public QWidget {
  Q_OBJECT

 public:
  explicit frmServiceList(QWidget* parent = nullptr);

  // Reloads the grid for a month of the fiscal year and a business (ServiceJournalList::
  // kAllServices for every business).
  void setSpread(int month, const QString& business);
  // Opens the record of the grid's current row in the smart entry window.
  void doUpdate();
  // A double-click on a grid row.
  void OpenRow(int row);
  // 复制数据到Excel(&C): columns 1 to 3 of every row onto the clipboard.
  void CopyData();

  // The main window calls it when this window becomes the active child window.
  Q_INVOKABLE void OnActivated();

  const GridModel& List() const;
  SpreadGrid* Grid() const { return fpSpread1; }

 private:
  void Build();
  void FillBoxes();
  // The grid for what the two boxes show, when both show something.
  void Reload();

  bool firstActivation_ = true;

  QLabel* lblTip = nullptr;
  QFrame* linSep = nullptr;
  QComboBox* ComboMonth = nullptr;
  QComboBox* ComboService = nullptr;
  SpreadGrid* fpSpread1 = nullptr;
  QFrame* Picture1 = nullptr;
  QPushButton* cmdCopyData = nullptr;
  QPushButton* cmdReturnMenu = nullptr;
};
