// The voucher editor's grid events: typing fills the popup list without taking the focus, leaving
// a cell checks it, the "..." button and Ctrl+O open the line-detail dialog, a right click opens
// the pickers.

#include <QApplication>
#include <QLineEdit>

#include "accounts/AccountLookups.h"
#include "accounts/ClsAccount.h"
#include "accounts/ui/frmAccountSelect.h"
#include "data/Amount.h"
#include "data/Messages.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"
#include "vouchers/ModBill.h"
#include "vouchers/ui/frmAssistantCheck.h"
#include "vouchers/ui/frmBillNew.h"
#include "vouchers/ui/EditorPopup.h"

namespace {

using BillNewGridCol = VoucherSheet::Column;

frmBillNew::TemplatePicker& TheTemplatePicker() {
  static frmBillNew::TemplatePicker picker;
  return picker;
}

}  // namespace

void frmBillNew::RegisterTemplatePicker(TemplatePicker picker) { TheTemplatePicker() = std::move(picker); }

void frmBillNew::ConnectGrid() {
  // Enter, Tab and Shift+Tab walk the cells that take input: 1, 2, 4, 5 and the "..." of 6, then
  // the next line; past the last cell the voucher number, before the first the attachments.
  WorkSheet->SetTabWalk(true);
  connect(WorkSheet, &SpreadGrid::movedPastEnd, this, [this](bool forward) {
    if (forward) {
      txtNo->setFocus(Qt::TabFocusReason);
    } else {
      txtAttachment->setFocus(Qt::BacktabFocusReason);
    }
  });
  connect(WorkSheet, &SpreadGrid::focusGained, this, &frmBillNew::OnGridFocusGained);
  connect(WorkSheet, &SpreadGrid::focusLost, this, &frmBillNew::OnGridFocusLost);
  connect(WorkSheet, &SpreadGrid::cellTipRequested, this, &frmBillNew::OnTipRequested);
  connect(WorkSheet, &SpreadGrid::editChange, this, &frmBillNew::OnEditChange);
  connect(WorkSheet, &SpreadGrid::leaveCell, this, &frmBillNew::OnLeaveCell);
  connect(WorkSheet, &SpreadGrid::buttonClicked, this, &frmBillNew::OnButtonClicked);
  connect(WorkSheet, &SpreadGrid::cellRightClicked, this,
          [this](int row, int col, QPoint) { OnRightClicked(row, col); });
  connect(WorkSheet, &SpreadGrid::cellChanged, this, [this](int row, int) {
    lastEditRow_ = row;
    if (!writing_ && Mode() != QLatin1String("CHECK")) isChanged_ = true;
  });
}

bool frmBillNew::HasGridFocus(const QWidget* widget) const {
  return widget && (widget == WorkSheet || WorkSheet->isAncestorOf(widget));
}

QLineEdit* frmBillNew::OpenCellEditor() const {
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  return editor && WorkSheet->isAncestorOf(editor) ? editor : nullptr;
}

// The open cell editor's text goes into the cell, as leaving it would, and the editor closes.
void frmBillNew::CommitOpenEditor() {
  if (!WorkSheet->IsEditing()) return;
  WorkSheet->CommitEdit();
  if (!HasGridFocus(QApplication::focusWidget())) WorkSheet->setFocus(Qt::OtherFocusReason);
}

std::optional<ClsAccount> frmBillNew::AccountOfRow(int row) const {
  const QString code = sheet_->Text(row, BillNewGridCol::kAccountCode).trimmed();
  if (code.isEmpty()) return std::nullopt;
  return ModAccount::GetAccount(code);
}

bool frmBillNew::LineNeedsDetail(int row, EditorCellRules::DetailForm form) const {
  if (!editable_) return false;
  const std::optional<ClsAccount> account = AccountOfRow(row);
  return account && EditorCellRules::NeedsLineDetail(*account, form);
}

// --- typing and leaving -------------------------------------------------------------------------

