// Automatic verification on the generated year (QUORVANE_BENCH_YEAR names the program folder
// quorvane_generate filled): 10,000 open current-account items of one account and one party in
// 2,500 businesses of four items; four in five balance to the cent (a debit against three
// credits with cents), the rest are off by a cent. Each iteration opens them all again first.
// Target < 0.5 s.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchYear.h"
#include "accountsets/AccountWrap.h"
#include "auxiliary/Verification.h"
#include "data/Database.h"

namespace {

constexpr int kItems = 10000;
constexpr int kPerGroup = 4;
const QString kAccount = QStringLiteral("1131");
const QString kParty = QStringLiteral("P01");

bool StoreItems() {
  const int year = ModAccountWrap::AccountWrap().GetYear().toInt();
  std::vector<DbStatement> batch;
  batch.emplace_back(QStringLiteral("DELETE FROM TBL_Business WHERE DTL_AccountCode = ?"), DbParams{kAccount});
  for (int i = 0; i < kItems; ++i) {
    const int group = i / kPerGroup;
    const int place = i % kPerGroup;
    const bool off = group % 5 == 4;
    const double debit = place == 0 ? 300.60 + (off ? 0.01 : 0.0) : 0.0;
    const double credit = place == 0 ? 0.0 : 100.0 + place / 10.0;  // 100.10 + 100.20 + 100.30
    batch.emplace_back(
        QStringLiteral("INSERT INTO TBL_Business (DTL_AccountCode, DTL_No, DTL_Date, DTL_Explanation, "
                       "DTL_DebitAmount, DTL_CreditAmount, DTL_CustomerID, DTL_DepartmentID) "
                       "VALUES (?, ?, ?, '往来款', ?, ?, ?, ?)"),
        DbParams{kAccount, QStringLiteral("HX%1").arg(group, 5, 10, QLatin1Char('0')),
                 DbValue(QDate(year, 1 + i % 12, 1 + i % 28)), debit, credit, kParty, QStringLiteral("D%1").arg(group % 3)});
  }
  return Database::ExecuteBatch(batch);
}

void BM_AutoVerify(benchmark::State& state) {
  static BenchYear year;
  if (!year.IsOpen()) return state.SkipWithError("no generated year");
  static const bool stored = StoreItems();
  if (!stored) return state.SkipWithError("the items could not be stored");
  const ModItemLedger::VerificationQuery query{kAccount, 1, kParty, false};
  for (auto _ : state) {
    state.PauseTiming();
    const bool reopened = Database::ExecuteSql(QStringLiteral("UPDATE TBL_Business SET DTL_Status = 0 "
                                                              "WHERE DTL_AccountCode = ?"),
                                               {kAccount}) >= 0;
    state.ResumeTiming();
    if (!reopened) return state.SkipWithError("the items could not be opened again");
    const std::optional<int> marked = ModItemLedger::AutoVerify(query);
    if (!marked) return state.SkipWithError("the verification failed");
    if (*marked != kItems / 5 * 4) return state.SkipWithError("the wrong number of items was marked");
  }
  state.SetLabel(std::to_string(kItems / 5 * 4) + " items marked");
}
BENCHMARK(BM_AutoVerify)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
