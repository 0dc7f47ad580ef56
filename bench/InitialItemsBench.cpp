// The opening item dialog's 确定 on the generated year (QUORVANE_BENCH_YEAR names the program folder
// quorvane_generate filled): the item is checked and stored, and the 往来初始化 sheet is read
// again, with 2,000 opening items beside the year's voucher items. Target < 50 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchYear.h"
#include "auxiliary/InitialItems.h"
#include "data/Database.h"
#include "opening/CurrentItems.h"

namespace {

constexpr int kItems = 2000;
const QString kAccount = QStringLiteral("1131");

// The opening items are written while the set is under preparation: the generated year is put
// back there, as before its initialisation ended.
bool StoreItems() {
  std::vector<DbStatement> batch;
  batch.emplace_back(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_StartStatus = 0"));
  batch.emplace_back(QStringLiteral("UPDATE TBL_Account SET DTL_No = 1, ACC_FZHS = '1000' WHERE ACC_Code = ?"),
                     DbParams{kAccount});
  for (int i = 0; i < kItems; ++i) {
    const QString party = QStringLiteral("Q%1").arg(i % 200, 4, 10, QLatin1Char('0'));
    if (i < 200) {
      batch.emplace_back(QStringLiteral("INSERT OR IGNORE INTO tbl_Customer (CTM_Id, CTM_Name) VALUES (?, ?)"),
                         DbParams{party, QStringLiteral("期初单位%1").arg(i)});
    }
    batch.emplace_back(QStringLiteral("INSERT INTO TBL_Business (DTL_AccountCode, DTL_No, DTL_CustomerID, "
                                      "DTL_DepartmentID, DTL_ClerkID, DTL_ProjectID, DTL_Date, DTL_Explanation, "
                                      "DTL_DebitAmount, DTL_CreditAmount) VALUES (?, ?, ?, '', '', '', "
                                      "'2008-12-31', '期初', ?, 0)"),
                       DbParams{kAccount, QStringLiteral("OB%1").arg(i), party, 100.0 + i});
  }
  return Database::ExecuteBatch(batch);
}

void BM_InitialItemSave(benchmark::State& state) {
  static BenchYear year;
  if (!year.IsOpen()) return state.SkipWithError("no generated year");
  static const bool stored = StoreItems();
  if (!stored) return state.SkipWithError("the opening items could not be stored");
  ModItemLedger::InitialItem item;
  item.accountCode = kAccount;
  item.number = QStringLiteral("BENCH");
  item.items[0] = QStringLiteral("Q0001 - 期初单位1");
  item.date = QStringLiteral("2008-12-31");
  item.explanation = QStringLiteral("期初");
  item.debit = 10;
  size_t rows = 0;
  for (auto _ : state) {
    const std::optional<ModItemLedger::AccountFlags> flags = ModItemLedger::ReadAccountFlags(item.accountCode);
    if (!flags || ModItemLedger::CheckInitialItem(item, *flags, QString()) ||
        !ModItemLedger::SaveInitialItem(item, *flags)) {
      return state.SkipWithError("the item was not stored");
    }
    const auto sheet = Opening::ReadCurrentItems();
    if (!sheet) return state.SkipWithError("the sheet could not be read");
    rows = sheet->size();
  }
  if (rows <= size_t(kItems)) return state.SkipWithError("the sheet shows too few items");
  state.SetLabel(std::to_string(rows) + " items on the sheet");
}
BENCHMARK(BM_InitialItemSave)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
