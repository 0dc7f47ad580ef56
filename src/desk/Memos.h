#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

// The memos each user keeps in the configuration database (TBL_Memory): a text, a start day, a
// number of days left and a reminder time. A memo belongs to the key of the user who wrote it, so
// renaming a user keeps his memos. Every operation works for ModCommon::CurrentUser() at the
// moment it runs, on a connection of its own; messages go through the prompter.
namespace ModMemory {

inline constexpr int kContentMax = 255;
inline constexpr int kDaysMaxLength = 2;  // 0 to 99

struct Memo {
  qint64 id = 0;      // Memory_ID
  QDate startDay;     // invalid when the row holds none
  int exeDays = 0;    // days left: how many more times it reminds
  QString content;
  QString time;       // as stored: "9:30", "14:05"
};

// The current user's memos, the latest start day first (of one day, the last written first), those
// with no days left included. Empty when nobody is logged on; nothing when the configuration
// database cannot be read (already logged).
std::optional<std::vector<Memo>> UserMemos();
// The current user's memos whose start day is `day` or earlier, in the order they were written;
// empty and nothing as UserMemos.
std::optional<std::vector<Memo>> UserMemosStartedBy(const QDate& day);
// One memo of the current user by its key; nothing when it is gone, belongs to someone else
// (a key left over from before another logon) or cannot be read.
std::optional<Memo> GetMemory(qint64 id);

// The time box's text once it is left: split at ":", an hour part that is not between "0" and "23"
// (compared as text, character by character) or is "__" becomes "0", a minute part not between
// "0" and "59" or "__" becomes "00"; underscores are then dropped from the hour and read as "0" in
// the minutes; the result always has two hour and two minute digits ("1_:3_" gives "01:30",
// "12:5_" gives "12:00", "24:15" gives "00:15"). Anything the text cannot be read as gives the
// part's fallback, so leaving the box never fails.
QString CheckTimeRight(const QString& text);
// The time as stored: the box's "HH:MM" with the hour's leading "0" dropped ("09:30" -> "9:30",
// "00:15" -> "0:15", "10:30" unchanged), after CheckTimeRight.
QString TimeToStore(const QString& boxText);
// A stored time as the boxes and the reminder read it, "HH:MM"; "00:00" for what does not read.
QString ShownTime(const QString& stored);

// The editor's boxes, as their texts stand.
enum class Field { None, Days, Time, Content };
struct MemoInput {
  QDate startDay;
  QString days;     // 1 or 2 digits
  QString time;     // the time box's text
  QString content;  // at most kContentMax characters
};

// The editor's checks in order: days, time, content. The first that fails shows its message and
// names the box to focus; Field::None when all passed.
Field CheckInput(const MemoInput& input);

// The two writes. Each returns the number of memos written: 1, or 0 when the statement failed or
// found no memo (silent; the caller reports it). Input that fails CheckInput is not written.
int AddMemory(const MemoInput& input);
int UpdateMemory(const MemoInput& input, qint64 id);

struct SaveOutcome {
  bool saved = false;
  Field focus = Field::None;  // where the editor puts the focus after a refused input
};
// The editor's save: the checks, then a new memo of the current user when `mode` is "NEW", else a
// change of memo `id` (its owner stays). A refusal or a failed write has shown its message.
SaveOutcome SaveMemory(const QString& mode, qint64 id, const MemoInput& input);

// Asks "确定要删除该备忘录吗？" and deletes the memo with that key (as the list's hidden column holds
// it); a delete that fails or finds no memo is reported.
enum class DeleteResult { Cancelled, Deleted, Failed };
DeleteResult DeleteMemory(const QString& key);

// The key as the list and the reminder hand it on; nothing for a text that is not one.
std::optional<qint64> KeyOf(const QString& text);

}  // namespace ModMemory
