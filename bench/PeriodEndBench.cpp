// Month close, reopen and the provisional rows on the generated year (QUORVANE_BENCH_YEAR names
// the program folder quorvane_generate filled): targets < 100 ms, < 0.2 s and < 50 ms; the close
// as the window's button runs it, with its checks, the statistics and the management end's steps,
// < 0.3 s. The close writes a row for every account and, on the accounts kept by item, for every
// item. Each benchmark runs on January of the year as generated (argument 1) and on December after
// the eleven months before it were carried forward and closed (argument 12), since every close
// leaves its rows in the tables the next one reads and writes: the targets hold for every period.
// Each benchmark works on its own copy; what it changes to run again is not timed.
#include <benchmark/benchmark.h>

#include <QDir>

#include "BenchYear.h"
#include "data/Database.h"
#include "data/ProgramFolder.h"
#include "periodend/CloseProcedure.h"
#include "periodend/MonthClose.h"
#include "periodend/PeriodRows.h"
#include "periodend/ProfitLoss.h"
#include "periodend/ProvisionalRows.h"
#include "tools/YearGenerator.h"

namespace {

// The reopen returns the month's vouchers to reviewed; the next close needs them posted again.
bool PostMonth(int range) {
  const PeriodRows::MonthDates month = PeriodRows::MonthOf(range, YearGenerator::Options{}.year);
  return Database::ExecuteSql(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 2 "
                                             "WHERE VCH_EnterDate >= ? AND VCH_EnterDate < ?"),
                              {month.From, month.To}) >= 0;
}

void BM_MonthClose(benchmark::State& state) {
  const int range = static_cast<int>(state.range(0));
  const auto year = YearAt(range);
  if (!year || !year->IsOpen()) return state.SkipWithError("no generated year, or its months would not close");
  for (auto _ : state) {
    if (MonthClose::Close(range).Status != MonthClose::Outcome::Done) return state.SkipWithError("close failed");
    state.PauseTiming();
    const bool undone = MonthClose::Reopen(range).Ok() && PostMonth(range);
    state.ResumeTiming();
    if (!undone) return state.SkipWithError("reopen failed");
  }
}
BENCHMARK(BM_MonthClose)->Arg(1)->Arg(12)->Unit(benchmark::kMillisecond);

// The period reopened and posted again, and the management end's queue as before the close, so
// that the next close does the same work.
bool UndoClose(int range) {
  if (!MonthClose::Reopen(range).Ok() || !PostMonth(range)) return false;
  auto config = Database::GetTemplateConnect(Database::ConfigKind);
  return config && Database::ExecuteTemplate(QStringLiteral("DELETE FROM TBL_UpdateList"), *config) >= 0;
}

// The close of 结账: the statistics row, the depreciation warning, the questions, the posting
// and carry-forward checks, the period's rows, the journal, the management end's queue and the
// operation log with its copy for upload.
void BM_MonthCloseProcedure(benchmark::State& state) {
  const int range = static_cast<int>(state.range(0));
  const auto year = YearAt(range);
  if (!year || !year->IsOpen()) return state.SkipWithError("no generated year, or its months would not close");
  // The program's start makes the folder the close copies the operation log into.
  if (!QDir().mkpath(ProgramFolder::UploadFolder())) return state.SkipWithError("no upload folder");
  const AlwaysYes answers;
  // The close is refused until the month's profit and loss is carried forward.
  if (ModProfitLoss::Run({}) != ModProfitLoss::Outcome::Saved) return state.SkipWithError("carry-forward failed");
  ModClose::NoCloseView view;
  for (auto _ : state) {
    const ModClose::CloseEnd end = ModClose::RunClose(view);
    state.PauseTiming();
    const bool undone = end == ModClose::CloseEnd::Closed && UndoClose(range);
    state.ResumeTiming();
    if (!undone) return state.SkipWithError("the close did not end closed");
  }
}
BENCHMARK(BM_MonthCloseProcedure)->Arg(1)->Arg(12)->Unit(benchmark::kMillisecond);

void BM_MonthReopen(benchmark::State& state) {
  const int range = static_cast<int>(state.range(0));
  const auto year = YearAt(range);
  if (!year || !year->IsOpen()) return state.SkipWithError("no generated year, or its months would not close");
  for (auto _ : state) {
    state.PauseTiming();
    const bool closed = MonthClose::Close(range).Status == MonthClose::Outcome::Done;
    state.ResumeTiming();
    if (!closed) return state.SkipWithError("close failed");
    if (MonthClose::Reopen(range).Status != MonthClose::Outcome::Done) return state.SkipWithError("reopen failed");
    state.PauseTiming();
    const bool posted = PostMonth(range);
    state.ResumeTiming();
    if (!posted) return state.SkipWithError("posting back failed");
  }
}
BENCHMARK(BM_MonthReopen)->Arg(1)->Arg(12)->Unit(benchmark::kMillisecond);

// The current period's rows in memory, as the books ask for them.
void BM_ProvisionalRows(benchmark::State& state) {
  const int range = static_cast<int>(state.range(0));
  const auto year = YearAt(range);
  if (!year || !year->IsOpen()) return state.SkipWithError("no generated year, or its months would not close");
  for (auto _ : state) {
    const auto rows = ModClose::ProvisionalRows(range);
    if (!rows) return state.SkipWithError("rows failed");
    benchmark::DoNotOptimize(rows->Accounts.size());
  }
}
BENCHMARK(BM_ProvisionalRows)->Arg(1)->Arg(12)->Unit(benchmark::kMillisecond);

// The same rows written into TBL_RestTemp, the provisional table the one-account figures read.
void BM_BuildRestTemp(benchmark::State& state) {
  const int range = static_cast<int>(state.range(0));
  const auto year = YearAt(range);
  if (!year || !year->IsOpen()) return state.SkipWithError("no generated year, or its months would not close");
  for (auto _ : state) {
    if (!ModClose::BuildRestTemp(range)) return state.SkipWithError("build failed");
  }
}
BENCHMARK(BM_BuildRestTemp)->Arg(1)->Arg(12)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
