#pragma once

// The statements' windows, by name: the chooser the menu and the report page open, the three
// statement windows it opens, and the report page itself.
namespace ModStatementWindows {

void RegisterAll();

}  // namespace ModStatementWindows
