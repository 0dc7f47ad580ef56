// The business journal list (流水帐) on the generated year (QUORVANE_BENCH_YEAR names the program
// folder quorvane_generate filled; about 100,000 voucher lines): one month holding 2,000 records of
// three lines each, read and laid out in the list's grid, banded by record, as the window does
// whenever it is shown. Target < 0.3 s.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchYear.h"
#include "accountsets/AccountWrap.h"
#include "data/Database.h"
#include "entry/ServiceJournalList.h"
#include "report/GridModel.h"

namespace {

constexpr int kRecords = 2000;
constexpr int kMonth = 6;

// The month's records written once, in one transaction: a receipt of three lines each, its
// typed amounts growing so that every line text differs; a few days of the month apart.
bool StoreJournal() {
  const int year = ModAccountWrap::AccountWrap().GetYear().toInt();
  std::vector<DbStatement> batch;
  batch.emplace_back(QStringLiteral("DELETE FROM TBL_ServiceMaster"));
  for (int id = 1; id <= kRecords; ++id) {
    const QDate date(year, kMonth, 1 + id % 28);
    const double amount = 1000 + id * 1.25;
    batch.emplace_back(QStringLiteral("INSERT INTO TBL_ServiceMaster (SVM_MasterId, SVM_BillType, SVM_EnterDate, "
                                      "SVM_Exp) VALUES (?, 1, ?, ?)"),
                       DbParams{id, DbValue(date), QStringLiteral("收回货款%1").arg(id % 7)});
    const struct {
      const char* account;
      int side;
      int display;
      double debit, credit;
      const char* front;
    } lines[] = {{"1002", 1, 1, amount - 5, 0, "收到"}, {"5503", 1, 1, 5, 0, "手续费"}, {"1131", 2, 2, 0, amount, "冲减"}};
    for (const auto& line : lines) {
      batch.emplace_back(QStringLiteral("INSERT INTO TBL_ServiceDetail (SVD_MasterId, SVD_AccCode, SVD_SelectAccCode, "
                                        "SVD_AccJD, SVD_IsDisplay, SVD_DebitAmount, SVD_CreditAmount, SVD_FrontDes, "
                                        "SVD_AfterDes) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '')"),
                         DbParams{id, QString::fromLatin1(line.account), QString::fromLatin1(line.account), line.side,
                                  line.display, line.debit, line.credit, QString::fromUtf8(line.front)});
    }
  }
  return Database::ExecuteBatch(batch);
}

void BM_ServiceJournalList(benchmark::State& state) {
  static BenchYear year;
  if (!year.IsOpen()) return state.SkipWithError("no generated year");
  static const bool stored = StoreJournal();
  if (!stored) return state.SkipWithError("the journal could not be stored");
  GridModel grid;
  ServiceJournalList::Prepare(grid);
  for (auto _ : state) {
    if (!ServiceJournalList::Load(grid, kMonth, ServiceJournalList::kAllServices)) {
      return state.SkipWithError("the list could not be read");
    }
  }
  if (grid.RowCount() != 3 * kRecords) return state.SkipWithError("the list has the wrong number of rows");
  state.SetLabel(std::to_string(grid.RowCount()) + " rows");
}
BENCHMARK(BM_ServiceJournalList)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
