#pragma once

#include "books/BookQueries.h"
#include "books/ui/BookWindow.h"

// "试算平衡表": balance at the start date, movement to the end date and balance at the end date of
// every account down to the chosen level, with the "合计" row over the level-1 accounts.
class frmTrialBalance : public BookWindow {
  Q_OBJECT

 public:
  explicit frmTrialBalance(const Books::TrialBalanceQuery& query, QWidget* parent = nullptr);

  const Books::TrialBalanceQuery& Query() const { return query_; }

 protected:
  void SetupGrid(GridModel& grid) const override;
  bool Fill(GridModel& grid) override;
  QStringList ExportHeader() const override;
  QString PrintHeader() const override;
  std::function<void()> HandBack() const override;

 private:
  Books::TrialBalanceQuery query_;
};
