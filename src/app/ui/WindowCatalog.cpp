#include "app/ui/WindowCatalog.h"

#include "app/frmBook.h"
#include "app/frmSystem.h"
#include "app/ui/WindowRegistry.h"

namespace ModWindowCatalog {

void RegisterAll() {
  // The picture pages of the main window.
  ModWindows::RegisterFactory(QStringLiteral("frmBook"), [](QWidget* parent) { return new frmBook(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmSystem"), [](QWidget* parent) { return new frmSystem(parent); });

  // Windows of the other parts of the program, one line each, for example:
  //   ModWindows::RegisterFactory(QStringLiteral("frmAccountantInfo"),
  //                               [](QWidget* parent) { return new frmAccountantInfo(parent); });
}

}  // namespace ModWindowCatalog
