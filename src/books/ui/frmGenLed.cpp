/*
 * Shows the general ledger for one query, which is copied at construction and drives both the
 * period caption and the rows. Grid layout, rows and header texts come from the Books functions;
 * the class ties them to the window. A double-click leads on to the detail ledger, while HandBack
 * leads back to the query dialog.
 */
#include "books/ui/frmGenLed.h"

#include "accountsets/AccountWrap.h"
#include "widgets/ui/WindowRegistry.h"
#include "books/GeneralLedger.h"
#include "books/ui/frmGenLedSearch.h"
#include "books/ui/frmDetailSearch.h"
#include "grid/ui/SpreadGrid.h"

frmGenLed::frmGenLed(const Books::GeneralLedgerQuery& query, QWidget* parent)
    : BookWindow(QStringLiteral("frmGenLed"), QStringLiteral("总分类账"), QStringLiteral("LabelStartMonthToEndMonth"),
                 parent),
      query_(query) {
  const QString year = ModAccountWrap::AccountWrap().GetYear();
  SetPeriodCaption(Books::PeriodCaption(year, query_.startMonth, query_.EndMonth));
  // A double-click on an account's row asks for its detail ledger.
  connect(Grid(), &SpreadGrid::cellDoubleClicked, this,
          [this](int row, int) { frmDetailSearch::OpenForRow(Sheet(), row); });
}

void frmGenLed::SetupGrid(GridModel& grid) const { Books::SetupGeneralLedgerGrid(grid); }

bool frmGenLed::Fill(GridModel& grid) { return Books::LoadGeneralLedger(query_, grid); }

QStringList frmGenLed::ExportHeader() const { return Books::GeneralLedgerExportHeader(); }

QString frmGenLed::PrintHeader() const {
  return Books::GeneralLedgerPrintHeader(PeriodCaption(), ModAccountWrap::AccountWrap().GetCurrentWrapName());
}

// The closure holds its own copy of the query and not the window, so it can run after the window
// is gone. Unregister has to come while the dialog still exists, before the closure returns.
std::function<void()> frmGenLed::HandBack() const {
  const Books::GeneralLedgerQuery query = query_;
  return [query] {
    frmGenLedSearch dialog(ModWindows::FindLoaded(QStringLiteral("frmMain")));
    dialog.Restore(query);
    dialog.exec();
    ModWindows::Unregister(&dialog);
  };
}
