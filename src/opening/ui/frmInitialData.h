#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <vector>

#include "assets/GLInfo.h"
#include "opening/ItemOpenings.h"
#include "opening/LockedCells.h"
#include "opening/OpeningSheets.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class SpreadGrid;

// "初始数据录入": the opening balances of a set under preparation, typed sheet by sheet. The sheet
// list offers each currency, "-数量-", "-试算平衡表-" and "综合本位币"; one grid shows at a time.
// Figures typed are checked by the grid, recalculated by the core's edit rules while typing, and
// stored in the opening row when the cursor leaves the row. 汇总 rolls every parent up.
class frmInitialData : public QWidget {
  Q_OBJECT
  // True from loading to unloading; the main window refuses 导入 and 删除初始余额 meanwhile.
  Q_PROPERTY(bool IsInitialFormOpen MEMBER isInitialFormOpen_)
  // A warning shown in red over the first sheet (the per-item window sets and empties it).
  Q_PROPERTY(QString StrInfo MEMBER strInfo_)
  // Set by the chart's editors: the next activation rebuilds the list and refills the sheets.
  Q_PROPERTY(bool NeedRefresh MEMBER needRefresh_)
  // Set by the asset card editor when it closes.
  Q_PROPERTY(bool ShowGDZCSpread MEMBER showGDZCSpread_)
  // Set by the main window's 手工录入 each time; choosing the sheet shown again runs the switch.
  Q_PROPERTY(bool IsOpen MEMBER isOpen_)
  // True while the per-item window opened from the first sheet is open; that window clears it.
  Q_PROPERTY(bool isfrmcheckAccountBalanceOpen MEMBER checkWindowOpen_)
  // Figures on screen that no summarise has stored yet (typed, or card sums put into the first
  // sheet): ending the program or leaving the set closes the window first, and its close stores
  // them.
  Q_PROPERTY(bool IsChanged READ IsChanged)

 public:
  explicit frmInitialData(QWidget* parent = nullptr);
  ~frmInitialData() override;

  // Rebuilds the sheet list and shows the first entry.
  void RefreshCombo();
  // The sheet switch (also the list's own event).
  void ComboSpreadList_Click();
  // Saves the rows typed, removes the rows of accounts no longer in the chart (on the first
  // sheet and 综合本位币), and rolls every parent up. True when everything was stored.
  // `withAmountSheet` also stores the first sheet's rows while another sheet is shown (closing and
  // the trial balance), so that card sums put there reach the opening rows.
  bool DoSummary(bool showMessages, bool withAmountSheet = false);
  // Figures typed and not yet summarised, those still in a cell editor included.
  bool IsChanged() const;

  // The sheet shown and its grid.
  Opening::SheetKind ShownKind() const;
  SpreadGrid* ShownGrid() const;
  // The opening period of the set (start month − 1).
  int Period() const { return period_; }

  // The window became the active child window.
  Q_INVOKABLE void OnActivated();

  void cmdSave_Click();
  void cmdCopyData_Click();
  void cmdPrint_Click();

  // The 往来初始化 sheet: rebuilt from the stored opening items (the item dialog calls it after
  // storing one); 修改 and 删除 are offered exactly when there is an item.
  Q_INVOKABLE void SetSpread6Data();
  void newCmd_Click();
  void editCmd_Click();
  void delCmd_Click();

  // The 固定资产 sheet: rebuilt from the stored cards (the card editor calls it after a save),
  // and the card sums written into the first sheet's 1501 and 1502 rows.
  Q_INVOKABLE void SetSpread5Data();
  // The card editor is open: the asset buttons and the sheet list wait for it to close.
  Q_INVOKABLE void SetButtonEnabledFalse();
  Q_INVOKABLE void SetButtonEnabledTrue();
  void cmdAdd_Click();
  void cmdUpdate_Click();
  void cmdDelete_Click();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Sheet {
    SpreadGrid* grid = nullptr;
    std::vector<Opening::SheetRowFacts> facts;
    int pendingRow = 0;    // a row typed into and not stored yet
    int highlighted = 0;   // the row shown highlighted
  };

