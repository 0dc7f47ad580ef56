/*
 * Fits the common statement window to the balance sheet: it names the controls and forwards grid
 * setup, loading, export header and print header to the balance sheet functions. Fill also keeps
 * whether the loaded sheet balances.
 */
#include "statements/frmAsset.h"

#include "accountsets/AccountWrap.h"
#include "grid/SpreadGrid.h"
#include "statements/BalanceSheet.h"

frmAsset::frmAsset(QWidget* parent)
    : StatementWindow(Statements::Statement::BalanceSheet, QStringLiteral("frmAsset"), parent) {
  NameLabels(QStringLiteral("Label1"), QStringLiteral("Label2"));
  Grid()->setObjectName(QStringLiteral("Worksheet"));
}

void frmAsset::SetupGrid(GridModel& grid) const { Statements::SetupBalanceSheetGrid(grid); }

bool frmAsset::Fill(GridModel& grid) {
  SetPeriodCaption(Statements::BalanceSheetPeriodLabel(ModAccountWrap::AccountWrap().GetYear(), Period()));
  const auto sheet = Statements::LoadBalanceSheet(Period(), grid);
  // Assigned on every load, so a failed one resets the flag to false and no earlier result
  // lingers.
  isBalance_ = sheet && sheet->IsBalance;
  return sheet.has_value();
}

QStringList frmAsset::ExportHeader() const { return Statements::BalanceSheetExportHeader(); }

QString frmAsset::PrintHeader() const {
  const ClsAccountWrap& wrap = ModAccountWrap::AccountWrap();
  return Statements::BalanceSheetPrintHeader(wrap.GetYear(), Period(), wrap.GetCurrentWrapName());
}
