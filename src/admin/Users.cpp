/*
 * Filters the user list, guards edits and deletes of its rows, and validates and stores what the
 * user editor hands over. In the editor, CheckInput names the box to correct; SaveUser then checks
 * the right to manage users, looks the name up again in a fresh read of the users and writes the
 * record. DeleteUser does not repeat the guards of CanDelete, so a caller has to run those first.
 * The logged-on user kept by ModCommon is shared state: the guards and RightsFor compare against
 * it, and SaveUser replaces it when that user edits himself.
 */
#include "admin/Users.h"

#include <algorithm>
#include <array>

#include "admin/Rights.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/Passwords.h"
#include "data/UserList.h"

namespace ModUsers {

// A longer password would be taken for a hash.
static_assert(kPasswordMax <= Passwords::kLongestTyped);

namespace {

// The position is the role number less one: GetAuthName reads index auth - 1, and RoleItems lists
// the names in this order. Reordering them would give stored role numbers other names. The same
// texts are the protected user names in IsSystemUserName.
const std::array<QString, 4> kRoleNames = {QStringLiteral("管理员"), QStringLiteral("输入员"),
                                           QStringLiteral("审核员"), QStringLiteral("主管")};
const QString kNoUser = QStringLiteral("没有用户信息!");
const QString kNameTaken = QStringLiteral("用户名已经存在请重新输入!");
const QString kCannotSave = QStringLiteral("不能保存用户");

void Warn(const QString& text) { ModCommon::ShowMsg(text, Msg::OKOnly + Msg::Exclamation); }

// The id of the stored user that bears the name (database equality); "" when none; nothing when
// the table cannot be read.
std::optional<QString> IdOfName(const QString& name) {
  auto config = Database::GetTemplateConnect(Database::ConfigKind);
  if (!config) return std::nullopt;
  // Should several rows bear the name, the ordering makes the first USR_Id the answer instead of
  // leaving the choice to the database.
  const auto rows = Database::GetTemplateRecordSet(
      QStringLiteral("SELECT USR_Id FROM TBL_User WHERE USR_Name = ? "
                     "ORDER BY USR_Id"),
      *config, {name});
  if (!rows) return std::nullopt;
  if (rows->RecordCount() == 0) return QString();
  return rows->Value(0, 0).ToString();
}

}  // namespace

QString GetAuthName(int auth) {
  // The range is tested before indexing: 4 reads index 3, while 0 and 5 give the empty text.
  return auth >= 1 && auth <= static_cast<int>(kRoleNames.size()) ? kRoleNames[auth - 1] : QString();
}

QStringList RoleItems() {
  // The prompt takes index 0, which CheckInput refuses as a missing role, and so moves the first
  // role to index 1.
  QStringList items{QStringLiteral("请选择．．．")};
  for (const QString& role : kRoleNames) items << role;
  return items;
}

bool IsSystemUserName(const QString& name) {
  return std::find(kRoleNames.begin(), kRoleNames.end(), name) != kRoleNames.end();
}

bool IsListed(const ClsUser& user, const QString& search, int auth) {
  if (!user.IsDisplay) return false;
  if (auth != 0 && user.UserAuth != auth) return false;
  return search.isEmpty() || user.UserName.contains(search, Qt::CaseSensitive);
}

std::vector<ClsUser> Listed(const std::vector<ClsUser>& users, const QString& search, int auth) {
  std::vector<ClsUser> listed;
  for (const ClsUser& user : users) {
    if (IsListed(user, search, auth)) listed.push_back(user);
  }
  return listed;
}

bool CanModify(const QString& name, const QString& id) {
  if (IsSystemUserName(name)) {
    ModCommon::ShowMsg(QStringLiteral("不能修改系统定义角色。"));
    return false;
  }
  if (id.trimmed().isEmpty()) {
    Warn(kNoUser);
    return false;
  }
  return true;
}

bool CanDelete(const QString& name, const QString& id) {
  if (id.trimmed().isEmpty()) {
    Warn(kNoUser);
    return false;
  }
  // The test for oneself comes before the one for system names, so a logged-on user who bears a
  // role's name is told that he cannot delete himself. With nobody logged on this test is passed
  // over.
  const ClsUser* current = ModCommon::CurrentUser();
  if (current && current->UserID == id.trimmed()) {
    ModCommon::ShowMsg(QStringLiteral("不能删除自己。"));
    return false;
  }
  if (IsSystemUserName(name)) {
    ModCommon::ShowMsg(QStringLiteral("不能删除系统定义角色。"));
    return false;
  }
  return true;
}

DeleteResult DeleteUser(const QString& id) {
  // The right is checked before the question, so a role without it is never asked to confirm.
  if (!ModRights::Check(ModRights::Operation::ManageUsers)) return DeleteResult::Refused;
  if (ModCommon::ShowMsg(QStringLiteral("确定删除该记录吗？"), Msg::OKCancel + Msg::Question) != Msg::OK) {
    return DeleteResult::Cancelled;
  }
  ClsUser user;
  user.UserID = id.trimmed();
  if (!user.DelData()) {
    ModCommon::ShowMsg(QStringLiteral("记录删除失败，请重试。"));
    return DeleteResult::Failed;
  }
  return DeleteResult::Deleted;
}

EditRights RightsFor(const ClsUser& record) {
  if (record.UserID.isEmpty()) return {};
  const ClsUser* current = ModCommon::CurrentUser();
  const bool self = current && current->UserID == record.UserID;
  // The order is password, then role: one's own record gives {true, false}, anyone else's {false,
  // true}. With nobody logged on, every stored record counts as someone else's.
  return {self, !self};
}

std::optional<bool> NameIsExist(const QString& name) {
  const auto users = ClsUser::GetUsers();
  if (!users) return std::nullopt;
  for (const ClsUser& user : *users) {
    // Only the stored name is trimmed here, so the caller must pass a trimmed one; a name with a
    // leading blank would match nothing.
    if (user.UserName.trimmed() == name) return true;
  }
  return false;
}

Field CheckInput(const QString& mode, const UserInput& input, const QString& recordId) {
  const QString name = input.name.trimmed();
  // Machine-made vouchers carry tags beginning with 机制 where a reviewer's name otherwise stands.
  if (name.startsWith(QStringLiteral("机制"))) {
    ModCommon::ShowMsg(QStringLiteral("用户名不能为") + input.name + QStringLiteral(",请修改用户名"));
    return Field::Name;
  }
  struct Check {
    bool fails;
    Field focus;
    const char* message;
  };
  // The order of the rows decides which message appears: with an empty name and no role chosen,
  // the name is reported. Lengths are counted in QString units after trimming, so 20 pass and 21
  // fail. A password left as shown holds no value and passes.
  const Check checks[] = {
      {name.isEmpty(), Field::Name, "用户姓名不能为空！"},
      {input.auth == 0, Field::Role, "请选择用户权限！"},
      {name.size() > kNameMax, Field::Name, "用户姓名长度不能超过20！"},
      {input.password && input.password->trimmed().size() > kPasswordMax, Field::Password, "用户密码长度不能超过20！"},
      {input.description.trimmed().size() > kDescriptionMax, Field::Description, "用户说明长度不能超过100！"},
  };
  for (const Check& check : checks) {
    if (check.fails) {
      Warn(QString::fromUtf8(check.message));
      return check.focus;
    }
  }
  const bool adding = mode == QStringLiteral("NEW");
  // A mode other than the two known ones ends here, after the plain checks and without the
  // duplicate lookup.
  if (!adding && mode != QStringLiteral("EDIT")) return Field::None;
  // The lookup compares names by the database's equality, whereas NameIsExist, used by SaveUser,
  // compares them in memory.
  const std::optional<QString> owner = IdOfName(name);
  if (!owner) {
    // Without the stored names nothing can be said about a duplicate: nothing is written.
    Warn(ModUser::UnreadUsersText(kCannotSave));
    return Field::Name;
  }
  if (owner->isEmpty()) return Field::None;
  if (adding) {
    Warn(QStringLiteral("该用户姓名已存在，无法添加！"));
    return Field::Name;
  }
  // An edited user finds his own row: owner "7" with record "7" passes, owner "3" with record "7"
  // is a duplicate.
  if (*owner != recordId) {
    Warn(QStringLiteral("该用户姓名已存在，无法修改！"));
    return Field::Name;
  }
  return Field::None;
}

SaveOutcome SaveUser(ClsUser& record, const UserInput& input) {
  if (!ModRights::Check(ModRights::Operation::ManageUsers)) return {};
  ClsUser changed = record;
  changed.UserName = input.name.trimmed();
  // Another user's password is his own, and one left as shown is not retyped: the row keeps the
  // one it holds, not the one read when the list was filled.
  const bool retyped = RightsFor(record).password && input.password;
  if (retyped) {
    // The hash is made before anything is written, so a failure here leaves the stored row
    // untouched.
    const std::optional<QString> stored = Passwords::Stored(*input.password);
    if (!stored) {
      ModCommon::ShowInternalError();
      return {};
    }
    changed.UserPwd = *stored;
  }
  changed.UserDesc = input.description.trimmed();
  changed.UserAuth = input.auth;

  // Both branches below use this, so an unreadable user list is reported the same way for a new
  // and a changed user, and is kept apart from a name that is taken.
  const auto taken = [](const QString& name) -> std::optional<bool> {
    const std::optional<bool> exists = NameIsExist(name);
    if (!exists) Warn(ModUser::UnreadUsersText(kCannotSave));
    return exists;
  };
  if (!record.UserID.isEmpty()) {
    // An unchanged name skips the lookup, because NameIsExist also counts the record's own row and
    // would report the name as taken.
    if (record.UserName != input.name) {
      const std::optional<bool> exists = taken(changed.UserName);
      if (!exists) return {false, Field::Name, false};
      if (*exists) {
        Warn(kNameTaken);
        return {false, Field::Name, false};
      }
    }
    if (!(retyped ? changed.UpData() : changed.UpDataKeepingPassword())) {
      ModCommon::ShowInternalError();
      return {};
    }
  } else {
    const std::optional<bool> exists = taken(changed.UserName);
    if (!exists) return {false, Field::Name, false};
    if (*exists) {
      Warn(kNameTaken);
      return {false, Field::Name, false};
    }
    if (!changed.Save()) {
      ModCommon::ShowInternalError();
      return {};
    }
    // The table's default shows a new user in the logon box and the list.
    changed.IsDisplay = true;
  }
  record = changed;
  SaveOutcome outcome{true, Field::None, false};
  // This follows the assignment to record so that the session takes over the values just written,
  // not those from before the edit.
  const ClsUser* current = ModCommon::CurrentUser();
  if (current && current->UserID == record.UserID) {
    ModCommon::SetCurrentUser(record);
    outcome.currentUserChanged = true;
  }
  return outcome;
}

}  // namespace ModUsers
