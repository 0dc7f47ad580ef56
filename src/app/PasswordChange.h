#pragma once

#include <QString>

// The logged-on user changing his own password.
namespace ModPassword {

inline constexpr int MaxLength = 20;

enum class Outcome {
  TooLong,     // "密码长度不能超过20位。": focus on the new password
  WrongOld,    // "您输入的密码不正确，请重新输入。": old password emptied and focused
  Exhausted,   // the fifth wrong old password: "错误次数超过限制。" and the program ended
  Mismatch,    // "新密码与确认密码不一致，请重新输入。": both new boxes emptied, focus on the first
  Saved,       // "密码修改成功。": the dialog closes
  SaveFailed,  // the row could not be written: told the user, nothing changed
  NoUser,      // nobody has logged on
};

// Runs the checks in order and, when they pass, stores the trimmed new password's hash (an empty
// one stays empty) in the current user's row of the configuration database. Every message is
// shown here.
Outcome Change(const QString& oldPassword, const QString& newPassword, const QString& confirmation);

// The length check on its own: false, after its message, when either new text is too long.
bool DataCheck(const QString& newPassword, const QString& confirmation);

// Wrong old passwords since the program started (closing the dialog does not reset it).
int WrongCount();
void ResetWrongCount();

}  // namespace ModPassword
