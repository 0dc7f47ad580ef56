#include "app/ui/WindowStart.h"

#include "app/ui/ProgramLocale.h"
#include "grid/ui/DesktopServices.h"

namespace ModWindowStart {

void Install() {
  ModProgramLocale::Install();
  DesktopServices::InstallIfMissing();
}

}  // namespace ModWindowStart
