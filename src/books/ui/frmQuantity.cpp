/*
 * Shows the quantity and amount ledger of one account, building it from the query held by the base
 * window and then writing it to the grid.
 */
#include "books/ui/frmQuantity.h"

#include "accountsets/AccountWrap.h"
#include "books/QuantityLedger.h"
#include "books/LedgerPrint.h"
#include "books/LedgerRows.h"
#include "data/Messages.h"

// The voucher column is 14; every double-click opens its own voucher editor beside the others.
frmQuantity::frmQuantity(const Books::LedgerQuery& query, QWidget* parent)
    : AccountLedgerWindow(QStringLiteral("frmQuantity"), QStringLiteral("数量金额明细账"), query, 14, false, parent) {}

void frmQuantity::SetupGrid(GridModel& grid) const { Books::SetupQuantityGrid(grid); }

// The ledger is built completely before the grid is touched, so a failed build reports an internal
// error and returns false with no rows written. The position caption needs the built ledger and
// therefore comes last.
bool frmQuantity::Fill(GridModel& grid) {
  const std::optional<Books::QuantityLedger> ledger = Books::BuildQuantityLedger(Books::RequestFor(query_, query_.AccCode.trimmed()));
  if (!ledger) {
    ModCommon::ShowInternalError(Title());
    return false;
  }
  Books::FillQuantityGrid(*ledger, grid);
  SetPosition(ledger->Position);
  return true;
}

QStringList frmQuantity::ExportHeader() const { return Books::QuantityExportHeader(); }

QString frmQuantity::PrintHeader() const {
  return Books::QuantityPrintHeader(ModAccountWrap::AccountWrap().GetCurrentWrapName(), PeriodCaption());
}
