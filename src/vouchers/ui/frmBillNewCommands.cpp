// The voucher editor's toolbar: the command state after every change of the shown voucher, and the
// commands behind the entries and the function keys.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QWidget>

#include "accountsets/AccountWrap.h"
#include "data/Messages.h"
#include "data/User.h"
#include "grid/ui/SpreadGrid.h"
#include "grid/ui/frmPrintPreview.h"
#include "report/GridModel.h"
#include "widgets/ui/WindowRegistry.h"
#include "vouchers/BillActions.h"
#include "vouchers/BillPrint.h"
#include "vouchers/ClsBillMaster.h"
#include "vouchers/ModBill.h"
#include "vouchers/ui/frmBillNew.h"
#include "vouchers/ui/EditorPopup.h"

namespace {


// With no current user this falls back to one blank ClsUser, so callers get a reference and need
// no null test. The fallback is static because the reference outlives the call.
const ClsUser& User() {
  static const ClsUser nobody;
  const ClsUser* user = ModCommon::CurrentUser();
  return user ? *user : nobody;
}

}  // namespace

// --- command state ------------------------------------------------------------------------------

void frmBillNew::RefreshCommandState() {
  // The facts come partly from what the boxes show, so the boxes have to be filled before this
  // runs: ShowNavigated and DoSave call ShowBill first.
  const EditorCommands::Facts facts = EditorCommands::Read(Mode(), ShownId(), txtEnter->text(), txtCheck->text(),
                                                           txtEnterDate->date(), User());
  const EditorCommands::State state = EditorCommands::Refresh(facts, toolbar_);
  toolbar_ = state.toolbar;
  // An empty isEditable leaves the pickers' flag as it was; it is a separate switch from
  // `editable`, which locks or opens the header and the grid.
  if (state.isEditable) isEditable_ = *state.isEditable;
  SetEditable(state.editable);
  if (state.moveToFirstCell) WorkSheet->SetCurrentCell(1, VoucherSheet::kExplanation);
  // The line entries are offered only while the grid has the focus.
  if (!HasGridFocus(QApplication::focusWidget())) {
    // This has to come after toolbar_ was replaced above, which would overwrite it, and before
    // ApplyToolbar, which carries it to the actions.
    toolbar_[Entry::Insert].enabled = false;
    toolbar_[Entry::Delete].enabled = false;
  }
  ApplyToolbar();
}

// Copies toolbar_ to the real actions; until it runs, a change in toolbar_ is not visible.
// actions_ and toolbar_.entries are both indexed by the numeric value of Entry, so their order
// must follow the enum.
void frmBillNew::ApplyToolbar() {
  for (int i = 0; i < EditorCommands::kEntryCount; ++i) {
    QAction* action = actions_[size_t(i)];
    const EditorCommands::EntryState& state = toolbar_.entries[size_t(i)];
    if (!EditorCommands::IsSeparator(Entry(i))) {
      action->setText(state.caption);
      action->setToolTip(state.tooltip);
    }
    action->setEnabled(state.enabled);
    action->setVisible(state.visible);
  }
}

// Answers from toolbar_ and not from the QAction, so it already reflects changes ApplyToolbar has
// not shown yet.
bool frmBillNew::Offered(Entry entry) const { return toolbar_[entry].Offered(); }

// Insert and Delete follow the grid's focus, unless the voucher may not be changed.
void frmBillNew::SetLineEntries(bool enabled) {
  // Only a request to enable is checked; a request to disable passes as it is. MayChangeLines is
  // not asked while editable_ is false.
  if (enabled) enabled = editable_ && EditorCommands::MayChangeLines(ShownId());
  toolbar_[Entry::Insert].enabled = enabled;
  toolbar_[Entry::Delete].enabled = enabled;
  ApplyToolbar();
}

