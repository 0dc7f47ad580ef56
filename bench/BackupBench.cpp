// Backup and restore of the generated year (QUORVANE_BENCH_YEAR names the program folder
// quorvane_generate filled, 100,000 voucher lines): the open year file copied as its bytes,
// checked and listed, as 备份(&B) does (target < 1 s); a backup of it copied beside the year file
// and checked while the year file it replaces is checked beside it, the year file moved aside into
// the set's backup folder and the copy renamed into place, as 恢复(&R) does (target < 2 s). Each on January of the year as generated (argument 1) and in
// December after the eleven months before it were carried forward and closed (argument 12): every
// close adds the period's rows, and the year file grows to twice its size by December. And the
// year's open from the chooser, which judges it first (target < 0.5 s).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#include "BenchYear.h"
#include "accountsets/AccountWrap.h"
#include "accountsets/WrapOpen.h"
#include "admin/Backup.h"
#include "admin/Restore.h"
#include "platform/Prompter.h"

namespace {

// Says OK to every question, as the accountant at the restore's warning.
class AlwaysOk : public Platform::Prompter {
 public:
  int Show(const QString&, int, const QString&) override { return Msg::OK; }
};

AlwaysOk& Answers() {
  static AlwaysOk answers;
  Platform::InstallPrompter(&answers);
  return answers;
}

void BM_Backup(benchmark::State& state) {
  const auto year = YearAt(static_cast<int>(state.range(0)));
  Answers();
  if (!year || !year->IsOpen()) return state.SkipWithError("no generated year, or its months would not close");
  const QString target = year->Folder() + QStringLiteral("/Back/bench.bak");
  for (auto _ : state) {
    if (!ModBackup::Backup(target)) return state.SkipWithError("the backup failed");
  }
  state.counters["bytes"] = static_cast<double>(QFile(target).size());
}
BENCHMARK(BM_Backup)->Arg(1)->Arg(12)->Unit(benchmark::kMillisecond);

void BM_Restore(benchmark::State& state) {
  const auto year = YearAt(static_cast<int>(state.range(0)));
  Answers();
  if (!year || !year->IsOpen() || !ModCommon::CurrentWrap()) {
    return state.SkipWithError("no generated year, or its months would not close");
  }
  const ClsWrap wrap = *ModCommon::CurrentWrap();
  const QString backup = year->Folder() + QStringLiteral("/restore-source.bak");
  if (!ModBackup::Backup(backup)) return state.SkipWithError("no backup to restore");
  for (auto _ : state) {
    if (ModRestore::Restore(backup) != ModRestore::Outcome::Restored) return state.SkipWithError("the restore failed");
    state.PauseTiming();
    // The replaced year files kept by each run would fill the disk.
    QDir kept(ModBackup::BackFolder(wrap.Named));
    for (const QString& name : kept.entryList({QStringLiteral("*.bak")}, QDir::Files)) kept.remove(name);
    const bool reopened = ModAccountWrap::OpenWrap(wrap);
    state.ResumeTiming();
    if (!reopened) return state.SkipWithError("the restored year does not open");
  }
}
BENCHMARK(BM_Restore)->Arg(1)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(5);

// The year opened from the chooser: judged (every page read once, its schema compared with the
// program's) before anything is written to it.
void BM_YearOpen(benchmark::State& state) {
  const auto year = YearAt(static_cast<int>(state.range(0)));
  Answers();
  if (!year || !year->IsOpen() || !ModCommon::CurrentWrap()) {
    return state.SkipWithError("no generated year, or its months would not close");
  }
  const ClsWrap wrap = *ModCommon::CurrentWrap();
  for (auto _ : state) {
    state.PauseTiming();
    ModAccountWrap::CloseWrap();
    state.ResumeTiming();
    if (!ModAccountWrap::OpenWrap(wrap)) return state.SkipWithError("the year does not open");
  }
}
BENCHMARK(BM_YearOpen)->Arg(1)->Arg(12)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
