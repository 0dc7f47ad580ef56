/*
 * Asks for the conditions of a ledger and creates the window that shows it. The mode decides which
 * book is made and whether a second account code can be entered. Check may complete the two codes
 * and writes them back into the boxes, and MakeBook reads the boxes again, so a detail ledger
 * needs Check to have run first. Query and Restore are counterparts that carry the conditions out
 * of the dialog and back in. ShowFor runs the dialog with given conditions, and OpenForRow does so
 * for the account in a grid row.
 */
#include "books/ui/frmDetailSearch.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <tuple>

#include "accounts/ClsAccount.h"
#include "accounts/ui/frmAccountSelect.h"
#include "accountsets/AccountWrap.h"
#include "widgets/TabManager.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/TypingLimit.h"
#include "widgets/ui/WindowRegistry.h"
#include "books/ui/frmCurrency.h"
#include "books/ui/frmDetail.h"
#include "books/ui/frmQuantity.h"
#include "data/Messages.h"
#include "masterdata/ui/RestrictedEdit.h"
#include "report/GridModel.h"

namespace {

// Auto-default is off so that Enter in a code box does not open the account selection.
QPushButton* Picker(const char* name, QWidget* parent) {
  auto* button = new QPushButton(QStringLiteral("..."), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  button->setFixedWidth(28);
  return button;
}

}  // namespace

frmDetailSearch::frmDetailSearch(QWidget* parent)
    : BookQueryDialog(QStringLiteral("frmDetailSearch"), QStringLiteral("账本查询条件"), parent) {
  HideLevelChoices();
  // Comes first, because FillPeriods and SetMode write to the controls created here.
  Build();
  FillPeriods();
  SetMode(mode_);
}

void frmDetailSearch::Build() {
  DTPickerSelectedDate = new QDateEdit(this);
  DTPickerSelectedDate->setObjectName(QStringLiteral("DTPickerSelectedDate"));
  DTPickerSelectedDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  DTPickerSelectedDate->setCalendarPopup(true);
  auto* dateRow = new QHBoxLayout;
  dateRow->addWidget(BookDialogs::Caption(QStringLiteral("日期定位："), this));
  dateRow->addWidget(DTPickerSelectedDate);
  dateRow->addStretch(1);
  Conditions()->addLayout(dateRow);

  // The first box takes digits; typed or pasted, a code is a number.
  txtAccCode = new QLineEdit(this);
  txtAccCode->setObjectName(QStringLiteral("txtAccCode"));
  // Accepts 0 to 12 digits, so the box may also be left empty.
  txtAccCode->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,12}")), txtAccCode));
  ModCommon::LimitTyping(txtAccCode, 12);
  txtAccCode->setFixedWidth(110);
  // Lets eventFilter see the F7 key while this box has the focus.
  txtAccCode->installEventFilter(this);
  cmdSelectAccCode = Picker("cmdSelectAccCode", this);
  lblAccTo = new QLabel(QStringLiteral("至"), this);
  lblAccTo->setObjectName(QStringLiteral("lblAccTo"));
  // The last box refuses pasting (keys, middle button, drops) and has no context menu; the
  // clipboard itself is left alone.
  txtAccCodeTo = new RestrictedEdit(RestrictedEdit::Keys::NoSymbol, this);
  txtAccCodeTo->setObjectName(QStringLiteral("txtAccCodeTo"));
  ModCommon::LimitTyping(txtAccCodeTo, 12);
  txtAccCodeTo->setFixedWidth(110);
  cmdSelectAccCodeTo = Picker("cmdSelectAccCodeTo", this);
  auto* codeRow = new QHBoxLayout;
  codeRow->setSpacing(4);
  codeRow->addWidget(BookDialogs::Caption(QStringLiteral("会计科目："), this));
  codeRow->addWidget(txtAccCode);
  codeRow->addWidget(cmdSelectAccCode);
  codeRow->addSpacing(6);
  codeRow->addWidget(lblAccTo);
  codeRow->addSpacing(6);
  codeRow->addWidget(txtAccCodeTo);
  codeRow->addWidget(cmdSelectAccCodeTo);
  codeRow->addStretch(1);
  Conditions()->addLayout(codeRow);