void frmBillNew::OnEditChange(int row, int col, const QString& text) {
  // The first keystroke over an account code: the cell still holds the line's account.
  if (col == BillNewGridCol::kAccountCode && (!typedAccount_ || typedAccount_->row != row)) {
    typedAccount_ = TypedAccount{row, sheet_->Text(row, col).trimmed()};
  }
  if (headerActive_ || sheet_->RowCount() <= 1 || !editable_) return;
  if (Mode() != QLatin1String("CHECK")) isChanged_ = true;
  lastEditRow_ = row;
  // Typing in the last line gives the voucher a fresh empty line below it.
  if (row == VoucherSheet::LineRows(*sheet_)) DoInsert(VoucherSheet::TotalsRow(*sheet_));
  popupRow_ = row;
  popupCol_ = col;
  // Typing over a taken entry makes the cell's text the user's again, to be judged on leaving.
  popupTaken_ = false;
  const QRect cell = WorkSheet->visualRect(WorkSheet->model()->index(row - 1, col - 1));
  if (col == BillNewGridCol::kAccountCode && !text.isEmpty()) {
    popup_->ShowAccounts(text, cell, WorkSheet);
  } else if (col == BillNewGridCol::kExplanation && !text.trimmed().isEmpty()) {
    popup_->ShowExplanations(text.trimmed(), cell, WorkSheet);
  } else {
    HidePopup();
  }
  // An amount on one side clears the other side of the line.
  writing_ = true;
  if (col == BillNewGridCol::kDebit) sheet_->SetText(row, BillNewGridCol::kCredit, QString());
  if (col == BillNewGridCol::kCredit) sheet_->SetText(row, BillNewGridCol::kDebit, QString());
  writing_ = false;
}

void frmBillNew::OnLeaveCell(int row, int col, int newRow, int, bool* cancel) {
  if (row < 1 || inDialog_) return;
  lastEditRow_ = row;
  const int totals = VoucherSheet::TotalsRow(*sheet_);
  if (row >= totals) return;
  writing_ = true;
  if ((col == BillNewGridCol::kDebit || col == BillNewGridCol::kCredit) &&
      sheet_->Text(row, col) == QLatin1String("0.00")) {
    sheet_->SetText(row, col, QString());
  }
  writing_ = false;
  if (col == BillNewGridCol::kAccountCode) {
    // A code typed in part is completed from the list before it is judged.
    if (popup_->IsShown() && popupCol_ == BillNewGridCol::kAccountCode && newRow > 0 &&
        !sheet_->Text(row, col).trimmed().isEmpty()) {
      ApplyPopupPick();
    }
    const QString code = sheet_->Text(row, col).trimmed();
    if (!code.isEmpty() && !ModAccount::GetAccount(code)) {
      // The cursor stays, and the user hears why: by Enter, Tab or a click alike. The name of the
      // account the line held would read as this code's.
      *cancel = true;
      writing_ = true;
      sheet_->SetText(row, BillNewGridCol::kAccountName, QString());
      writing_ = false;
      inDialog_ = true;
      ModCommon::ShowMsg(QStringLiteral("科目代码：") + code + QStringLiteral("不存在，请重新输入。"), Msg::Exclamation);
      inDialog_ = false;
    } else if (code.isEmpty()) {
      writing_ = true;
      sheet_->SetText(row, BillNewGridCol::kAccountName, QString());
      writing_ = false;
    }
  } else if (col == BillNewGridCol::kExplanation) {
    if (popup_->IsShown() && arrowToList_) ApplyPopupPick();
  }
  if (!*cancel) {
    SettleTypedAccount();
    HidePopup();
    popupTaken_ = false;
  }
  VoucherSheet::UpdateTotals(*sheet_);
  RefreshTotals();
}

// --- the popup list -----------------------------------------------------------------------------

void frmBillNew::HidePopup() {
  if (popup_) popup_->HideAndClear();
  arrowToList_ = false;
}

