#pragma once

#include <QString>
#include <functional>

// What the line-detail dialog asks about currencies and the set. Tests give their own answers;
// the program's come from the open set.
namespace LineDetail {

struct Lookups {
  // The current rate of the account's currency; 0 when the account or its currency has none.
  std::function<double(const QString& accountCode)> accountRate;
  // The name of a currency code; "" when there is no such currency.
  std::function<QString(const QString& currencyCode)> currencyName;
  // The set's base currency code.
  std::function<QString()> baseCurrencyCode;
};

// Answers from the open set: the rate and name from TBL_Rate, the base currency from the set's
// information.
Lookups DefaultLookups();

}  // namespace LineDetail