// Locks or opens header and grid together and remembers the choice in editable_, which
// SetLineEntries reads later.
void frmBillNew::SetEditable(bool editable) {
  editable_ = editable;
  DllBillType->setEnabled(editable);
  UDAttachement->setVisible(editable);
  const bool assetBill = EditorCommands::IsGDZCBill(ShownId());
  const bool assetNew = gdzcMode_ == QLatin1String("GDZCAdd") || gdzcMode_ == QLatin1String("GDZCCut");
  // The date stays locked on fixed-asset vouchers even when the rest is editable. A stored one is
  // recognised by its id, a new one by gdzcMode_, so both tests are needed.
  txtEnterDate->setEnabled(editable && !assetBill && !assetNew);
  txtNo->setEnabled(editable);
  txtAttachment->setEnabled(editable);
  txtAttachment->setReadOnly(!editable);
  // With NoEditTriggers the user can still move through the cells, but neither typing nor a double
  // click opens an editor.
  WorkSheet->setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                            QAbstractItemView::AnyKeyPressed
                                      : QAbstractItemView::NoEditTriggers);
  const QColor back = editable ? palette().color(QPalette::Base) : palette().color(QPalette::Button);
  for (QWidget* box : {static_cast<QWidget*>(DllBillType), static_cast<QWidget*>(txtAttachment),
                       static_cast<QWidget*>(txtEnterDate), static_cast<QWidget*>(txtNo)}) {
    // Each box starts from its own palette, so only the background role changes.
    QPalette colours = box->palette();
    colours.setColor(QPalette::Base, back);
    box->setPalette(colours);
  }
}

// --- the toolbar --------------------------------------------------------------------------------

void frmBillNew::OnToolbar(Entry entry) {
  // The open cell is committed before anything else, so that the totals and the command itself
  // work from the sheet with the last typed text in it.
  CommitOpenEditor();
  FillAccountName();
  isEditable_ = true;
  HidePopup();
  headerActive_ = true;
  VoucherSheet::UpdateTotals(*sheet_);
  RefreshTotals();
  switch (entry) {
    case Entry::Save:
      // DoSave does not clean the explanations itself, so this has to run before it.
      VoucherSheet::CleanExplanations(*sheet_);
      DoSave();
      break;
    case Entry::NewBill:
      if (Offered(Entry::NewBill)) ClearOrNew();
      break;
    case Entry::DeleteBill: DoDeleteBill(); break;
    case Entry::Print: DoPrint(); break;
    case Entry::Check: DoCheck(); break;
    case Entry::Modify: DoModify(); break;
    case Entry::Close: DoClose(); break;
    case Entry::First:
    case Entry::Previous:
    case Entry::Next:
    case Entry::Last: Navigate(entry); break;
    case Entry::Insert: {
      const int row = WorkSheet->CurrentRow();
      // The blank line goes below the current one: on row 2 this passes 3, and the old row 3 moves
      // down. On the totals row, or in a sheet of at most one row, it passes 1 and the line goes
      // in at the top.
      DoInsert(row != VoucherSheet::TotalsRow(*sheet_) && sheet_->RowCount() > 1 ? row + 1 : 1);
      break;
    }
    case Entry::Delete:
      // Tested before the delete, while the text is still there to be found. DoDelete does not set
      // isChanged_ itself.
      if (VoucherSheet::HasGridText(*sheet_)) isChanged_ = true;
      DoDelete();
      break;
    default: break;
  }
}

// 清除 asks before it drops what is typed; 新建 starts at once.
void frmBillNew::ClearOrNew() {
  // The caption alone decides between the two behaviours, so this text must stay identical to the
  // one EditorCommands sets.
  if (toolbar_[Entry::NewBill].caption != QStringLiteral("清除(F2)")) {
    DoNew(false);
    return;
  }
  if (!VoucherSheet::HasInput(*sheet_)) return;
  inDialog_ = true;
  const int answer =
      ModCommon::ShowMsg(QStringLiteral("确定要清除当前输入吗？"), Msg::YesNo + Msg::Question);
  inDialog_ = false;
  if (answer == Msg::Yes) DoNew(false);
}

// True means the caller may go on: nothing had changed, the user declined to save, or the save
// succeeded. False means a save was wanted and did not go through, and Navigate then stays on the
// voucher.
bool frmBillNew::ConfirmSaveChanges() {
  if (!isChanged_) return true;
  inDialog_ = true;
  const int answer =
      ModCommon::ShowMsg(QStringLiteral("是否保存当前凭证？"), Msg::YesNo + Msg::Question);
  inDialog_ = false;
  if (answer != Msg::Yes) return true;
  return DoSave();
}

// --- lines --------------------------------------------------------------------------------------

void frmBillNew::DoInsert(int row) {
  const int at = row == -1 ? std::max(1, WorkSheet->CurrentRow()) : row;
  writing_ = true;
  // Keeps the new line between row 1 and the totals row: with totals in row 4, a request for 9
  // becomes 4 and appends.
  const int inserted = std::clamp(at, 1, VoucherSheet::TotalsRow(*sheet_));
  VoucherSheet::InsertLine(*sheet_, inserted);
  sheet_->SetRowHidden(VoucherSheet::TotalsRow(*sheet_), true);
  writing_ = false;
  // A line inserted at or above the pending one pushes it down: with the pending account in row 3,
  // inserting at 3 makes it 4, while inserting at 4 leaves it at 3.
  if (typedAccount_ && inserted <= typedAccount_->row) ++typedAccount_->row;
}

