#include "app/ui/WindowStart.h"

#include "widgets/ui/FixedDialogs.h"
#include "app/ui/ProgramLocale.h"
#include "grid/ui/DesktopServices.h"

namespace ModWindowStart {

void Install() {
  ModProgramLocale::Install();
  ModFixedDialogs::Install();
  DesktopServices::InstallIfMissing();
}

}  // namespace ModWindowStart
