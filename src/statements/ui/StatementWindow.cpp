#include "statements/ui/StatementWindow.h"

#include "grid/SpreadGrid.h"
#include "statements/frmFinanceReport.h"

StatementWindow::StatementWindow(Statements::Statement statement, const QString& formName, QWidget* parent)
    : BookWindow(formName, Statements::StatementName(statement), QString(), parent), statement_(statement) {
  // A read-only sheet: cells and blocks are selected for copying, never whole rows.
  Grid()->SetOperationMode(SpreadGrid::OperationMode::Normal);
}

std::function<void()> StatementWindow::HandBack() const {
  const Statements::Statement statement = statement_;
  const QString range = range_;
  return [statement, range] { frmFinanceReport::Choose(statement, range); };
}
