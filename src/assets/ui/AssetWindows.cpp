/*
 * Makes the fixed-asset windows available by name and prepares the card editor for its opener.
 * RegisterAll has to run before MakeCardEditor, which gets its window through the registered name.
 */
#include "assets/ui/AssetWindows.h"

#include <QWidget>

#include "widgets/ui/WindowRegistry.h"
#include "assets/ui/frmGDZCJTZJ.h"
#include "assets/ui/frmGDZCZJDetail.h"
#include "assets/ui/frmType.h"
#include "assets/ui/frmGDZCCut.h"
#include "assets/ui/frmGDZCEdit.h"
#include "assets/ui/frmGDZCList.h"

namespace ModAssetWindows {

void RegisterAll() {
  ModWindows::RegisterFactory(QStringLiteral("frmGDZCList"), [](QWidget* parent) { return new frmGDZCList(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmGDZCCut"), [](QWidget* parent) { return new frmGDZCCut(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmGDZCJTZJ"), [](QWidget* parent) { return new frmGDZCJTZJ(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmGDZCZJDetail"),
                              [](QWidget* parent) { return new frmGDZCZJDetail(parent); });
  // The form's own static function serves as factory here, so it decides which editor an opener
  // gets.
  ModWindows::RegisterFactory(QStringLiteral("frmGDZCEdit"), &frmGDZCEdit::Shared);
  ModWindows::RegisterFactory(QStringLiteral("frmType"), [](QWidget* parent) { return new frmType(parent); });
}

QWidget* MakeCardEditor(const QString& mode, const QString& caption, const QString& code) {
  QWidget* editor = ModWindows::Create(QStringLiteral("frmGDZCEdit"), nullptr);
  if (!editor) return nullptr;
  // Properties are set by name, so a misspelt one still compiles and merely leaves the editor
  // without its value.
  editor->setProperty("Mode", mode);
  editor->setProperty("FrmCaption", caption);
  editor->setProperty("GDZCId", code);
  editor->setWindowTitle(caption);
  // With no parent to delete it, the editor frees itself on closing; a pointer kept beyond that
  // dangles.
  editor->setAttribute(Qt::WA_DeleteOnClose);
  return editor;
}

}  // namespace ModAssetWindows
