#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

#include "desk/Memos.h"

// The minute-by-minute look for the logged-on user's due memos: a memo is due when its start day
// has come, its time is the current minute and it has days left. Each showing costs it one day.
namespace ModMemoReminder {

inline constexpr int kShownCharacters = 20;

// The text the reminder shows: the text itself up to 20 characters, else its first 20 followed by
// "....." (five full stops).
QString GetStr(const QString& text);

// The current user's memos due on the day of `now` at a minute from `from` to `now`'s (both
// "HH:mm", `from` the same minute when empty), in the order they were written. Empty when nobody
// is logged on; nothing when the configuration database cannot be read (already logged).
std::optional<std::vector<ModMemory::Memo>> DueMemos(const QDateTime& now, const QString& from = QString());

// Counts the memo down by one day, never below 0. True when a memo was counted down.
bool ChangeMemoryDays(qint64 id);

// The reminder's checks, one per timer tick.
class Reminder {
 public:
  // One check at Platform::Now(): every due memo is counted down and returned, in order, for the
  // window to show; a memo whose count-down failed is shown all the same and keeps its days. A
  // check in a minute that has been checked already for the same user finds nothing, and a check
  // that comes after a minute went unchecked (a late tick, a busy program) looks at the minutes
  // of the day it missed too: a memo shows once at its minute however the ticks fall.
  std::vector<ModMemory::Memo> ReadOut();

 private:
  QDateTime checkedMinute_;
  QString checkedUser_;
};

}  // namespace ModMemoReminder
