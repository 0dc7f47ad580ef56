#pragma once

// The statements' windows, by name: the chooser the menu and the report page open, the three
// statement windows it opens, the report page itself, and the analyses' query dialog.
namespace ModStatementWindows {

void RegisterAll();

}  // namespace ModStatementWindows
