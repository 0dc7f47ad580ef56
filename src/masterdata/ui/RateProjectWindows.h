#pragma once

// The currency and project windows by name: the two lists, the currency editor (the exchange
// adjustment opens it too), the project editor and the project picker. Called once at start.
namespace ModRateProjectWindows {

void RegisterAll();

}  // namespace ModRateProjectWindows
