/*
 * Turns an unreadable user list into a message for whoever is waiting, and still hands the missing
 * result back to the caller.
 */
#include "data/UserList.h"

#include <QDir>

#include "data/Database.h"
#include "data/Messages.h"
#include "data/ProgramFolder.h"

namespace ModUser {

QString UnreadUsersText(const QString& cannot) {
  return QStringLiteral("无法从配置数据库") + QDir::toNativeSeparators(ProgramFolder::ConfigDbPath()) +
         QStringLiteral("读取用户列表（") + Database::LastError() + QStringLiteral("），") + cannot +
         QStringLiteral("。请退出本系统后重新启动，系统启动时会检查配置数据库。");
}

std::optional<std::vector<ClsUser>> GetUsersOrTell(const QString& cannot) {
  auto users = ClsUser::GetUsers();
  // An empty list is still a result, so it shows nothing.
  if (!users) ModCommon::ShowMsg(UnreadUsersText(cannot), Msg::OKOnly + Msg::Exclamation);
  return users;
}

}  // namespace ModUser
