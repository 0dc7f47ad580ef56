// The monthly depreciation run on the generated year (QUORVANE_BENCH_YEAR names the program folder
// quorvane_generate filled): 5,000 cards over 40 expense accounts, all due in the current period,
// listed with their charges, booked as one voucher and their month counters written, as
// 生成计提折旧凭证 does. Target < 100 ms.
#include <benchmark/benchmark.h>

#include <QDate>
#include <vector>

#include "BenchYear.h"
#include "accountsets/AccountWrap.h"
#include "assets/Depreciation.h"
#include "data/Database.h"

namespace {

constexpr int kCards = 5000;
constexpr int kAccounts = 40;

// The cards written once, in one transaction, replacing whatever the register held; each entered
// in the year before with a life of five years, so every one is due now.
bool StoreCards() {
  const auto accounts = Database::GetRecordset(
      QStringLiteral("SELECT ACC_Code FROM TBL_Account WHERE length(ACC_Code) = 6 AND (ACC_Code LIKE '5%' OR "
                     "ACC_Code LIKE '41%') ORDER BY ACC_Code LIMIT ?"),
      {kAccounts});
  if (!accounts || accounts->RecordCount() < kAccounts) return false;
  const int year = ModAccountWrap::AccountWrap().GetYear().toInt();
  std::vector<DbStatement> batch{{QStringLiteral("DELETE FROM TBL_GLInfo")}};
  for (int i = 0; i < kCards; ++i) {
    const QDate in(year - 1, 1 + i % 12, 1 + i % 28);
    const QDate end = QDate(in.year(), in.month(), 1).addMonths(61).addDays(-1);
    const double cost = 1000 + i * 3.17;
    batch.emplace_back(
        QStringLiteral("INSERT INTO TBL_GLInfo (GLI_GDZCId, GLI_GDZCName, GLI_GDZCInDate, GLI_GDZCEndDate, "
                       "GLI_GDZCAccCode, GLI_LJZJAccCode, GLI_ZJFYAccCode, GLI_RZYZ, GLI_YJJCZL, GLI_YJJCZ, "
                       "GLI_UseMonth, GLI_MonthZJE) VALUES (?, ?, ?, ?, '1501', '1502', ?, ?, '5', ?, 60, ?)"),
        DbParams{QStringLiteral("ZC%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("设备%1").arg(i),
                 in.toString(Qt::ISODate), end.toString(Qt::ISODate), accounts->Value(i % kAccounts, 0), cost,
                 qRound64(cost * 5) / 100.0, qRound64(cost * 95 / 60.0) / 100.0});
  }
  return Database::ExecuteBatch(batch);
}

void BM_Depreciation(benchmark::State& state) {
  static BenchYear year;
  if (!year.IsOpen()) return state.SkipWithError("no generated year");
  static const bool stored = StoreCards();
  if (!stored) return state.SkipWithError("the cards could not be stored");
  const ClsAccountWrap& set = ModAccountWrap::AccountWrap();
  const int y = set.GetYear().toInt();
  const int period = set.GetCurrentRange(true);
  std::size_t listed = 0;
  for (auto _ : state) {
    const auto cards = ModDepreciation::DueCards(y, period);
    if (!cards) return state.SkipWithError("the cards could not be listed");
    listed = cards->size();
    if (ModDepreciation::Generate().outcome != ModDepreciation::RunResult::Outcome::Stored) {
      return state.SkipWithError("the run failed");
    }
  }
  if (listed != kCards) return state.SkipWithError("not every card was due");
  state.SetLabel(std::to_string(listed) + " cards");
}
BENCHMARK(BM_Depreciation)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
