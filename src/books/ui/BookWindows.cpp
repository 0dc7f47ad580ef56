#include "books/ui/BookWindows.h"

#include "app/ui/WindowRegistry.h"
#include "books/frmBankBill.h"
#include "books/frmBankBillInit.h"
#include "books/frmGenLedSearch.h"
#include "books/frmRestSearch.h"
#include "books/frmTrialBalanceSearch.h"

namespace ModBookWindows {

void RegisterAll() {
  ModWindows::RegisterFactory(QStringLiteral("frmRestSearch"), [](QWidget* parent) { return new frmRestSearch(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmTrialBalanceSearch"),
                              [](QWidget* parent) { return new frmTrialBalanceSearch(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmGenLedSearch"),
                              [](QWidget* parent) { return new frmGenLedSearch(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmBankBill"), [](QWidget* parent) { return new frmBankBill(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmBankBillInit"),
                              [](QWidget* parent) { return new frmBankBillInit(parent); });
}

}  // namespace ModBookWindows
