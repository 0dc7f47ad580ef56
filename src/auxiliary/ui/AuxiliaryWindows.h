#pragma once

// The auxiliary-item windows opened by name: the auxiliary balance report with its query dialog,
// the open-item picker and the per-item analysis.
namespace ModAuxiliaryWindows {

void RegisterAll();

}  // namespace ModAuxiliaryWindows
