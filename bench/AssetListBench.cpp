// The asset list on the generated year (QUORVANE_BENCH_YEAR names the program folder
// quorvane_generate filled): 5,000 cards on a few accounts, all on the books, opened and shown as
// the 固定资产 menu opens the list. Target < 0.5 s.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <memory>
#include <vector>

#include "BenchYear.h"
#include "accountsets/AccountWrap.h"
#include "assets/ui/frmGDZCList.h"
#include "data/Database.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"

namespace {

constexpr int kCards = 5000;

// The cards written once, in one transaction, replacing whatever the register held; entered in
// the year before, a tenth of them disposed of.
bool StoreCards() {
  const int year = ModAccountWrap::AccountWrap().GetYear().toInt();
  std::vector<DbStatement> batch{{QStringLiteral("DELETE FROM TBL_GLInfo")}};
  for (int i = 0; i < kCards; ++i) {
    const QDate in(year - 1, 1 + i % 12, 1 + i % 28);
    batch.emplace_back(
        QStringLiteral("INSERT INTO TBL_GLInfo (GLI_GDZCId, GLI_GDZCName, GLI_GDZCType, GLI_GDZCInDate, "
                       "GLI_GDZCAccCode, GLI_LJZJAccCode, GLI_ZJFYAccCode, GLI_RZYZ, GLI_YJJCZL, GLI_UseMonth, "
                       "GLI_IsClean) VALUES (?, ?, ?, ?, '1501', '1502', '550101', ?, '5', 60, ?)"),
        DbParams{QStringLiteral("ZC%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("设备%1").arg(i), 1 + i % 5,
                 in.toString(Qt::ISODate), 1000 + i * 3.17, i % 10 == 0 ? 1 : 0});
  }
  return Database::ExecuteBatch(batch);
}

void BM_AssetList(benchmark::State& state) {
  static BenchYear year;
  if (!year.IsOpen()) return state.SkipWithError("no generated year");
  static const bool stored = StoreCards();
  if (!stored) return state.SkipWithError("the cards could not be stored");
  int rows = 0;
  for (auto _ : state) {
    auto list = std::make_unique<frmGDZCList>();
    list->resize(1200, 800);
    list->show();
    QApplication::processEvents();
    rows = list->findChild<SpreadGrid*>(QStringLiteral("fpSpread1"))->Model().RowCount();
  }
  if (rows != kCards) return state.SkipWithError("the list does not show every card");
  state.SetLabel(std::to_string(rows) + " cards");
}
BENCHMARK(BM_AssetList)->Unit(benchmark::kMillisecond);

}  // namespace
