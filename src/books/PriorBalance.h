#pragma once

#include <QString>

// Account figures the ledger query dialog asks to keep only the leaves with something to show.
namespace ModAmount {

// The account's closing at the end of period `range` - 1 from TBL_Rest, on its normal side
// (debit minus credit for a debit-normal account, credit minus debit otherwise); 0 without a
// row, empty fields count 0.
double GetPriorClosingBalance(const QString& accCode, int range);

// Whether a line of exactly this account stands on a voucher dated from the set's start date on
// in months fromMonth..toMonth, whatever the voucher's status.
bool HasAccountVouchers(const QString& accCode, int fromMonth, int toMonth);

}  // namespace ModAmount
