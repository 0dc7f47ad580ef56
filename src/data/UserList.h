#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "data/User.h"

// The user list where a user is waiting for it: a list that cannot be read is said, never taken for
// a list of nobody (a logon that offered nobody would leave the user nothing to do and no reason).
namespace ModUser {

// "无法从配置数据库<file>读取用户列表（<the engine's reason>），<cannot>。", followed by the remedy:
// the start checks the configuration database and says what to do with one it cannot use.
// `cannot` is what the user cannot do for it ("不能登录").
QString UnreadUsersText(const QString& cannot);

// ClsUser::GetUsers; where the list cannot be read, the user is told so (UnreadUsersText) and
// nothing is returned.
std::optional<std::vector<ClsUser>> GetUsersOrTell(const QString& cannot);

}  // namespace ModUser
