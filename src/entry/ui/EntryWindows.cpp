#include "entry/ui/EntryWindows.h"

#include "app/ui/WindowRegistry.h"
#include "entry/VoucherTemplateList.h"
#include "entry/frmBillSimple.h"
#include "entry/frmSummaryInfo.h"
#include "entry/frmSummarySelect.h"
#include "entry/frmSummary.h"
#include "entry/frmSummaryEdit.h"
#include "entry/frmSummaryUpdate.h"
#include "vouchers/frmBillNew.h"

namespace ModEntryWindows {

void RegisterAll() {
  ModWindows::RegisterFactory(QStringLiteral("frmBillSimple"), [](QWidget* parent) { return new frmBillSimple(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmSummaryInfo"), [](QWidget* parent) { return new frmSummaryInfo(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmSummarySelect"),
                              [](QWidget* parent) { return new frmSummarySelect(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmSummary"), [](QWidget* parent) { return new frmSummary(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmSummaryEdit"), [](QWidget* parent) { return new frmSummaryEdit(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmSummaryUpdate"),
                              [](QWidget* parent) { return new frmSummaryUpdate(parent); });
  frmBillNew::RegisterTemplatePicker([](QWidget* parent) -> std::optional<frmBillNew::TemplatePick> {
    const std::optional<clsSummary> chosen = frmSummarySelect::ShowForm(parent);
    if (!chosen) return std::nullopt;
    return ModVoucherTemplates::ToSheetTemplate(*chosen);
  });
}

}  // namespace ModEntryWindows
