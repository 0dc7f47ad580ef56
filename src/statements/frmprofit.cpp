/*
 * Fits the common statement window to the profit statement by forwarding its hooks to the profit
 * statement functions. Fill sets the period caption that PrintHeader reads back.
 */
#include "statements/frmprofit.h"

#include "accountsets/AccountWrap.h"
#include "grid/SpreadGrid.h"
#include "statements/ProfitStatement.h"

frmprofit::frmprofit(QWidget* parent)
    : StatementWindow(Statements::Statement::Profit, QStringLiteral("frmprofit"), parent) {
  NameLabels(QStringLiteral("Label1"), QStringLiteral("lblMonthRage"));
  Grid()->setObjectName(QStringLiteral("worksheet"));
}

void frmprofit::SetupGrid(GridModel& grid) const { Statements::SetupProfitGrid(grid); }

bool frmprofit::Fill(GridModel& grid) {
  // Set before loading, so the caption names the requested period even when the load fails and
  // Fill returns false.
  SetPeriodCaption(Statements::ProfitPeriodLabel(ModAccountWrap::AccountWrap().GetYear(), Period()));
  return Statements::LoadProfitStatement(Period(), grid).has_value();
}

QStringList frmprofit::ExportHeader() const { return Statements::ProfitExportHeader(); }

QString frmprofit::PrintHeader() const {
  return Statements::ProfitPrintHeader(PeriodCaption(), ModAccountWrap::AccountWrap().GetCurrentWrapName());
}
