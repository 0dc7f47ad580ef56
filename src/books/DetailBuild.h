#pragma once

#include <vector>

#include "books/DetailLedger.h"
#include "books/LedgerSource.h"

// The steps the month ledger and the day journal share.
namespace Books::Ledger {

DetailRow OpeningRow(const Span& span, int startMonth, double net);
// "本期合计" and "本年累计" of `month` when TBL_Rest holds its closed movement, matched by RST_Range;
// 本年累计 is the seed plus every closed month from the first shown up to this one.
void AppendMonthTotals(std::vector<DetailRow>& rows, const AccountRest& rest, int year, int month);
// Row heights and the position row.
void Finish(DetailLedger& ledger, const Span& span, const LedgerRequest& request);

}  // namespace Books::Ledger
