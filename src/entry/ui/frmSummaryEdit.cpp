// The voucher template editor: its controls, opening, 保存, 删除 and closing. The grid's events
// are at the end; what they do to the rows is the core's (SummaryRowSet, SummaryEditing).

#include "entry/ui/frmSummaryEdit.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "accounts/ClsAccount.h"
#include "accounts/ui/frmAccountSelect.h"
#include "widgets/KeyFilters.h"
#include "widgets/ui/DialogKeys.h"
#include "widgets/ui/NoPaste.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/TypingLimit.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Messages.h"
#include "entry/SummaryEditing.h"
#include "entry/SummaryStore.h"
#include "entry/ui/SummaryAccountSheet.h"
#include "entry/ui/TemplateTextBox.h"
#include "grid/ui/SpreadGrid.h"
#include "masterdata/ui/RestrictedEdit.h"
#include "report/GridModel.h"

namespace {

namespace SummaryEditCol = SummaryAccountSheet::Col;
using SummaryEditSide = SummaryRowSet::Side;

// Any other mode text counts as a new template, see IsNewMode.
const QString kEdit = QStringLiteral("EDIT");

void SummaryEditWarn(const QString& text) { ModCommon::ShowMsg(text, Msg::OKOnly + Msg::Exclamation); }

}  // namespace

bool frmSummaryEdit::IsSpecialChar(int keyAscii) { return ModCommon::IsSpecialChar(keyAscii); }

frmSummaryEdit::frmSummaryEdit(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmSummaryEdit"));
  setWindowTitle(QStringLiteral("凭证模板"));
  ModCommon::MakeFixedDialog(this);
  Paper::Paint(this);
  Build();
  ConnectGrid();
  // Enter moves on as Tab does; Esc is 关闭.
  ModDialogKeys::Install(this, {});
  // The close keys go through Cancel, so they meet the same questions as the 关闭 button.
  ModDialogKeys::CloseKeys(this, [this] { Cancel(); });
  ModWindows::Register(this);
}

void frmSummaryEdit::Build() {
  lblSmr_Id = Paper::Named(new QLabel(QStringLiteral("模板编号："), this), "lblSmr_Id");
  lblSmr_Conent = Paper::Named(new QLabel(QStringLiteral("模板内容："), this), "lblSmr_Conent");
  for (QLabel* label : {lblSmr_Id, lblSmr_Conent}) Paper::Paint(label);
  txtSmr_Id = Paper::Named(new RestrictedEdit(RestrictedEdit::Keys::AlphaNum, this), "txtSmr_Id");
  ModCommon::LimitTyping(txtSmr_Id, 25);
  ModCommon::RefusePaste(txtSmr_Id);
  txtSmr_Content = Paper::Named(new TemplateTextBox(this), "txtSmr_Content");
  ModCommon::LimitTyping(txtSmr_Content, 30);
  auto* boxes = new QGridLayout;
  boxes->setHorizontalSpacing(6);
  boxes->setVerticalSpacing(8);
  boxes->addWidget(lblSmr_Id, 0, 0);
  boxes->addWidget(txtSmr_Id, 0, 1);
  boxes->addWidget(lblSmr_Conent, 1, 0);
  boxes->addWidget(txtSmr_Content, 1, 1);
  boxes->setColumnStretch(1, 1);

  dgAccount = Paper::Named(new SpreadGrid(this), "dgAccount");
  SummaryAccountSheet::SetUp(dgAccount->Model());
  dgAccount->setToolTip(QStringLiteral("双击显示科目选择界面"));

  cmdSave = ModCommon::MakeRowButton("cmdSave", QStringLiteral("保存(F3)"), this, 88);
  cmdDelete = ModCommon::MakeRowButton("cmdDelete", QStringLiteral("删除(F4)"), this, 88);
  cmdCancel = ModCommon::MakeRowButton("cmdCancel", QStringLiteral("关闭(F12)"), this, 88);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* button : {cmdSave, cmdDelete, cmdCancel}) buttons->addWidget(button);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(10);
  layout->addLayout(boxes);
  layout->addWidget(dgAccount, 1);
  layout->addLayout(buttons);
  setFixedSize(ModCommon::TwipsToPixels(8400), ModCommon::TwipsToPixels(5400));

  setTabOrder(txtSmr_Id, txtSmr_Content);
  setTabOrder(txtSmr_Content, dgAccount);
  setTabOrder(dgAccount, cmdSave);
  setTabOrder(cmdSave, cmdDelete);
  setTabOrder(cmdDelete, cmdCancel);

  connect(cmdSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(cmdDelete, &QPushButton::clicked, this, &frmSummaryEdit::DeleteRow);
  connect(cmdCancel, &QPushButton::clicked, this, &frmSummaryEdit::Cancel);
  // The shortcuts belong to the dialog and work whichever of its controls has the focus. The
  // slot's type is left open because lambdas are passed in.
  const auto key = [this](Qt::Key k, auto slot) {
    auto* shortcut = new QShortcut(QKeySequence(k), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, slot);
  };
  key(Qt::Key_F3, [this] { Save(); });
  // A disabled button stops clicks but not a shortcut of the dialog, so its state is tested here.
  // F3 needs no such test, as 保存 is not disabled in this code.
  key(Qt::Key_F4, [this] {
    if (cmdDelete->isEnabled()) DeleteRow();
  });
}

