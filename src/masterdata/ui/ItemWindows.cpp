/*
 * Ties six list and picker window classes to their names in ModWindows, each with a function that
 * constructs the window on a given parent. RegisterAll constructs no window itself; that happens
 * when a factory is run.
 */
#include "masterdata/ui/ItemWindows.h"

#include "widgets/ui/WindowRegistry.h"
#include "masterdata/ui/frmClerkSelect.h"
#include "masterdata/ui/frmClerkShow.h"
#include "masterdata/ui/frmCustomerInfo.h"
#include "masterdata/ui/frmCustomerSelect.h"
#include "masterdata/ui/frmDepartmentInfo.h"
#include "masterdata/ui/frmDepartmentSelect.h"

namespace ModItemWindows {

// The string is the key a window is registered under, so renaming one affects whoever uses that
// name. The lambdas capture nothing, and each run makes a new window.
void RegisterAll() {
  ModWindows::RegisterFactory(QStringLiteral("frmDepartmentInfo"),
                              [](QWidget* parent) { return new frmDepartmentInfo(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmClerkShow"), [](QWidget* parent) { return new frmClerkShow(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmCustomerInfo"),
                              [](QWidget* parent) { return new frmCustomerInfo(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmDepartmentSelect"),
                              [](QWidget* parent) { return new frmDepartmentSelect(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmClerkSelect"), [](QWidget* parent) { return new frmClerkSelect(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmCustomerSelect"),
                              [](QWidget* parent) { return new frmCustomerSelect(parent); });
}

}  // namespace ModItemWindows
