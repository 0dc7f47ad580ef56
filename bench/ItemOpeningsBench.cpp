// The per-item opening window on the generated year (QUORVANE_BENCH_YEAR names the program folder
// quorvane_generate filled): an account kept by parties with 2,000 more parties, half of them
// with a saved opening row, opened and shown as the opening sheet opens it. Target < 0.3 s.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <vector>

#include "BenchYear.h"
#include "data/Database.h"
#include "grid/ui/SpreadGrid.h"
#include "opening/OpeningPeriod.h"
#include "opening/ui/frmCheckAccountBalance.h"
#include "report/GridModel.h"

namespace {

constexpr int kParties = 2000;
const QString kAccount = QStringLiteral("1131");

// The parties and their opening rows, written once in one transaction.
bool StoreParties() {
  const int period = Opening::OpeningPeriod().value_or(0);
  std::vector<DbStatement> batch;
  batch.emplace_back(QStringLiteral("UPDATE TBL_Account SET ACC_FZHS = '1000' WHERE ACC_Code = ?"), DbParams{kAccount});
  for (int i = 0; i < kParties; ++i) {
    const QString id = QStringLiteral("B%1").arg(i, 5, 10, QLatin1Char('0'));
    batch.emplace_back(QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Name) VALUES (?, ?)"),
                       DbParams{id, QStringLiteral("往来单位%1").arg(i)});
    if (i % 2 != 0) continue;
    batch.emplace_back(QStringLiteral("INSERT OR REPLACE INTO TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, "
                                      "CSR_Range, CSR_DebitAmountQC, CSR_DebitAmountBQ, CSR_CreditAmountBQ, "
                                      "CSR_DebitAmountQM) VALUES (?, 1, ?, ?, ?, ?, ?, ?)"),
                       DbParams{kAccount, id, period, 90.0 + i, 20.0, 10.0, 100.0 + i});
  }
  return Database::ExecuteBatch(batch);
}

void BM_ItemOpeningsWindow(benchmark::State& state) {
  static BenchYear year;
  if (!year.IsOpen()) return state.SkipWithError("no generated year");
  static const bool stored = StoreParties();
  if (!stored) return state.SkipWithError("the parties could not be stored");
  int rows = 0;
  for (auto _ : state) {
    auto window = std::make_unique<frmCheckAccountBalance>();
    window->setProperty("CurAcc_NO", kAccount);
    window->setProperty("DebitOrCredit", QStringLiteral("借"));
    window->show();
    QApplication::processEvents();
    rows = window->findChild<SpreadGrid*>(QStringLiteral("spdCheckAccountBalance"))->Model().RowCount();
  }
  if (rows <= kParties) return state.SkipWithError("the window shows too few rows");
  state.SetLabel(std::to_string(rows) + " rows");
}
BENCHMARK(BM_ItemOpeningsWindow)->Unit(benchmark::kMillisecond);

}  // namespace
