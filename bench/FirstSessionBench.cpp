// The voucher query list and a year's vouchers of one account on the generated year as the release
// before left it (QUORVANE_BENCH_YEAR names the program folder quorvane_generate filled, brought one
// schema version back): in the user's first session, whose open upgrades the file (session:1), and
// in the session after it, on the file upgraded already (session:2). The two are to take the same
// time: the upgrade leaves nothing on the connection the session reads through.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "BenchYear.h"
#include "VoucherListRun.h"
#include "accountsets/AccountWrap.h"
#include "data/Database.h"
#include "data/DbConnection.h"

namespace {

// A program folder holding the generated year one schema version back, made once: the newest
// script adds the record of what each depreciation run charged each card, which a file of the
// version before lacks.
QString OlderYearFolder() {
  static QTemporaryDir folder;
  static const bool ready = [] {
    QString relative;
    {
      BenchYear year;
      if (!folder.isValid() || !year.IsOpen() || !ModCommon::CurrentWrap()) return false;
      relative = QDir(year.Folder()).relativeFilePath(ModCommon::CurrentWrap()->FullPath());
      if (!year.SaveAs(folder.path())) return false;
    }
    DbConnection db;
    return db.Open(folder.filePath(relative)) && TakeBackAVersion(db);
  }();
  return ready ? folder.path() : QString();
}

// The older year opened through its upgrade, and for session 2 closed and opened again.
std::unique_ptr<BenchYear> YearInSession(int session) {
  const QString source = OlderYearFolder();
  if (source.isEmpty()) return nullptr;
  auto year = std::make_unique<BenchYear>(source);
  const ClsWrap* wrap = ModCommon::CurrentWrap();
  if (!year->IsOpen() || !wrap) return nullptr;
  if (session == 2) {
    Database::CloseConnection();
    if (!Database::OpenWrap(wrap->Named, wrap->Yeared)) return nullptr;
  }
  return year;
}

void BM_VoucherList(benchmark::State& state) {
  const auto year = YearInSession(static_cast<int>(state.range(0)));
  if (!year) return state.SkipWithError("no generated year, or it would not open through its upgrade");
  RunVoucherList(state);
}
BENCHMARK(BM_VoucherList)->ArgName("session")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_VoucherQuery(benchmark::State& state) {
  const auto year = YearInSession(static_cast<int>(state.range(0)));
  if (!year) return state.SkipWithError("no generated year, or it would not open through its upgrade");
  RunVoucherQuery(state, {.accountCode = QStringLiteral("1001")});
}
BENCHMARK(BM_VoucherQuery)->ArgName("session")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
