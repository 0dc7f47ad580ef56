#pragma once

#include <QStringList>

#include "books/BookQueries.h"
#include "books/ui/BookQueryDialog.h"

class QComboBox;

// "科目余额表查询条件": the periods, level, currency and hide-zero choice of the account balance
// table (frmRest). Every opening builds its lists anew from the open set; the book's return hands
// its choices back through Restore.
class frmRestSearch : public BookQueryDialog {
  Q_OBJECT

 public:
  explicit frmRestSearch(QWidget* parent = nullptr);

  // The choices as the controls hold them.
  Books::BalanceTableQuery Query() const;
  // The book's choices back in the controls, by list position; a position the fresh lists do not
  // have leaves that list on its default.
  void Restore(const Books::BalanceTableQuery& query);

 protected:
  bool Check() override;
  BookWindow* MakeBook() override;
  QWidget* FirstControl() const override;

 private:
  void FillPeriods();
  void FillCurrencies();

  QComboBox* ComboStartMonth = nullptr;
  QComboBox* ComboEndMonth = nullptr;
  QComboBox* CmMoney = nullptr;
  QStringList currencyCodes_;  // the Rat_Code of CmMoney item k + 1
};
