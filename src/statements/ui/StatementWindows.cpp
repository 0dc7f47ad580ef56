/*
 * Ties each statement window's name to a function that builds it, so that callers can ask
 * ModWindows for a window by string without knowing its class. RegisterAll has to run before the
 * first such request.
 */
#include "statements/ui/StatementWindows.h"

#include "widgets/ui/WindowRegistry.h"
#include "statements/ui/frmAccountReceivableSearch.h"
#include "statements/ui/frmAsset.h"
#include "statements/ui/frmFinanceReport.h"
#include "statements/ui/frmShouldTax.h"
#include "statements/ui/frmprofit.h"

namespace ModStatementWindows {

void RegisterAll() {
  ModWindows::RegisterFactory(QStringLiteral("frmFinanceReport"),
                              [](QWidget* parent) { return new frmFinanceReport(parent); });
  // OpenStatement in frmFinanceReport.cpp asks for these three by the strings its FormName
  // returns, so both places must change together.
  ModWindows::RegisterFactory(QStringLiteral("frmAsset"), [](QWidget* parent) { return new frmAsset(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmprofit"), [](QWidget* parent) { return new frmprofit(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmShouldTax"), [](QWidget* parent) { return new frmShouldTax(parent); });

  // The analyses' query dialog, which opens the analysis of its mode.
  ModWindows::RegisterFactory(QStringLiteral("frmAccountReceivableSearch"),
                              [](QWidget* parent) { return new frmAccountReceivableSearch(parent); });
}

}  // namespace ModStatementWindows
