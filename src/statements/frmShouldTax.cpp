/*
 * Fits the common statement window to the tax statement by forwarding its grid, loading and header
 * hooks to the tax statement functions. Fill sets the period caption, which PrintHeader later
 * reuses.
 */
#include "statements/frmShouldTax.h"

#include "accountsets/AccountWrap.h"
#include "grid/SpreadGrid.h"
#include "statements/TaxStatement.h"

frmShouldTax::frmShouldTax(QWidget* parent)
    : StatementWindow(Statements::Statement::Tax, QStringLiteral("frmShouldTax"), parent) {
  NameLabels(QStringLiteral("lblTip"), QStringLiteral("LabelRange"));
}

void frmShouldTax::SetupGrid(GridModel& grid) const { Statements::SetupTaxGrid(grid); }

bool frmShouldTax::Fill(GridModel& grid) {
  // The tax statement names the calendar year of the set's start.
  SetPeriodCaption(Statements::TaxPeriodLabel(ModAccountWrap::AccountWrap().GetStartDate().left(4), Period()));
  return Statements::LoadTaxStatement(Period(), grid).has_value();
}

QStringList frmShouldTax::ExportHeader() const { return Statements::TaxExportHeader(); }

QString frmShouldTax::PrintHeader() const {
  // Takes the caption as Fill set it, so the printed period matches the window's and Fill has to
  // run first.
  return Statements::TaxPrintHeader(PeriodCaption(), ModAccountWrap::AccountWrap().GetCurrentWrapName());
}
