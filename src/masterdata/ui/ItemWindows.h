#pragma once

namespace ModItemWindows {

// The factories of the department, clerk and party lists and pickers; called once at start.
void RegisterAll();

}  // namespace ModItemWindows
