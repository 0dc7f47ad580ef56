#pragma once

#include <QDialog>
#include <QString>

#include "auxiliary/ClsWL.h"
#include "auxiliary/InitialItems.h"

class QCalendarWidget;
class QPushButton;
class SpreadGrid;

// "往来初始化": one opening current-account item in a one-row grid, entered new or changed, for
// the opening-balance window's 往来初始化 sheet. A right click on a cell opens what fills it (the
// account, business-number, item pickers, the calendar); 确定 checks and stores the item, then
// has the sheet rebuilt.
class frmWLCSH : public QDialog {
  Q_OBJECT
  Q_PROPERTY(QString Mode READ Mode WRITE SetMode)

 public:
  explicit frmWLCSH(QWidget* parent = nullptr);
  ~frmWLCSH() override;

  // "New" or "UpDate", as the opener says; whether the item is new follows its hidden id.
  QString Mode() const { return mode_; }
  void SetMode(const QString& mode) { mode_ = mode; }

  // Puts a sheet row's item into the grid and shows the dialog modally; returns when it closes.
  Q_INVOKABLE void ShowForm(const ClsWL& item);

  SpreadGrid* Grid() const { return fpSpread1; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LayOutGrid();
  // Reads the account of cell 1 and opens the item cells it carries; the others close and empty.
  // False, after the core told why, when the chart could not be read: no cell is open then.
  bool ReadAccount();
  void RightClick(int row, int col);
  void PickAccount();
  void PickNumber();
  void PickItem(int dimension);
  void ShowCalendar();
  void HideCalendar();
  void DateClicked(const QDate& date);
  void AmountChanged(int col);
  ModItemLedger::InitialItem ItemInGrid() const;
  void Ok();

  QString mode_;
  ClsWL item_;
  ModItemLedger::AccountFlags flags_;
  bool flagsRead_ = true;  // false while the account in the row could not be read
  QString startDate_;

  SpreadGrid* fpSpread1 = nullptr;
  QCalendarWidget* MonthView1 = nullptr;
  QWidget* calendarRow_ = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;
};
