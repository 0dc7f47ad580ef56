/*
 * Judges a figure box's events before the box gets them: a key press is refused or let through, an
 * edit is regrouped with its caret kept, and leaving the box validates and formats the text. A
 * release or click records text, caret and tag, and the next key press or edit is judged against
 * that record. Two flags tie the focus events together: checking_ is up while the leave check
 * runs, and refused_ marks a return forced by a failed check.
 */
#include "widgets/ui/NumberBoxBehavior.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "data/Messages.h"
#include "widgets/NumberBox.h"
#include "widgets/TypedFigure.h"
#include "widgets/ui/LeaveChecks.h"
#include "widgets/ui/NoPaste.h"
#include "widgets/ui/WindowHelpers.h"

NumberBoxBehavior* NumberBoxBehavior::Attach(QLineEdit* box, const Options& options) {
  return box ? new NumberBoxBehavior(box, options) : nullptr;
}

NumberBoxBehavior::NumberBoxBehavior(QLineEdit* box, const Options& options)
    : QObject(box), box_(box), options_(options) {
  // Qt runs the filter installed last first, so the one RefusePaste adds below swallows a paste
  // key before the KeyPress case sees it, unless the box already refused pastes.
  box_->installEventFilter(this);
  // Text composed by an input method arrives without ordinary key presses and would slip past the
  // per-key rules.
  box_->setAttribute(Qt::WA_InputMethodEnabled, false);
  box_->setProperty("NumberBox", true);
  // Every key is judged on its way in (the figure's digits, its range); a paste, by menu or key,
  // would bring in what no key could.
  ModCommon::RefusePaste(box_);
  // textEdited is not emitted by setText, so the rewrite in OnTextEdited does not call itself
  // again.
  connect(box_, &QLineEdit::textEdited, this, &NumberBoxBehavior::OnTextEdited);
}

// With a selection its start counts as the caret, since the next key replaces the selected text
// from there.
void NumberBoxBehavior::KeepCaret() {
  const ModCommon::BoxState state{box_->text(), box_->hasSelectedText() ? box_->selectionStart() : box_->cursorPosition(),
                                  static_cast<int>(box_->selectedText().size()), tag_};
  tag_ = ModCommon::KeepCaretTag(state);
  shown_ = box_->text();
}

void NumberBoxBehavior::OnTextEdited() {
  if (!options_.formatWhileTyping) return;
  // setText emits textChanged before it returns, so listeners run while this flag is still clear.
  reformatDone_ = false;
  const ModCommon::BoxState state{box_->text(), box_->cursorPosition(), 0, tag_};
  const bool typing = box_->hasFocus();
  const ModCommon::BoxEdit edit = options_.amount
                                      ? ModCommon::FormatAmountChange(state, typing, options_.decimals, shown_)
                                      : ModCommon::FormatNumberChange(state, typing, options_.pattern, shown_);
  if (edit.text != box_->text()) box_->setText(edit.text);
  // setText leaves the cursor at the end of the text, so the caret has to be placed after it.
  box_->setCursorPosition(edit.caret);
  reformatDone_ = true;
}

bool NumberBoxBehavior::CheckOnLeave() {
  // If validating moves the focus, for instance to a message box, the nested focus events find
  // checking_ set and neither check nor reformat again.
  if (checking_) return true;
  checking_ = true;
  const bool ok = ModCommon::ValidateNumber(box_->text());
  checking_ = false;
  return ok;
}

bool NumberBoxBehavior::TypeFigureKey(QLineEdit* box, const QKeyEvent& key, bool minusAllowed) {
  const QString text = key.text();
  if (text.size() != 1 || !TypedFigure::IsTypedCharacter(text.at(0)) ||
      (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
    return false;
  }
  const QString half = TypedFigure::HalfWidth(text);
  if (half != text) {
    // The half-width press goes back through the box's filters, where it equals its own half-width
    // form and meets the normal rules. Returning true drops the original, so a full-width ５ enters
    // once, as 5.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, half);
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, half);
    QApplication::sendEvent(box, &release);
    return true;
  }
  const int caret = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
  // The refusal is judged on the text as it would stand after the key, with any selection
  // replaced.
  const QString after = TypedFigure::After(box->text(), caret, int(box->selectedText().size()), text);
  const QString refusal = TypedFigure::KeyRefusal(after, text.at(0), minusAllowed);
  if (refusal.isEmpty()) return false;
  ModCommon::ShowMsg(refusal, Msg::OKOnly + Msg::Exclamation);
  return true;
}

bool NumberBoxBehavior::eventFilter(QObject* watched, QEvent* event) {
  if (watched != box_) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::FocusIn:
      // Coming back after a refused text is no new visit: the text stays as typed.
      if (!checking_ && !refused_) box_->setText(ModCommon::FormatNumberBlank(box_->text(), options_.pattern));
      refused_ = false;
      break;
    case QEvent::FocusOut: {
      // checking_ is tested first, so focus lost during the check itself starts no second one.
      if (checking_ || !ModLeaveChecks::IsLeaving(box_, static_cast<QFocusEvent*>(event))) break;
      if (!CheckOnLeave()) {
        // The text stays as typed and the focus comes back to it.
        refused_ = true;
        ModLeaveChecks::TakeFocusBack(box_);
        break;
      }
      box_->setText(ModCommon::FormatNumberBox(box_->text(), options_.pattern));
      break;
    }
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      // A box without decimals skips this step and goes straight to the plain key rules, which
      // refuse without a message.
      if (options_.decimals > 0 && TypeFigureKey(box_, *key, !options_.noMinus)) return true;
      int code = ModCommon::KeyCode(key);
      if (code < 0) break;
      const ModCommon::BoxState state{box_->text(),
                                      box_->hasSelectedText() ? box_->selectionStart() : box_->cursorPosition(),
                                      static_cast<int>(box_->selectedText().size()), tag_};
      // A figure box says what it holds when a digit would not fit; a count box (a voucher's
      // number, its attachments) just stops.
      if (options_.decimals > 0) {
        ModCommon::NumberKeyPressSaid(code, state, options_.integerDigits, options_.noMinus, options_.decimals);
      } else {
        ModCommon::NumberKeyPress(code, state, options_.integerDigits, options_.noMinus);
      }
      // The key rules refuse by setting code to 0; returning true then keeps the press from the
      // box.
      if (code == 0) return true;
      break;
    }
    case QEvent::KeyRelease:
    // By the release the box has handled the press, so this records the state the next edit starts
    // from.
    case QEvent::MouseButtonRelease:
      KeepCaret();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}
