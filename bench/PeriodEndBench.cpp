// Month close, reopen and the provisional rows on the generated year (QUORVANE_BENCH_YEAR names
// the program folder quorvane_generate filled): targets < 0.5 s, < 0.2 s and < 50 ms. The close
// writes a row for every account and, on the accounts kept by item, for every item. Each
// benchmark works on its own copy; what it changes to run again is not timed.
#include <benchmark/benchmark.h>

#include "BenchYear.h"
#include "data/Database.h"
#include "periodend/MonthClose.h"
#include "periodend/ProvisionalRows.h"

namespace {

// The reopen returns the month's vouchers to reviewed; the next close needs them posted again.
bool PostJanuary() {
  return Database::ExecuteSql(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 2 "
                                             "WHERE VCH_EnterDate >= '2009-01-01' AND VCH_EnterDate < '2009-02-01'")) >= 0;
}

void BM_MonthClose(benchmark::State& state) {
  BenchYear year;
  if (!year.IsOpen()) return state.SkipWithError("no generated year");
  for (auto _ : state) {
    if (MonthClose::Close(1).Status != MonthClose::Outcome::Done) return state.SkipWithError("close failed");
    state.PauseTiming();
    const bool undone = MonthClose::Reopen(1).Ok() && PostJanuary();
    state.ResumeTiming();
    if (!undone) return state.SkipWithError("reopen failed");
  }
}
BENCHMARK(BM_MonthClose)->Unit(benchmark::kMillisecond);

void BM_MonthReopen(benchmark::State& state) {
  BenchYear year;
  if (!year.IsOpen()) return state.SkipWithError("no generated year");
  for (auto _ : state) {
    state.PauseTiming();
    const bool closed = MonthClose::Close(1).Status == MonthClose::Outcome::Done;
    state.ResumeTiming();
    if (!closed) return state.SkipWithError("close failed");
    if (MonthClose::Reopen(1).Status != MonthClose::Outcome::Done) return state.SkipWithError("reopen failed");
    state.PauseTiming();
    const bool posted = PostJanuary();
    state.ResumeTiming();
    if (!posted) return state.SkipWithError("posting back failed");
  }
}
BENCHMARK(BM_MonthReopen)->Unit(benchmark::kMillisecond);

// The current period's rows in memory, as the books ask for them.
void BM_ProvisionalRows(benchmark::State& state) {
  BenchYear year;
  if (!year.IsOpen()) return state.SkipWithError("no generated year");
  for (auto _ : state) {
    const auto rows = ModClose::ProvisionalRows(1);
    if (!rows) return state.SkipWithError("rows failed");
    benchmark::DoNotOptimize(rows->Accounts.size());
  }
}
BENCHMARK(BM_ProvisionalRows)->Unit(benchmark::kMillisecond);

// The same rows written into TBL_RestTemp, as the statements read them.
void BM_BuildRestTemp(benchmark::State& state) {
  BenchYear year;
  if (!year.IsOpen()) return state.SkipWithError("no generated year");
  for (auto _ : state) {
    if (!ModClose::BuildRestTemp(1)) return state.SkipWithError("build failed");
  }
}
BENCHMARK(BM_BuildRestTemp)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
