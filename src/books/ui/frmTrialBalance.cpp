/*
 * Shows the trial balance between two dates, using one stored query for the date caption and for
 * the rows. HandBack carries that query back to a new dialog, including the voucher state, which
 * has no control there and would otherwise fall back to its default.
 */
#include "books/ui/frmTrialBalance.h"

#include "accountsets/AccountWrap.h"
#include "widgets/ui/WindowRegistry.h"
#include "books/TrialBalance.h"
#include "books/ui/frmTrialBalanceSearch.h"

frmTrialBalance::frmTrialBalance(const Books::TrialBalanceQuery& query, QWidget* parent)
    : BookWindow(QStringLiteral("frmTrialBalance"), QStringLiteral("试算平衡表"),
                 QStringLiteral("LabelStartDateToEndDate"), parent),
      query_(query) {
  SetPeriodCaption(Books::DateRangeCaption(query_.stDate, query_.EndDate));
}

void frmTrialBalance::SetupGrid(GridModel& grid) const { Books::SetupTrialBalanceGrid(grid); }

bool frmTrialBalance::Fill(GridModel& grid) { return Books::LoadTrialBalance(query_, grid); }

QStringList frmTrialBalance::ExportHeader() const { return Books::SummaryExportHeader(); }

QString frmTrialBalance::PrintHeader() const {
  return Books::TrialBalancePrintHeader(PeriodCaption(), ModAccountWrap::AccountWrap().GetCurrentWrapName());
}

// The dialog lives on the closure's stack and exec blocks until it is closed, so Unregister still
// gets a valid address.
std::function<void()> frmTrialBalance::HandBack() const {
  const Books::TrialBalanceQuery query = query_;
  return [query] {
    frmTrialBalanceSearch dialog(ModWindows::FindLoaded(QStringLiteral("frmMain")));
    dialog.Restore(query);
    dialog.exec();
    ModWindows::Unregister(&dialog);
  };
}
