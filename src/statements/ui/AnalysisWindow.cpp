/*
 * Shows one analysis in a book window, with the query's kind choosing the title, grid, headers and
 * margins, and can reopen the search dialog with the same query.
 */
#include "statements/ui/AnalysisWindow.h"

#include "accountsets/AccountWrap.h"
#include "widgets/ui/WindowRegistry.h"
#include "statements/ui/frmAccountReceivableSearch.h"

AnalysisWindow::AnalysisWindow(const Analyses::Query& query, QWidget* parent)
    : BookWindow(Analyses::SpecOf(query.kind).Window, Analyses::SpecOf(query.kind).Title,
                 QStringLiteral("LabelRange"), parent),
      query_(query) {}

void AnalysisWindow::SetupGrid(GridModel& grid) const { Analyses::SetupGrid(query_.kind, grid); }

bool AnalysisWindow::Fill(GridModel& grid) {
  SetPeriodCaption(Analyses::PeriodCaption(ModAccountWrap::AccountWrap().GetYear(), query_.Range));
  return Analyses::Load(query_, grid);
}

QStringList AnalysisWindow::ExportHeader() const { return Analyses::ExportHeader(query_.kind); }

QString AnalysisWindow::PrintHeader() const {
  return Analyses::PrintHeader(query_.kind, PeriodCaption(), ModAccountWrap::AccountWrap().GetCurrentWrapName());
}

BookWindow::Margins AnalysisWindow::PrintMargins() const {
  const Analyses::Spec& spec = Analyses::SpecOf(query_.kind);
  return {spec.Top, spec.Left, spec.Right, spec.Bottom};
}

std::function<void()> AnalysisWindow::HandBack() const {
  // The closure holds its own copy of the query and does not capture this, so it can still run
  // after the window is gone.
  const Analyses::Query query = query_;
  return [query] {
    frmAccountReceivableSearch dialog(ModWindows::FindLoaded(QStringLiteral("frmMain")));
    dialog.Restore(query);
    dialog.exec();
    // The dialog lives on the stack, so it leaves the window registry before it is destroyed.
    ModWindows::Unregister(&dialog);
  };
}