void frmBillNew::DoDelete() {
  const int row = WorkSheet->CurrentRow();
  // Only voucher lines can be deleted; rows below 1 and the totals row are left alone.
  if (row < 1 || row >= VoucherSheet::TotalsRow(*sheet_)) return;
  writing_ = true;
  VoucherSheet::DeleteLine(*sheet_, row);
  sheet_->SetRowHidden(VoucherSheet::TotalsRow(*sheet_), true);
  writing_ = false;
  // Deleting the pending line drops its remembered account; deleting one above moves it up, so row
  // 5 becomes 4 after row 2 goes. The reset comes first, and the next test then finds nothing to
  // shift.
  if (typedAccount_ && row == typedAccount_->row) typedAccount_.reset();
  if (typedAccount_ && row < typedAccount_->row) --typedAccount_->row;
  RefreshTotals();
}

// --- saving -------------------------------------------------------------------------------------

bool frmBillNew::DoSave() {
  CommitOpenEditor();
  HidePopup();
  // The typed account is settled before Save reads the sheet.
  SettleTypedAccount();
  RefreshTotals();
  EditorSave::Context context;
  context.mode = Mode();
  context.gdzcMode = gdzcMode_;
  context.showsStoredVoucher = ShowsStoredVoucher();
  // A number the user has not touched since the window wrote it counts as a proposal.
  context.numberProposed = !numberTouched_;
  context.assetOldValue = gdzcOldValue_;
  if (assetCard_) {
    context.assetCardId = assetCard_->id;
    context.assetCardValue = assetCard_->value;
    context.assetDisposal = {assetCard_->cutDate, assetCard_->cutType};
  }
  inDialog_ = true;
  const EditorSave::Result result = EditorSave::Save(*sheet_, ReadHeader(), context);
  inDialog_ = false;
  switch (result.kind) {
    // None of the three failing results resets anything: isChanged_ and the typed text stay, so
    // the user can correct and save again. Only a refusal moves the focus.
    case EditorSave::Result::Kind::Refused:
      if (result.refusal) FocusRefusal(*result.refusal);
      return false;
    case EditorSave::Result::Kind::Declined:
    case EditorSave::Result::Kind::Failed: return false;
    case EditorSave::Result::Kind::Inserted:
    case EditorSave::Result::Kind::Updated: break;
  }
  isChanged_ = false;
  popup_->ReloadExplanations();
  // Sent before DoNew or DoClose below, so directly connected slots run while the window still
  // holds the saved voucher.
  Q_EMIT billSaved(result.masterId);
  const bool inserted = result.kind == EditorSave::Result::Kind::Inserted;
  const bool assetNew = gdzcMode_ == QLatin1String("GDZCAdd") || gdzcMode_ == QLatin1String("GDZCCut");
  bool close = false;
  // A new asset voucher closes the window and any other new one makes room for the next. An
  // updated voucher closes it too, unless the mode is NEW; then it is read back from the store and
  // shown.
  if (inserted) {
    isBillSaved_ = true;
    if (assetNew) {
      close = true;
    } else {
      DoNew(false);
    }
  } else if (Mode() != QLatin1String("NEW")) {
    close = true;
  } else if (const std::optional<ClsBillMaster> bill = ModBill::GetBill(result.masterId)) {
    ShowBill(*bill);
    RefreshCommandState();
  }
  if (close) {
    closeRequested_ = true;
    // The close question's own save lets the question close the window.
    if (!closingAfterSave_) DoClose();
  }
  return true;
}

