/*
 * Connects the dialog's currency questions to the open set; the base currency code is asked for
 * again on each call, not stored.
 */
#include "vouchers/LineDetailLookups.h"

#include "accountsets/AccountWrap.h"
#include "periodend/ModAdjustRate.h"

namespace LineDetail {

Lookups DefaultLookups() {
  Lookups lookups;
  lookups.accountRate = ModAdjustRate::GetAccountRate;
  lookups.currencyName = ModAdjustRate::GetCurrencyName;
  lookups.baseCurrencyCode = [] { return ModAccountWrap::AccountWrap().GetBWBCode(); };
  return lookups;
}

}  // namespace LineDetail
