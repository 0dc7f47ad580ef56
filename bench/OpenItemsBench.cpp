// The open-item picker's list on the generated year (QUORVANE_BENCH_YEAR names the program folder
// quorvane_generate filled): 10,000 current-account items of one account in 2,500 business
// numbers, read and grouped with running balances, 小计 and 总计 rows, as the picker does on every
// refresh. Target < 0.3 s.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchYear.h"
#include "accountsets/AccountWrap.h"
#include "auxiliary/OpenItems.h"
#include "data/Database.h"

namespace {

constexpr int kItems = 10000;
constexpr int kPerGroup = 4;
const QString kAccount = QStringLiteral("1131");

// The items written once, in one transaction, replacing whatever the year held on the account;
// one in ten already verified, so that the default list leaves them out.
bool StoreItems() {
  const int year = ModAccountWrap::AccountWrap().GetYear().toInt();
  std::vector<DbStatement> batch;
  batch.emplace_back(QStringLiteral("DELETE FROM TBL_Business WHERE DTL_AccountCode = ?"), DbParams{kAccount});
  for (int i = 0; i < kItems; ++i) {
    const bool debit = i % kPerGroup == 0;
    batch.emplace_back(
        QStringLiteral("INSERT INTO TBL_Business (DTL_AccountCode, DTL_No, DTL_Date, DTL_Explanation, "
                       "DTL_DebitAmount, DTL_CreditAmount, DTL_CustomerID, DTL_Status) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        DbParams{kAccount, QStringLiteral("YW%1").arg(i / kPerGroup, 5, 10, QLatin1Char('0')),
                 DbValue(QDate(year, 1 + i % 12, 1 + i % 28)), QStringLiteral("往来款%1").arg(i % 13),
                 debit ? 1000.0 + i : 0.0, debit ? 0.0 : 250.25 + i % 7, QStringLiteral("%1").arg(i % 40),
                 i % 10 == 9 ? 1 : 0});
  }
  return Database::ExecuteBatch(batch);
}

void BM_OpenItems(benchmark::State& state) {
  static BenchYear year;
  if (!year.IsOpen()) return state.SkipWithError("no generated year");
  static const bool stored = StoreItems();
  if (!stored) return state.SkipWithError("the items could not be stored");
  const OpenItems::Filter filter{0, QString(), true};
  std::size_t rows = 0;
  for (auto _ : state) {
    const std::optional<std::vector<OpenItems::Row>> list = OpenItems::LoadRows(kAccount, filter);
    if (!list) return state.SkipWithError("the list could not be read");
    rows = list->size();
    benchmark::DoNotOptimize(rows);
  }
  if (rows != kItems + kItems / kPerGroup + 1) return state.SkipWithError("the list has the wrong number of rows");
  state.SetLabel(std::to_string(rows) + " rows");
}
BENCHMARK(BM_OpenItems)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