// --- opening --------------------------------------------------------------------------------------

void frmSummaryEdit::showEvent(QShowEvent* event) {
  // The template is read at the first show and not in the constructor, so the mode and the id have
  // to be set before the dialog is shown.
  Load();
  QDialog::showEvent(event);
}

void frmSummaryEdit::Load() {
  // A dialog gets a show event each time it is shown again; a second load would throw away what
  // the user has entered since.
  if (loaded_) return;
  loaded_ = true;
  if (mode_ == kEdit) {
    // A template that cannot be read opens empty, after the user has been told.
    const StoreLookup<clsSummary> stored = ModSummary::GetSummary(sendId_);
    txtSmr_Id->setText(sendId_);
    // The number of a stored template is fixed while it is edited.
    txtSmr_Id->setEnabled(false);
    txtSmr_Content->setText(stored.found ? stored.found->SummaryContent : QString());
    // Only a failed read ends with an error here. A template that was simply not found gets an
    // empty content and still goes on to its rows.
    if (stored.failed) {
      ModCommon::ShowInternalError();
      rows_.Clear();
      ShowRows(1);
    } else {
      dataList(sendId_);
    }
  } else {
    rows_.Clear();
    ShowRows(1);
  }
  // The text IsModified compares with. It is taken after the box has been filled, or the loaded
  // content itself would count as a change.
  loadedContent_ = txtSmr_Content->text();
  ModColor::SetFormColor(this);
  ModCommon::CenterForm(this);
}

void frmSummaryEdit::dataList(const QString& id) {
  // An open cell editor is closed before the rows are replaced, so its text cannot end up in a row
  // of the newly loaded set.
  CommitOpenEditor();
  if (!rows_.Load(id)) ModCommon::ShowInternalError();
  ShowRows(1);
}

// Writes rows_ into the grid, places the cursor and sets the delete button, so it has to follow
// each change to the set of rows. The column is kept unless it lies before the code column.
void frmSummaryEdit::ShowRows(int currentRow) {
  GridModel& sheet = dgAccount->Model();
  SummaryAccountSheet::Fill(sheet, rows_);
  const int col =
      dgAccount->CurrentColumn() >= SummaryEditCol::kCode ? dgAccount->CurrentColumn() : SummaryEditCol::kCode;
  // The row is brought into the grid's range: 6 in a grid of 4 rows becomes 4, and a count of 0
  // becomes 1. std::clamp requires the upper bound not to be below the lower, so the sheet must
  // have at least one row after Fill.
  dgAccount->SetCurrentCell(std::clamp(currentRow, 1, sheet.RowCount()), col);
  UpdateDeleteButton();
}

void frmSummaryEdit::UpdateDeleteButton() {
  // A row picked since the last load is not stored yet; deleting is for stored rows.
  cmdDelete->setEnabled(rows_.HasStoredRows() && !rows_.HasUnsavedAccounts());
}

bool frmSummaryEdit::IsNewMode() const { return mode_ != kEdit; }

QString frmSummaryEdit::TemplateId() const { return txtSmr_Id->text().trimmed(); }

// True when there is no account, so a true answer is the bad case for the caller.
bool frmSummaryEdit::CheckKM() const { return !rows_.HasAccounts(); }

// The content is compared as text, so a change that was typed back to the loaded wording does not
// count.
bool frmSummaryEdit::IsModified() const {
  return rows_.HasChanges() || txtSmr_Content->text() != loadedContent_;
}

// --- 保存 -----------------------------------------------------------------------------------------

