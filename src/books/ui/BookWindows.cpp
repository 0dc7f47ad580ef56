/*
 * Ties window names to functions that construct the windows, so that other code can open a query
 * dialog or a bank-statement window by name without knowing its class.
 */
#include "books/ui/BookWindows.h"

#include "widgets/ui/WindowRegistry.h"
#include "books/ui/frmBankBill.h"
#include "books/ui/frmBankBillInit.h"
#include "books/ui/frmDetailSearch.h"
#include "books/ui/frmGenLedSearch.h"
#include "books/ui/frmRestSearch.h"
#include "books/ui/frmTrialBalanceSearch.h"

namespace ModBookWindows {

// Each factory captures nothing and makes a new window on every call, handing it the parent it was
// given. The name is the key for opening the window, so it has to match the string a caller uses.
void RegisterAll() {
  ModWindows::RegisterFactory(QStringLiteral("frmRestSearch"), [](QWidget* parent) { return new frmRestSearch(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmTrialBalanceSearch"),
                              [](QWidget* parent) { return new frmTrialBalanceSearch(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmGenLedSearch"),
                              [](QWidget* parent) { return new frmGenLedSearch(parent); });
  // The ledger query dialog opens the detail, multi-currency and quantity ledgers itself.
  ModWindows::RegisterFactory(QStringLiteral("frmDetailSearch"),
                              [](QWidget* parent) { return new frmDetailSearch(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmBankBill"), [](QWidget* parent) { return new frmBankBill(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmBankBillInit"),
                              [](QWidget* parent) { return new frmBankBillInit(parent); });
}

}  // namespace ModBookWindows
