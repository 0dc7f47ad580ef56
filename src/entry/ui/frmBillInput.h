#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

#include "entry/SmartVoucher.h"

class QCalendarWidget;
class QCloseEvent;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class SpreadGrid;

// "智能凭证输入": one business definition turned straight into one voucher. The user finds the
// business in the tree of business types or by a keyword of its name, checks the date, chooses a
// leaf account on each row, types the amounts (or takes them from the adding machine), may add a
// note, and saves. The rows, their checks and the voucher are the core's (SmartVoucher); the
// window shows and routes. The main window's popup 输入工具 acts on it by name. Coming back to the
// window changes nothing: only opening another business fills the grid anew.
class frmBillInput : public QWidget {
  Q_OBJECT

 public:
  explicit frmBillInput(QWidget* parent = nullptr);
  ~frmBillInput() override;

  // The adding machine's confirmed result: the amount of the active row and the attachment count.
  // True when written; without a row whose amount is typed it is refused with a message.
  Q_INVOKABLE bool TakeCalculatorResult(double value, int entries);
  // 插行 and 删行 of the popup 输入工具, on the active row.
  Q_INVOKABLE void InsertRow();
  Q_INVOKABLE void DeleteRow();

  // Fills the grid with the account rows of the business.
  void DispDetail(const QString& number);
  // 保存(F3).
  void Save();
  // A node of the tree picked as a click picks it.
  void ChooseNode(QTreeWidgetItem* node);
  // 我要找(&Q).
  void Search();

  const SmartVoucher::Entry& Entry() const { return entry_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Build();
  QWidget* BuildSearch();
  QWidget* BuildEntryArea();
  void BuildDateSheet();
  void BuildNoteSheet();
  void BuildWorksheet();
  void Connect();
  void ConnectSheets();
  void BuildTree();

  // Empties the explanation, caption, note and description and hides the entry controls; the
  // rows, the date and the remembered business stay.
  void Reset();
  void ShowEntry(bool shown);
  void SetCaption();
  void LoadBusinessHeader(const QString& number);
  void ShowRows();
  void ShowDescription(int editRow = 0, int editCol = 0, const QString& editText = QString());
  void ShowNoResult();

  // The keyword list.
  void FillKeywordList(const QString& keyword);
  void HideKeywordList();
  void TakeKeyword(QWidget* next);

  // The date sheet and its calendar.
  QString DateText() const;
  void SetDateText(const QString& text);
  void FocusDateCell();
  void ShowCalendar();
  void HideCalendar(bool toDateCell);
  void CheckDateOnLeave();

  // The grid.
  void OnGridEnter();
  void ShowInputTools(int row);
  void FocusCell(const SmartVoucher::Cell& cell);
  // Ends any open cell editor, so that what it holds is in the rows.
  void CommitEdits();
  void AfterSave(const SmartVoucher::SaveResult& result);
  void TellOtherWindows(qint32 masterId);

  bool HandleKey(QWidget* receiver, QKeyEvent* key);

  SmartVoucher::Entry entry_;
  bool saveFlag_ = true;   // false after a refusal that keeps the window open
  bool saving_ = false;    // a save is moving the focus on its own
  bool closing_ = false;
  bool checkingDate_ = false;
  QPoint lastTreePress_;

  QLabel* lblTitle = nullptr;
  QFrame* linTitle = nullptr;
  QGroupBox* frmSearch = nullptr;
  QLabel* lblOpName = nullptr;
  QLineEdit* txtOpName = nullptr;
  QPushButton* cmdSearch = nullptr;
  QListWidget* lstOpName = nullptr;
  QTreeWidget* TreeViewAllInfo = nullptr;
  QGroupBox* frmDispInfo = nullptr;
  QPlainTextEdit* txtNote = nullptr;
  SpreadGrid* fpSpreadDate = nullptr;
  SpreadGrid* spreadNote = nullptr;
  QLabel* Label2 = nullptr;
  SpreadGrid* Worksheet = nullptr;  // objectName "worksheet": the popup 输入工具 finds it so
  QPlainTextEdit* txtShowMessage = nullptr;
  QCalendarWidget* MonthView = nullptr;
  QPlainTextEdit* Text1 = nullptr;
  QPushButton* cmdSave = nullptr;
  QPushButton* cmdClose = nullptr;
};
