#include "app/Logon.h"

#include "widgets/AppState.h"
#include "data/Messages.h"
#include "data/Passwords.h"
#include "data/User.h"
#include "data/UserList.h"

namespace ModLogon {

UserChoices ShownUsers(const std::vector<ClsUser>& users) {
  UserChoices choices;
  for (const ClsUser& user : users) {
    if (user.IsDisplay) choices.names << user.UserName;
    if (user.IsDefault) choices.defaultIndex = static_cast<int>(choices.names.size()) - 1;
  }
  return choices;
}

const ClsUser* FindUser(const std::vector<ClsUser>& users, const QString& boxText) {
  const QString name = boxText.trimmed();
  for (const ClsUser& user : users) {
    if (user.UserName == name) return &user;
  }
  return nullptr;
}

bool PasswordMatches(const ClsUser& user, const QString& typed) {
  return Passwords::Check(user.UserPwd, typed) != Passwords::Verdict::Wrong;
}

Attempts::Result Attempts::Confirm(const std::vector<ClsUser>& users, const QString& userText,
                                   const QString& password, const std::function<void()>& emptyPassword) {
  const ClsUser* user = FindUser(users, userText);
  if (!user) return Result::NoUser;
  // The list was read when the window loaded; the row as it stands now decides.
  ClsUser current;
  const ClsUser::LogOnResult result = ClsUser::LogOn(user->UserID, password, &current);
  if (result == ClsUser::LogOnResult::Failed) {
    // The list the window read may be gone since (another copy replaced or removed the
    // configuration database): that is said as the window's loading says it.
    if (ModUser::GetUsersOrTell(QStringLiteral("不能登录"))) ModCommon::ShowInternalError();
    return Result::Failed;
  }
  if (result == ClsUser::LogOnResult::Wrong) {
    ModCommon::ShowMsg(QStringLiteral("您输入的密码不正确，请重新输入。"));
    if (emptyPassword) emptyPassword();
    if (++wrong_ < MaxWrongPasswords) return Result::Wrong;
    ModCommon::ShowMsg(QStringLiteral("错误次数超过限制。"));
    ModApp::EndProgram();
    return Result::Exhausted;
  }
  ModCommon::SetCurrentUser(current);
  return Result::Accepted;
}

}  // namespace ModLogon
