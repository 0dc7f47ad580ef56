#pragma once

#include <benchmark/benchmark.h>

#include "vouchers/BillQuery.h"

// The voucher query list's timed runs, on whatever year is open, for the benchmarks of more than
// one program.

// The filter's query run once an iteration; its rows counted.
void RunVoucherQuery(benchmark::State& state, const BillQuery::BillFilter& filter);

// The whole year queried and its list opened: the grid filled and its first screen of rows read
// as the window shows them. The query's own time goes to the counter query_ms.
void RunVoucherList(benchmark::State& state);
