/*
 * Shows the account balance table for one query, held as a copy for as long as the window lives.
 * The constructor puts the currency name and the period range into the captions, and Fill loads
 * the rows from the same query, so captions and figures agree. From here a double-click opens the
 * detail ledger dialog, and HandBack reopens the query dialog with the old choices.
 */
#include "books/ui/frmRest.h"

#include <QLabel>

#include "accountsets/AccountWrap.h"
#include "widgets/ui/WindowRegistry.h"
#include "books/BalanceTable.h"
#include "books/ui/frmRestSearch.h"
#include "books/ui/frmDetailSearch.h"
#include "grid/ui/SpreadGrid.h"

frmRest::frmRest(const Books::BalanceTableQuery& query, QWidget* parent)
    : BookWindow(QStringLiteral("frmRest"), QStringLiteral("科目余额表"), QStringLiteral("LabelStartMonthToEndMonth"),
                 parent),
      query_(query) {
  // The text is the name chosen in the dialog, so its first currency item gives " - 综合本位币".
  lblMoneyType = new QLabel(QStringLiteral(" - ") + query_.MoneyTypeName);
  lblMoneyType->setObjectName(QStringLiteral("lblMoneyType"));
  // font() returns a copy; the changes show only once setFont hands it back.
  QFont font = lblMoneyType->font();
  font.setFamily(QStringLiteral("宋体"));
  font.setPointSizeF(10.5);
  lblMoneyType->setFont(font);
  AddTitleNote(lblMoneyType);
  const QString year = ModAccountWrap::AccountWrap().GetYear();
  SetPeriodCaption(Books::PeriodCaption(year, query_.startMonth, query_.EndMonth));
  // A double-click on an account's row asks for its detail ledger.
  connect(Grid(), &SpreadGrid::cellDoubleClicked, this,
          [this](int row, int) { frmDetailSearch::OpenForRow(Sheet(), row); });
}

void frmRest::SetupGrid(GridModel& grid) const { Books::SetupBalanceTableGrid(grid); }

bool frmRest::Fill(GridModel& grid) { return Books::LoadBalanceTable(query_, grid); }

QStringList frmRest::ExportHeader() const { return Books::SummaryExportHeader(); }

QString frmRest::PrintHeader() const {
  return Books::BalanceTablePrintHeader(PeriodCaption(), ModAccountWrap::AccountWrap().GetCurrentWrapName());
}

// Copying the query into a local first lets the closure capture that value instead of this, so it
// does not depend on the window's lifetime.
std::function<void()> frmRest::HandBack() const {
  const Books::BalanceTableQuery query = query_;
  return [query] {
    frmRestSearch dialog(ModWindows::FindLoaded(QStringLiteral("frmMain")));
    dialog.Restore(query);
    dialog.exec();
    ModWindows::Unregister(&dialog);
  };
}
