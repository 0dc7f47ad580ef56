/*
 * Registers a factory for each entry and template window under its name, so that other code can
 * create it through ModWindows without knowing its class. RegisterAll has to run before the names
 * are looked up: the voucher template list, for one, enables its add and change buttons by asking
 * whether frmSummaryEdit has a factory. The template picker is handed to frmBillNew as a function
 * instead of a name, because it returns a result.
 */
#include "entry/ui/EntryWindows.h"

#include "widgets/ui/WindowRegistry.h"
#include "entry/VoucherTemplateList.h"
#include "entry/ui/frmBillInput.h"
#include "entry/ui/frmBillSimple.h"
#include "entry/ui/frmInputService.h"
#include "entry/ui/frmServiceEdit.h"
#include "entry/ui/frmServiceInfo.h"
#include "entry/ui/frmServiceList.h"
#include "entry/ui/frmSummaryInfo.h"
#include "entry/ui/frmSummarySelect.h"
#include "entry/ui/frmSummary.h"
#include "entry/ui/frmSummaryEdit.h"
#include "entry/ui/frmSummaryUpdate.h"
#include "vouchers/ui/frmBillNew.h"

namespace ModEntryWindows {

void RegisterAll() {
  // Registering builds no window; the lambda makes a new one with the given parent each time it is
  // called.
  ModWindows::RegisterFactory(QStringLiteral("frmBillSimple"), [](QWidget* parent) { return new frmBillSimple(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmBillInput"), [](QWidget* parent) { return new frmBillInput(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmSummaryInfo"), [](QWidget* parent) { return new frmSummaryInfo(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmSummarySelect"),
                              [](QWidget* parent) { return new frmSummarySelect(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmSummary"), [](QWidget* parent) { return new frmSummary(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmSummaryEdit"), [](QWidget* parent) { return new frmSummaryEdit(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmSummaryUpdate"),
                              [](QWidget* parent) { return new frmSummaryUpdate(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmServiceInfo"), [](QWidget* parent) { return new frmServiceInfo(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmServiceEdit"), [](QWidget* parent) { return new frmServiceEdit(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmInputService"),
                              [](QWidget* parent) { return new frmInputService(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmServiceList"), [](QWidget* parent) { return new frmServiceList(parent); });
  frmBillNew::RegisterTemplatePicker([](QWidget* parent) -> std::optional<frmBillNew::TemplatePick> {
    const std::optional<clsSummary> chosen = frmSummarySelect::ShowForm(parent);
    // No choice is passed on as no pick; a chosen template is first converted from its stored form
    // to the sheet's lines.
    if (!chosen) return std::nullopt;
    return ModVoucherTemplates::ToSheetTemplate(*chosen);
  });
}

}  // namespace ModEntryWindows
