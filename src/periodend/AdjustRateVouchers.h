#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "periodend/ModAdjustRate.h"

// The lines of the exchange adjustment's vouchers, one voucher per currency: each account's
// revaluation difference, closed by a line on the exchange gain-and-loss account.
namespace AdjustRateVouchers {

struct Line {
  QString explanation;
  QString accountCode;
  double debit = 0;
  double credit = 0;
  ItemSplit::ItemIds items = {};
};

struct Voucher {
  QString currency;
  std::vector<Line> lines;  // the account lines in balance order, the closing line last
};

// What the closing line is made of.
struct Closing {
  QString accountCode;  // the gain-and-loss account
  int side = 1;         // its ACC_JD: 1 debit, otherwise credit
  QString explanation;
};

// The revaluation difference of a balance: foreign net at the rate less the booked base net,
// to the cent (halves away from zero).
double Difference(const ModAdjustRate::AdjustRateBalance& balance);

// The vouchers for balances ordered by currency (as GetAdjustRateData gives them), each account
// line explained by the name `currencyName` gives its currency: a positive difference d is a
// debit of d, a negative one a credit of -d. An account whose difference is zero (or that is not
// a leaf) gets no line; a currency whose differences add up to zero gets no voucher. The closing
// line stands on the gain-and-loss account's own side with the sum t of the differences: a debit
// of -t on a debit-side account, a credit of t on a credit-side one. When that amount is negative
// every account line changes side with its amount negated too, so that each voucher balances.
// An account with item positions gets one line per combination of items instead, each item's
// base balance brought to its own foreign balance at the rate, and a line without items for what
// the items do not hold (lines naming no item, items whose foreign balance is not known, cents of
// rounding), the lines adding up to the account's difference.
// `isLeaf` tells the leaves by code, since the balances carry no such flag.
std::vector<Voucher> Build(const std::vector<ModAdjustRate::AdjustRateBalance>& balances, const Closing& closing,
                           const std::function<QString(const QString& currency)>& currencyName,
                           const std::function<bool(const QString& code)>& isLeaf);

}  // namespace AdjustRateVouchers
