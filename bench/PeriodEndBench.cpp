// Month close, reopen and the provisional rows on the generated year (QUORVANE_BENCH_YEAR names
// the program folder quorvane_generate filled): targets < 100 ms, < 0.2 s and < 50 ms; the close
// as the window's button runs it, with its checks, the statistics and the management end's steps,
// < 0.3 s. The close writes a row for every account and, on the accounts kept by item, for every
// item. Each benchmark works on its own copy; what it changes to run again is not timed.
#include <benchmark/benchmark.h>

#include <QDir>

#include "BenchYear.h"
#include "data/Database.h"
#include "data/ProgramFolder.h"
#include "periodend/CloseProcedure.h"
#include "periodend/MonthClose.h"
#include "periodend/ProfitLoss.h"
#include "periodend/ProvisionalRows.h"
#include "platform/Prompter.h"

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

// The accountant who says Yes to every question of the close, for as long as he is there.
class AlwaysYes : public Platform::Prompter {
 public:
  AlwaysYes() { Platform::InstallPrompter(this); }
  ~AlwaysYes() override { Platform::InstallPrompter(nullptr); }
  AlwaysYes(const AlwaysYes&) = delete;
  AlwaysYes& operator=(const AlwaysYes&) = delete;
  int Show(const QString&, int, const QString&) override { return Msg::Yes; }
};

// January reopened and posted again, and the management end's queue as before the close, so that
// the next close does the same work.
bool UndoClose() {
  if (!MonthClose::Reopen(1).Ok() || !PostJanuary()) return false;
  auto config = Database::GetTemplateConnect(Database::ConfigKind);
  return config && Database::ExecuteTemplate(QStringLiteral("DELETE FROM TBL_UpdateList"), *config) >= 0;
}

// The close of 结账: the statistics row, the depreciation warning, the questions, the posting
// and carry-forward checks, the period's rows, the journal, the management end's queue and the
// operation log with its copy for upload.
void BM_MonthCloseProcedure(benchmark::State& state) {
  BenchYear year;
  if (!year.IsOpen()) return state.SkipWithError("no generated year");
  // The program's start makes the folder the close copies the operation log into.
  if (!QDir().mkpath(ProgramFolder::UploadFolder())) return state.SkipWithError("no upload folder");
  const AlwaysYes answers;
  // The close is refused until January's profit and loss is carried forward.
  if (ModProfitLoss::Run({}) != ModProfitLoss::Outcome::Saved) return state.SkipWithError("carry-forward failed");
  ModClose::NoCloseView view;
  for (auto _ : state) {
    const ModClose::CloseEnd end = ModClose::RunClose(view);
    state.PauseTiming();
    const bool undone = end == ModClose::CloseEnd::Closed && UndoClose();
    state.ResumeTiming();
    if (!undone) return state.SkipWithError("the close did not end closed");
  }
}
BENCHMARK(BM_MonthCloseProcedure)->Unit(benchmark::kMillisecond);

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
