#include "auxiliary/ui/AuxiliaryWindows.h"

#include "app/ui/WindowRegistry.h"
#include "auxiliary/ui/frmAssistanceSearch.h"
#include "auxiliary/frmAssistance.h"
#include "auxiliary/ui/frmBehoveBill.h"
#include "vouchers/frmAssistantCheck.h"

namespace ModAuxiliaryWindows {

void RegisterAll() {
  frmAssistantCheck::RegisterOpenItemPicker(&frmBehoveBill::ShowForm);
  ModWindows::RegisterFactory(QStringLiteral("frmAssistanceSearch"),
                              [](QWidget* parent) { return new frmAssistanceSearch(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmAssistance"), [](QWidget* parent) { return new frmAssistance(parent); });
}

}  // namespace ModAuxiliaryWindows