// The highlighted entry goes into the cell the list serves.
void frmBillNew::ApplyPopupPick() {
  const std::optional<QString> key = popup_->SelectedKey();
  const int row = popupRow_;
  const int col = popupCol_;
  HidePopup();
  if (!key || row < 1 || row >= VoucherSheet::TotalsRow(*sheet_)) return;
  if (col == BillNewGridCol::kExplanation) {
    sheet_->SetText(row, BillNewGridCol::kExplanation, *key);
  } else if (col == BillNewGridCol::kAccountCode) {
    TakeAccount(row, *key);
  }
  popupTaken_ = true;
  isChanged_ = true;
}

// An account clicked once in the list is the one leaving the cell takes: the cell shows it at
// once, code and name, rather than the parent typed beside the line's old name. The line itself
// takes it, with what that asks, only when the cell is left.
void frmBillNew::ShowPopupChoice(const QString& key) {
  const int row = popupRow_;
  if (popupCol_ != BillNewGridCol::kAccountCode || row < 1 || row >= VoucherSheet::TotalsRow(*sheet_)) return;
  writing_ = true;
  if (WorkSheet->IsEditing() && WorkSheet->currentIndex().row() + 1 == row) {
    WorkSheet->ShowInEditor(key);
  } else {
    sheet_->SetText(row, BillNewGridCol::kAccountCode, key);
  }
  sheet_->SetText(row, BillNewGridCol::kAccountName, ModAccount::GetAccountFullName(key));
  writing_ = false;
}

// An account taken into a line, judged against the account the line held before: the one the
// typing began over, else the cell's own (the list over an untyped cell, the pickers).
void frmBillNew::TakeAccount(int row, const QString& code) {
  QString before = sheet_->Text(row, BillNewGridCol::kAccountCode);
  if (typedAccount_ && typedAccount_->row == row) {
    before = typedAccount_->before;
    typedAccount_.reset();
  }
  if (!MayTypeInto()) return;
  writing_ = true;
  const bool amountKept = VoucherSheet::RetypeLineAccount(*sheet_, row, before, code);
  writing_ = false;
  if (amountKept) AskAmountInDialog(row);
}

// The amount a line kept under its new account is typed in the line-detail dialog when that
// account keeps a foreign currency or quantities: the user is told and the dialog opens, once the
// move that took the account is over. A dialog the save opened meanwhile has settled it.
void frmBillNew::AskAmountInDialog(int row) {
  QMetaObject::invokeMethod(
      this,
      [this, row] {
        if (row < 1 || row >= VoucherSheet::TotalsRow(*sheet_) || !editable_ || inDialog_) return;
        const std::optional<ClsAccount> account = AccountOfRow(row);
        if (!account || !EditorCellRules::LacksLineDetail(*sheet_, row, *account)) return;
        const QString prompt = EditorCellRules::AmountInDialogPrompt(*account);
        if (prompt.isEmpty()) return;
        inDialog_ = true;
        ModCommon::ShowMsg(prompt, Msg::Exclamation);
        inDialog_ = false;
        const int amountCol = !Amount::IsZero(sheet_->Value(row, BillNewGridCol::kCredit))
                                  ? int(BillNewGridCol::kCredit)
                                  : int(BillNewGridCol::kDebit);
        RegainGridFocus();
        WorkSheet->SetCurrentCell(row, amountCol);
        OpenLineDetail(row, amountCol);
      },
      Qt::QueuedConnection);
}

// A code typed over a line once it stands (the cell left, the grid left, the voucher saved): the
// line takes it as it would from the list. A code that names no account waits in its cell to be
// mended; an emptied cell leaves the line's details to the next code typed there.
void frmBillNew::SettleTypedAccount() {
  if (!typedAccount_) return;
  const int row = typedAccount_->row;
  const QString code = row >= 1 && row < VoucherSheet::TotalsRow(*sheet_)
                           ? sheet_->Text(row, BillNewGridCol::kAccountCode).trimmed()
                           : QString();
  if (!code.isEmpty() && !ModAccount::GetAccount(code)) return;
  if (!code.isEmpty() && code != typedAccount_->before) TakeAccount(row, code);
  typedAccount_.reset();
}

