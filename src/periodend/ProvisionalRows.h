#pragma once

#include <optional>

#include "periodend/PeriodRows.h"

// Balance rows of a period that is not closed yet, for books and statements.
namespace ModClose {

// The provisional rows of period `range` (1 to 12) in memory, every voucher state counted. The
// openings chain through the open periods after the last closed one, so a period two months
// past the last close still opens with the true balance; item rows as asked, of the parties of
// the accounts at or below `partiesBelow` alone when it names any, of the measures asked
// (PeriodRows::Compute). Nothing after a failed query.
std::optional<PeriodRows::PeriodSet> ProvisionalRows(int range, PeriodRows::ItemRows items = PeriodRows::ItemRows::None,
                                                     const QStringList& partiesBelow = {},
                                                     PeriodRows::Measures measures = PeriodRows::Measures::All);

// Replaces the rows of period `range` in TBL_RestTemp with ProvisionalRows(range), in one
// transaction; rows of other periods stay. False after "数据库错误。" (warning, "错误信息"),
// with the table as it was.
bool BuildRestTemp(int range);

}  // namespace ModClose