bool frmSummaryEdit::Save() {
  // An amount still being typed is committed first, so that OnCellChanged can hand it to rows_
  // before they are saved.
  CommitOpenEditor();
  // The last field is true only for a template not yet stored. The first save locks the number
  // box, so saving again in a window that stayed open is no longer a new entry, although the mode
  // is unchanged.
  const SummaryEditing::SaveRequest request{txtSmr_Id->text(), txtSmr_Content->text(),
                                            IsNewMode() && txtSmr_Id->isEnabled()};
  const SummaryEditing::SaveResult result = SummaryEditing::Save(request, rows_);
  if (result.Outcome != SummaryEditing::SaveOutcome::Saved) {
    // Whatever was typed stays for another try.
    if (result.Focus == SummaryEditing::Field::Id) txtSmr_Id->setFocus();
    if (result.Focus == SummaryEditing::Field::Content) txtSmr_Content->setFocus();
    return false;
  }
  // From here on Finish answers Accepted, even if the window is closed later by another way.
  savedId_ = request.Id.trimmed();
  loadedContent_ = txtSmr_Content->text();
  txtSmr_Id->setEnabled(false);
  ShowRows(rows_.Count());
  // Sent while the window is still open and before the message, so directly connected receivers
  // have run by the time the user reads it.
  Q_EMIT saved(savedId_);
  dgAccount->setFocus();
  ModCommon::ShowMsg(QStringLiteral("保存成功。"));
  // A new template whose rows cannot be shown (their accounts left the chart) stays open, and a
  // further save updates it.
  if (!IsNewMode() || rows_.HasStoredRows()) Finish();
  // True tells that the template was stored, not that the window has closed.
  return true;
}

// --- 删除 -----------------------------------------------------------------------------------------

void frmSummaryEdit::DeleteRow() {
  CommitOpenEditor();
  const int row = dgAccount->CurrentRow();
  if (row >= 1) dgAccount->SetCurrentCell(row, SummaryEditCol::kCode);
  // Grid rows count from 1 and rows_ from 0, so grid row 3 is index 2. The grid is redrawn only if
  // a row was really deleted.
  if (SummaryEditing::DeleteRow(rows_, row - 1, TemplateId()) == SummaryEditing::DeleteOutcome::Deleted) {
    ShowRows(1);
  }
}

// --- closing --------------------------------------------------------------------------------------

bool frmSummaryEdit::MayClose(const QString& emptyContentText) {
  CommitOpenEditor();
  // In new mode the window closes without a question and what was entered since the last save is
  // dropped.
  if (mode_ != kEdit) return true;
  if (CheckKM()) {
    SummaryEditWarn(QStringLiteral(" 科目代码不能为空！"));
    return false;
  }
  if (!IsModified()) return true;
  // Any answer but Yes lets the window close without storing the changes.
  if (ModCommon::MsgBox(QStringLiteral("是否保存修改?"), Msg::YesNo, QStringLiteral("提示信息")) != Msg::Yes) {
    return true;
  }
  // Tested before Save so that the caller's own wording is shown; Cancel and closeEvent pass
  // different texts.
  if (txtSmr_Content->text().isEmpty()) {
    SummaryEditWarn(emptyContentText);
    txtSmr_Content->setFocus();
    return false;
  }
  // A save that went through has closed the window; one that failed keeps it open.
  Save();
  // True would make the caller run Finish a second time after a successful save.
  return false;
}

void frmSummaryEdit::Cancel() {
  // Does nothing on a hidden window or while Finish is at work, so the user is not asked again
  // during closing.
  if (!isVisible() || finishing_) return;
  if (MayClose(QStringLiteral("模板内容不能为空"))) Finish();
}

// QDialog's own ways to give up a dialog end in reject, so they take the same path. Finish uses
// done and does not come back through here.
void frmSummaryEdit::reject() { Cancel(); }

void frmSummaryEdit::closeEvent(QCloseEvent* event) {
  // A close event that arrives while Finish is inside done has to pass without a question.
  if (finishing_ || !isVisible()) {
    event->accept();
    return;
  }
  if (!MayClose(QStringLiteral("模块内容不能为空"))) {
    event->ignore();
    return;
  }
  // Sets the dialog's answer before the event is accepted.
  Finish();
  event->accept();
}

// The flag is up only while done runs, so that a close event or a Cancel set off by it goes
// through unasked. The answer is Accepted once any save has succeeded, whatever was typed and
// dropped afterwards.
void frmSummaryEdit::Finish() {
  finishing_ = true;
  QDialog::done(savedId_.isEmpty() ? QDialog::Rejected : QDialog::Accepted);
  finishing_ = false;
}

// --- the grid -------------------------------------------------------------------------------------

void frmSummaryEdit::ConnectGrid() {
  dgAccount->SetRowHeadersVisible(false);
  // The account's name takes the width the other columns leave.
  dgAccount->horizontalHeader()->setSectionResizeMode(SummaryEditCol::kName - 1, QHeaderView::Stretch);
  // A double click picks an account; amounts are edited by typing.
  dgAccount->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  dgAccount->setContextMenuPolicy(Qt::NoContextMenu);
  dgAccount->setAcceptDrops(false);
  connect(dgAccount, &SpreadGrid::cellChanged, this, &frmSummaryEdit::OnCellChanged);
  connect(dgAccount, &SpreadGrid::keyDown, this, &frmSummaryEdit::OnKeyDown);
  connect(dgAccount, &SpreadGrid::focusGained, this, &frmSummaryEdit::OnFocusGained);
  // Only the row is tested here; PickAccount itself works on the grid's current row.
  connect(dgAccount, &SpreadGrid::cellDoubleClicked, this, [this](int row, int) {
    if (row >= 1) PickAccount();
  });
  connect(dgAccount, &SpreadGrid::cellTipRequested, this,
          [](int, int, QString* tip) { *tip = QStringLiteral("双击显示科目选择界面"); });
}

