// The five analyses on the generated year (QUORVANE_BENCH_YEAR names the program folder that
// quorvane_generate filled), with months 1-11 closed before timing: each loads period 11 down to
// the deepest code level into its grid, zero rows hidden.
#include <benchmark/benchmark.h>

#include "BenchYear.h"
#include "report/GridModel.h"
#include "statements/Analyses.h"

namespace {

void TimeAnalysis(benchmark::State& state, Analyses::Kind kind) {
  if (!ElevenMonthsClosed()) return state.SkipWithError("no generated year, or its months would not close");
  const std::vector<int> levels = Analyses::Levels();
  const Analyses::Query query{kind, 11, levels.empty() ? 2 : levels.back(), true};
  GridModel grid;
  Analyses::SetupGrid(kind, grid);
  for (auto _ : state) {
    if (!Analyses::Load(query, grid)) return state.SkipWithError("the analysis failed");
  }
  state.counters["rows"] = grid.RowCount();
}

void BM_ReceivableAnalysis(benchmark::State& state) { TimeAnalysis(state, Analyses::Kind::Receivable); }
void BM_PayableAnalysis(benchmark::State& state) { TimeAnalysis(state, Analyses::Kind::Payable); }
void BM_BusinessAnalysis(benchmark::State& state) { TimeAnalysis(state, Analyses::Kind::Business); }
void BM_OverheadAnalysis(benchmark::State& state) { TimeAnalysis(state, Analyses::Kind::Overhead); }
void BM_FinancialAnalysis(benchmark::State& state) { TimeAnalysis(state, Analyses::Kind::Financial); }

BENCHMARK(BM_ReceivableAnalysis)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PayableAnalysis)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusinessAnalysis)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverheadAnalysis)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FinancialAnalysis)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
