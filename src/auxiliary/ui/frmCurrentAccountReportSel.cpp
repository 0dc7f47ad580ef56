/*
 * Gathers the conditions of a current-account statement, checks them and hands them to a new
 * statement window. Choices run in one direction: the account code decides which types are listed,
 * the type decides whether the two id boxes are open, and a change of type empties those boxes.
 * Whoever fills the controls from code must therefore go in the order account, type, ids, as
 * Restore does. The pickers write into the same boxes the user types in, so Confirm reads only the
 * controls. The enabled state of the first id box is part of the data too, since Confirm passes it
 * to the check.
 */
#include "auxiliary/ui/frmCurrentAccountReportSel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "accounts/ui/frmAccountSelect.h"
#include "accountsets/AccountWrap.h"
#include "widgets/ui/DialogKeys.h"
#include "widgets/ui/NoPaste.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/TypingLimit.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "auxiliary/Statement.h"
#include "auxiliary/ui/frmCurrentAccountReport.h"
#include "data/Messages.h"
#include "masterdata/ui/frmClerkSelect.h"
#include "masterdata/ui/frmCustomerSelect.h"
#include "masterdata/ui/frmDepartmentSelect.h"
#include "masterdata/ui/frmProjectSelect.h"
#include "masterdata/ui/RestrictedEdit.h"
#include "platform/Clock.h"

namespace {

QPushButton* PickerButton(const char* name, QWidget* parent) {
  QPushButton* button = ModCommon::MakeRowButton(name, QStringLiteral(".."), parent, 0);
  button->setFixedWidth(28);
  return button;
}

}  // namespace

frmCurrentAccountReportSel::frmCurrentAccountReportSel(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmCurrentAccountReportSel"));
  setWindowTitle(QStringLiteral("往来业务对帐单"));
  ModCommon::MakeFixedDialog(this);
  Paper::Paint(this);

  txtAccCode = Paper::Named(new RestrictedEdit(RestrictedEdit::Keys::Digits, this), "txtAccCode");
  ModCommon::LimitTyping(txtAccCode, 10);
  cmdAccCode = PickerButton("cmdAccCode", this);
  cmbType = Paper::Named(new QComboBox(this), "cmbType");
  cmbType->setMinimumWidth(110);
  txtTypeCode = Paper::Named(new RestrictedEdit(RestrictedEdit::Keys::NoSymbol, this), "txtTypeCode");
  cmdTypeCode = PickerButton("cmdTypeCode", this);
  txtTypeCodeTo = Paper::Named(new RestrictedEdit(RestrictedEdit::Keys::NoSymbol, this), "txtTypeCodeTo");
  cmdTypeCodeTo = PickerButton("cmdTypeCodeTo", this);
  for (QLineEdit* box : {txtAccCode, txtTypeCode, txtTypeCodeTo}) ModCommon::RefusePaste(box);

  auto* frame = Paper::Named(new QGroupBox(QStringLiteral("其他选项"), this), "Frame1");
  Paper::Paint(frame);
  chkBT = Paper::Named(new QCheckBox(QStringLiteral("包括已核销往来业务"), frame), "chkBT");
  Paper::Paint(chkBT);
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->addWidget(chkBT);

  DTPicker1 = Paper::Named(new QDateEdit(this), "DTPicker1");
  DTPicker1->setCalendarPopup(true);
  DTPicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  cmdConfirm = ModCommon::MakeRowButton("cmdConfirm", QStringLiteral("确定(&N)"), this, 0);
  cmdClose = ModCommon::MakeRowButton("cmdClose", QStringLiteral("关闭(F12)"), this, 0);

  const auto field = [this](QWidget* box, QWidget* button) {
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(box, 1);
    row->addWidget(button);
    return row;
  };
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(10);
  grid->addWidget(new QLabel(QStringLiteral("会计科目："), this), 0, 0, Qt::AlignRight);
  grid->addLayout(field(txtAccCode, cmdAccCode), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("核算类别："), this), 0, 2, Qt::AlignRight);
  grid->addWidget(cmbType, 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("核算编号："), this), 1, 0, Qt::AlignRight);
  grid->addLayout(field(txtTypeCode, cmdTypeCode), 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("至："), this), 1, 2, Qt::AlignRight);
  grid->addLayout(field(txtTypeCodeTo, cmdTypeCodeTo), 1, 3);
  grid->setColumnMinimumWidth(1, 150);
  grid->setColumnMinimumWidth(3, 150);

  auto* day = new QHBoxLayout;
  day->addWidget(new QLabel(QStringLiteral("截止日期："), this));
  day->addWidget(DTPicker1);
  day->addStretch(1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdConfirm);
  buttons->addWidget(cmdClose);

  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(10);
  layout->addLayout(grid);
  layout->addWidget(frame);
  layout->addLayout(day);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  setTabOrder(txtAccCode, cmdAccCode);
  setTabOrder(cmdAccCode, cmbType);
  setTabOrder(cmbType, txtTypeCode);
  setTabOrder(txtTypeCode, cmdTypeCode);
  setTabOrder(cmdTypeCode, txtTypeCodeTo);
  setTabOrder(txtTypeCodeTo, cmdTypeCodeTo);
  setTabOrder(cmdTypeCodeTo, chkBT);
  setTabOrder(chkBT, DTPicker1);
  setTabOrder(DTPicker1, cmdConfirm);
  setTabOrder(cmdConfirm, cmdClose);

  // textChanged also fires for setText, so code that sets the account rebuilds the types as typing
  // does, unless it blocks the signal as PickAccount does.
  connect(txtAccCode, &QLineEdit::textChanged, this, &frmCurrentAccountReportSel::RebuildTypes);
  connect(cmbType, &QComboBox::currentIndexChanged, this, &frmCurrentAccountReportSel::TypeChosen);
  connect(cmdAccCode, &QPushButton::clicked, this, &frmCurrentAccountReportSel::PickAccount);
  connect(cmdTypeCode, &QPushButton::clicked, this, [this] { PickId(txtTypeCode); });
  connect(cmdTypeCodeTo, &QPushButton::clicked, this, [this] { PickId(txtTypeCodeTo); });
  connect(cmdConfirm, &QPushButton::clicked, this, &frmCurrentAccountReportSel::Confirm);
  connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
  ModDialogKeys::Install(this, {});
  ModDialogKeys::CloseKeys(this, [this] { reject(); });
  ModWindows::Register(this);

  // Both calls need the finished controls: the ids wait for an account, and the day gets its
  // limits from the account set.
  SetIdsEnabled(false);
  SetDateRange();
  ModCommon::CenterForm(this);
}

