#pragma once

#include <QString>

#include "transfers/ModFormula.h"

// Account figures: the formula keys' figures for the transfer formulas, the balance and the
// movement the transfer lines take, and two questions of the ledger query dialog.
namespace ModAmount {

// The figures of the formula tokens at `period` (the current period, as generation passes it).
// The returned source keeps what it has read for each FROM:TO until it is dropped: hold one for
// one generation run, not longer (see AccountFigures).
ModFormula::FigureSource FormulaFigures(int period);

// The account's closing balance (QM) and its net movement (SQ) in the current period, in its own
// currency and signed by its side; an error text when the account is not in the chart or a read
// failed.
ModFormula::Figure GetCurrentClosingBalance(const QString& code);
ModFormula::Figure GetCurrentPeriodNet(const QString& code);

// The account's closing at the end of period `range` - 1 from TBL_Rest, on its normal side
// (debit minus credit for a debit-normal account, credit minus debit otherwise); 0 without a
// row, empty fields count 0.
double GetPriorClosingBalance(const QString& accCode, int range);

// Whether a line of exactly this account stands on a voucher dated from the set's start date on
// in months fromMonth..toMonth of the fiscal year, whatever the voucher's status. False when the
// vouchers cannot be read, and then *read (when given) is false.
bool HasAccountVouchers(const QString& accCode, int fromMonth, int toMonth, bool* read = nullptr);

}  // namespace ModAmount
