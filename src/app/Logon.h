#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class ClsUser;

// The rules of the logon window: which users it offers and how a password is checked.
namespace ModLogon {

// The users offered for logon (shown users only, in list order) and the entry preselected for the
// default user: the entry just added when the default user is shown, else the last shown user
// before it; -1 when there is none.
struct UserChoices {
  QStringList names;
  int defaultIndex = -1;
};
UserChoices ShownUsers(const std::vector<ClsUser>& users);

// The first user whose name equals the box's text without its outer spaces (case counts).
const ClsUser* FindUser(const std::vector<ClsUser>& users, const QString& boxText);

// The typed password, without its outer spaces, against the stored one (Passwords::Check).
bool PasswordMatches(const ClsUser& user, const QString& typed);

// Wrong passwords allowed before the program ends.
inline constexpr int MaxWrongPasswords = 5;

// The logon's password check, counting wrong passwords for as long as the window lives.
class Attempts {
 public:
  enum class Result {
    NoUser,    // no user of that name: nothing happens
    Accepted,  // the user is now the default and the current user; a password kept as typed is now a hash
    Wrong,     // told the user; the password box was emptied
    Exhausted, // the fifth wrong password: told the user and ended the program
    Failed,    // the logon could not be written (nor a password kept as typed rewritten): told the user
  };

  // A wrong password: "您输入的密码不正确，请重新输入。", then emptyPassword (the window empties its
  // password box and focuses it), then the count, and at its limit "错误次数超过限制。".
  Result Confirm(const std::vector<ClsUser>& users, const QString& userText, const QString& password,
                 const std::function<void()>& emptyPassword = {});
  int WrongCount() const { return wrong_; }

 private:
  int wrong_ = 0;
};

}  // namespace ModLogon