// Bounds the day picker by the account set's start date and the latest cut-off of its current
// period, then proposes a day in that period. If the set has no numeric year, today stays as the
// proposal and no bounds are set.
void frmCurrentAccountReportSel::SetDateRange() {
  const ClsAccountWrap& wrap = ModAccountWrap::AccountWrap();
  const QDate today = Platform::Today();
  DTPicker1->setDate(today);
  const QDate start = QDate::fromString(wrap.GetStartDate(), Qt::ISODate);
  bool hasYear = false;
  const int year = wrap.GetYear().toInt(&hasYear);
  if (!hasYear) return;
  const int period = wrap.GetCurrentRange(false);
  const QDate latest = ModItemLedger::LatestCutOff(year, period);
  // Without a readable start, or with one after the latest cut-off, only the upper bound is
  // applied.
  if (start.isValid() && start <= latest) DTPicker1->setDateRange(start, latest);
  else DTPicker1->setMaximumDate(latest);
  // The current period's month of the fiscal year, on today's day where that month has it.
  const int month = std::clamp(period, 1, 12);
  // The clamp above keeps this date valid: period 13, for one, counts as December. In a February
  // of 28 days with today the 31st, min(31, 28) proposes the 28th, where day 31 would give an
  // invalid date.
  const QDate first(year, month, 1);
  DTPicker1->setDate(QDate(year, month, std::min(today.day(), first.daysInMonth())));
}

// Switches both id boxes and their pickers together. Confirm reads the state back from
// txtTypeCode, so the four must not be switched singly.
void frmCurrentAccountReportSel::SetIdsEnabled(bool enabled) {
  for (QWidget* control : {static_cast<QWidget*>(txtTypeCode), static_cast<QWidget*>(cmdTypeCode),
                           static_cast<QWidget*>(txtTypeCodeTo), static_cast<QWidget*>(cmdTypeCodeTo)}) {
    control->setEnabled(enabled);
  }
}

// Lists the types that the typed account allows and leaves none selected, so that the user has to
// choose one. It runs on each change of the account text, so a half-typed code is looked up as
// well.
void frmCurrentAccountReportSel::RebuildTypes() {
  // A chart that cannot be read lists no type; 确定 tells why.
  const std::optional<QStringList> types = ModItemLedger::StatementTypesOf(txtAccCode->text());
  // addItems on an emptied combo box selects its first entry, which would run TypeChosen and wipe
  // the ids; the blocker holds that back until the index is -1 again.
  const QSignalBlocker quiet(cmbType);
  cmbType->clear();
  cmbType->setEnabled(true);
  if (types) cmbType->addItems(*types);
  cmbType->setCurrentIndex(-1);
  SetIdsEnabled(types.has_value());
}

// Ids belong to one type, so those of the previous type are dropped. Dimension 0 has no items to
// pick from and closes the boxes.
void frmCurrentAccountReportSel::TypeChosen() {
  txtTypeCode->clear();
  txtTypeCodeTo->clear();
  SetIdsEnabled(ModItemLedger::StatementDimensionOf(cmbType->currentText()) != 0);
}