  std::tie(ComboStartMonth, ComboEndMonth) = AddPeriodRange();

  auto* status = new QGroupBox(QStringLiteral("凭证状态"), this);
  status->setObjectName(QStringLiteral("Frame2"));
  Paper::Paint(status);
  optAll = new QRadioButton(QStringLiteral("全部凭证"), status);
  optAll->setObjectName(QStringLiteral("OptionBillStatus1"));
  optPosted = new QRadioButton(QStringLiteral("已记账凭证"), status);
  optPosted->setObjectName(QStringLiteral("OptionBillStatus0"));
  // The default stands for BillStatus 3 in Query.
  optAll->setChecked(true);
  auto* statusRow = new QHBoxLayout(status);
  statusRow->addWidget(optAll);
  statusRow->addSpacing(16);
  statusRow->addWidget(optPosted);
  statusRow->addStretch(1);
  Conditions()->addWidget(status);

  connect(cmdSelectAccCode, &QPushButton::clicked, this, [this] { PickFirst(true); });
  connect(cmdSelectAccCodeTo, &QPushButton::clicked, this, [this] { PickLast(); });

  // Each call puts its second control right after its first, so the chain has to run in reading
  // order down to the buttons. A control added to the dialog needs its own link here.
  setTabOrder(DTPickerSelectedDate, txtAccCode);
  setTabOrder(txtAccCode, cmdSelectAccCode);
  setTabOrder(cmdSelectAccCode, txtAccCodeTo);
  setTabOrder(txtAccCodeTo, cmdSelectAccCodeTo);
  setTabOrder(cmdSelectAccCodeTo, ComboStartMonth);
  setTabOrder(ComboStartMonth, ComboEndMonth);
  setTabOrder(ComboEndMonth, optAll);
  setTabOrder(optAll, optPosted);
  setTabOrder(optPosted, cmdConfirm);
  setTabOrder(cmdConfirm, cmdCancel);
}

// Both lists get the same periods and start on the last one: with periods 1 to 5, index 4 is
// selected and shows 5. An empty list gives index -1, which is no selection.
void frmDetailSearch::FillPeriods() {
  const std::vector<int> periods = Books::LedgerPeriods();
  for (QComboBox* list : {ComboStartMonth, ComboEndMonth}) {
    list->clear();
    for (const int period : periods) list->addItem(QString::number(period));
    // The current period at both ends.
    list->setCurrentIndex(list->count() - 1);
  }
  const QDate latest = Books::LedgerDefaultDate();
  const QDate start = QDate::fromString(ModAccountWrap::AccountWrap().GetStartDate(), Qt::ISODate);
  // The limits are set only when both dates are valid and in order; otherwise the picker keeps the
  // range it had. The date set next is the upper limit, so it fits the range.
  if (start.isValid() && latest.isValid() && start <= latest) DTPickerSelectedDate->setDateRange(start, latest);
  if (latest.isValid()) DTPickerSelectedDate->setDate(latest);
}

void frmDetailSearch::SetMode(const QString& mode) {
  mode_ = mode;
  // Only the detail ledger runs over a range of accounts. In the other modes the last code's
  // controls are hidden, but the box keeps its text and Query still reads it.
  const bool range = Books::LedgerModeOf(mode_) == Books::LedgerMode::Detail;
  for (QWidget* control : {static_cast<QWidget*>(lblAccTo), static_cast<QWidget*>(txtAccCodeTo),
                           static_cast<QWidget*>(cmdSelectAccCodeTo)}) {
    control->setVisible(range);
  }
}

QWidget* frmDetailSearch::FirstControl() const { return txtAccCode; }

// Gives the radio button in force, so that the focus can move there after an account is picked
// without changing the choice.
QRadioButton* frmDetailSearch::CheckedStatus() const { return optPosted->isChecked() ? optPosted : optAll; }

