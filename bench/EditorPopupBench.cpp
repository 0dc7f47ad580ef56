// The voucher editor's popup lists on a generated year (QUORVANE_BENCH_YEAR names the folder
// quorvane_generate filled): each key typed into an account or explanation cell refills one, so a
// refill must stay far below a keystroke's time.
#include <benchmark/benchmark.h>

#include <QWidget>

#include "BenchYear.h"
#include "accounts/LeafAccountCache.h"
#include "accounts/SummaryList.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"
#include "vouchers/ui/EditorPopup.h"

namespace {

// The generated year copied and open as the current set, its leaf-account cache built and its
// explanations loaded, as the editor has them once it is active.
class Year {
 public:
  Year() {
    if (!year_.IsOpen()) return;
    ModAccountCache::TimAccount_Timer();
    const std::optional<QStringList> loaded = ModSummaryList::LoadExplanations();
    if (!loaded || loaded->isEmpty() || ModAccountCache::GetAccountDic()->Count() == 0) return;
    explanations = *loaded;
    ok_ = true;
  }
  bool ok() const { return ok_; }

  QStringList explanations;

 private:
  BenchYear year_;
  bool ok_ = false;
};

// The shortest texts match the most: one digit of a code, the first character of the most used
// explanation.
const QString kAccountTyped = QStringLiteral("1");

QString ExplanationTyped(const QStringList& explanations) { return explanations.first().left(1); }

// One key in each kind of cell: both lists refilled and placed, as the window does it.
void BM_EditorPopup(benchmark::State& state) {
  Year year;
  if (!year.ok()) {
    state.SkipWithError("no generated year (QUORVANE_BENCH_YEAR)");
    return;
  }
  QWidget window;
  window.resize(900, 600);
  auto* grid = new SpreadGrid(&window);
  grid->setGeometry(0, 0, 880, 500);
  grid->Model().SetColumnCount(6);
  grid->Model().SetRowCount(8);
  auto* popup = new EditorPopup(&window);
  popup->SetExplanations(year.explanations);
  window.show();
  const QRect accountCell = grid->visualRect(grid->Model().index(0, 1));
  const QRect explanationCell = grid->visualRect(grid->Model().index(0, 0));
  const QString explanationTyped = ExplanationTyped(year.explanations);
  for (auto _ : state) {
    popup->ShowAccounts(kAccountTyped, accountCell, grid);
    benchmark::DoNotOptimize(popup->Count());
    popup->ShowExplanations(explanationTyped, explanationCell, grid);
    benchmark::DoNotOptimize(popup->Count());
  }
  popup->ShowExplanations(explanationTyped, explanationCell, grid);
  state.counters["explanations_shown"] = popup->Count();
  popup->ShowAccounts(kAccountTyped, accountCell, grid);
  state.counters["accounts_shown"] = popup->Count();
  state.counters["leaf_accounts"] = ModAccountCache::GetAccountDic()->Count();
  state.counters["explanations"] = year.explanations.size();
}
BENCHMARK(BM_EditorPopup)->Unit(benchmark::kMillisecond);

// The filters alone, without the list.
void BM_EditorPopupFilters(benchmark::State& state) {
  Year year;
  if (!year.ok()) {
    state.SkipWithError("no generated year (QUORVANE_BENCH_YEAR)");
    return;
  }
  const QString explanationTyped = ExplanationTyped(year.explanations);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ModAccountCache::Filter(*ModAccountCache::GetAccountDic(), kAccountTyped).size());
    benchmark::DoNotOptimize(ModSummaryList::Filter(year.explanations, explanationTyped).size());
  }
}
BENCHMARK(BM_EditorPopupFilters)->Unit(benchmark::kMillisecond);

// What the window pays once on activation and after each save, and what a query per key would
// cost.
void BM_EditorPopupLoadExplanations(benchmark::State& state) {
  Year year;
  if (!year.ok()) {
    state.SkipWithError("no generated year (QUORVANE_BENCH_YEAR)");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(ModSummaryList::LoadExplanations());
}
BENCHMARK(BM_EditorPopupLoadExplanations)->Unit(benchmark::kMillisecond);

}  // namespace
