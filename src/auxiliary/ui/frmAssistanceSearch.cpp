/*
 * Asks for the conditions of the auxiliary balance report and builds that report from them.
 * Picking a dimension refills the account list; the period lists are filled at construction, and
 * again from Check when that reading failed. Check validates the four chosen texts, and MakeBook
 * turns the controls into an AuxiliaryChoice for the report. Choice and Restore form a pair: one
 * records list positions beside the query values, the other puts those positions back into a newly
 * built dialog.
 */
#include "auxiliary/ui/frmAssistanceSearch.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <tuple>

#include "auxiliary/AuxiliaryReport.h"
#include "auxiliary/ui/frmAccFZHS.h"
#include "data/Messages.h"

frmAssistanceSearch::frmAssistanceSearch(QWidget* parent)
    : BookQueryDialog(QStringLiteral("frmAssistanceSearch"), QStringLiteral("辅助核算余额表查询条件"), parent) {
  ComboAssistance = List("ComboAssistance", this);
  ComboAccCode = List("ComboAccCode", this);
  ComboAssistance->setMinimumWidth(120);
  ComboAccCode->setMinimumWidth(240);
  auto* dimension = new QHBoxLayout;
  dimension->addWidget(BookDialogs::Caption(QStringLiteral("辅助核算："), this));
  dimension->addWidget(ComboAssistance);
  dimension->addStretch(1);
  Conditions()->addLayout(dimension);
  auto* account = new QHBoxLayout;
  account->addWidget(BookDialogs::Caption(QStringLiteral("会计科目："), this));
  account->addWidget(ComboAccCode, 1);
  Conditions()->addLayout(account);
  std::tie(ComboStartMonth, ComboEndMonth) = AddPeriodRange();

  // The item analysis' date range and voucher status live here unseen; its return sets them.
  DTPickerStartDate = new QDateEdit(this);
  DTPickerStartDate->setObjectName(QStringLiteral("DTPickerStartDate"));
  DTPickerEndDate = new QDateEdit(this);
  DTPickerEndDate->setObjectName(QStringLiteral("DTPickerEndDate"));
  OptionBillStatus = new QButtonGroup(this);
  OptionBillStatus->setObjectName(QStringLiteral("OptionBillStatus"));
  // The ids 0 and 1 are how the loop below finds the buttons again, and how a reader of the group
  // tells which status is checked.
  OptionBillStatus->addButton(new QRadioButton(QStringLiteral("已记账凭证"), this), 0);
  OptionBillStatus->addButton(new QRadioButton(QStringLiteral("全部凭证"), this), 1);
  OptionBillStatus->button(1)->setChecked(true);
  for (QWidget* unseen : {static_cast<QWidget*>(DTPickerStartDate), static_cast<QWidget*>(DTPickerEndDate),
                          static_cast<QWidget*>(OptionBillStatus->button(0)),
                          static_cast<QWidget*>(OptionBillStatus->button(1))}) {
    // These widgets are children of the dialog but sit in no layout, so unless hidden they would
    // appear on top of the other controls.
    unseen->hide();
  }

  HideLevelChoices();
  CheckDisplay->setText(QStringLiteral("金额为零时不显示"));
  CheckDisplay->show();

  setTabOrder(ComboAssistance, ComboAccCode);
  setTabOrder(ComboAccCode, ComboStartMonth);
  setTabOrder(ComboStartMonth, ComboEndMonth);
  setTabOrder(ComboEndMonth, CheckDisplay);
  setTabOrder(CheckDisplay, cmdConfirm);
  setTabOrder(cmdConfirm, cmdCancel);

  ComboAssistance->addItems(Auxiliary::DimensionLabels());
  ComboAssistance->setCurrentIndex(-1);
  // Connected after addItems and setCurrentIndex(-1), because both move the index and would
  // otherwise read the accounts before a dimension is picked.
  connect(ComboAssistance, &QComboBox::currentIndexChanged, this, [this] { FillAccounts(); });
  FillPeriods();
}