void frmDetailSearch::PickFirst(bool filtered) {
  // From "...": only the accounts the book can show; from F7 every account (the checks follow).
  int searchtype = 0;
  if (filtered) {
    const Books::LedgerMode mode = Books::LedgerModeOf(mode_);
    // Currency selects 3 and quantity 4; the detail ledger keeps 0, the same value the F7 key
    // uses.
    searchtype = mode == Books::LedgerMode::Currency ? 3 : mode == Books::LedgerMode::Quantity ? 4 : 0;
  }
  // Empty when the user picks nothing; the code typed so far then stays and the focus returns to
  // its box.
  const std::optional<ClsAccount> account = frmAccountSelect::ShowForm(searchtype, this);
  if (!account) {
    txtAccCode->setFocus();
    return;
  }
  txtAccCode->setText(account->AccountCode());
  CheckedStatus()->setFocus();
}

void frmDetailSearch::PickLast() {
  // Always unfiltered, as this button is shown only for the detail ledger.
  const std::optional<ClsAccount> account = frmAccountSelect::ShowForm(0, this);
  if (!account) {
    txtAccCodeTo->setFocus();
    return;
  }
  txtAccCodeTo->setText(account->AccountCode());
  CheckedStatus()->setFocus();
}

// Acts on the release of F7 in the first code box and returns true, so the event goes no further.
// Without a choice the box is left as it was. Unlike the "..." button, this does not move the
// focus to the voucher status.
bool frmDetailSearch::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtAccCode && event->type() == QEvent::KeyRelease &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_F7) {
    const std::optional<ClsAccount> account = frmAccountSelect::ShowForm(0, this);
    if (account) txtAccCode->setText(account->AccountCode());
    return true;
  }
  return BookQueryDialog::eventFilter(watched, event);
}

// Collects the conditions as they stand in the controls, unchecked. AccountRange stays empty here;
// MakeBook fills it for the detail ledger. The periods are stored both as numbers, for the ledger,
// and as list indexes, for Restore.
Books::LedgerQuery frmDetailSearch::Query() const {
  Books::LedgerQuery query;
  query.Mode = mode_;
  query.SelectedDate = DTPickerSelectedDate->date().toString(Qt::ISODate);
  query.AccCode = txtAccCode->text();
  const bool currency = Books::LedgerModeOf(mode_) == Books::LedgerMode::Currency;
  query.acccodeto = currency ? txtAccCodeTo->text().trimmed() : txtAccCodeTo->text();
  query.startMonth = ComboStartMonth->currentText().toInt();
  query.StartMonthIndex = ComboStartMonth->currentIndex();
  query.EndMonth = ComboEndMonth->currentText().toInt();
  query.EndMonthIndex = ComboEndMonth->currentIndex();
  // 2 stands for posted vouchers only, 3 for all; Restore reads the same two values.
  query.BillStatus = optPosted->isChecked() ? 2 : 3;
  return query;
}

// Values that do not fit are skipped, so the dialog's defaults survive: an unreadable date leaves
// the picker alone, and a BillStatus other than 2 or 3, such as the 0 from OpenForRow, leaves the
// radio buttons alone.
void frmDetailSearch::Restore(const Books::LedgerQuery& query) {
  SetMode(query.Mode);
  txtAccCode->setText(query.AccCode);
  txtAccCodeTo->setText(query.acccodeto);
  const QDate date = QDate::fromString(query.SelectedDate, Qt::ISODate);
  if (date.isValid()) DTPickerSelectedDate->setDate(date);
  SelectIndex(ComboStartMonth, query.StartMonthIndex);
  SelectIndex(ComboEndMonth, query.EndMonthIndex);
  if (query.BillStatus == 2) optPosted->setChecked(true);
  if (query.BillStatus == 3) optAll->setChecked(true);
}

