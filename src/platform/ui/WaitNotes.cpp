#include "platform/ui/WaitNotes.h"

#include <QWidget>

namespace WaitNotes {
namespace {

QList<QPointer<QWidget>>& Notes() {
  static QList<QPointer<QWidget>> notes;
  return notes;
}

}  // namespace

Note::Note(QWidget* widget) : widget_(widget) {
  // A line in a dialog keeps its place while hidden, so that nothing around it moves.
  QSizePolicy policy = widget->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  widget->setSizePolicy(policy);
  Notes().append(widget_);
}

Note::~Note() {
  Notes().removeOne(widget_);
  Notes().removeAll(nullptr);
}

HiddenWhileAsking::HiddenWhileAsking() {
  for (const QPointer<QWidget>& note : Notes()) {
    if (note && note->isVisible()) {
      note->hide();
      hidden_.append(note);
    }
  }
}

HiddenWhileAsking::~HiddenWhileAsking() {
  for (const QPointer<QWidget>& note : hidden_) {
    if (!note) continue;
    note->show();
    // A note of its own (the wait box) comes back in front of the window the message stood over.
    if (note->isWindow()) note->raise();
  }
}

}  // namespace WaitNotes
