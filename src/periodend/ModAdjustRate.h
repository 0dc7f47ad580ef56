#pragma once

#include <QString>

// Currencies and rates as the exchange adjustment and the voucher line's details read them.
// Codes go in as bound values.
namespace ModAdjustRate {

// The current rate of the account's currency (TBL_Rate by the account's ACC_BZ); 0 when the
// account, its currency or the rate is missing, or the tables cannot be read.
double GetAccountRate(const QString& accCode);
// The name of the currency with that code; "" when there is none.
QString GetCurrencyName(const QString& ratCode);

}  // namespace ModAdjustRate
