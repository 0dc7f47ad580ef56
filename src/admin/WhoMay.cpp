/*
 * Words the line shown to a role that may not create an account set, naming the displayed users
 * who may. CreateSetNote falls back to naming roles when the user list is unreadable or holds no
 * such user.
 */
#include "admin/WhoMay.h"

#include "admin/Users.h"

namespace ModRights {

namespace {

// “输入员”、“张三”或“主管”
QString Alternatives(const QStringList& names) {
  QStringList quoted;
  for (const QString& name : names) quoted << QStringLiteral("“") + name + QStringLiteral("”");
  // No name or a single one needs no joining word, and takeLast below needs a list that is not
  // empty.
  if (quoted.size() < 2) return quoted.join(QString());
  const QString last = quoted.takeLast();
  return quoted.join(QStringLiteral("、")) + QStringLiteral("或") + last;
}

}  // namespace

QStringList UsersWhoMay(Operation operation, bool started, const std::vector<ClsUser>& users) {
  QStringList names;
  for (const ClsUser& user : users) {
    if (user.IsDisplay && Allows(operation, user.UserAuth, started)) names << user.UserName;
  }
  return names;
}

QString CreateSetNote(int role, const std::optional<std::vector<ClsUser>>& users) {
  // Making a set does not depend on any set's start.
  if (Allows(Operation::CreateSet, role, true)) return QString();
  // These two roles are fixed in the text, while UsersWhoMay asks Allows; a change to who may
  // create sets has to reach both.
  const QString roles = QStringLiteral("您的角色不能新建账套：只有角色为“") + ModUsers::GetAuthName(ClsUser::Enterer) +
                        QStringLiteral("”或“") + ModUsers::GetAuthName(ClsUser::Supervisor) +
                        QStringLiteral("”的用户能新建账套");
  if (!users) return roles + QStringLiteral("。配置数据库中的用户列表无法读取，不能列出这些用户。");
  const QStringList names = UsersWhoMay(Operation::CreateSet, true, *users);
  if (names.isEmpty()) return roles + QStringLiteral("，请先在“权限管理”中设置这样的用户。");
  return QStringLiteral("您的角色不能新建账套：请以") + Alternatives(names) + QStringLiteral("登录后新建。");
}

}  // namespace ModRights
