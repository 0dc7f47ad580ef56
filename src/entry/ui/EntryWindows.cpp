#include "entry/ui/EntryWindows.h"

#include "app/ui/WindowRegistry.h"

namespace ModEntryWindows {

void RegisterAll() {
}

}  // namespace ModEntryWindows
