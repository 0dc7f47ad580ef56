#pragma once

#include <QString>
#include <QWidget>

#include "desk/MemoReminder.h"

class ClickLabel;
class QFrame;
class QLabel;
class QPushButton;
class QTimer;

// "温馨提示": loaded hidden at the first logon, it looks for the logged-on user's due memos once a
// minute and pops up with the text of each one it finds. A click on the text opens the memo
// read-only. It is never unloaded while the program runs: closing it only hides it.
class frmMemoryShow : public QWidget {
  Q_OBJECT

 public:
  explicit frmMemoryShow(QWidget* parent = nullptr);

  // Several ticks a minute: the reminder checks each minute once, whenever its ticks fall.
  static constexpr int kIntervalMs = 10000;

  // One check for due memos, as each tick of the timer runs it.
  void ReadOut();
  // Puts the window in its place near the lower right of the screen.
  void SetOut();
  // The key of the memo shown last; "" before the first.
  QString MemoryID() const { return memoryId_; }

  // Another user has logged on: the reminder hides and lets go of the memo it showed, so a click
  // cannot open it for the new user.
  Q_INVOKABLE void Forget();

  void lblContent_Click();
  void cmdClose_Click();

  QTimer* Timer() const { return Timer1; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Build();

  ModMemoReminder::Reminder reminder_;
  QString memoryId_;

  QLabel* lblTitle = nullptr;
  QFrame* Line1 = nullptr;
  ClickLabel* lblContent = nullptr;
  QPushButton* cmdClose = nullptr;
  QTimer* Timer1 = nullptr;
};
