#include "app/PasswordChange.h"

#include <optional>

#include "widgets/AppState.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/Passwords.h"
#include "data/User.h"
#include "data/UserList.h"

namespace ModPassword {

// A longer password would be taken for a hash.
static_assert(MaxLength <= Passwords::kLongestTyped);
namespace {

int& Wrong() {
  static int count = 0;
  return count;
}

// The password as the user's row holds it now: another copy of the program may have changed it
// since this one logged on, and only the password of now may authorise a change.
std::optional<QString> StoredNow(const ClsUser& user) {
  auto config = Database::GetTemplateConnect(Database::ConfigKind);
  if (!config) return std::nullopt;
  const auto rows = Database::GetRecordsetOn(
      QStringLiteral("SELECT USR_Pwd FROM TBL_User WHERE USR_Id=? AND USR_Name=?"), *config,
      {user.UserID, user.UserName});
  Database::ReleaseConnection(config);
  if (!rows || rows->RecordCount() == 0) return std::nullopt;
  return rows->Value(0, 0).ToString();
}

// Writes the stored form of the password only, and only into the row that has both this user's id
// and name, and still the password the old one was checked against: a user object that came from
// elsewhere can never overwrite somebody else's row, nor a change made meanwhile elsewhere be lost.
bool StorePassword(const ClsUser& user, const QString& checkedAgainst, const QString& stored) {
  auto config = Database::GetTemplateConnect(Database::ConfigKind);
  if (!config) return false;
  const int changed = Database::ExecuteTemplate(
      QStringLiteral("UPDATE TBL_User SET USR_Pwd=? WHERE USR_Id=? AND USR_Name=? AND USR_Pwd=?"), *config,
      {stored, user.UserID, user.UserName, checkedAgainst});
  if (changed < 0) {
    ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("frmPasswordEdit"), Database::LastError()));
  }
  Database::ReleaseConnection(config);
  return changed == 1;
}

}  // namespace

int WrongCount() { return Wrong(); }
void ResetWrongCount() { Wrong() = 0; }

bool DataCheck(const QString& newPassword, const QString& confirmation) {
  if (newPassword.trimmed().size() > MaxLength || confirmation.trimmed().size() > MaxLength) {
    ModCommon::ShowMsg(QStringLiteral("密码长度不能超过20位。"));
    return false;
  }
  return true;
}

Outcome Change(const QString& oldPassword, const QString& newPassword, const QString& confirmation) {
  ClsUser* user = ModCommon::CurrentUser();
  if (!user) return Outcome::NoUser;
  if (!DataCheck(newPassword, confirmation)) {
    Wrong() = 0;
    return Outcome::TooLong;
  }
  const std::optional<QString> now = StoredNow(*user);
  if (Passwords::Check(now.value_or(user->UserPwd), oldPassword) == Passwords::Verdict::Wrong) {
    ModCommon::ShowMsg(QStringLiteral("您输入的密码不正确，请重新输入。"));
    if (++Wrong() >= 5) {
      ModCommon::ShowMsg(QStringLiteral("错误次数超过限制。"));
      ModApp::EndProgram();
      return Outcome::Exhausted;
    }
    return Outcome::WrongOld;
  }
  if (confirmation.trimmed() != newPassword.trimmed()) {
    ModCommon::ShowMsg(QStringLiteral("新密码与确认密码不一致，请重新输入。"));
    return Outcome::Mismatch;
  }
  // The row may be out of reach because the whole list is (the configuration database replaced
  // or removed since the logon): that is said, not a file to check for writing.
  if (!now && !ModUser::GetUsersOrTell(QStringLiteral("不能修改密码"))) return Outcome::SaveFailed;
  const std::optional<QString> stored = Passwords::Stored(newPassword);
  if (!stored || !now || !StorePassword(*user, *now, *stored)) {
    ModCommon::ShowMsg(QStringLiteral("密码修改失败，密码没有改变。请检查系统配置数据库是否可以写入。"),
                       Msg::OKOnly + Msg::Exclamation);
    return Outcome::SaveFailed;
  }
  user->UserPwd = *stored;
  ModCommon::ShowMsg(QStringLiteral("密码修改成功。"));
  Wrong() = 0;
  return Outcome::Saved;
}

}  // namespace ModPassword
