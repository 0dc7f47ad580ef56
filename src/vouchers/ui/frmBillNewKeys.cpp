// The voucher editor's keyboard: the window sees every key before the control that has the focus.
// Enter walks the header like Tab and the grid through columns 1, 2, 4, 5 (and 6 where the line
// lacks its detail); the function keys run a toolbar command only while its entry is offered.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "accounts/AccountLookups.h"
#include "accounts/ClsAccount.h"
#include "widgets/NumberBox.h"
#include "widgets/ui/DateBoxes.h"
#include "widgets/ui/WindowHelpers.h"
#include "data/Amount.h"
#include "data/Messages.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"
#include "vouchers/ModBill.h"
#include "vouchers/ui/frmBillNew.h"
#include "vouchers/ui/EditorPopup.h"

namespace {

using BillNewKeysCol = VoucherSheet::Column;

using EditorCellRules::DetailForm;

bool IsFunctionKey(int key) { return key >= Qt::Key_F2 && key <= Qt::Key_F12; }
Qt::KeyboardModifiers Shifts(const QKeyEvent* event) {
  return event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

}  // namespace

bool frmBillNew::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // The grid's columns keep their shares of its width, and the totals stay under theirs.
  if (type == QEvent::Resize && WorkSheet && watched == WorkSheet->viewport() &&
      WorkSheet->viewport()->width() != laidOutWidth_) {
    LayoutColumns();
  }
  if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::KeyRelease &&
      type != QEvent::InputMethod && type != QEvent::FocusIn) {
    return QWidget::eventFilter(watched, event);
  }
  if (!watched->isWidgetType()) return QWidget::eventFilter(watched, event);
  auto* widget = static_cast<QWidget*>(watched);
  // A key travels up the parents when the focus widget leaves it; only its first receiver counts.
  if (widget != QApplication::focusWidget() || !isAncestorOf(widget)) return QWidget::eventFilter(watched, event);
  // A command key in a date box acts on its date: one typed on its way is judged first.
  if (ModDateBoxes::RefusesCommandKey(watched, event)) return true;

  if (type == QEvent::FocusIn) {
    if (widget == DllBillType) {
      popupTaken_ = false;
      headerActive_ = true;
    } else if (widget == txtNo || widget == txtEnterDate || txtEnterDate->isAncestorOf(widget) ||
               widget == txtAttachment) {
      headerActive_ = true;
    }
    return false;
  }
  if (type == QEvent::InputMethod) return InputMethodInGrid(widget, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (type == QEvent::ShortcutOverride) {
    // The function keys are the editor's own while it has the focus: no menu shortcut takes them.
    // Ctrl+F4 is the main window's, which closes the child window in front (it would delete the
    // voucher here, where the user meant to close the window).
    const bool closeKey = key->key() == Qt::Key_F4 && Shifts(key) == Qt::ControlModifier;
    if (IsFunctionKey(key->key()) && !closeKey) {
      key->accept();
      return true;
    }
    return false;
  }
  if (type == QEvent::KeyRelease) return key->key() == Qt::Key_F10;
  return KeyDown(widget, key);
}

bool frmBillNew::KeyDown(QWidget* receiver, QKeyEvent* event) {
  const int key = event->key();
  bool swallow = false;
  if (HasGridFocus(receiver)) swallow = GridKeyDown(event);
  if (!swallow && IsFunctionKey(key)) {
    HandleFunctionKey(key, Shifts(event));
    // F10 never reaches a menu bar, nor does any other function key reach the focused control.
    swallow = true;
  }
  if (!swallow && ModCommon::IsEnterKey(key) && !HasGridFocus(receiver)) {
    if (receiver == txtAttachment) {
      FocusFirstCell();
      swallow = true;
    } else if (receiver == txtNo || receiver == DllBillType || receiver == txtEnterDate ||
               txtEnterDate->isAncestorOf(receiver)) {
      focusNextChild();
      swallow = true;
    }
  }
  if (!swallow && key == Qt::Key_F4 && (receiver == DllBillType || txtEnterDate->isAncestorOf(receiver))) {
    swallow = true;  // F4 opens no list
  }
  if (receiver == txtAttachment && (key == Qt::Key_Up || key == Qt::Key_Down) && !swallow) {
    const QString stepped = VoucherSheet::StepAttachment(txtAttachment->text(), key == Qt::Key_Up ? 1 : -1);
    if (stepped != txtAttachment->text()) txtAttachment->setText(stepped);
    swallow = true;
  }
  headerActive_ = false;
  return swallow;
}

