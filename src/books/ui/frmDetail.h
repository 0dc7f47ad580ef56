#pragma once

#include "books/LedgerQueries.h"
#include "books/ui/BookWindow.h"
#include "books/ui/VoucherDrill.h"

class QLabel;
class QPushButton;

// "明细账": the ledger of one leaf account at a time, paging through the query's accounts with
// "第一 (F5)", "上一 (F6)", "下一 (F7)" and "最末 (F8)" and the counter i/n. Cash and bank accounts
// (1001, 1002) show the day journal, every other account the month ledger. A double-click on a
// line opens its voucher; the print takes every account of the query, each on its own pages.
class frmDetail : public BookWindow {
  Q_OBJECT

 public:
  explicit frmDetail(const Books::LedgerQuery& query, QWidget* parent = nullptr);

  const Books::LedgerQuery& Query() const { return query_; }
  // 1-based position of the account shown; 0 with an empty range.
  int CurrentIndex() const { return current_; }
  QString AccountLabel() const;

  Q_INVOKABLE void DoFirst();
  Q_INVOKABLE void DoPrevious();
  Q_INVOKABLE void DoNext();
  Q_INVOKABLE void DoLast();
  // Opens the voucher of the row's line; other rows open nothing.
  void OpenVoucherOf(int row);
  QWidget* VoucherWindow() const { return drill_.Editor(); }

  // 打印预览(&P): every account of the query, one after the other.
  void DoPrint() override;

 protected:
  void SetupGrid(GridModel& grid) const override;
  bool Fill(GridModel& grid) override;
  void AfterFill() override;
  QStringList ExportHeader() const override;
  QString ExportTitle() const override;
  int ExportColumns() const override { return 8; }
  QString PrintHeader() const override;
  std::function<void()> HandBack() const override;

 private:
  void ShowIndex(int index);
  void SetPaging();
  // Builds the ledger of range position `index` into `grid`; false after telling the user.
  bool BuildAccount(int index, GridModel& grid, int* position);

  Books::LedgerQuery query_;
  int current_ = 0;
  int position_ = 0;
  VoucherDrill drill_{true};
  QLabel* Label1 = nullptr;
  QLabel* LabelACCName = nullptr;
  QPushButton* cmdAccountFirst = nullptr;
  QPushButton* cmdAccountPrevious = nullptr;
  QPushButton* cmdAccountNext = nullptr;
  QPushButton* cmdAccountEnd = nullptr;
  QLabel* lblAccountAmount = nullptr;
};
