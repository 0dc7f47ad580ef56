#pragma once

#include <optional>

class Recordset;

// The year's sums per account, rolled up to every level: the trial balance's stand-in on the
// generated year until the trial balance has its own query.
namespace YearSums {

// One row per account of the chart that has an opening balance or a line below it, in code order:
// ACC_Code, Opening (debit minus credit, period 0), Debit, Credit (the year's lines). Nothing when
// the query failed.
std::optional<Recordset> AccountSums();

}  // namespace YearSums
