#pragma once

// The administration windows opened by name: the user list and its editor, the backup and the
// other system housekeeping windows.
namespace ModAdminWindows {

void RegisterAll();

}  // namespace ModAdminWindows
