/*
 * Collects a start date, an end date, the level and the hide-zero choice for the trial balance.
 * The constructor sets default dates and fills the levels; Restore may then replace them with
 * those of an earlier query. The voucher state has no control: it travels from Restore to Query
 * through billStatus_. Check compares the dates with each other's picker values and the start date
 * of the open account set, and FocusOf names the picker to return to after a refusal.
 */
#include "books/ui/frmTrialBalanceSearch.h"

#include <QBoxLayout>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "accountsets/AccountWrap.h"
#include "widgets/ui/DialogKeys.h"
#include "widgets/ui/Paper.h"
#include "books/ui/frmTrialBalance.h"

namespace {

QDateEdit* TrialBalanceSearchPicker(const char* name, QWidget* parent) {
  auto* picker = new QDateEdit(parent);
  picker->setObjectName(QString::fromLatin1(name));
  // The popup has to be enabled here, because calendarWidget() returns null without it and the
  // constructor connects to that widget.
  picker->setCalendarPopup(true);
  picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  picker->setMinimumWidth(130);
  return picker;
}

}  // namespace

frmTrialBalanceSearch::frmTrialBalanceSearch(QWidget* parent)
    : BookQueryDialog(QStringLiteral("frmTrialBalanceSearch"), QStringLiteral("试算平衡表查询条件"), parent) {
  auto* frame = new QGroupBox(QStringLiteral("会计期间"), this);
  frame->setObjectName(QStringLiteral("Frame1"));
  Paper::Paint(frame);
  DTPickerStartDate = TrialBalanceSearchPicker("DTPickerStartDate", frame);
  DTPickerEndDate = TrialBalanceSearchPicker("DTPickerEndDate", frame);
  auto* dates = new QGridLayout(frame);
  dates->addWidget(BookDialogs::Caption(QStringLiteral("开始日："), frame), 0, 0);
  dates->addWidget(DTPickerStartDate, 0, 1);
  dates->addWidget(BookDialogs::Caption(QStringLiteral("结束日："), frame), 1, 0);
  dates->addWidget(DTPickerEndDate, 1, 1);
  dates->setColumnStretch(2, 1);
  Conditions()->addWidget(frame);

  // This order also decides where a picked day leads, since the calendar handler moves on by
  // sending a Tab: from the start date to the end date, then to the level.
  setTabOrder(DTPickerStartDate, DTPickerEndDate);
  setTabOrder(DTPickerEndDate, ComboJC);
  setTabOrder(ComboJC, CheckDisplay);
  setTabOrder(CheckDisplay, cmdConfirm);
  setTabOrder(cmdConfirm, cmdCancel);
  // Picking a day moves on, as closing the calendar with a key would.
  for (QDateEdit* picker : {DTPickerStartDate, DTPickerEndDate}) {
    // The zero timer delays the Tab until the event loop runs again, after the calendar has dealt
    // with the click. Passing this as context drops the call if the dialog is destroyed first.
    connect(picker->calendarWidget(), &QCalendarWidget::clicked, this,
            [this] { QTimer::singleShot(0, this, [this] { ModSendKey::SendTab(this); }); });
  }

  const auto [first, last] = Books::TrialBalanceDefaultDates();
  DTPickerStartDate->setDate(first);
  DTPickerEndDate->setDate(last);
  FillLevels();
}

QWidget* frmTrialBalanceSearch::FirstControl() const { return DTPickerStartDate; }

// A null result means that the refusal belongs to neither date picker.
QWidget* frmTrialBalanceSearch::FocusOf(Books::RefusalFocus focus) const {
  if (focus == Books::RefusalFocus::StartDate) return DTPickerStartDate;
  if (focus == Books::RefusalFocus::EndDate) return DTPickerEndDate;
  return nullptr;
}

Books::TrialBalanceQuery frmTrialBalanceSearch::Query() const {
  Books::TrialBalanceQuery query;
  query.stDate = DTPickerStartDate->date();
  query.EndDate = DTPickerEndDate->date();
  query.ACCJC = ComboJC->currentText().toInt();
  query.ACCJCIndex = ComboJC->currentIndex();
  query.Display = CheckDisplay->isChecked();
  // Taken from the field, so it is 3 unless Restore has set another state.
  query.BillStatus = billStatus_;
  return query;
}

// States 0 to 3 are kept, while -1 or 4 becomes 3. An invalid date is skipped, which leaves the
// picker on the default set by the constructor.
void frmTrialBalanceSearch::Restore(const Books::TrialBalanceQuery& query) {
  SelectIndex(ComboJC, query.ACCJCIndex);
  // A state the options do not know leaves "全部凭证".
  billStatus_ = query.BillStatus >= 0 && query.BillStatus <= 3 ? query.BillStatus : 3;
  if (query.stDate.isValid()) DTPickerStartDate->setDate(query.stDate);
  if (query.EndDate.isValid()) DTPickerEndDate->setDate(query.EndDate);
  CheckDisplay->setChecked(query.Display);
}

// The set's start date is stored as text and is read in ISO form, year first; text that does not
// parse gives an invalid QDate, which is passed on as it is.
bool frmTrialBalanceSearch::Check() {
  const QDate setStart = QDate::fromString(ModAccountWrap::AccountWrap().GetStartDate(), Qt::ISODate);
  return !Refused(Books::CheckTrialBalanceDates(DTPickerStartDate->date(), DTPickerEndDate->date(), setStart));
}

BookWindow* frmTrialBalanceSearch::MakeBook() { return new frmTrialBalance(Query()); }
