#pragma once

#include <QString>
#include <QWidget>

class QCloseEvent;
class QDate;
class SpreadGrid;
struct GridKeyEvent;

// "委托单位基本信息": the entrusting unit's sheet, the set's workbook edited in a grid. Save writes
// the unit's facts into the year file and the grid back into the workbook.
class frmWrapInfo : public QWidget {
  Q_OBJECT
  // Edits not saved yet: ending the program or leaving the set closes the window first, so that
  // its own question comes.
  Q_PROPERTY(bool IsChanged READ IsChanged)

 public:
  explicit frmWrapInfo(QWidget* parent = nullptr);

  // Save: the date check, then the facts and the workbook. True when both were written.
  bool Save();
  bool IsChanged() const { return changed_; }
  // The calendar that a double click on the date cell opens, below the cell; picking a day puts
  // it into the cell.
  void PickDate();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnKeyDown(GridKeyEvent* key);
  void OnKeyPress(GridKeyEvent* key);
  void DatePicked(const QDate& date);
  void Print();
  void Export();
  void RefreshHomePage() const;

  SpreadGrid* fpSpread1 = nullptr;
  bool changed_ = false;
  bool loaded_ = false;  // the workbook was read into the grid
  bool pasteMark_ = false;
  bool shownOnce_ = false;
};
