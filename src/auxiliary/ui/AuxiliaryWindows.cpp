/*
 * Ties window names to functions that build the windows, so that code holding only a name can open
 * one without including its class. RegisterAll has to run before such a name is looked up; each
 * factory makes a new window under the parent it is given.
 */
#include "auxiliary/ui/AuxiliaryWindows.h"

#include "widgets/ui/WindowRegistry.h"
#include "auxiliary/ui/frmAssistanceSearch.h"
#include "auxiliary/ui/frmAssistance.h"
#include "auxiliary/ui/frmBehoveBill.h"
#include "auxiliary/ui/frmCurrentAccountReport.h"
#include "auxiliary/ui/frmCurrentAccountReportSel.h"
#include "auxiliary/ui/frmWLCSH.h"
#include "auxiliary/ui/frmWLCheckDetail.h"
#include "auxiliary/ui/frmWLCheckSearch.h"
#include "vouchers/ui/frmAssistantCheck.h"

namespace ModAuxiliaryWindows {

void RegisterAll() {
  // The voucher side receives the picker as a function pointer, so this file depends on
  // frmAssistantCheck and passes frmBehoveBill in.
  frmAssistantCheck::RegisterOpenItemPicker(&frmBehoveBill::ShowForm);
  ModWindows::RegisterFactory(QStringLiteral("frmAssistanceSearch"),
                              [](QWidget* parent) { return new frmAssistanceSearch(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmAssistance"), [](QWidget* parent) { return new frmAssistance(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmWLCSH"), [](QWidget* parent) { return new frmWLCSH(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmWLCheckSearch"),
                              [](QWidget* parent) { return new frmWLCheckSearch(parent); });
  // A factory receives only a parent, so this window starts from a default-built request when
  // opened by name.
  ModWindows::RegisterFactory(QStringLiteral("frmWLCheckDetail"),
                              [](QWidget* parent) { return new frmWLCheckDetail(WLCheckRequest{}, parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmCurrentAccountReportSel"),
                              [](QWidget* parent) { return new frmCurrentAccountReportSel(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmCurrentAccountReport"),
                              [](QWidget* parent) { return new frmCurrentAccountReport(parent); });
}

}  // namespace ModAuxiliaryWindows