// When the focus leaves the grid, the account cell last typed must name a leaf account.
void frmBillNew::CheckAccountCell() {
  if (popupCol_ != BillNewGridCol::kAccountCode || popupRow_ < 1 || popupRow_ >= VoucherSheet::TotalsRow(*sheet_))
    return;
  const QString code = sheet_->Text(popupRow_, BillNewGridCol::kAccountCode).trimmed();
  if (code.isEmpty()) return;
  const std::optional<ClsAccount> account = ModAccount::GetAccount(code);
  QString message;
  if (!account && !popupTaken_) {
    message = QStringLiteral("科目代码：") + code + QStringLiteral("不存在，请重新输入。");
  } else if (account && !account->IsLeave()) {
    message = QStringLiteral("请选择最子级科目代码。");
  }
  if (message.isEmpty()) return;
  inDialog_ = true;
  ModCommon::ShowMsg(message, Msg::Exclamation);
  inDialog_ = false;
  WorkSheet->setFocus(Qt::OtherFocusReason);
  WorkSheet->SetCurrentCell(popupRow_, BillNewGridCol::kAccountCode);
}

// Before every toolbar command the active line shows its account's name again.
void frmBillNew::FillAccountName() {
  const int row = WorkSheet->CurrentRow();
  if (row < 1 || row >= VoucherSheet::TotalsRow(*sheet_)) return;
  const QString code = sheet_->Text(row, BillNewGridCol::kAccountCode).trimmed();
  if (code.isEmpty()) return;
  writing_ = true;
  sheet_->SetText(row, BillNewGridCol::kAccountName, ModAccount::GetAccountFullName(code));
  writing_ = false;
}

// --- focus --------------------------------------------------------------------------------------

void frmBillNew::OnGridFocusGained() { SetLineEntries(true); }

// Only a control of this window taking the focus counts as leaving the grid: a dialog or another
// window taking it leaves the line entries and the account cell as they are.
void frmBillNew::OnGridFocusLost() {
  if (!isAncestorOf(QApplication::focusWidget())) return;
  SetLineEntries(false);
  VoucherSheet::UpdateTotals(*sheet_);
  RefreshTotals();
  HidePopup();
  if (!inDialog_) {
    SettleTypedAccount();
    CheckAccountCell();
  }
}

// Tips help only while the voucher may still be typed into.
void frmBillNew::OnTipRequested(int row, int col, QString* tip) {
  const bool lineRow = row >= 1 && row < VoucherSheet::TotalsRow(*sheet_);
  // A tip is no act of the user's: a state that cannot be read shows none, without a word.
  *tip = lineRow && ModBill::IsBillEditable(txtMasterID->text()).value_or(false)
             ? EditorCellRules::CellTip(*sheet_, row, col)
             : QString();
}

// --- buttons, pickers, right click ----------------------------------------------------------------

void frmBillNew::OnButtonClicked(int row, int col) {
  lastEditRow_ = row;
  if (col != BillNewGridCol::kDetailButton || row < 1 || row >= VoucherSheet::TotalsRow(*sheet_)) return;
  const QString code = sheet_->Text(row, BillNewGridCol::kAccountCode);
  if (code.isEmpty()) {
    inDialog_ = true;
    ModCommon::ShowMsg(QStringLiteral("请输入科目代码。"), Msg::Exclamation);
    inDialog_ = false;
    WorkSheet->SetCurrentCell(WorkSheet->CurrentRow(), BillNewGridCol::kAccountCode);
    return;
  }
  if (code.trimmed().isEmpty()) return;
  const std::optional<ClsAccount> account = ModAccount::GetAccount(code.trimmed());
  if (account && EditorCellRules::NeedsLineDetail(*account, EditorCellRules::DetailForm::Button)) {
    // The side that holds an amount; a line with none takes the debit.
    const int amountCol = !Amount::IsZero(sheet_->Value(row, BillNewGridCol::kCredit)) ? int(BillNewGridCol::kCredit)
                                                                                       : int(BillNewGridCol::kDebit);
    OpenLineDetail(row, amountCol);
  }
  // With or without the dialog, the cursor goes on from the button as Tab would.
  WorkSheet->SetCurrentCell(row, BillNewGridCol::kDetailButton);
  WorkSheet->MoveNext();
}

