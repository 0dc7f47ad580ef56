/*
 * Creates the template editor by its registered name, runs it modally and returns how it ended.
 * Its input is set as dynamic properties before exec.
 */
#include "entry/ui/VoucherTemplateEditor.h"

#include <QAbstractButton>
#include <QDialog>
#include <memory>

#include "widgets/ui/WindowRegistry.h"

namespace VoucherTemplateEditor {
namespace {

const QString kEditor = QStringLiteral("frmSummaryEdit");

}  // namespace

bool Available() { return ModWindows::HasFactory(kEditor); }

Outcome Run(QWidget* owner, const QString& mode, const QString& id, const QString& caption) {
  const std::unique_ptr<QWidget> editor(ModWindows::Create(kEditor, owner));
  auto* dialog = qobject_cast<QDialog*>(editor.get());
  if (!dialog) return {};
  const bool stored = mode == QLatin1String("EDIT");
  dialog->setProperty("Mode", mode);
  if (stored) dialog->setProperty("SendId", id);
  dialog->setWindowTitle(caption);
  if (!stored) {
    if (auto* remove = dialog->findChild<QAbstractButton*>(QStringLiteral("cmdDelete"))) remove->setEnabled(false);
  }
  const bool accepted = dialog->exec() == QDialog::Accepted;
  // SavedId is read while the dialog still exists, and returned beside the result because a
  // cancelled editor may have saved earlier.
  return {accepted, dialog->property("SavedId").toString()};
}

}  // namespace VoucherTemplateEditor
