/*
 * Supplies the shared account ledger window with what is particular to the multi-currency book:
 * its columns, its rows, and the headers for export and print.
 */
#include "books/ui/frmCurrency.h"

#include "accountsets/AccountWrap.h"
#include "books/CurrencyLedger.h"
#include "books/LedgerPrint.h"
#include "books/LedgerRows.h"
#include "data/Messages.h"

// The voucher column is 13; a second double-click replaces the voucher the first opened.
frmCurrency::frmCurrency(const Books::LedgerQuery& query, QWidget* parent)
    : AccountLedgerWindow(QStringLiteral("frmCurrency"), QStringLiteral("复币式账"), query, 13, true, parent) {}

void frmCurrency::SetupGrid(GridModel& grid) const { Books::SetupCurrencyGrid(grid); }

bool frmCurrency::Fill(GridModel& grid) {
  // The ledger is built in full before the grid is filled, so a failed build writes no rows. The
  // code is trimmed here, as the query carries it just as typed.
  const std::optional<Books::CurrencyLedger> ledger = Books::BuildCurrencyLedger(Books::RequestFor(query_, query_.AccCode.trimmed()));
  if (!ledger) {
    ModCommon::ShowInternalError(Title());
    return false;
  }
  Books::FillCurrencyGrid(*ledger, grid);
  SetPosition(ledger->Position);
  return true;
}

QStringList frmCurrency::ExportHeader() const { return Books::CurrencyExportHeader(); }

QString frmCurrency::PrintHeader() const {
  return Books::CurrencyPrintHeader(ModAccountWrap::AccountWrap().GetCurrentWrapName(), PeriodCaption());
}
