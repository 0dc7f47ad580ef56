// The simple-entry window's commands: 保存(F3) and what follows a save, the "..." buttons with the
// line-detail dialog, adding an account to a list, and the adding machine's hand-back.

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaObject>
#include <QPushButton>
#include <QTreeWidget>
#include <cmath>

#include "accounts/ui/frmAccountantEdit.h"
#include "widgets/ui/CalculatorLink.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Amount.h"
#include "data/Messages.h"
#include "data/VbFormat.h"
#include "entry/SimpleEntrySheet.h"
#include "entry/ui/frmBillSimple.h"
#include "report/GridModel.h"
#include "vouchers/VoucherSheet.h"
#include "vouchers/ui/frmAssistantCheck.h"

namespace {

using SimpleEntry::Side;

const QString kAmountPattern = QStringLiteral("###,###,###,###,##0.00");

}  // namespace

// --- 保存(F3) -------------------------------------------------------------------------------------

void frmBillSimple::Save() {
  ReadFields();
  if (const std::optional<SimpleEntry::Refusal> refusal = SimpleEntry::CheckData(form_)) {
    FocusAfterRefusal(refusal->focus);
    return;
  }
  // The amount box's leave handling (its check and its display pattern) runs before the voucher
  // is built; the cursor waits on the date as after the date check.
  txtAmount->setFocus(Qt::OtherFocusReason);
  DTPickerEnterDate->setFocus(Qt::OtherFocusReason);
  ReadFields();
  const SimpleEntry::SaveResult result = SimpleEntry::Save(form_);
  if (!result.Saved()) {
    if (result.refusal) FocusAfterRefusal(result.refusal->focus);
    return;
  }
  AfterSave(result);
}

void frmBillSimple::FocusAfterRefusal(SimpleEntry::Focus focus) {
  switch (focus) {
    case SimpleEntry::Focus::Amount:
      txtAmount->setFocus(Qt::OtherFocusReason);
      break;
    case SimpleEntry::Focus::EnterDate:
      DTPickerEnterDate->setFocus(Qt::OtherFocusReason);
      break;
    case SimpleEntry::Focus::DebitDetailButton:
      if (cmdFZHSDebit->isVisible() && cmdFZHSDebit->isEnabled()) cmdFZHSDebit->setFocus(Qt::OtherFocusReason);
      break;
    case SimpleEntry::Focus::None:
      break;
  }
}

void frmBillSimple::AfterSave(const SimpleEntry::SaveResult& result) {
  // The core has made the form ready for the next voucher: no amount, no attachments, the lines
  // cleared and marked again for the accounts still picked.
  txtAmount->setText(form_.amount);
  txtAttachment->setText(form_.attachment);
  TreeViewService->setFocus(Qt::OtherFocusReason);
  List1->addItem(result.listLine);
  List1->setCurrentRow(List1->count() - 1);

  const QList<QWidget*> loaded = ModWindows::LoadedWindows();
  for (QWidget* window : loaded) {
    if (window->objectName() == QLatin1String("frmBillCheck")) window->setProperty("IsRefresh", true);
  }
  // A voucher window that proposed the id just written proposes the next one.
  for (QWidget* window : loaded) {
    if (window->objectName() == QLatin1String("frmBillNew")) {
      QMetaObject::invokeMethod(window, "RenewIfProposing", Q_ARG(qint64, result.masterId));
    }
  }
}

// --- "..." ----------------------------------------------------------------------------------------

void frmBillSimple::ShowLineDetail(Side side) {
  const bool debit = side == Side::Debit;
  if (List(side)->currentText().trimmed().isEmpty()) {
    ModCommon::ShowMsg(debit ? QStringLiteral("请先选择借方科目！") : QStringLiteral("请先选择贷方科目！"));
    return;
  }
  ReadFields();
  if (SimpleEntry::NeedsLineDetails(SelectedCode(side))) {
    SimpleEntry::FillLines(form_);
    SimpleEntry::WriteSheet(form_, *WorkSheet);
    const int row = debit ? 1 : 2;
    frmAssistantCheck::SetWorksheet(WorkSheet);
    frmAssistantCheck::SetCurrentRow(row);
    frmAssistantCheck::SetCurrentCol(debit ? VoucherSheet::kDebit : VoucherSheet::kCredit);
    frmAssistantCheck::SetFromBillSimple(QStringLiteral("FromBillSimple"));
    frmAssistantCheck::SetBillMasterId(0);
    const QString detailText = frmAssistantCheck::ShowForm(this);
    frmAssistantCheck::SetFromBillSimple(QString());
    SimpleEntry::ReadSheet(*WorkSheet, form_);
    form_.lines[size_t(row - 1)].detailText = detailText;
    // The voucher's amount follows the debit line, and the credit line follows the amount.
    txtAmount->setText(form_.lines[0].debit);
    // Back from the dialog the typing goes on here.
    if (!window()->isActiveWindow()) window()->activateWindow();
    (debit ? cmdFZHSDebit : cmdFZHSCredit)->setFocus(Qt::OtherFocusReason);
  }
  focusNextChild();
}

// --- 新增 -----------------------------------------------------------------------------------------

void frmBillSimple::AddAccount(Side side) {
  QComboBox* list = List(side);
  const QString last = list->count() > 0 ? SimpleEntry::EntryCode(list->itemText(list->count() - 1)) : QString();
  const QString code =
      frmAccountantEdit::Open(QStringLiteral("select"), last, QStringLiteral("新增会计科目"), window());
  if (code.isEmpty()) return;
  CmbDataBind(side, code);
  RefreshMarker(side);
}

// --- the adding machine ---------------------------------------------------------------------------

void frmBillSimple::OpenCalculator() {
  if (CalculatorLink::Available()) CalculatorLink::Open(this);
}

bool frmBillSimple::TakeCalculatorResult(double value, int entries) {
  // The calculator keeps the return limit; the amount box only needs the text to fit whole (a
  // negative eleven-digit sum is one character too long), rather than be cut short.
  const QString text = std::isfinite(value) ? ModFormat::FormatNumber(Amount::Round(value, 2), kAmountPattern)
                                            : QString();
  if (text.isEmpty() || text.size() > kAmountLength) {
    ModCommon::ShowMsg(QStringLiteral("不能返回整数部分超过10位以上的数据"));
    return false;
  }
  txtAmount->setText(text);
  txtAttachment->setText(QString::number(std::max(0, entries)));
  return true;
}
