#pragma once

#include <QString>
#include <functional>

// The end of initialisation: its checks and messages, then the roll-up of the opening rows, the
// started flag and the closing of the periods before the start month in one transaction. The
// page calls it and does the window steps (menus, status bar, frmBook) only on Started.
namespace Opening {

struct EndInitHooks {
  // Commits the opening-balance window's pending edits and summarises it (the window's own
  // roll-up); false when that failed (the window has said so). Empty when the window is not
  // open: the rows are then rolled up here.
  std::function<bool()> commitOpeningWindow;
  // The backup offer; empty while there is no backup window (the question is not asked).
  std::function<void()> offerBackup;
  // Whether the main window is closing (checked after the backup offer).
  std::function<bool()> mainWindowClosing;
  // Closes every other child window before the set is started.
  std::function<void()> closeOtherWindows;
};

enum class EndOutcome {
  Started,    // "已结束初始化。" shown; the set is started
  Refused,    // a check failed; its message was shown; nothing changed
  Cancelled,  // the user said no, or the main window is closing
  Failed,     // the final write failed; nothing changed; the message said so
};

// The confirmation question, word for word.
QString ConfirmEndText();

// The whole sequence: roll up (through the hook), the per-item check, the backup offer, the main
// window test, the confirmation, the rows test, the trial balance, then start the set.
EndOutcome EndInitialisation(const EndInitHooks& hooks);

// Sets AWI_StartStatus and closes the periods 1 .. start month − 1, all or nothing (inside the
// caller's transaction when there is one).
bool SetInitData();

}  // namespace Opening
