/*
 * Gathers the periods, level, currency and hide-zero choice for the account balance table. The
 * constructor creates the controls first and then fills their lists, since the fill methods use
 * the combo pointers. The currency list and currencyCodes_ are filled together and read together
 * in Query, which links them by position. Restore selects by the positions that an earlier Query
 * stored.
 */
#include "books/ui/frmRestSearch.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QPushButton>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

#include <tuple>

#include "widgets/ui/Paper.h"
#include "books/ui/frmRest.h"

frmRestSearch::frmRestSearch(QWidget* parent)
    : BookQueryDialog(QStringLiteral("frmRestSearch"), QStringLiteral("科目余额表查询条件"), parent) {
  std::tie(ComboStartMonth, ComboEndMonth) = AddPeriodRange();

  CmMoney = List("CmMoney", this);
  CmMoney->setMinimumWidth(150);
  auto* money = new QHBoxLayout;
  money->addWidget(BookDialogs::Caption(QStringLiteral("币种："), this));
  money->addWidget(CmMoney);
  money->addStretch(1);
  BelowLevel()->addLayout(money);

  setTabOrder(ComboStartMonth, ComboEndMonth);
  setTabOrder(ComboEndMonth, ComboJC);
  setTabOrder(ComboJC, CmMoney);
  setTabOrder(CmMoney, CheckDisplay);
  setTabOrder(CheckDisplay, cmdConfirm);
  setTabOrder(cmdConfirm, cmdCancel);

  FillLevels();
  FillPeriods();
  FillCurrencies();
}

// With no periods to list, count() - 1 is -1 and the box stays without a selection.
void frmRestSearch::FillPeriods() {
  for (QComboBox* list : {ComboStartMonth, ComboEndMonth}) {
    list->clear();
    for (const int period : Books::BalanceTablePeriods()) list->addItem(QString::number(period));
    // The first period after the last closed one, at both ends.
    list->setCurrentIndex(list->count() - 1);
  }
}

// The first item stands for no single currency and has no entry in currencyCodes_, so the codes
// run one behind the list: item 1 has code 0, item 2 has code 1. Name and code must be added in
// the same pass to keep that offset. If the currencies cannot be read, only the first item
// remains.
void frmRestSearch::FillCurrencies() {
  CmMoney->clear();
  currencyCodes_.clear();
  CmMoney->addItem(QStringLiteral("综合本位币"));
  if (const auto currencies = Books::Currencies()) {
    for (const Books::Currency& currency : *currencies) {
      CmMoney->addItem(currency.Name);
      currencyCodes_ << currency.Code;
    }
  }
  CmMoney->setCurrentIndex(0);
}

QWidget* frmRestSearch::FirstControl() const { return ComboStartMonth; }

Books::BalanceTableQuery frmRestSearch::Query() const {
  Books::BalanceTableQuery query;
  query.ACCJC = ComboJC->currentText().toInt();
  query.ACCJCIndex = ComboJC->currentIndex();
  query.startMonth = ComboStartMonth->currentText().toInt();
  query.StartMonthIndex = ComboStartMonth->currentIndex();
  query.EndMonth = ComboEndMonth->currentText().toInt();
  query.EndMonthIndex = ComboEndMonth->currentIndex();
  query.Display = CheckDisplay->isChecked();
  query.MoneyTypeName = CmMoney->currentText();
  const int money = CmMoney->currentIndex();
  // Item 0 and an index of -1 both give an empty code; with three currencies, item 3 reads at(2),
  // the last code.
  query.BaseMoney = money >= 1 && money <= currencyCodes_.size() ? currencyCodes_.at(money - 1) : QString();
  // The raw position is kept beside the code because Restore selects by position, not by code.
  query.IntMoney = money;
  return query;
}

void frmRestSearch::Restore(const Books::BalanceTableQuery& query) {
  SelectIndex(ComboJC, query.ACCJCIndex);
  SelectIndex(ComboStartMonth, query.StartMonthIndex);
  SelectIndex(ComboEndMonth, query.EndMonthIndex);
  CheckDisplay->setChecked(query.Display);
  SelectIndex(CmMoney, query.IntMoney);
}

// Only the period range can refuse this query; the other choices are passed on as selected.
bool frmRestSearch::Check() {
  return !Refused(Books::CheckPeriodRange(ComboStartMonth->currentText().toInt(), ComboEndMonth->currentText().toInt()));
}

BookWindow* frmRestSearch::MakeBook() { return new frmRest(Query()); }
