/*
 * Edits one business definition in a fixed-size dialog: its number, content and kind in boxes, its
 * accounts in a grid. The dialog starts as a new definition, and ShowDefinition turns it into a
 * change of a stored one by filling it and setting mode_ and svcId_. The rows live in the grid's
 * model, so inserting, deleting, picking an account and saving commit an open cell editor before
 * they touch it. Save gathers boxes and rows into one state, lets ServiceChecks judge it and
 * stores the service carried by the verdict. The dialog closes as accepted only after a successful
 * store.
 */
#include "entry/ui/frmServiceEdit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "accounts/AccountLookups.h"
#include "accounts/ClsAccount.h"
#include "accounts/ui/frmAccountSelect.h"
#include "widgets/ui/DialogKeys.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Messages.h"
#include "entry/Service.h"
#include "entry/ServiceChecks.h"
#include "entry/ServiceSheet.h"
#include "entry/ui/ServiceWidgets.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"

namespace {

namespace ServiceEditCol = ServiceChecks::Col;
using ServiceEditField = ServiceChecks::Focus::Field;

// Any other value of mode_, including the initial one, counts as a new definition in Save.
const QString kServiceEditUpdate = QStringLiteral("Update");
using ServiceWidgets::Button;
using ServiceWidgets::kBackground;

QLabel* ServiceEditCaption(const QString& text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(buddy);
  Paper::Paint(label, kBackground);
  return label;
}

}  // namespace