// Keys in the grid and its open cell editor. True swallows the key.
bool frmBillNew::GridKeyDown(QKeyEvent* event) {
  const int key = event->key();
  const Qt::KeyboardModifiers shifts = Shifts(event);
  const int row = WorkSheet->CurrentRow();
  const int col = WorkSheet->CurrentColumn();
  const int totals = VoucherSheet::TotalsRow(*sheet_);
  const bool lineRow = row >= 1 && row < totals;
  const QString mode = Mode();
  const bool reviewMode = mode == QLatin1String("CHECK") || mode == QLatin1String("POST") ||
                          mode == QLatin1String("UNPOST");

  // The pickers: Ctrl+O (or the keypad's divide key).
  if (shifts == Qt::ControlModifier && (key == Qt::Key_O || (key == Qt::Key_Slash &&
                                                             (event->modifiers() & Qt::KeypadModifier)))) {
    if (!MayTypeInto()) return true;
    const bool mayPick = !EditorCommands::IsYearClosed() && isEditable_ && sheet_->RowCount() > 1 && lineRow;
    if (col == BillNewKeysCol::kAccountCode && !reviewMode && mayPick) {
      PickAccount();
    } else if (col == BillNewKeysCol::kExplanation && !reviewMode && mayPick) {
      ApplyTemplate();
    } else if ((col == BillNewKeysCol::kDebit || col == BillNewKeysCol::kCredit) && lineRow &&
               LineNeedsDetail(row, DetailForm::Paste)) {
      CommitOpenEditor();
      OpenLineDetail(row, col);
    }
    return true;
  }

  if (GridKeyEvent{key, shifts, QString(), false}.IsPaste()) return PasteInGrid(row, col);

  // The popup list follows Up and Down while it shows. Esc closes it and takes the typing back:
  // the grid puts the cell as it stood before (empty for a cell typed afresh), so an account or
  // explanation typed over is not lost with the typing.
  if (popup_->IsShown()) {
    if (key == Qt::Key_Down || key == Qt::Key_Up) {
      popup_->MoveSelection(key == Qt::Key_Down ? 1 : -1);
      arrowToList_ = true;
      return true;
    }
    if (key == Qt::Key_Escape) {
      HidePopup();
      return false;
    }
  }

  if (ModCommon::IsEnterKey(key) && shifts == Qt::NoModifier) {
    if (!lineRow) return true;
    // A pick highlighted in the list is taken: always for an account, for an explanation only
    // over an empty cell or after the arrows chose it.
    if (popup_->IsShown()) {
      const QString typed = WorkSheet->IsEditing() ? WorkSheet->EditorText() : sheet_->Text(row, col);
      if (col == BillNewKeysCol::kAccountCode ||
          (col == BillNewKeysCol::kExplanation && (typed.trimmed().isEmpty() || arrowToList_))) {
        CommitOpenEditor();
        ApplyPopupPick();
      } else {
        HidePopup();
      }
    }
    CommitOpenEditor();
    if (!editable_) {
      WorkSheet->MoveNext();
      return true;
    }
    if (row == VoucherSheet::LineRows(*sheet_)) DoInsert(VoucherSheet::TotalsRow(*sheet_));
    // The line's "…" has work for Enter only while the line lacks what its account is kept by.
    const auto lacksDetail = [this, row] {
      const std::optional<ClsAccount> account = AccountOfRow(row);
      return account && EditorCellRules::LacksLineDetail(*sheet_, row, *account);
    };
    switch (col) {
      case BillNewKeysCol::kExplanation:
        if (VoucherSheet::CopyExplanationAbove(*sheet_, row, col)) isChanged_ = true;
        break;
      case BillNewKeysCol::kAccountCode:
        // A line that carries an amount needs its account before the cursor leaves it.
        if (sheet_->Text(row, col).trimmed().isEmpty() &&
            (!Amount::IsZero(sheet_->Value(row, BillNewKeysCol::kDebit)) ||
             !Amount::IsZero(sheet_->Value(row, BillNewKeysCol::kCredit)))) {
          inDialog_ = true;
          ModCommon::ShowMsg(QStringLiteral("请输入科目代码。"), Msg::Exclamation);
          inDialog_ = false;
          RegainGridFocus();
          WorkSheet->SetCurrentCell(row, col);
          return true;
        }
        break;
      case BillNewKeysCol::kDetailButton:
        // A line that still lacks what its account is kept by opens the dialog as the button
        // does, which then moves on; any other line goes on to the next without it.
        if (lacksDetail()) {
          OnButtonClicked(row, col);
          return true;
        }
        break;
      case BillNewKeysCol::kDebit:
        if (Amount::IsZero(ModCommon::LeadingNumber(sheet_->Text(row, BillNewKeysCol::kCredit))) &&
            VoucherSheet::FillBalance(*sheet_, row, col)) {
          isChanged_ = true;
        }
        break;
      case BillNewKeysCol::kCredit:
        if (Amount::IsZero(ModCommon::LeadingNumber(sheet_->Text(row, BillNewKeysCol::kDebit))) &&
            VoucherSheet::FillBalance(*sheet_, row, col)) {
          isChanged_ = true;
        }
        // Typed Enter by Enter, a whole line goes on to the next; one that lacks its detail
        // stops on the button, whose Enter opens the dialog.
        if (!lacksDetail()) {
          WorkSheet->SetCurrentCell(row + 1, BillNewKeysCol::kExplanation);
          return true;
        }
        break;
      default: break;
    }
    WorkSheet->MoveNext();
    return true;
  }
  // Tab and Shift+Tab close the list and leave the walk to the grid.
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
    HidePopup();
    popupTaken_ = false;
    return false;
  }

  // Left at the start of a cell, Right at its end: to the neighbour cell, never into column 3.
  if ((key == Qt::Key_Left || key == Qt::Key_Right) && shifts == Qt::NoModifier && lineRow) {
    const int caret = WorkSheet->EditorCaret();  // -1 with no editor open
    const QString text = caret >= 0 ? WorkSheet->EditorText() : sheet_->Text(row, col);
    if (key == Qt::Key_Left) {
      if (caret > 0) return false;
      if (col == BillNewKeysCol::kExplanation) return true;
      CommitOpenEditor();
      HidePopup();
      WorkSheet->SetCurrentCell(row, col == BillNewKeysCol::kDebit ? int(BillNewKeysCol::kAccountCode) : col - 1);
      return true;
    }
    if (col == BillNewKeysCol::kAccountCode && !ModAccount::GetAccount(text.trimmed())) {
      inDialog_ = true;
      ModCommon::MsgBox(QStringLiteral("科目代码：") + text + QStringLiteral("不存在，请重新输入。"), Msg::Exclamation,
                        QStringLiteral("提示信息"));
      inDialog_ = false;
      WorkSheet->SetCurrentCell(row, BillNewKeysCol::kAccountCode);
      return true;
    }
    // The caret counts characters: a Chinese explanation moves on once it stands after the last.
    if (caret >= 0 && caret < text.size()) return false;
    if (col == BillNewKeysCol::kDetailButton) return true;
    CommitOpenEditor();
    HidePopup();
    popupTaken_ = false;
    WorkSheet->SetCurrentCell(row, col == BillNewKeysCol::kAccountCode ? int(BillNewKeysCol::kDebit) : col + 1);
    return true;
  }

  // A digit on a foreign-currency or quantity line is typed in the line-detail dialog, where it
  // starts the figure.
  if ((col == BillNewKeysCol::kDebit || col == BillNewKeysCol::kCredit) && lineRow) {
    const bool digit = key >= Qt::Key_0 && key <= Qt::Key_9;
    if (digit && LineNeedsDetail(row, DetailForm::Digit)) {
      OpenLineDetail(row, col, event->text());
      return true;
    }
  }
  if (key == Qt::Key_Escape) return false;
  arrowToList_ = false;

  // What a typed character may be: never "%" or "'", and at most 30 characters of explanation.
  const QString typed = event->text();
  if (!typed.isEmpty() && typed.at(0).isPrint() && shifts != Qt::ControlModifier) {
    if (ModCommon::HasSpecialChar(typed)) return true;
    if (col == BillNewKeysCol::kExplanation && typed != QLatin1String(".")) {
      const QLineEdit* editor = OpenCellEditor();
      const QString text = editor ? editor->text() : QString();
      if (text.size() >= 30 && !(editor && editor->hasSelectedText())) return true;
    }
    if (mode != QLatin1String("CHECK") && editable_) isChanged_ = true;
  } else if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && mode != QLatin1String("CHECK") && editable_) {
    isChanged_ = true;
  }
  return false;
}

