// The three statements on the generated year (QUORVANE_BENCH_YEAR names the program folder that
// quorvane_generate filled), with months 1-11 closed before timing. The balance sheet of a closed
// period (11): its stored balances, and the stored balances of the parties of the 1131 and 2121
// sub-accounts kept by party (120 accounts, 500 customers and suppliers), which split receivables
// and payables by side. Of the open month (12): its provisional balances worked out in memory
// each time from November's closings and December's 11,000 lines, nothing written, with the
// parties of the accounts the split lines read that open with a figure or move (about 10,000 of
// November's party rows hold one), beside the stored year opening. Then the profit and tax
// statements of both.
#include <benchmark/benchmark.h>

#include "BenchYear.h"
#include "report/GridModel.h"
#include "statements/BalanceSheet.h"
#include "statements/ProfitStatement.h"
#include "statements/TaxStatement.h"

namespace {

void BM_BalanceSheet(benchmark::State& state) {
  if (!ElevenMonthsClosed()) return state.SkipWithError("no generated year, or its months would not close");
  GridModel grid;
  Statements::SetupBalanceSheetGrid(grid);
  const int period = int(state.range(0));
  const qint64 from = EngineSteps();
  for (auto _ : state) {
    if (!Statements::LoadBalanceSheet(period, grid)) return state.SkipWithError("balance sheet failed");
  }
  ReportSteps(state, EngineSteps() - from);
  state.SetLabel(period == 12 ? "open month worked out, parties split" : "closed month stored, parties split");
}
BENCHMARK(BM_BalanceSheet)->Arg(11)->Arg(12)->Unit(benchmark::kMillisecond);

void BM_ProfitStatement(benchmark::State& state) {
  if (!ElevenMonthsClosed()) return state.SkipWithError("no generated year, or its months would not close");
  GridModel grid;
  Statements::SetupProfitGrid(grid);
  const int period = int(state.range(0));
  const qint64 from = EngineSteps();
  for (auto _ : state) {
    if (!Statements::LoadProfitStatement(period, grid)) return state.SkipWithError("profit statement failed");
  }
  ReportSteps(state, EngineSteps() - from);
}
BENCHMARK(BM_ProfitStatement)->Arg(11)->Arg(12)->Unit(benchmark::kMillisecond);

void BM_TaxStatement(benchmark::State& state) {
  if (!ElevenMonthsClosed()) return state.SkipWithError("no generated year, or its months would not close");
  GridModel grid;
  Statements::SetupTaxGrid(grid);
  const int period = int(state.range(0));
  const qint64 from = EngineSteps();
  for (auto _ : state) {
    if (!Statements::LoadTaxStatement(period, grid)) return state.SkipWithError("tax statement failed");
  }
  ReportSteps(state, EngineSteps() - from);
}
BENCHMARK(BM_TaxStatement)->Arg(11)->Arg(12)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
