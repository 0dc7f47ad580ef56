#pragma once

#include <QString>

namespace ModUpdaterRestart {

// The way out once an upgrade is staged: starts the updater and ends the program (every window
// unloaded, the keyboard wizards too, no exit question; the shared connection closed). When the
// updater is not there or will not start, the user hears so and the program goes on; the staged
// upgrade waits for the next start. False then.
bool RestartIntoUpdater(const QString& updater);

}  // namespace ModUpdaterRestart
