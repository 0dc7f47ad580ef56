#include "desk/ui/DeskWindows.h"

#include "widgets/ui/WindowRegistry.h"
#include "desk/ui/frmCalculator.h"
#include "desk/ui/frmMemory.h"
#include "desk/ui/frmMemoryEdit.h"
#include "desk/ui/frmMemoryShow.h"

namespace ModDeskWindows {

void RegisterAll() {
  // The memo windows stand on their own beside the main window: none takes the opener as owner.
  ModWindows::RegisterFactory(QStringLiteral("frmMemory"), [](QWidget*) { return new frmMemory(nullptr); });
  ModWindows::RegisterFactory(QStringLiteral("frmMemoryEdit"), [](QWidget*) { return new frmMemoryEdit(nullptr); });
  ModWindows::RegisterFactory(QStringLiteral("frmMemoryShow"), [](QWidget*) { return new frmMemoryShow(nullptr); });
  // The adding machine belongs to the window it is opened over, and centres on it.
  ModWindows::RegisterFactory(QStringLiteral("frmCalculator"),
                              [](QWidget* parent) { return new frmCalculator(parent); });
}

}  // namespace ModDeskWindows