void frmBillNew::OpenLineDetail(int row, int col, const QString& typed) {
  frmAssistantCheck::SetWorksheet(sheet_);
  frmAssistantCheck::SetCurrentRow(row);
  frmAssistantCheck::SetCurrentCol(col);
  frmAssistantCheck::SetFromBillSimple(QString());
  // A stored voucher's own items are left out of the business number's balance.
  frmAssistantCheck::SetBillMasterId(ShowsStoredVoucher() ? ShownId() : 0);
  const QString before = sheet_->Text(row, BillNewGridCol::kAccountName);
  inDialog_ = true;
  const QString text = frmAssistantCheck::ShowForm(this, typed);
  inDialog_ = false;
  writing_ = true;
  sheet_->SetText(row, BillNewGridCol::kAccountName, text);
  writing_ = false;
  if (!text.isEmpty() && text != before) isChanged_ = true;
  VoucherSheet::UpdateTotals(*sheet_);
  RefreshTotals();
  RegainGridFocus();
  WorkSheet->SetCurrentCell(row, col);
}

// Back from a dialog: the window is active again and the typing goes on in the grid.
void frmBillNew::RegainGridFocus() {
  if (!window()->isActiveWindow()) window()->activateWindow();
  WorkSheet->setFocus(Qt::OtherFocusReason);
}

void frmBillNew::PickAccount() {
  const int row = WorkSheet->CurrentRow();
  CommitOpenEditor();
  inDialog_ = true;
  const std::optional<ClsAccount> account = frmAccountSelect::ShowForm(0, this);
  inDialog_ = false;
  RegainGridFocus();
  if (!account) return;
  TakeAccount(row, account->AccountCode());
  isChanged_ = true;
  WorkSheet->SetCurrentCell(row, BillNewGridCol::kAccountCode);
}

void frmBillNew::ApplyTemplate() {
  const TemplatePicker& picker = TheTemplatePicker();
  if (!picker) return;
  const int row = WorkSheet->CurrentRow();
  const int col = WorkSheet->CurrentColumn();
  CommitOpenEditor();
  inDialog_ = true;
  const std::optional<TemplatePick> pick = picker(this);
  inDialog_ = false;
  RegainGridFocus();
  if (!pick) return;
  writing_ = true;
  VoucherSheet::ApplyTemplate(*sheet_, row, col, *pick);
  writing_ = false;
  RefreshTotals();
  isChanged_ = true;
  WorkSheet->SetCurrentCell(row, col + 1);
}

void frmBillNew::OnRightClicked(int row, int col) {
  if (!isEditable_ || !editable_ || !MayTypeInto()) return;
  const int activeRow = WorkSheet->CurrentRow();
  if (WorkSheet->CurrentColumn() == BillNewGridCol::kAccountCode && activeRow >= 1 &&
      activeRow < VoucherSheet::TotalsRow(*sheet_)) {
    const QString code = sheet_->Text(activeRow, BillNewGridCol::kAccountCode);
    if (!ModAccount::GetAccount(code.trimmed())) {
      inDialog_ = true;
      ModCommon::ShowMsg(QStringLiteral("科目代码：") + code + QStringLiteral("不存在，请重新输入。"), Msg::Exclamation);
      inDialog_ = false;
      WorkSheet->SetCurrentCell(activeRow, BillNewGridCol::kAccountCode);
      sheet_->SetText(activeRow, BillNewGridCol::kAccountCode, QString());
      HidePopup();
      return;
    }
  }
  if (row > 0 && row < VoucherSheet::TotalsRow(*sheet_)) {
    WorkSheet->SetCurrentCell(row, col);
    if (col == BillNewGridCol::kExplanation && !EditorCommands::IsYearClosed()) {
      ApplyTemplate();
    } else if (col == BillNewGridCol::kAccountCode && !EditorCommands::IsYearClosed()) {
      PickAccount();
    }
  }
  HidePopup();
}
