#pragma once

#include <QPointer>

class QWidget;

// What tells the user to wait: the wait box, a dialog's "请稍候" line. Once the program shows a
// message, the work either is done or waits on the user, so no wait note may stay drawn behind
// the message: the prompter hides every note for the message's time.
namespace WaitNotes {

// Makes a widget a wait note for this object's lifetime.
class Note {
 public:
  explicit Note(QWidget* widget);
  ~Note();
  Note(const Note&) = delete;
  Note& operator=(const Note&) = delete;

 private:
  QPointer<QWidget> widget_;
};

// Hides the notes shown now and shows them again when it goes.
class HiddenWhileAsking {
 public:
  HiddenWhileAsking();
  ~HiddenWhileAsking();
  HiddenWhileAsking(const HiddenWhileAsking&) = delete;
  HiddenWhileAsking& operator=(const HiddenWhileAsking&) = delete;

 private:
  QList<QPointer<QWidget>> hidden_;
};

}  // namespace WaitNotes
