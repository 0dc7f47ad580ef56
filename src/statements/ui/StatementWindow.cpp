#include "statements/ui/StatementWindow.h"

#include "accountsets/AccountWrap.h"
#include "grid/ui/SpreadGrid.h"
#include "statements/BalanceSheet.h"
#include "statements/ProfitStatement.h"
#include "statements/TaxStatement.h"
#include "statements/ui/frmFinanceReport.h"

using Statements::Statement;

StatementWindow::StatementWindow(Statement statement, const Form& form, QWidget* parent)
    : BookWindow(QString::fromLatin1(form.name), Statements::StatementName(statement), QString(), parent),
      statement_(statement),
      margins_(form.margins) {
  NameLabels(QString::fromLatin1(form.titleLabel), QString::fromLatin1(form.periodLabel));
  Grid()->setObjectName(QString::fromLatin1(form.grid));
  // A read-only sheet: cells and blocks are selected for copying, never whole rows.
  Grid()->SetOperationMode(SpreadGrid::OperationMode::Normal);
}

void StatementWindow::SetupGrid(GridModel& grid) const {
  switch (statement_) {
    case Statement::BalanceSheet: Statements::SetupBalanceSheetGrid(grid); break;
    case Statement::Profit: Statements::SetupProfitGrid(grid); break;
    case Statement::Tax: Statements::SetupTaxGrid(grid); break;
  }
}

bool StatementWindow::Fill(GridModel& grid) {
  const ClsAccountWrap& wrap = ModAccountWrap::AccountWrap();
  switch (statement_) {
    case Statement::BalanceSheet: {
      SetPeriodCaption(Statements::BalanceSheetPeriodLabel(wrap.GetYear(), Period()));
      const auto sheet = Statements::LoadBalanceSheet(Period(), grid);
      // A sheet that could not be worked out has been told so, once: it has no totals to disagree.
      balanced_ = !sheet || sheet->IsBalance;
      unbalancedText_ = sheet ? Statements::UnbalancedText(*sheet) : QStringLiteral("资产负债表不平！");
      return sheet.has_value();
    }
    case Statement::Profit:
      balanced_ = true;
      SetPeriodCaption(Statements::ProfitPeriodLabel(wrap.GetYear(), Period()));
      return Statements::LoadProfitStatement(Period(), grid).has_value();
    case Statement::Tax:
      balanced_ = true;
      // Named by the year file's own year, as the other statements are: a set started in an earlier
      // year keeps that start date in every later year's file.
      SetPeriodCaption(Statements::TaxPeriodLabel(wrap.GetYear(), Period()));
      return Statements::LoadTaxStatement(Period(), grid).has_value();
  }
  return false;
}

QStringList StatementWindow::ExportHeader() const {
  switch (statement_) {
    case Statement::BalanceSheet: return Statements::BalanceSheetExportHeader();
    case Statement::Profit: return Statements::ProfitExportHeader();
    case Statement::Tax: return Statements::TaxExportHeader();
  }
  return {};
}

QString StatementWindow::PrintHeader() const {
  const ClsAccountWrap& wrap = ModAccountWrap::AccountWrap();
  switch (statement_) {
    case Statement::BalanceSheet:
      return Statements::BalanceSheetPrintHeader(wrap.GetYear(), Period(), wrap.GetCurrentWrapName());
    case Statement::Profit: return Statements::ProfitPrintHeader(PeriodCaption(), wrap.GetCurrentWrapName());
    case Statement::Tax: return Statements::TaxPrintHeader(PeriodCaption(), wrap.GetCurrentWrapName());
  }
  return {};
}

std::function<void()> StatementWindow::HandBack() const {
  const Statement statement = statement_;
  const QString range = range_;
  return [statement, range] { frmFinanceReport::Choose(statement, range); };
}
