/*
 * Turns balances into voucher lines in one pass: a change of currency closes the voucher being
 * filled and starts the next. Each leaf's difference joins a running total and becomes lines,
 * split by items where it has them. On closing, that total decides whether the voucher is kept and
 * whether its lines change sides.
 */
#include "periodend/AdjustRateVouchers.h"

#include "data/Amount.h"

namespace AdjustRateVouchers {
namespace {

// A line moved to the other side with its amount negated.
void Flip(Line& line) {
  if (line.credit != 0) {
    line.debit = -line.credit;
    line.credit = 0;
  } else {
    line.credit = -line.debit;
    line.debit = 0;
  }
}

// Adds the closing line to a currency's lines; nothing when they add up to zero.
void Close(Voucher& voucher, double total, const Closing& closing, std::vector<Voucher>& vouchers) {
  // The lines are dropped too, even if single differences were not zero, such as 5.00 and -5.00.
  if (Amount::IsZero(total)) return;
  Line last{closing.explanation, closing.accountCode, 0, 0};
  const bool debitSide = closing.side == 1;
  if (debitSide) {
    last.debit = Amount::Round(-total);
  } else {
    last.credit = Amount::Round(total);
  }
  // With one account line debiting 100.00 and a debit-side closing account, the closing debit is
  // -100.00; the account line becomes a credit of -100.00, so both columns agree.
  if ((debitSide ? last.debit : last.credit) < 0) {
    for (Line& line : voucher.lines) Flip(line);
  }
  voucher.lines.push_back(std::move(last));
  vouchers.push_back(std::move(voucher));
}

// The difference of a balance split by its items, or whole when it has none.
std::vector<ItemSplit::Part> Parts(const ModAdjustRate::AdjustRateBalance& balance, double difference) {
  if (balance.items.empty()) return {{{}, difference}};
  std::vector<ItemSplit::Part> parts;
  for (const ModAdjustRate::ItemPosition& position : balance.items) {
    parts.push_back({position.items, ModAdjustRate::ToCent(position.currency * balance.rate - position.base)});
  }
  return ItemSplit::Split(difference, parts);
}

}  // namespace

// Debit less credit whatever the account's side: a credit of 100 booked at 700.00, at rate 7.1,
// gives -710 + 700 = -10.00.
double Difference(const ModAdjustRate::AdjustRateBalance& balance) {
  const ModAdjustRate::AdjustRateRow& row = balance.row;
  return ModAdjustRate::ToCent((row.currencyDebit - row.currencyCredit) * balance.rate -
                               (row.debitAmount - row.creditAmount));
}

std::vector<Voucher> Build(const std::vector<ModAdjustRate::AdjustRateBalance>& balances, const Closing& closing,
                           const std::function<QString(const QString& currency)>& currencyName,
                           const std::function<bool(const QString& code)>& isLeaf) {
  std::vector<Voucher> vouchers;
  Voucher open;
  double total = 0;
  bool started = false;
  for (const ModAdjustRate::AdjustRateBalance& balance : balances) {
    const QString& currency = balance.row.currency;
    // Only neighbouring balances are compared, so a currency returning later would start a second
    // voucher.
    if (!started || open.currency.compare(currency, Qt::CaseInsensitive) != 0) {
      if (started) Close(open, total, closing, vouchers);
      open = Voucher{currency, {}};
      total = 0;
      started = true;
    }
    if (!isLeaf(balance.row.accountCode)) continue;
    const double difference = Difference(balance);
    total = Amount::Round(total + difference);
    for (const ItemSplit::Part& part : Parts(balance, difference)) {
      const double d = part.amount;
      if (d == 0) continue;
      open.lines.push_back(
          Line{currencyName(currency), balance.row.accountCode, d > 0 ? d : 0, d < 0 ? -d : 0, part.items});
    }
  }
  // No further currency change closes the last voucher; without balances there is none.
  if (started) Close(open, total, closing, vouchers);
  return vouchers;
}

}  // namespace AdjustRateVouchers
