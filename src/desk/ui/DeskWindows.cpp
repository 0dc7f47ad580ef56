#include "desk/ui/DeskWindows.h"

#include "app/ui/WindowRegistry.h"

namespace ModDeskWindows {

void RegisterAll() {
}

}  // namespace ModDeskWindows