void frmCurrentAccountReportSel::PickAccount() {
  const std::optional<ClsAccount> chosen = frmAccountSelect::ShowForm(2, this);
  if (!chosen) return;
  // With the signal blocked the list is built once, by the direct call below, which also runs when
  // the picked code equals the text already there.
  const QSignalBlocker quiet(txtAccCode);
  txtAccCode->setText(chosen->AccountCode());
  RebuildTypes();
}

// Serves both ends of the range: the chosen type's dimension selects the picker (1 customer, 2
// department, 3 clerk, 4 project), and only the id goes into the given box.
void frmCurrentAccountReportSel::PickId(QLineEdit* box) {
  std::optional<QString> id;
  switch (ModItemLedger::StatementDimensionOf(cmbType->currentText())) {
    case 1:
      if (const auto item = frmCustomerSelect::ShowForm(this)) id = item->CustomerID();
      break;
    case 2:
      if (const auto item = frmDepartmentSelect::ShowForm(this)) id = item->DepartmentID();
      break;
    case 3:
      if (const auto item = frmClerkSelect::ShowForm(this)) id = item->ClerkID();
      break;
    case 4:
      if (const auto item = frmProjectSelect::ShowForm(this)) id = item->ProjectID();
      break;
    default: return;
  }
  if (id) box->setText(*id);  // a cancelled picker leaves the box as it was
}

void frmCurrentAccountReportSel::Restore(const Conditions& c) {
  txtAccCode->setText(c.accCode);
  RebuildTypes();  // also when the account is the one already shown
  // findText gives -1 for a type the account does not list, which leaves nothing selected.
  cmbType->setCurrentIndex(cmbType->findText(c.bType));
  // RebuildTypes left the index at -1, so setting -1 again emits no signal; the direct call
  // settles the id boxes in that case too. It must come before the ids are written, because it
  // clears them.
  TypeChosen();
  txtTypeCode->setText(c.typeCode);
  txtTypeCodeTo->setText(c.typeCodeTo);
  chkBT->setChecked(c.disp);
  // An invalid day keeps the one SetDateRange proposed.
  if (c.range.isValid()) DTPicker1->setDate(c.range);
}

// Completes a half-filled range, has the choice checked, and only then creates the window. A
// refusal leaves the dialog open with its controls filled.
bool frmCurrentAccountReportSel::Confirm() {
  const bool idsEnabled = txtTypeCode->isEnabled();
  // One id alone is a range of that one item.
  if (idsEnabled && txtTypeCode->text().isEmpty() != txtTypeCodeTo->text().isEmpty()) {
    // Exactly one box is empty here: an empty first box and 005 in the second become 005 to 005.
    // Two empty boxes are left for the check to judge.
    if (txtTypeCode->text().isEmpty()) txtTypeCode->setText(txtTypeCodeTo->text());
    else txtTypeCodeTo->setText(txtTypeCode->text());
  }
  const ModItemLedger::StatementFault fault = ModItemLedger::CheckStatementChoice(
      {txtAccCode->text(), cmbType->currentText(), cmbType->count(), idsEnabled, txtTypeCode->text(),
       txtTypeCodeTo->text()});
  // This fault ends without a message box here; the others below show their text and move the
  // focus.
  if (fault == ModItemLedger::StatementFault::Told) return false;
  if (fault != ModItemLedger::StatementFault::None) {
    ModCommon::MsgBox(ModItemLedger::StatementFaultMessage(fault), Msg::OKOnly + Msg::Exclamation,
                      QStringLiteral("提示信息"));
    // Faults not named below put the focus on the account box.
    QWidget* focus = txtAccCode;
    if (fault == ModItemLedger::StatementFault::NoType) focus = cmbType;
    if (fault == ModItemLedger::StatementFault::NoId || fault == ModItemLedger::StatementFault::IdOrder)
      focus = txtTypeCode;
    focus->setFocus(Qt::OtherFocusReason);
    return false;
  }
  // The statement is built once, when the window loads, so all six values have to be set before
  // Open.
  auto* report = new frmCurrentAccountReport;
  report->setAccCode(txtAccCode->text());
  report->setBType(cmbType->currentText());
  // "(全部)" hands over no ids, whatever the boxes held.
  const bool all = ModItemLedger::StatementDimensionOf(cmbType->currentText()) == 0;
  report->setTypeCode(all ? QString() : txtTypeCode->text());
  report->setTypeCodeTo(all ? QString() : txtTypeCodeTo->text());
  report->setDisp(chkBT->isChecked());
  report->setRange(DTPicker1->date());
  // Hides the dialog before the statement window opens.
  accept();
  BookWindow::Open(report);
  return true;
}
