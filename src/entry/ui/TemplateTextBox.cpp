/*
 * Keeps special characters out of a line edit by checking key presses and input method commits,
 * and by refusing drops and paste.
 */
#include "entry/ui/TemplateTextBox.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

#include "widgets/KeyFilters.h"
#include "widgets/ui/NoPaste.h"

namespace {

QString WithoutSpecialChars(const QString& text) {
  QString kept;
  for (const QChar c : text) {
    if (!ModCommon::IsSpecialChar(c.unicode())) kept += c;
  }
  return kept;
}

}  // namespace

TemplateTextBox::TemplateTextBox(QWidget* parent) : QLineEdit(parent) {
  setAcceptDrops(false);
  ModCommon::RefusePaste(this);
}

void TemplateTextBox::keyPressEvent(QKeyEvent* event) {
  // The event is accepted so that the dropped key does not travel on to the parent widgets.
  if (ModCommon::HasSpecialChar(event->text())) {
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TemplateTextBox::inputMethodEvent(QInputMethodEvent* event) {
  if (!ModCommon::HasSpecialChar(event->commitString())) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  // A copy carries the composition and replacement range on unchanged, with only the committed
  // text filtered: "a%b" goes in as "ab".
  QInputMethodEvent filtered(event->preeditString(), event->attributes());
  filtered.setCommitString(WithoutSpecialChars(event->commitString()), event->replacementStart(),
                           event->replacementLength());
  QLineEdit::inputMethodEvent(&filtered);
}
