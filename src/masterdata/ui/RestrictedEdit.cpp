/*
 * Limits what can be entered in a line edit by checking characters against the box's Keys value.
 * Typed keys and input-method commits both go through Accepts, while pasting, drops and the middle
 * button are blocked outright. Text set by the program through setText is not checked.
 */
#include "masterdata/ui/RestrictedEdit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "widgets/KeyFilters.h"
#include "widgets/ui/WindowHelpers.h"

RestrictedEdit::RestrictedEdit(Keys keys, QWidget* parent) : QLineEdit(parent), keys_(keys) {
  setContextMenuPolicy(Qt::NoContextMenu);
  setAcceptDrops(false);
  setDragEnabled(false);
  // A code or number is Latin letters and digits: no input method composes into it.
  if (keys_ == Keys::AlphaNum || keys_ == Keys::Digits) setAttribute(Qt::WA_InputMethodEnabled, false);
}

bool RestrictedEdit::Accepts(const QString& text) const {
  for (const QChar c : text) {
    switch (keys_) {
      case Keys::AlphaNum:
        // The range test comes first, so KeyAlphaNum is asked only about ASCII characters.
        if (c.unicode() > 127 || ModCommon::KeyAlphaNum(c.unicode()) == 0) return false;
        break;
      case Keys::NoQuote:
        if (c == QLatin1Char('\'')) return false;
        break;
      case Keys::NoSymbol:
        if (ModCommon::KeyNoSymbol(c.unicode()) == 0) return false;
        break;
      case Keys::Digits: {
        // DigitKeyPress changes its argument and leaves 0 for a refused key, so it works on a
        // copy.
        int key = c.unicode();
        ModCommon::DigitKeyPress(key);
        if (key == 0) return false;
        break;
      }
      case Keys::Any: break;
    }
  }
  return true;
}

void RestrictedEdit::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste) ||
      (event->key() == Qt::Key_Insert && event->modifiers() == Qt::ShiftModifier)) {
    event->accept();
    return;
  }
  const QString text = event->text();
  // Only printable text is checked; Backspace, arrows and editing shortcuts must reach QLineEdit
  // or the box could not be edited.
  const bool typed = !text.isEmpty() && text.at(0).isPrint() && !ModCommon::IsEditingShortcut(event);
  if (typed && !Accepts(text)) {
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void RestrictedEdit::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton) {
    event->accept();
    return;
  }
  QLineEdit::mousePressEvent(event);
}

void RestrictedEdit::mouseReleaseEvent(QMouseEvent* event) {
  // The middle button pastes the selection on X11.
  if (event->button() == Qt::MiddleButton) {
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void RestrictedEdit::inputMethodEvent(QInputMethodEvent* event) {
  // A commit can bring several characters at once, so the refused ones are dropped and the rest
  // kept: under NoQuote "a'b" arrives as "ab". The composing text and replacement range are passed
  // on unchanged.
  if (!Accepts(event->commitString())) {
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    QString kept;
    for (const QChar c : event->commitString()) {
      if (Accepts(QString(c))) kept += c;
    }
    filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
    return;
  }
  QLineEdit::inputMethodEvent(event);
}
