#pragma once

#include <QString>
#include <map>
#include <optional>
#include <vector>

#include "periodend/ItemSplit.h"

// The balances the exchange adjustment revalues, and the currencies and rates the voucher line's
// details read. Codes, tags and dates go in as bound values.
namespace ModAdjustRate {

// One balance of a foreign-currency account: its opening position, one voucher's movement on it,
// or (summed) its position at the end of the period. Amounts are to the cent.
struct AdjustRateRow {
  QString accountCode;
  QString accountName;
  QString currency;  // ACC_BZ
  double currencyDebit = 0;
  double currencyCredit = 0;
  double debitAmount = 0;
  double creditAmount = 0;
};

// The position of one combination of items on an account: foreign and base net, debit positive.
struct ItemPosition {
  ItemSplit::ItemIds items;
  double currency = 0;
  double base = 0;
};

// A summed balance with its currency's current rate.
struct AdjustRateBalance {
  AdjustRateRow row;
  double rate = 0;
  // For an account kept by items, each combination of items whose foreign balance is known, with
  // its position; empty when it has none.
  std::vector<ItemPosition> items = {};
  // Some items of the account hold a base balance whose foreign amount is not known: their part
  // is revalued on the line without items.
  bool itemsUnknown = false;
};

// The item positions of one account, and whether some items' foreign balance is not known.
struct AccountItems {
  std::vector<ItemPosition> positions;
  bool unknown = false;
};

// A revaluation figure to the cent, halves away from zero. Foreign amounts carry two decimals and
// rates four, so the exact figure has at most six: read there first, the binary noise of a
// product or a difference (1 x 6.825 - 6.82 is 0.00499999999999989) cannot lose a half cent.
double ToCent(double value);

// The balances of the leaf accounts revalued at month end (ACC_WBHS 2) whose currency is not the
// set's own, as they stand in period `range` of the set's year, before any earlier adjustment
// voucher of it: for each account (in code order) one row for its opening position, the closing
// of range - 1 netted to one side per amount (none when both nets are zero), then one row per
// voucher of the month that touches it, in voucher order. Nothing when the tables cannot be read.
std::optional<std::vector<AdjustRateRow>> GetAdjustRateRows(int range);

// The positions of the item combinations on the leaf accounts revalued at month end, by account
// code: each item's opening (its foreign balance stored or worked out, see ItemCurrency) and the
// sums of the lines naming items that the account is kept by, from the start of the year to the
// end of month `range`, earlier adjustment vouchers of the month left out. An item whose foreign
// opening is not known is left out with its lines, and so is the whole account when it is kept by
// two dimensions or more and its items opened with balances (openings are kept per dimension).
std::optional<std::map<QString, AccountItems>> ItemPositions(int range);

// The same rows summed per account, with the rate of its currency and the positions of its items,
// ordered by currency code and then account code. An account whose currency has no rate above
// zero is left out: revaluing it at nothing would wipe out its balance.
std::optional<std::vector<AdjustRateBalance>> GetAdjustRateData(int range);

// The current rate of the account's currency (TBL_Rate by the account's ACC_BZ); 0 when the
// account, its currency or the rate is missing, or the tables cannot be read.
double GetAccountRate(const QString& accCode);
// The name of the currency with that code; "" when there is none.
QString GetCurrencyName(const QString& ratCode);

}  // namespace ModAdjustRate