// Returns true when the book may be made. Otherwise it shows the refusal's text, if it has one,
// then clears and focuses the boxes the refusal names.
bool frmDetailSearch::Check() {
  Books::LedgerChoice choice;
  choice.Mode = Books::LedgerModeOf(mode_);
  choice.Code = txtAccCode->text();
  choice.CodeTo = txtAccCodeTo->text();
  choice.StartMonth = ComboStartMonth->currentText().toInt();
  choice.EndMonth = ComboEndMonth->currentText().toInt();
  const std::optional<Books::LedgerRefusal> refusal = Books::CheckLedgerChoice(choice);
  // The write-back happens before the refusal is looked at, so the user sees the completed codes
  // in either case. MakeBook depends on it, as it takes the range from the boxes.
  if (choice.Mode == Books::LedgerMode::Detail) {
    // One filled box filled the other.
    txtAccCode->setText(choice.Code);
    txtAccCodeTo->setText(choice.CodeTo);
  }
  if (!refusal) return true;
  // A refusal without a text was told where the check failed to read.
  if (!refusal->Text.isEmpty()) ModCommon::MsgBox(refusal->Text, Msg::OKOnly + Msg::Exclamation, QStringLiteral("提示信息"));
  if (refusal->ClearCode) txtAccCode->clear();
  // isVisibleTo asks whether the box would show with the dialog, so its text is cleared only in
  // the mode that offers it.
  if (refusal->ClearCodeTo && txtAccCodeTo->isVisibleTo(this)) txtAccCodeTo->clear();
  if (refusal->Focus == Books::LedgerFocus::Code) txtAccCode->setFocus();
  if (refusal->Focus == Books::LedgerFocus::CodeTo) txtAccCodeTo->setFocus();
  return false;
}

// Creates the window without a parent and hands it to the caller. The currency and quantity books
// return at once with the single code; only the detail ledger goes on to build a range.
BookWindow* frmDetailSearch::MakeBook() {
  Books::LedgerQuery query = Query();
  switch (Books::LedgerModeOf(mode_)) {
    case Books::LedgerMode::Currency:
      return new frmCurrency(query);
    case Books::LedgerMode::Quantity:
      return new frmQuantity(query);
    case Books::LedgerMode::Detail:
      break;
  }
  query.Mode = Books::LedgerModeName(Books::LedgerMode::Detail);
  // The accounts frmDetail will page through. An empty range is allowed there and shows as an
  // empty ledger.
  query.AccountRange = Books::BuildAccountRange(txtAccCode->text(), txtAccCodeTo->text(), query.startMonth, query.EndMonth);
  // The detail ledger comes up alone: every other child window is minimised.
  ModTabManager::SetChildrenState(ModTabManager::StateMinimized);
  return new frmDetail(query);
}

// The dialog lives on the stack and exec blocks until it is closed. Unregistering it before the
// return keeps the window registry from holding a pointer to a destroyed dialog. The title is set
// after construction because it depends on the query's mode.
void frmDetailSearch::ShowFor(const Books::LedgerQuery& query) {
  frmDetailSearch dialog(ModWindows::FindLoaded(QStringLiteral("frmMain")));
  const QString title = Books::LedgerTitle(Books::LedgerModeOf(query.Mode));
  dialog.setWindowTitle(title);
  dialog.lblTip->setText(title);
  dialog.Restore(query);
  dialog.exec();
  ModWindows::Unregister(&dialog);
}

// Rows count from 1 and column 1 holds the account code. A row outside the grid or one without a
// code opens nothing.
void frmDetailSearch::OpenForRow(const GridModel& grid, int row) {
  if (row < 1 || row > grid.RowCount()) return;
  const QString code = grid.Text(row, 1).trimmed();
  if (code.isEmpty()) return;
  Books::LedgerQuery query;
  query.AccCode = code;
  // The periods, the date and the status keep the dialog's defaults.
  query.StartMonthIndex = -1;
  query.EndMonthIndex = -1;
  query.BillStatus = 0;
  ShowFor(query);
}