  void BuildControls();
  QWidget* BuildItemButtons();
  QWidget* BuildAssetButtons();
  void OnAssetDoubleClick();
  void OpenCardEditor(const QString& mode, const QString& caption, const QString& code);
  // The card sums into the first sheet's asset rows, whichever sheet it holds.
  void SetGDZCAccountRows();
  void ConnectGrid(Sheet& sheet, Opening::SheetKind kind);
  Sheet& SheetOf(Opening::SheetKind kind);
  const Sheet& SheetOf(Opening::SheetKind kind) const;
  Opening::SheetKind GridKind(const SpreadGrid* grid) const;
  void ShowGrid(SpreadGrid* grid);
  bool Fill(Opening::SheetKind kind, const QString& ratCode);
  void FillTrialBalance();

  // The grid events.
  void OnEdit(Opening::SheetKind kind, int row, int col, const QString* typed);
  void OnLeaveCell(Opening::SheetKind kind, int row, int newRow, bool* cancel);
  void OnFocusLost(Opening::SheetKind kind);
  void OnDoubleClick(Opening::SheetKind kind, int row);
  // A key typed into a cell that takes none: the first time for each reason, the user learns why
  // and where to type instead.
  void OnTypedIntoLocked(Opening::SheetKind kind, int row, int col);
  void ApplyItemsOutcome(Opening::SheetKind kind, const QString& code, const Opening::ItemsOutcome& outcome);
  // The per-item check of the whole set, its warning kept in StrInfo and shown.
  void ShowItemCheck();
  void ShowInfoLine();
  void MoveHighlight(Sheet& sheet, int newRow);
  void PlainRow(Sheet& sheet, int row);

  // Stores the row typed into on the sheet shown, the editor's text included. False, after
  // "保存出错！", when it could not be stored: the row stays pending.
  bool CommitPending();
  bool SaveRow(Opening::SheetKind kind, int row);

  QLabel* lblTip_ = nullptr;
  QFrame* linSep_ = nullptr;
  QComboBox* ComboSpreadList_ = nullptr;
  QLabel* LabelInfo_ = nullptr;
  QWidget* PictureCmd1_ = nullptr;
  QPushButton* cmdSave_ = nullptr;
  QPushButton* cmdCopyData_ = nullptr;
  QPushButton* cmdPrint_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
  SpreadGrid* fpSpread5_ = nullptr;
  QWidget* PictureCmd2_ = nullptr;
  QPushButton* cmdAdd_ = nullptr;
  QPushButton* cmdUpdate_ = nullptr;
  QPushButton* cmdDelete_ = nullptr;
  ModGLInfo::CardList glInfoColl_;
  SpreadGrid* fpSpread6_ = nullptr;
  QWidget* PictureCmd3_ = nullptr;
  QPushButton* newCmd_ = nullptr;
  QPushButton* editCmd_ = nullptr;
  QPushButton* delCmd_ = nullptr;
  std::array<Sheet, 4> sheets_{};  // fpSpread1 (amount and combined), 2 (foreign), 3 (quantity), 4 (trial)

  std::vector<Opening::SheetEntry> entries_;
  std::vector<int> levelLengths_;
  int period_ = 0;
  int shownIndex_ = -1;

  bool isInitialFormOpen_ = false;
  QString strInfo_;
  bool needRefresh_ = false;
  bool showGDZCSpread_ = false;
  bool isOpen_ = false;
  bool checkWindowOpen_ = false;

  QString lastSheet_;
  int lastIndex_ = -1;
  double rate_ = 0;
  bool amountStale_ = false;
  bool quantityStale_ = false;
  bool foreignStale_ = false;
  bool firstActivate_ = false;
  bool summarising_ = false;
  bool switching_ = false;
  bool closed_ = false;
  bool summaryDue_ = false;
  QString unbalancedAccount_;
};