QWidget* frmAssistanceSearch::FirstControl() const { return ComboAssistance; }

void frmAssistanceSearch::FillAccounts() {
  // Cleared before the reading, so a failure cannot leave accounts of the previous dimension on
  // offer.
  ComboAccCode->clear();
  // A chart that cannot be read was told and leaves the list empty; Confirm then asks for an account.
  const auto accounts = Auxiliary::ReadReportAccounts(ComboAssistance->currentIndex() + 1);
  if (!accounts) return;
  for (const Auxiliary::ReportAccount& account : *accounts) ComboAccCode->addItem(account.Entry());
}

bool frmAssistanceSearch::FillPeriods() {
  const auto periods = Auxiliary::ReadPeriodChoices();
  periodsUnread_ = !periods;
  if (!periods) {
    ModCommon::ShowInternalError();
    return false;
  }
  // The loop appends without clearing. That holds because FillPeriods runs at construction and
  // then again only after a failed reading, when both lists are still empty.
  for (QComboBox* list : {ComboStartMonth, ComboEndMonth}) {
    for (const int period : *periods) list->addItem(QString::number(period));
    // Both ends start on the last period: with 12 periods the index is 11. An empty list gives -1,
    // which is no selection.
    list->setCurrentIndex(list->count() - 1);
  }
  return true;
}

AuxiliaryChoice frmAssistanceSearch::Choice() const {
  AuxiliaryChoice choice;
  // The dimension number is the list position plus one: the third entry has index 2 and gives 3,
  // and no selection (-1) gives 0.
  choice.mintSort = ComboAssistance->currentIndex() + 1;
  choice.mstrAccCode = Auxiliary::CodeOfEntry(ComboAccCode->currentText());
  choice.mMinRange = ComboStartMonth->currentText();
  choice.mMaxRange = ComboEndMonth->currentText();
  choice.mbFlog = CheckDisplay->isChecked();
  choice.mstrName = ComboAccCode->currentText();
  // The positions are kept beside the texts because Restore selects by position.
  choice.ComboAssistanceIndex = ComboAssistance->currentIndex();
  choice.ComboAccCodeIndex = ComboAccCode->currentIndex();
  choice.ComboStartMonth = ComboStartMonth->currentIndex();
  choice.ComboEndMonth = ComboEndMonth->currentIndex();
  return choice;
}

void frmAssistanceSearch::Restore(const AuxiliaryChoice& choice) {
  SelectIndex(ComboAssistance, choice.ComboAssistanceIndex);
  SelectIndex(ComboAccCode, choice.ComboAccCodeIndex);
  SelectIndex(ComboStartMonth, choice.ComboStartMonth);
  SelectIndex(ComboEndMonth, choice.ComboEndMonth);
  CheckDisplay->setChecked(choice.mbFlog);
}

bool frmAssistanceSearch::Check() {
  // The report runs over the periods chosen; with none read it would run over all of them.
  if (periodsUnread_ && !FillPeriods()) return false;
  const Auxiliary::ConditionFault fault =
      Auxiliary::CheckConditions(ComboAssistance->currentText(), ComboAccCode->currentText(),
                                 ComboStartMonth->currentText(), ComboEndMonth->currentText());
  // A successful second reading in the line above falls through to here, so the newly filled
  // periods are checked in the same pass.
  if (fault == Auxiliary::ConditionFault::None) return true;
  ModCommon::MsgBox(Auxiliary::ConditionMessage(fault), Msg::OKOnly + Msg::Exclamation, QStringLiteral("提示信息"));
  // Focus moves for a missing dimension or account; any other fault leaves it where it was.
  if (fault == Auxiliary::ConditionFault::NoDimension) ComboAssistance->setFocus(Qt::OtherFocusReason);
  if (fault == Auxiliary::ConditionFault::NoAccount) ComboAccCode->setFocus(Qt::OtherFocusReason);
  return false;
}

BookWindow* frmAssistanceSearch::MakeBook() { return new frmAccFZHS(Choice()); }
