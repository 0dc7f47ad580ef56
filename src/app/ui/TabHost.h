#pragma once

#include <functional>

// Connects the program's tab strip bookkeeping to the real windows. Installed once at start.
namespace ModTabHost {

void Install();
// Called whenever the strip's tabs or selection change (the main window redraws its strip).
void SetStripListener(std::function<void()> listener);

}  // namespace ModTabHost