// Typing through an input method into an amount cell of a foreign-currency or quantity line opens
// the line-detail dialog, as a digit would; elsewhere it types into the cell.
bool frmBillNew::InputMethodInGrid(QWidget* receiver, QEvent* event) {
  if (!HasGridFocus(receiver)) return false;
  const auto* input = static_cast<QInputMethodEvent*>(event);
  if (input->commitString().isEmpty() && input->preeditString().isEmpty()) return false;
  const int row = WorkSheet->CurrentRow();
  const int col = WorkSheet->CurrentColumn();
  const bool lineRow = row >= 1 && row < VoucherSheet::TotalsRow(*sheet_);
  if (lineRow && (col == BillNewKeysCol::kDebit || col == BillNewKeysCol::kCredit) &&
      LineNeedsDetail(row, DetailForm::Digit)) {
    OpenLineDetail(row, col, input->commitString());
    return true;
  }
  if (Mode() != QLatin1String("CHECK") && editable_ && !input->commitString().isEmpty()) isChanged_ = true;
  return false;
}

// Ctrl+V or Shift+Insert. On a line whose account takes its amounts in the line-detail dialog, an amount cell
// opens the dialog and the clipboard stays out of the cell: pasted there, it would replace the
// amount the dialog works out from the foreign amount or the quantity. Elsewhere the clipboard
// goes into the cell as typed text does, so that the list and the other amount follow it: over the
// whole cell, or at the caret of an editor already open. An amount cell takes only a figure it
// holds and says why otherwise; "%" and "'", which no key types, stay out of the text.
bool frmBillNew::PasteInGrid(int row, int col) {
  const bool lineRow = row >= 1 && row < VoucherSheet::TotalsRow(*sheet_);
  if (!lineRow || !editable_) return true;
  if ((col == BillNewKeysCol::kDebit || col == BillNewKeysCol::kCredit) && LineNeedsDetail(row, DetailForm::Paste)) {
    CommitOpenEditor();
    OpenLineDetail(row, col);
    return true;
  }
  if (!WorkSheet->IsEditing()) {
    WorkSheet->EditCurrentCell();
    if (QLineEdit* editor = OpenCellEditor()) editor->selectAll();
  }
  QLineEdit* editor = OpenCellEditor();
  if (!editor) return true;
  // As typed, the editor tells the change: the list follows, the other amount goes.
  WorkSheet->PasteIntoEditor(ModCommon::WithoutSpecialChars(QApplication::clipboard()->text()));
  return true;
}

