#include "masterdata/ui/ItemWindows.h"

#include "app/ui/WindowRegistry.h"
#include "masterdata/frmClerkSelect.h"
#include "masterdata/frmClerkShow.h"
#include "masterdata/frmCustomerInfo.h"
#include "masterdata/frmCustomerSelect.h"
#include "masterdata/frmDepartmentInfo.h"
#include "masterdata/frmDepartmentSelect.h"

namespace ModItemWindows {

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
