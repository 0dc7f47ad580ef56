#pragma once

// Installs the desktop's save and open dialogs and file opener (see report/DesktopPorts.h), unless
// something else was installed first. Called once as the program starts, before its first window:
// every window that asks for a file, whether or not it shows a grid, gets the dialog.
namespace DesktopServices {

void InstallIfMissing();

}  // namespace DesktopServices
