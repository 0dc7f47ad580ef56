/*
 * Runs the common life of a modal item dialog: it builds the save and cancel buttons, loads a
 * record, saves it and handles the keys. A subclass builds its fields and then calls Finish; the
 * opener sets the mode and id before Load, because Load decides by them whether to call Fill. Save
 * hands the work to the subclass's Write and acts on the outcome.
 */
#include "masterdata/ui/ItemEditBase.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "masterdata/ui/ItemWidgets.h"

ItemEditBase::ItemEditBase(QWidget* parent) : QDialog(parent) {
  ModCommon::MakeFixedDialog(this);
  ModItemWindows::Paint(this);
  ModColor::SetFormColor(this);
  cmdSave = ModItemWindows::MakeButton(this, "cmdSave", QStringLiteral("保存(F3)"));
  cmdCancel = ModItemWindows::MakeButton(this, "cmdCancel", QStringLiteral("取消(ESC)"));
  connect(cmdSave, &QPushButton::clicked, this, &ItemEditBase::Save);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ItemEditBase::Finish(QLayout* fields) {
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(ModItemWindows::ButtonRow({}, {cmdSave, cmdCancel}));
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // Only controls that exist now get the key filter; one added after Finish would miss F3, Esc and
  // the Enter handling.
  for (QWidget* child : findChildren<QWidget*>()) {
    if (child->focusPolicy() != Qt::NoFocus) child->installEventFilter(this);
  }
  ModWindows::Register(this);
}

void ItemEditBase::Load() {
  if (!IsNew()) Fill();
  // The buttons are made before the fields and lead the focus chain: left alone, the dialog would
  // open with the focus on 保存 and the first keys typed would be lost.
  for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
    // The focus chain is a ring, so the walk ends back at the dialog. Fill has already run, so a
    // box it disabled is passed over.
    if (w != cmdSave && w != cmdCancel && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()) {
      w->setFocus();
      return;
    }
  }
}

void ItemEditBase::Save() {
  const ModMasterData::SaveOutcome outcome = Write();
  switch (outcome.result) {
    case ModMasterData::SaveResult::Saved:
      accept();
      // The opener's refresh runs inside this emit, before exec returns, so the dialog object
      // still exists while its slots work.
      Q_EMIT saved();
      return;
    case ModMasterData::SaveResult::Refused:
      // Box may give no control for a field; the focus then stays where it is.
      if (QWidget* box = Box(outcome.field)) box->setFocus();
      return;
    case ModMasterData::SaveResult::Failed: return;
  }
}

QWidget* ItemEditBase::EnterTarget(QWidget*) const { return nullptr; }

bool ItemEditBase::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
    auto* key = static_cast<QKeyEvent*>(event);
    auto* from = static_cast<QWidget*>(watched);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // A focused button is pressed by Enter, so Enter on 取消 cancels and doesn't move on.
      if (auto* button = qobject_cast<QPushButton*>(from)) {
        button->click();
        return true;
      }
      if (QWidget* target = EnterTarget(from)) {
        target->setFocus(Qt::TabFocusReason);
      } else {
        focusNextChild();
      }
      return true;
    }
    if (key->key() == Qt::Key_F3 && key->modifiers() == Qt::NoModifier) {
      Save();
      return true;
    }
    if (key->key() == Qt::Key_Escape) {
      reject();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Takes F3 and Esc when the key reaches the dialog itself and not a filtered control.
void ItemEditBase::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier) {
    Save();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  QDialog::keyPressEvent(event);
}