void frmSummaryEdit::OnCellChanged(int row, int col) {
  // Amounts are the only cells read back into rows_; accounts reach it through PlacePicked or
  // StoreAccountAtOnce.
  if (col != SummaryEditCol::kDebit && col != SummaryEditCol::kCredit) return;
  const SummaryEditSide side = col == SummaryEditCol::kDebit ? SummaryEditSide::Debit : SummaryEditSide::Credit;
  // A text that is no number gives the cell its old value back.
  rows_.SetAmount(row - 1, side, dgAccount->Model().RawText(row, col));
  // Shows the row's amounts from rows_ again, so the cells hold the accepted values and not the
  // text as typed.
  SummaryAccountSheet::ShowAmounts(dgAccount->Model(), rows_, row);
}

void frmSummaryEdit::OnKeyDown(GridKeyEvent* key) {
  // The modifiers must match exactly, so this catches Ctrl+V alone and no combination with a
  // further key.
  if (key->key == Qt::Key_V && key->modifiers == Qt::ControlModifier) {
    key->swallow = true;
    return;
  }
  if (key->key != Qt::Key_F7) return;
  // F7 is used up even when the cursor is on the key column and no picker opens.
  key->swallow = true;
  if (dgAccount->CurrentColumn() == SummaryEditCol::kId) return;
  PickAccountByF7();
}

void frmSummaryEdit::OnFocusGained() {
  // The cursor never rests on the hidden key column.
  if (dgAccount->CurrentRow() < 1 || dgAccount->CurrentColumn() <= SummaryEditCol::kId) {
    // The row is kept where there is one: row 4 on the key column goes to the code column of row
    // 4, while no row at all becomes row 1.
    dgAccount->SetCurrentCell(std::max(dgAccount->CurrentRow(), 1), SummaryEditCol::kCode);
  }
}

// Visible means that the row's top edge lies in the viewport. At a height of 200 pixels, tops from
// 0 to 199 count, so a row cut off at the bottom is visible, while one scrolled 5 pixels past the
// top, at -5, is not.
bool frmSummaryEdit::HasVisibleCurrentRow() const {
  const int row = dgAccount->CurrentRow();
  if (row < 1) return false;
  const int top = dgAccount->rowViewportPosition(row - 1);
  return top >= 0 && top < dgAccount->viewport()->height();
}

void frmSummaryEdit::PickAccount() {
  CommitOpenEditor();
  // Without a visible current row the picker does not open at all; F7 opens it first and looks at
  // the row afterwards.
  if (!HasVisibleCurrentRow()) return;
  dgAccount->SetCurrentCell(dgAccount->CurrentRow(), SummaryEditCol::kCode);
  const std::optional<ClsAccount> account = frmAccountSelect::ShowForm(0, this);
  if (!account) return;
  PlacePicked(account->AccountCode(), account->AccountName());
}

void frmSummaryEdit::PickAccountByF7() {
  CommitOpenEditor();
  const std::optional<ClsAccount> account = frmAccountSelect::ShowForm(0, this);
  if (!account) return;
  // Tested after the picker has closed. With a visible row the account is only placed and waits
  // for 保存; otherwise it goes to StoreAccountAtOnce under the number in the box.
  if (HasVisibleCurrentRow()) {
    PlacePicked(account->AccountCode(), account->AccountName());
    return;
  }
  if (SummaryEditing::StoreAccountAtOnce(rows_, TemplateId(), account->AccountCode(), account->AccountName())) {
    ShowRows(1);
  }
}

// PlaceAccount is given no row, so the cursor does not decide where the account goes. ShowRows
// then updates the delete button, which stays disabled while an account is unsaved.
void frmSummaryEdit::PlacePicked(const QString& code, const QString& name) {
  SummaryEditing::PlaceAccount(rows_, code, name);
  // Refused or placed, the cursor goes to the blank row for the next account.
  ShowRows(rows_.Count());
}

// Runs before saving, deleting, picking, reloading and closing, so that those steps see the amount
// last typed. Without an open editor the focus is left where it is.
void frmSummaryEdit::CommitOpenEditor() {
  if (!dgAccount->IsEditing()) return;
  dgAccount->CommitEdit();
  dgAccount->setFocus();
}
