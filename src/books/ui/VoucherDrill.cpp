/*
 * Opens the voucher behind a ledger line in an editor window and remembers that window, so that a
 * later line or a new load can close it.
 */
#include "books/ui/VoucherDrill.h"

#include <QMdiSubWindow>
#include <QWidget>

#include "widgets/TabManager.h"
#include "widgets/ui/WindowRegistry.h"

void VoucherDrill::CloseEditor() {
  if (editor_) ModWindows::Unload(editor_);
  editor_ = nullptr;
}

bool VoucherDrill::Open(const QString& idText) {
  if (replacePrevious_ && editor_) {
    // The editor may ask about unsaved changes and stay; then the new voucher waits.
    if (!ModWindows::Unload(editor_)) return false;
    editor_ = nullptr;
  }
  const QString id = idText.trimmed();
  if (id.isEmpty()) return false;
  QWidget* editor = ModWindows::Create(QStringLiteral("frmBillNew"), nullptr);
  if (!editor) return false;
  // Read as a floating-point number first, so a cell text such as "152.00" gives 152;
  // QString::toInt() would reject it and give 0.
  editor->setProperty("MasterId", int(id.toDouble()));
  editor->setProperty("Mode", QStringLiteral("UPDATE"));
  ModTabManager::SetChildrenState(ModTabManager::StateMinimized);
  QMdiSubWindow* frame = ModWindows::AddChild(editor);
  if (!frame) {
    ModWindows::Unregister(editor);
    delete editor;
    return false;
  }
  editor_ = editor;
  frame->showMaximized();
  ModWindows::BringToFront(frame);
  return true;
}
