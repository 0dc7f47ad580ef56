#include "app/ui/WindowStart.h"

#include "admin/Rights.h"
#include "app/ui/ProgramLocale.h"
#include "app/ui/Skin.h"
#include "grid/ui/DesktopServices.h"
#include "widgets/ui/FixedDialogs.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"

namespace ModWindowStart {

void Install() {
  ModProgramLocale::Install();
  ModFixedDialogs::Install();
  DesktopServices::InstallIfMissing();
  // The menus offer windows by role; every other road to one (a page's key, a window that opens
  // another) meets the same rule when the registry builds it.
  ModWindows::SetOpenRule([](const QString& name) {
    const auto operation = ModRights::ForWindow(name);
    return !operation || ModRights::Check(*operation);
  });
  ModCommon::SetProgramIconSource(&ModSkin::ProgramIcon);
}

}  // namespace ModWindowStart
