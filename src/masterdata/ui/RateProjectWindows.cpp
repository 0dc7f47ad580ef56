/*
 * Ties the currency and project window classes to their names in ModWindows, each with a function
 * that constructs the window on a given parent. Registering constructs no window.
 */
#include "masterdata/ui/RateProjectWindows.h"

#include "widgets/ui/WindowRegistry.h"
#include "masterdata/ui/frmProjectEdit.h"
#include "masterdata/ui/frmProjectSelect.h"
#include "masterdata/ui/frmProjectShow.h"
#include "masterdata/ui/frmRateEdit.h"
#include "masterdata/ui/frmRateShow.h"

namespace ModRateProjectWindows {

// Each name is the registration key and matches its class name here. The lambdas hold no state, so
// every run gives a separate window.
void RegisterAll() {
  ModWindows::RegisterFactory(QStringLiteral("frmRateShow"), [](QWidget* parent) { return new frmRateShow(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmRateEdit"), [](QWidget* parent) { return new frmRateEdit(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmProjectShow"),
                              [](QWidget* parent) { return new frmProjectShow(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmProjectEdit"),
                              [](QWidget* parent) { return new frmProjectEdit(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmProjectSelect"),
                              [](QWidget* parent) { return new frmProjectSelect(parent); });
}

}  // namespace ModRateProjectWindows
