// The current-account statement on the generated year (QUORVANE_BENCH_YEAR names the program
// folder quorvane_generate filled): 10,000 items of one account over 500 parties, five business
// numbers each. Building the whole statement (one query, pages, runs and sums) targets < 0.5 s;
// a page change in the statement window, which only shows a built page, < 50 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <vector>

#include "BenchYear.h"
#include "accountsets/AccountWrap.h"
#include "auxiliary/Statement.h"
#include "auxiliary/ui/frmCurrentAccountReport.h"
#include "data/Database.h"
#include "report/GridModel.h"

namespace {

constexpr int kItems = 10000;
constexpr int kParties = 500;
constexpr int kPerNumber = 4;
const QString kAccount = QStringLiteral("1131");

int Year() { return ModAccountWrap::AccountWrap().GetYear().toInt(); }

// The parties and the items written once, in one transaction, replacing the account's items;
// one in ten verified, listed because the statement is asked for verified items too.
bool StoreItems() {
  const int year = Year();
  std::vector<DbStatement> batch;
  batch.emplace_back(QStringLiteral("DELETE FROM TBL_Business WHERE DTL_AccountCode = ?"), DbParams{kAccount});
  for (int p = 0; p < kParties; ++p) {
    batch.emplace_back(QStringLiteral("INSERT OR REPLACE INTO tbl_Customer (CTM_Id, CTM_Name) VALUES (?, ?)"),
                       DbParams{QStringLiteral("S%1").arg(p, 4, 10, QLatin1Char('0')), QStringLiteral("对帐单位%1").arg(p)});
  }
  for (int i = 0; i < kItems; ++i) {
    const int party = i % kParties;
    const int within = i / kParties;  // 20 items per party
    const bool debit = within % kPerNumber == 0;
    batch.emplace_back(
        QStringLiteral("INSERT INTO TBL_Business (DTL_AccountCode, DTL_No, DTL_Date, DTL_Explanation, "
                       "DTL_DebitAmount, DTL_CreditAmount, DTL_CustomerID, DTL_Status, DTL_MasterId, DTL_BillNoType) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        DbParams{kAccount, QStringLiteral("DZ%1").arg(within / kPerNumber, 3, 10, QLatin1Char('0')),
                 DbValue(QDate(year, 1 + i % 12, 1 + i % 28)), QStringLiteral("对帐款%1").arg(i % 13),
                 debit ? 1000.0 + i : 0.0, debit ? 0.0 : 250.25 + i % 7,
                 QStringLiteral("S%1").arg(party, 4, 10, QLatin1Char('0')), i % 10 == 9 ? 1 : 0, 1 + i % 200,
                 QStringLiteral("4:%1").arg(1 + i % 200)});
  }
  return Database::ExecuteBatch(batch);
}

ModItemLedger::StatementQuery Query() {
  return {kAccount, 0, QString(), QString(), true, QDate(Year(), 12, 31)};
}

bool Ready(benchmark::State& state) {
  static BenchYear year;
  if (!year.IsOpen()) {
    state.SkipWithError("no generated year");
    return false;
  }
  static const bool stored = StoreItems();
  if (!stored) state.SkipWithError("the items could not be stored");
  return stored;
}

void BM_AccountStatementBuild(benchmark::State& state) {
  if (!Ready(state)) return;
  const ModItemLedger::StatementQuery query = Query();
  int pages = 0;
  for (auto _ : state) {
    const std::optional<ModItemLedger::Statement> statement = ModItemLedger::BuildStatement(query);
    if (!statement) return state.SkipWithError("the statement could not be built");
    pages = statement->PageCount();
    benchmark::DoNotOptimize(pages);
  }
  if (pages != kParties) return state.SkipWithError("the statement has the wrong number of pages");
  state.SetLabel(std::to_string(pages) + " pages");
}
BENCHMARK(BM_AccountStatementBuild)->Unit(benchmark::kMillisecond);

void BM_AccountStatementPage(benchmark::State& state) {
  if (!Ready(state)) return;
  auto window = std::make_unique<frmCurrentAccountReport>();
  const ModItemLedger::StatementQuery query = Query();
  window->setAccCode(query.accountCode);
  window->setBType(QStringLiteral("(全部)"));
  window->setDisp(true);
  window->setRange(query.cutOff);
  window->resize(1200, 700);
  if (!window->Load()) return state.SkipWithError("the statement window could not load");
  window->show();
  QApplication::processEvents();
  int page = 1;
  for (auto _ : state) {
    page = page == kParties / 2 ? kParties / 2 + 1 : kParties / 2;
    window->ShowPage(page);
    QApplication::processEvents();
  }
  if (window->CurrentPage() != page || window->Sheet().RowCount() != 26)
    return state.SkipWithError("the page shows the wrong rows");
  state.SetLabel(std::to_string(window->Sheet().RowCount()) + " rows a page");
}
BENCHMARK(BM_AccountStatementPage)->Unit(benchmark::kMillisecond);

}  // namespace
