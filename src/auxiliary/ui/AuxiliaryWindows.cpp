#include "auxiliary/ui/AuxiliaryWindows.h"

#include "app/ui/WindowRegistry.h"

namespace ModAuxiliaryWindows {

void RegisterAll() {
}

}  // namespace ModAuxiliaryWindows
