#include "vouchers/LineDetailLookups.h"

#include <optional>

#include "accounts/AccountLookups.h"
#include "accounts/ClsAccount.h"
#include "accountsets/AccountWrap.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "masterdata/ModRate.h"

namespace LineDetail {

Lookups DefaultLookups() {
  Lookups lookups;
  lookups.accountRate = [](const QString& accountCode) {
    const std::optional<ClsAccount> account = ModAccount::GetAccount(accountCode);
    if (!account) return 0.0;
    return ModRate::GetRateByCode(account->CurrencyType()).value_or(0.0);
  };
  lookups.currencyName = [](const QString& currencyCode) {
    const std::optional<DbValue> name =
        Database::GetValue(QStringLiteral("SELECT RAT_Type FROM TBL_Rate WHERE Rat_Code = ?"), {currencyCode});
    return name && !name->IsNull() && !name->IsEmpty() ? name->ToString() : QString();
  };
  lookups.baseCurrencyCode = [] { return ModAccountWrap::AccountWrap().GetBWBCode(); };
  return lookups;
}

}  // namespace LineDetail
