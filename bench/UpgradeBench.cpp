// The schema upgrade of the generated year (QUORVANE_BENCH_YEAR names the program folder
// quorvane_generate filled, 100,000 voucher lines), brought back to the version before the newest
// template script: the converter's run with its safety copy of every data folder (target < 2 s),
// and the open of that file, which keeps a copy of the one file first.
#include <benchmark/benchmark.h>

#include <QDir>

#include "BenchYear.h"
#include "accountsets/AccountWrap.h"
#include "accountsets/WrapOpen.h"
#include "admin/SchemaUpgrade.h"
#include "data/DbConnection.h"
#include "data/ProgramFolder.h"

namespace {

BenchYear& Year() {
  static BenchYear year;
  return year;
}

// Closes the set, takes the file one version back and removes the copies of earlier runs.
bool MakeOlder(const ClsWrap& wrap) {
  ModAccountWrap::CloseWrap();
  QDir(ProgramFolder::BackupFolder()).removeRecursively();
  DbConnection db;
  return db.Open(wrap.FullPath()) && TakeBackAVersion(db);
}

void BM_SchemaUpgrade(benchmark::State& state) {
  if (!Year().IsOpen() || !ModCommon::CurrentWrap()) return state.SkipWithError("no generated year");
  const ClsWrap wrap = *ModCommon::CurrentWrap();
  const QString stem = wrap.Named + QLatin1Char('_') + QString::number(wrap.Yeared);
  for (auto _ : state) {
    state.PauseTiming();
    const bool older = MakeOlder(wrap);
    state.ResumeTiming();
    if (!older) return state.SkipWithError("cannot take the year back a version");
    const auto outcome = ModDatabaseUpdate::UpgradeAll({stem});
    if (!outcome.ok) return state.SkipWithError(outcome.why.toUtf8().constData());
  }
  ModAccountWrap::OpenWrap(wrap);
}
BENCHMARK(BM_SchemaUpgrade)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenOlderYear(benchmark::State& state) {
  if (!Year().IsOpen() || !ModCommon::CurrentWrap()) return state.SkipWithError("no generated year");
  const ClsWrap wrap = *ModCommon::CurrentWrap();
  for (auto _ : state) {
    state.PauseTiming();
    const bool older = MakeOlder(wrap);
    state.ResumeTiming();
    if (!older) return state.SkipWithError("cannot take the year back a version");
    if (!ModAccountWrap::OpenWrap(wrap)) return state.SkipWithError("the older year does not open");
  }
}
BENCHMARK(BM_OpenOlderYear)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
