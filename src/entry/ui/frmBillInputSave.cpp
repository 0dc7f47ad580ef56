// The smart voucher entry window's commands: 保存(F3) and what follows a save, the question asked
// on closing, and the input tools (the adding machine's hand-back, 插行, 删行).

#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMetaObject>
#include <cmath>

#include "widgets/ui/MainWindowPort.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Amount.h"
#include "data/Messages.h"
#include "entry/SmartVoucherSheet.h"
#include "entry/ui/frmBillInput.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"

namespace {

namespace BillInputSaveCol = SmartVoucherSheet::Col;
using Outcome = SmartVoucher::SaveResult::Outcome;

constexpr int kBillInputSaveNoteCell = 2;

// The open editor of the grid hands its text to the cell and closes.
void CommitEditor(SpreadGrid* grid) {
  if (!grid->IsEditing()) return;
  grid->CommitEdit();
  grid->setFocus(Qt::OtherFocusReason);
}

}  // namespace

// --- 保存(F3) -------------------------------------------------------------------------------------

void frmBillInput::CommitEdits() {
  saving_ = true;
  for (SpreadGrid* grid : {fpSpreadDate, spreadNote, Worksheet}) CommitEditor(grid);
  saving_ = false;
}

void frmBillInput::Save() {
  saveFlag_ = true;
  CommitEdits();
  entry_.dateText = DateText();
  entry_.note = spreadNote->Model().Text(1, kBillInputSaveNoteCell);
  AfterSave(SmartVoucher::Save(entry_));
  HideCalendar(false);
}

void frmBillInput::AfterSave(const SmartVoucher::SaveResult& result) {
  if (result.StopsClose()) saveFlag_ = false;
  switch (result.outcome) {
    case Outcome::DateRefused:
      FocusDateCell();
      break;
    case Outcome::RowRefused:
      FocusCell(result.cell);
      break;
    case Outcome::Saved:
      TellOtherWindows(result.masterId);
      break;
    default:
      break;
  }
  if (!result.ClearsWindow()) return;
  Reset();
  txtOpName->setFocus(Qt::OtherFocusReason);
  txtOpName->clear();
}

void frmBillInput::TellOtherWindows(qint32 masterId) {
  const QList<QWidget*> loaded = ModWindows::LoadedWindows();
  for (QWidget* window : loaded) {
    if (window->objectName() == QLatin1String("frmBillCheck")) window->setProperty("IsRefresh", true);
  }
  // A voucher window that proposed the id just written proposes the next one.
  for (QWidget* window : loaded) {
    if (window->objectName() == QLatin1String("frmBillNew")) {
      QMetaObject::invokeMethod(window, "RenewIfProposing", Q_ARG(qint64, qint64(masterId)));
    }
  }
}

// --- closing --------------------------------------------------------------------------------------

void frmBillInput::closeEvent(QCloseEvent* event) {
  if (entry_.shown) {
    closing_ = true;
    const int answer = ModCommon::ShowMsg(QStringLiteral("是否保存凭证"), Msg::YesNo);
    if (answer == Msg::Yes) {
      Save();
      if (!saveFlag_) {
        closing_ = false;
        event->ignore();
        return;
      }
    }
  }
  closing_ = true;
  HideCalendar(false);
  event->accept();
}

// --- the input tools ------------------------------------------------------------------------------

void frmBillInput::ShowInputTools(int row) {
  Worksheet->SetCurrentCell(row, BillInputSaveCol::kTools);
  MainWindowPort* main = ModMainWindow::Port();
  QMenu* menu = main ? main->PopupMenu(QStringLiteral("MnuInput")) : nullptr;
  if (!menu) return;
  const QRect cell = Worksheet->visualRect(Worksheet->model()->index(row - 1, BillInputSaveCol::kTools - 1));
  menu->popup(Worksheet->viewport()->mapToGlobal(cell.bottomLeft()));
}

void frmBillInput::InsertRow() {
  CommitEdits();
  if (!SmartVoucher::InsertRow(entry_.rows, Worksheet->CurrentRow())) return;
  ShowRows();
  ShowDescription();
}

void frmBillInput::DeleteRow() {
  CommitEdits();
  if (!SmartVoucher::DeleteRow(entry_.rows, Worksheet->CurrentRow())) return;
  ShowRows();
  ShowDescription();
}

bool frmBillInput::TakeCalculatorResult(double value, int entries) {
  const int row = Worksheet->CurrentRow();
  // The calculator keeps the return limit and never hands back what is no number.
  if (!std::isfinite(value)) return false;
  // The balancing row's amount is computed, never typed.
  if (row < 1 || size_t(row) > entry_.rows.size() || entry_.rows[size_t(row) - 1].IsBalancing()) {
    ModCommon::ShowMsg(QStringLiteral("请先选择要填写金额的行。"));
    return false;
  }
  CommitEdits();
  entry_.rows[size_t(row) - 1].amount = QString::number(Amount::Round(value, 2), 'f', 2);
  entry_.entries = std::max(0, entries);
  ShowRows();
  ShowDescription();
  return true;
}
