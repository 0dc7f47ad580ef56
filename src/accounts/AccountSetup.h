#pragma once

// What the chart of accounts prepares each time a set is opened: the full names still missing,
// then the leaf-account cache. Installing twice installs once.
namespace ModAccountSetup {

void InstallOpenedHandler();
// The preparation itself.
void PrepareOpenedSet();

}  // namespace ModAccountSetup