frmServiceEdit::frmServiceEdit(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmServiceEdit"));
  setWindowTitle(QStringLiteral("新增业务"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Paper::Paint(this, kBackground);
  Build();
  ConnectGrid();
  ModColor::SetFormColor(this);
  ModWindows::Register(this);
}

// Shorthand for the grid's own model, returned by reference: writes through it change the grid
// directly.
GridModel& frmServiceEdit::Sheet() { return fpSpread1->Model(); }

void frmServiceEdit::Build() {
  txtSvcID = Paper::Named(new QLineEdit(this), "txtSvcID");
  txtSvcContent = Paper::Named(new QLineEdit(this), "txtSvcContent");
  ComboBillType = Paper::Named(new QComboBox(this), "ComboBillType");
  ComboBillType->addItems(ServiceChecks::KindLabels());
  // No kind is chosen beforehand. The index stays at -1 until the user picks one, and Save passes
  // it on to the checks as it is.
  ComboBillType->setCurrentIndex(-1);
  auto* boxes = new QGridLayout;
  boxes->setHorizontalSpacing(6);
  boxes->setVerticalSpacing(8);
  boxes->addWidget(ServiceEditCaption(QStringLiteral("业务编号："), txtSvcID, this), 0, 0);
  boxes->addWidget(txtSvcID, 0, 1);
  boxes->addWidget(ServiceEditCaption(QStringLiteral("业务类型："), ComboBillType, this), 0, 3);
  boxes->addWidget(ComboBillType, 0, 4);
  boxes->addWidget(ServiceEditCaption(QStringLiteral("业务内容："), txtSvcContent, this), 1, 0);
  boxes->addWidget(txtSvcContent, 1, 1, 1, 4);
  // A number is short: its box leaves room before the kind, which keeps to the right edge.
  txtSvcID->setMaximumWidth(ModCommon::TwipsToPixels(3000));
  ComboBillType->setFixedWidth(ModCommon::TwipsToPixels(1500));
  // Column 2 has no box in the first row and takes up the spare width. The content box spans
  // columns 1 to 4 and so covers it.
  boxes->setColumnStretch(2, 1);

  fpSpread1 = Paper::Named(new SpreadGrid(this), "fpSpread1");
  ServiceSheet::SetUpEditor(fpSpread1->Model());

  cmdInsertRow = Button("cmdInsertRow", QStringLiteral("插行(F9)"), this);
  cmdDeleteRow = Button("cmdDeleteRow", QStringLiteral("删行(F10)"), this);
  cmdSave = Button("cmdSave", QStringLiteral("保存(F3)"), this);
  cmdCancel = Button("cmdCancel", QStringLiteral("关闭(F12)"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdInsertRow);
  buttons->addWidget(cmdDeleteRow);
  buttons->addStretch(1);
  buttons->addWidget(cmdSave);
  buttons->addWidget(cmdCancel);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(10);
  layout->addLayout(boxes);
  layout->addWidget(fpSpread1, 1);
  layout->addLayout(buttons);
  setFixedSize(ModCommon::TwipsToPixels(10800), ModCommon::TwipsToPixels(6000));

  setTabOrder(txtSvcID, ComboBillType);
  setTabOrder(ComboBillType, txtSvcContent);
  setTabOrder(txtSvcContent, fpSpread1);
  setTabOrder(fpSpread1, cmdInsertRow);
  setTabOrder(cmdInsertRow, cmdDeleteRow);
  setTabOrder(cmdDeleteRow, cmdSave);
  setTabOrder(cmdSave, cmdCancel);

  // The -1 asks DoInsert to use the current row.
  connect(cmdInsertRow, &QPushButton::clicked, this, [this] { DoInsert(-1); });
  connect(cmdDeleteRow, &QPushButton::clicked, this, &frmServiceEdit::DoDelete);
  connect(cmdSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Ties a function key to an action for the whole dialog, so it works from the boxes as well as
  // from the grid. The shortcut belongs to the dialog and goes with it.
  const auto key = [this](Qt::Key k, auto slot) {
    auto* shortcut = new QShortcut(QKeySequence(k), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, slot);
  };
  key(Qt::Key_F3, [this] { Save(); });
  key(Qt::Key_F9, [this] { DoInsert(-1); });
  key(Qt::Key_F10, [this] { DoDelete(); });
  key(Qt::Key_F12, [this] { reject(); });
  // Enter in a box moves on as Tab does; the grid walks its own cells.
  for (QWidget* box : std::initializer_list<QWidget*>{txtSvcID, txtSvcContent, ComboBillType}) {
    box->installEventFilter(this);
  }
}

void frmServiceEdit::ConnectGrid() {
  fpSpread1->SetRowHeadersVisible(true);
  fpSpread1->horizontalHeader()->setSectionResizeMode(ServiceEditCol::kAccName - 1, QHeaderView::Stretch);
  fpSpread1->setContextMenuPolicy(Qt::NoContextMenu);
  fpSpread1->setToolTip(QStringLiteral("在科目代码上单击鼠标右键选择科目"));
  connect(fpSpread1, &SpreadGrid::keyDown, this, &frmServiceEdit::OnKeyDown);
  connect(fpSpread1, &SpreadGrid::leaveCell, this, [this](int row, int col, int newRow, int newCol, bool*) {
    // The name is looked up when the cursor really leaves the code cell, for the row being left
    // and not the one entered. A leave that ends on the same cell is ignored.
    if (col == ServiceEditCol::kAccCode && (newRow != row || newCol != col))
      ServiceSheet::ShowAccountName(Sheet(), row);
  });
  connect(fpSpread1, &SpreadGrid::cellRightClicked, this,
          [this](int row, int col, QPoint) { PickAccount(row, col); });
}

bool frmServiceEdit::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && ModCommon::IsEnterKey(static_cast<QKeyEvent*>(event)->key())) {
    // An open drop-down list takes its own Enter.
    const auto* combo = qobject_cast<QComboBox*>(watched);
    // Line edits give a null combo and go straight on to Tab. Returning true also keeps Enter from
    // reaching the dialog, where Qt would hand it to a default button.
    if (!combo || !combo->view()->isVisible()) {
      ModSendKey::SendTab(this);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void frmServiceEdit::OnKeyDown(GridKeyEvent* key) {
  if (!ModCommon::IsEnterKey(key->key)) return;
  // The grid is told to drop the key, because the move to the next cell is made here.
  key->swallow = true;
  fpSpread1->MoveNext();
}

// --- filling ---------------------------------------------------------------------------------------

void frmServiceEdit::ShowDefinition(const ClsService& service) {
  txtSvcID->setText(service.ID);
  txtSvcContent->setText(service.Content);
  // Kinds count from 1 and list entries from 0: kind 2 selects index 1. A kind of 0 or one past
  // the end of the list selects nothing instead of a wrong entry.
  ComboBillType->setCurrentIndex(service.BillType >= 1 && service.BillType <= ComboBillType->count()
                                     ? service.BillType - 1
                                     : -1);
  ServiceSheet::FillRows(Sheet(), service);
  // The number identifies the stored definition, so it is locked for a change. svcId_ keeps its
  // own copy for the update.
  txtSvcID->setEnabled(false);
  setWindowTitle(QStringLiteral("修改业务"));
  svcId_ = service.ID;
  mode_ = kServiceEditUpdate;
}

// --- rows ------------------------------------------------------------------------------------------

void frmServiceEdit::DoInsert(int row) {
  CommitOpenEditor();
  // With no current row the position falls back to 1, which lets the first row be added to an
  // empty grid.
  const int before = row == -1 ? fpSpread1->CurrentRow() : row;
  ServiceSheet::InsertRow(Sheet(), before >= 1 ? before : 1);
}

void frmServiceEdit::DoDelete() {
  CommitOpenEditor();
  const int row = fpSpread1->CurrentRow();
  // Without rows there is nothing to delete.
  if (row < 1 || row > Sheet().RowCount()) return;
  // Redrawing is held back while the row is removed and must be switched on again afterwards, or
  // the grid would stay frozen.
  Sheet().SetRedraw(false);
  Sheet().DeleteRows(row);
  Sheet().SetRedraw(true);
}

void frmServiceEdit::PickAccount(int row, int col) {
  if (row < 1) return;
  CommitOpenEditor();
  // A right click moves the cursor in every column, but only the code column goes on to open the
  // account chooser.
  fpSpread1->SetCurrentCell(row, col);
  if (col != ServiceEditCol::kAccCode) return;
  const std::optional<ClsAccount> account = frmAccountSelect::ShowForm(0, this);
  // Closing the chooser without an account leaves the row as it was.
  if (!account) return;
  Sheet().SetText(row, ServiceEditCol::kAccCode, account->AccountCode());
  // The name is written along with the code, since the cursor has not left the cell and the
  // leaveCell handler has not run.
  Sheet().SetText(row, ServiceEditCol::kAccName, ModAccount::GetAccountFullName(account->AccountCode()));
}

// --- 保存 ------------------------------------------------------------------------------------------

bool frmServiceEdit::Save() {
  // The rows are read from the model below, so a value still being typed has to be in it by then.
  CommitOpenEditor();
  ServiceChecks::EditorState state;
  state.IsNew = mode_ != kServiceEditUpdate;
  state.Number = txtSvcID->text();
  state.Content = txtSvcContent->text();
  state.KindIndex = ComboBillType->currentIndex();
  state.Rows = ServiceSheet::ReadRows(Sheet());
  state.ActiveRow = fpSpread1->CurrentRow();
  // The checks get these two database questions as functions and do not call them by name.
  const ServiceChecks::Lookups lookups{ModService::IsServiceIDFree, ModAccount::AccountExists};
  const ServiceChecks::Verdict verdict = ServiceChecks::CheckSave(state, lookups);
  if (verdict.Refused) {
    const ServiceChecks::Refusal& refusal = *verdict.Refused;
    // An internal failure is reported without moving the focus, as no field is to blame.
    if (refusal.Internal) {
      ModCommon::ShowInternalError();
      return false;
    }
    ModCommon::ShowMsg(refusal.Message, Msg::OKOnly + Msg::Exclamation);
    switch (refusal.Where.Where) {
      case ServiceEditField::Number:
        txtSvcID->setFocus();
        break;
      case ServiceEditField::Content:
        txtSvcContent->setFocus();
        break;
      case ServiceEditField::Kind:
        ComboBillType->setFocus();
        break;
      case ServiceEditField::Grid:
        FocusCell(refusal.Where.Row, refusal.Where.Column);
        break;
      case ServiceEditField::None:
        break;
    }
    return false;
  }
  // The update is addressed by the number remembered at loading, not by the text in the box.
  const bool stored = state.IsNew ? ModService::InsertService(verdict.Service)
                                  : ModService::UpdateService(svcId_, verdict.Service);
  if (!stored) {
    // Everything typed stays for another try.
    ModCommon::ShowMsg(QStringLiteral("保存失败。"), Msg::OKOnly + Msg::Exclamation);
    return false;
  }
  ModCommon::ShowMsg(QStringLiteral("保存成功。"), Msg::OKOnly + Msg::Information);
  // Closing comes last: every earlier exit returns false and keeps the dialog open.
  accept();
  return true;
}

void frmServiceEdit::FocusCell(int row, int col) {
  // The grid gets the focus even when the row does not exist, as in an empty grid; only the cursor
  // move depends on it.
  fpSpread1->setFocus();
  if (row >= 1 && row <= Sheet().RowCount()) fpSpread1->SetCurrentCell(row, col);
}

// Moves text from an open cell editor into the model and gives the focus back to the grid. Without
// an open editor it does nothing, so callers need not ask first.
void frmServiceEdit::CommitOpenEditor() {
  if (!fpSpread1->IsEditing()) return;
  fpSpread1->CommitEdit();
  fpSpread1->setFocus();
}
