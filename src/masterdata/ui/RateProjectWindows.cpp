#include "masterdata/ui/RateProjectWindows.h"

#include "app/ui/WindowRegistry.h"
#include "masterdata/frmProjectEdit.h"
#include "masterdata/frmProjectSelect.h"
#include "masterdata/frmProjectShow.h"
#include "masterdata/frmRateEdit.h"
#include "masterdata/frmRateShow.h"

namespace ModRateProjectWindows {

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
