// The three books on the generated year (QUORVANE_BENCH_YEAR names the program folder that
// quorvane_generate filled), with months 1-11 closed before timing: the trial balance and the
// balance table of the whole year, the general ledger of the whole chart over 12 periods, and the
// month ledger and day journal of the busiest leaf of each kind over the year.
#include <benchmark/benchmark.h>

#include "BenchYear.h"
#include "books/BalanceTable.h"
#include "books/CurrencyLedger.h"
#include "books/LedgerQueries.h"
#include "books/QuantityLedger.h"
#include "books/DetailLedger.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "books/GeneralLedger.h"
#include "books/TrialBalance.h"
#include "report/GridModel.h"

namespace {

void BM_TrialBalance(benchmark::State& state) {
  if (!ElevenMonthsClosed()) return state.SkipWithError("no generated year, or its months would not close");
  Books::TrialBalanceQuery q;
  q.stDate = QDate(2009, 1, 1);
  q.EndDate = QDate(2009, 12, 31);
  q.ACCJC = 9;
  GridModel grid;
  Books::SetupTrialBalanceGrid(grid);
  const qint64 from = EngineSteps();
  for (auto _ : state) {
    if (!Books::LoadTrialBalance(q, grid)) return state.SkipWithError("trial balance failed");
  }
  ReportSteps(state, EngineSteps() - from);
  state.counters["rows"] = grid.RowCount();
}
BENCHMARK(BM_TrialBalance)->Unit(benchmark::kMillisecond);

void BM_BalanceTable(benchmark::State& state) {
  if (!ElevenMonthsClosed()) return state.SkipWithError("no generated year, or its months would not close");
  Books::BalanceTableQuery q;
  q.startMonth = 1;
  q.EndMonth = 12;
  q.ACCJC = 9;
  GridModel grid;
  Books::SetupBalanceTableGrid(grid);
  const qint64 from = EngineSteps();
  for (auto _ : state) {
    if (!Books::LoadBalanceTable(q, grid)) return state.SkipWithError("balance table failed");
  }
  ReportSteps(state, EngineSteps() - from);
  state.counters["rows"] = grid.RowCount();
}
BENCHMARK(BM_BalanceTable)->Unit(benchmark::kMillisecond);

void BM_GeneralLedger(benchmark::State& state) {
  if (!ElevenMonthsClosed()) return state.SkipWithError("no generated year, or its months would not close");
  Books::GeneralLedgerQuery q;
  q.startMonth = 1;
  q.EndMonth = 12;
  q.ACCJC = 9;
  q.Display = false;
  GridModel grid;
  Books::SetupGeneralLedgerGrid(grid);
  const qint64 from = EngineSteps();
  for (auto _ : state) {
    if (!Books::LoadGeneralLedger(q, grid)) return state.SkipWithError("general ledger failed");
  }
  ReportSteps(state, EngineSteps() - from);
  state.counters["rows"] = grid.RowCount();
}
BENCHMARK(BM_GeneralLedger)->Unit(benchmark::kMillisecond);

// The leaf with the most lines in the year among those `wanted` accepts.
template <typename Wanted>
std::pair<QString, int> BusiestLeaf(Wanted wanted) {
  const auto rs = Database::GetRecordset(QStringLiteral(
      "SELECT DTL_AccountCode, count(*) AS n FROM TBL_BillDetail GROUP BY DTL_AccountCode ORDER BY n DESC"));
  for (int i = 0; rs && i < rs->RecordCount(); ++i) {
    const QString code = rs->Value(i, 0).ToString();
    if (wanted(code)) return {code, rs->Value(i, 1).ToInt()};
  }
  return {};
}

// The leaf with the most lines in the year, among the cash and bank leaves or among the others.
std::pair<QString, int> BusiestLeaf(bool cashOrBank) {
  return BusiestLeaf([cashOrBank](const QString& code) { return Books::IsCashOrBankCode(code) == cashOrBank; });
}

Books::LedgerRequest YearRequest(const QString& code) {
  Books::LedgerRequest request;
  request.Code = code;
  request.startMonth = 1;
  request.EndMonth = 12;
  request.SelectedDate = QDate(2009, 6, 15);
  return request;
}

void RunLedger(benchmark::State& state, bool cashOrBank) {
  if (!ElevenMonthsClosed()) return state.SkipWithError("no generated year, or its months would not close");
  const auto [code, lines] = BusiestLeaf(cashOrBank);
  if (code.isEmpty()) return state.SkipWithError("no such leaf");
  const Books::LedgerRequest request = YearRequest(code);
  GridModel grid;
  Books::SetupDetailGrid(grid);
  const qint64 from = EngineSteps();
  for (auto _ : state) {
    if (!Books::LoadDetailLedger(request, grid)) return state.SkipWithError("ledger failed");
  }
  ReportSteps(state, EngineSteps() - from);
  state.counters["lines"] = lines;
  state.counters["rows"] = grid.RowCount();
}

void BM_DetailLedger(benchmark::State& state) { RunLedger(state, false); }
BENCHMARK(BM_DetailLedger)->Unit(benchmark::kMillisecond);

void BM_DayJournal(benchmark::State& state) { RunLedger(state, true); }
BENCHMARK(BM_DayJournal)->Unit(benchmark::kMillisecond);

// The multi-currency ledger of the busiest foreign-currency leaf, built and put into its grid.
void BM_CurrencyLedger(benchmark::State& state) {
  if (!ElevenMonthsClosed()) return state.SkipWithError("no generated year, or its months would not close");
  const auto [code, lines] = BusiestLeaf([](const QString& c) { return Books::IsForeignCurrency(c); });
  if (code.isEmpty()) return state.SkipWithError("no foreign-currency leaf with lines");
  GridModel grid;
  Books::SetupCurrencyGrid(grid);
  for (auto _ : state) {
    const auto ledger = Books::BuildCurrencyLedger(YearRequest(code));
    if (!ledger) return state.SkipWithError("multi-currency ledger failed");
    Books::FillCurrencyGrid(*ledger, grid);
  }
  state.counters["lines"] = lines;
  state.counters["rows"] = grid.RowCount();
}
BENCHMARK(BM_CurrencyLedger)->Unit(benchmark::kMillisecond);

// The quantity ledger of the busiest quantity leaf, built and put into its grid.
void BM_QuantityLedger(benchmark::State& state) {
  if (!ElevenMonthsClosed()) return state.SkipWithError("no generated year, or its months would not close");
  const auto [code, lines] = BusiestLeaf([](const QString& c) { return Books::IsQuantity(c); });
  if (code.isEmpty()) return state.SkipWithError("no quantity leaf with lines");
  GridModel grid;
  Books::SetupQuantityGrid(grid);
  for (auto _ : state) {
    const auto ledger = Books::BuildQuantityLedger(YearRequest(code));
    if (!ledger) return state.SkipWithError("quantity ledger failed");
    Books::FillQuantityGrid(*ledger, grid);
  }
  state.counters["lines"] = lines;
  state.counters["rows"] = grid.RowCount();
}
BENCHMARK(BM_QuantityLedger)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
