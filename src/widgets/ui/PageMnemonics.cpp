/*
 * Gives a page first claim on Alt+letter: its filter looks for a matching button among the page's
 * descendants, accepts the shortcut override, and clicks the button on the key press that follows.
 * A key with no matching button passes on untouched.
 */
#include "widgets/ui/PageMnemonics.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

namespace ModPageMnemonics {
namespace {

class OwnMnemonics : public QObject {
 public:
  explicit OwnMnemonics(QWidget* page) : QObject(page), page_(page) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != page_ || (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)) {
      return false;
    }
    QAbstractButton* button = ButtonFor(*static_cast<QKeyEvent*>(event));
    if (!button) return false;
    // Taking the override keeps the shortcuts out of it; the key press that follows reaches the
    // page through the focused control.
    if (event->type() == QEvent::KeyPress) button->animateClick();
    event->accept();
    return true;
  }

 private:
  QAbstractButton* ButtonFor(const QKeyEvent& key) const {
    // Alt must be the sole modifier, keypad flag aside: Alt+V qualifies, Alt+Shift+V does not.
    // Pressing Alt alone also carries the Alt modifier, hence the second test.
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier || key.key() == Qt::Key_Alt) return nullptr;
    const QKeySequence pressed(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(key.key())));
    for (QAbstractButton* button : page_->findChildren<QAbstractButton*>()) {
      // Hidden or disabled buttons are passed over, so their letter stays free for another button
      // or the menu.
      if (button->isVisible() && button->isEnabled() && QKeySequence::mnemonic(button->text()) == pressed) return button;
    }
    return nullptr;
  }

  QWidget* page_;
};

}  // namespace

void PreferOwn(QWidget* page) {
  if (page) page->installEventFilter(new OwnMnemonics(page));
}

}  // namespace ModPageMnemonics
