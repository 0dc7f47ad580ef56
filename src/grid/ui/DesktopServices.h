#pragma once

// Installs the desktop's save and open dialogs and file opener for the report output (see
// report/DesktopPorts.h), unless something else was installed first.
namespace DesktopServices {

void InstallIfMissing();

}  // namespace DesktopServices
