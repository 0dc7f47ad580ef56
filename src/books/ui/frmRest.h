#pragma once

#include "books/BookQueries.h"
#include "books/ui/BookWindow.h"

class QLabel;

// "科目余额表": the account balance table of the query it was opened with, one row per listed
// account and the "合计" row, computed once while it loads. The caption after the title names the
// currency choice; the period caption the range.
class frmRest : public BookWindow {
  Q_OBJECT

 public:
  explicit frmRest(const Books::BalanceTableQuery& query, QWidget* parent = nullptr);

  const Books::BalanceTableQuery& Query() const { return query_; }

 protected:
  void SetupGrid(GridModel& grid) const override;
  bool Fill(GridModel& grid) override;
  QStringList ExportHeader() const override;
  QString PrintHeader() const override;
  std::function<void()> HandBack() const override;

 private:
  Books::BalanceTableQuery query_;
  QLabel* lblMoneyType = nullptr;
};
