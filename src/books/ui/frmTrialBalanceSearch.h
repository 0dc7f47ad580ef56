#pragma once

#include "books/BookQueries.h"
#include "books/ui/BookQueryDialog.h"

class QDateEdit;

// "试算平衡表查询条件": a start and an end date within the fiscal year, the level and the hide-zero
// choice of the trial balance (frmTrialBalance). The voucher state is not offered: a plain opening
// hands over every voucher (3); the book's return hands its own state back.
class frmTrialBalanceSearch : public BookQueryDialog {
  Q_OBJECT

 public:
  explicit frmTrialBalanceSearch(QWidget* parent = nullptr);

  Books::TrialBalanceQuery Query() const;
  void Restore(const Books::TrialBalanceQuery& query);

 protected:
  bool Check() override;
  BookWindow* MakeBook() override;
  QWidget* FirstControl() const override;
  QWidget* FocusOf(Books::RefusalFocus focus) const override;

 private:
  QDateEdit* DTPickerStartDate = nullptr;
  QDateEdit* DTPickerEndDate = nullptr;
  int billStatus_ = 3;
};