void frmBillNew::FocusFirstCell() {
  WorkSheet->setFocus(Qt::OtherFocusReason);
  WorkSheet->SetCurrentCell(1, BillNewKeysCol::kExplanation);
}

bool frmBillNew::HandleFunctionKey(int key, Qt::KeyboardModifiers modifiers) {
  const int row = WorkSheet->CurrentRow();
  if (key == Qt::Key_F2 && Offered(Entry::NewBill)) ClearOrNew();
  if (key == Qt::Key_F3 && Offered(Entry::Save)) SaveFromKeys();
  if (modifiers == Qt::AltModifier) return true;
  if (key == Qt::Key_F4 && Offered(Entry::DeleteBill)) DoDeleteBill();
  if (key == Qt::Key_F11 && Offered(Entry::Print)) DoPrint();
  const std::pair<int, Entry> pages[] = {{Qt::Key_F5, Entry::First}, {Qt::Key_F6, Entry::Previous},
                                         {Qt::Key_F7, Entry::Next}, {Qt::Key_F8, Entry::Last}};
  for (const auto& [pageKey, entry] : pages) {
    if (key == pageKey && Offered(entry)) Navigate(entry);
  }
  if (key == Qt::Key_F9 && Offered(Entry::Insert)) {
    const int totals = VoucherSheet::TotalsRow(*sheet_);
    DoInsert(row != totals && sheet_->RowCount() > 1 ? row + 1 : 1);
  }
  if (key == Qt::Key_F10 && Offered(Entry::Delete)) {
    if (VoucherSheet::HasGridText(*sheet_)) isChanged_ = true;
    DoDelete();
  }
  if (key == Qt::Key_F9 && Offered(Entry::Check)) DoCheck();
  if (key == Qt::Key_F10 && Offered(Entry::Check)) DoCheck();
  if (key == Qt::Key_F10 && Offered(Entry::Modify)) DoModify();
  if (key == Qt::Key_F12 && Offered(Entry::Close)) DoClose();
  return true;
}

// F3: a date in a closed month is refused before anything else.
bool frmBillNew::SaveFromKeys() {
  CommitOpenEditor();
  if (!ModBill::CheckBillMonthOpen(txtEnterDate->date())) return false;
  VoucherSheet::CleanExplanations(*sheet_);
  return DoSave();
}
