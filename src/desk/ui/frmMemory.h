#pragma once

#include <QWidget>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class SpreadGrid;

// "备忘录": the logged-on user's memos, the latest start day first, with the days each has left.
// A top-level window of its own (no owner, no tab); memos are added and changed in the memo editor
// and deleted here.
class frmMemory : public QWidget {
  Q_OBJECT

 public:
  explicit frmMemory(QWidget* parent = nullptr);

  // Columns of the list, from 1; the key column is hidden.
  static constexpr int kColStartDay = 1;
  static constexpr int kColContent = 2;
  static constexpr int kColDays = 3;
  static constexpr int kColId = 4;
  // Up to this many memos fit without a scroll bar.
  static constexpr int kRowsWithoutScrollBar = 14;

  // Reads the current user's memos into the list.
  void MemoryBind();
  // The list window, when one is loaded, reads its memos again (after a save, a delete, a reminder).
  static void Refresh();

  void cmdAdd_Click();
  void cmdUpdate_Click();
  void cmdDelete_Click();

  SpreadGrid* Grid() const { return fpSpreadMemory; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  void InitGrid();
  void SetButtons();
  // The hidden key of the active row; "" when the list is empty.
  QString ActiveKey() const;

  QLabel* lblTitle = nullptr;
  QFrame* Line1 = nullptr;
  QGroupBox* fraResult = nullptr;
  SpreadGrid* fpSpreadMemory = nullptr;
  QPushButton* cmdAdd = nullptr;
  QPushButton* cmdUpdate = nullptr;
  QPushButton* cmdDelete = nullptr;
};
