#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "admin/Rights.h"
#include "data/User.h"

// Who may do what a user's own role may not: the line a window shows instead of leaving a greyed
// button to speak for itself.
namespace ModRights {

// The users offered at the logon (hidden ones are not) whose role may run the operation, in the
// table's order.
QStringList UsersWhoMay(Operation operation, bool started, const std::vector<ClsUser>& users);

// The chooser's line for a role that may not make a set: which users may, for the user to log on
// as. Empty when the role may. `users` is the user list as read (nothing when it could not be, and
// the line then says so rather than send the user to make such users).
QString CreateSetNote(int role, const std::optional<std::vector<ClsUser>>& users);

}  // namespace ModRights