void frmBillNew::FocusRefusal(const EditorSave::Refusal& refusal) {
  using Focus = EditorSave::Refusal::Focus;
  switch (refusal.focus) {
    case Focus::Cell:
      WorkSheet->setFocus(Qt::OtherFocusReason);
      // A refusal without a row (0 or less) falls back to the current row, and to row 1 when there
      // is none.
      WorkSheet->SetCurrentCell(refusal.row > 0 ? refusal.row : std::max(1, WorkSheet->CurrentRow()), refusal.col);
      break;
    case Focus::DetailDialog:
      WorkSheet->setFocus(Qt::OtherFocusReason);
      WorkSheet->SetCurrentCell(refusal.row, VoucherSheet::kDebit);
      OpenLineDetail(refusal.row, VoucherSheet::kDebit);
      break;
    case Focus::BillType:
      // A disabled box cannot take the focus and a hidden one would take it only once shown, so
      // both are skipped, here and in the cases below.
      if (DllBillType->isVisible() && DllBillType->isEnabled()) DllBillType->setFocus(Qt::OtherFocusReason);
      break;
    case Focus::Number:
      if (txtNo->isVisible() && txtNo->isEnabled()) {
        // The whole number is selected so that typing replaces it.
        txtNo->setFocus(Qt::OtherFocusReason);
        txtNo->selectAll();
      }
      break;
    case Focus::EnterDate:
      if (txtEnterDate->isVisible() && txtEnterDate->isEnabled()) txtEnterDate->setFocus(Qt::OtherFocusReason);
      break;
    case Focus::None: break;
  }
}

// --- paging -------------------------------------------------------------------------------------

void frmBillNew::Navigate(Entry entry) {
  // The question comes before the target is looked up: a save may change the shown voucher, and
  // DoPrevious and DoNext read ShownId only afterwards.
  if (!ConfirmSaveChanges()) return;
  switch (entry) {
    case Entry::First: DoFirst(); break;
    case Entry::Previous: DoPrevious(); break;
    case Entry::Next: DoNext(); break;
    case Entry::Last: DoLast(); break;
    default: break;
  }
  isChanged_ = false;
}

// An empty result, as when there is no further voucher, leaves the window as it is. ShowBill goes
// first because RefreshCommandState reads the boxes it fills.
void frmBillNew::ShowNavigated(const std::optional<ClsBillMaster>& bill) {
  if (!bill) return;
  ShowBill(*bill);
  RefreshCommandState();
}

void frmBillNew::DoFirst() { ShowNavigated(ModBill::GetFirstBill()); }
void frmBillNew::DoPrevious() { ShowNavigated(ModBill::GetPreviousBill(ShownId())); }
void frmBillNew::DoNext() { ShowNavigated(ModBill::GetNextBill(ShownId())); }
void frmBillNew::DoLast() { ShowNavigated(ModBill::GetLastBill()); }

// --- the stored voucher: delete, review, reverse, print, close ------------------------------------

void frmBillNew::DoDeleteBill() {
  // A voucher another copy deleted first is gone all the same: the window leaves it as after a delete.
  const BillActions::Outcome outcome = BillActions::DeleteBill(ShownId());
  if (outcome != BillActions::Outcome::Done && outcome != BillActions::Outcome::Gone) return;
  if (Mode() == QLatin1String("NEW")) {
    DoNew(false);
  } else {
    // Cleared before DoClose, so that the voucher just deleted no longer counts as having unsaved
    // changes.
    isChanged_ = false;
    closeRequested_ = true;
    DoClose();
  }
}

void frmBillNew::DoCheck() {
  // The id is taken once, so the voucher read back below is the one that was reviewed.
  const qint32 id = ShownId();
  const BillActions::ReviewResult result = BillActions::DoCheck(id, User());
  if (result.outcome != BillActions::Outcome::Done) return;
  ShowNavigated(ModBill::GetBill(id));
  isChanged_ = false;
}

void frmBillNew::DoModify() {
  const BillActions::ReverseResult result = BillActions::DoModify(ShownId(), User());
  // The core names the voucher to show next, which need not be the one on screen; 0 or less means
  // there is none and the window stays unchanged.
  if (result.showId <= 0) return;
  ShowNavigated(ModBill::GetBill(result.showId));
  isChanged_ = false;
}

// The voucher as stored, not the grid as typed, on the paper voucher's page layout.
void frmBillNew::DoPrint() {
  // The print sheet is created on the first print, found again by its object name on later ones,
  // and freed with the window as its child.
  auto* sheet = findChild<GridModel*>(QStringLiteral("SheetPrint"));
  if (!sheet) {
    sheet = new GridModel(this);
    sheet->setObjectName(QStringLiteral("SheetPrint"));
  }
  const qint32 id = ShownId();
  if (!ModBill::SetBillPrintData(*sheet, id, lblTitle->text())) return;
  frmPrintPreview::SetSheetPrint(sheet);
  frmPrintPreview::PrintMargin(0.6, 0.4, 0.1, 0.4);
  frmPrintPreview::ShowModal(this);
}

void frmBillNew::DoClose() {
  // close() sends a close event, which closeEvent may refuse, so the window can still be open when
  // this returns.
  if (ModWindows::IsChild(this)) {
    ModWindows::Unload(this);
  } else {
    close();
  }
}
