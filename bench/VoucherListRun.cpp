/*
 * Times the voucher query alone, and then the query plus filling a grid and reading its first
 * rows. Both loops leave through SkipWithError and break when the query fails, and the counters
 * are set after the loop, so they show the last completed reading, not a sum or mean.
 */
#include "VoucherListRun.h"

#include <QElapsedTimer>
#include <algorithm>

#include "report/GridModel.h"
#include "vouchers/BillResultGrid.h"

void RunVoucherQuery(benchmark::State& state, const BillQuery::BillFilter& filter) {
  int rows = 0;
  for (auto _ : state) {
    const BillQuery::QueryResult result = BillQuery::Run(filter);
    if (result.Failed()) {
      state.SkipWithError("the query failed");
      break;
    }
    rows = result.RecordCount();
  }
  state.counters["rows"] = rows;
}

void RunVoucherList(benchmark::State& state) {
  constexpr int kScreenRows = 50;
  // Built once outside the loop, so column set-up is not timed.
  GridModel grid;
  BillResultGrid::SetUp(grid);
  int vouchers = 0;
  double queryMs = 0;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    grid.SetRowCount(0);  // as the window drops its old rows before it queries again
    BillQuery::QueryResult result = BillQuery::Run({});
    queryMs = double(clock.nsecsElapsed()) / 1e6;
    if (result.Failed()) {
      state.SkipWithError("the query failed");
      break;
    }
    // The rows are moved into the grid, so result.rows must not be read afterwards; the failure
    // check has to come before this dereference.
    vouchers = BillResultGrid::Fill(grid, std::move(*result.rows));
    for (int row = 0; row < std::min(kScreenRows, grid.RowCount()); ++row) {
      for (int col = 0; col < grid.ColumnCount(); ++col) benchmark::DoNotOptimize(grid.data(grid.index(row, col)));
    }
  }
  // How much of the time the query takes; the rest is the grid.
  state.counters["query_ms"] = queryMs;
  state.counters["rows"] = grid.RowCount();
  state.counters["vouchers"] = vouchers;
}
