// The opening-balance sheets on a 3,000-account chart: filling the amount sheet (< 100 ms), the
// summarise step that writes the whole sheet and rolls every parent up (< 200 ms), and the save
// of one row as the cursor leaves it (< 5 ms).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "accountsets/AccountWrap.h"
#include "data/Database.h"
#include "data/ProgramFolder.h"
#include "opening/OpeningRollUp.h"
#include "opening/OpeningSheets.h"
#include "report/GridModel.h"

namespace {

// A set under initialisation, starting in April, whose chart is replaced by 120 level-1 accounts
// of four children of five leaves each (3,000 accounts, 2,400 leaves), every leaf with an opening
// row.
class OpeningChart {
 public:
  // Each early return leaves ready_ false, which the benchmarks test through Ready() before they
  // touch the set.
  OpeningChart() {
    ProgramFolder::SetPath(dir_.path());
    QString error;
    if (!ProgramFolder::Prepare(&error)) return;
    const QString name = QStringLiteral("bench");
    // QFile::copy creates no folders, so the set's folder has to exist before the template is
    // copied into it.
    QDir().mkpath(ProgramFolder::WrapFolder(name));
    QFile::copy(ProgramFolder::TemplateDbPath(), ProgramFolder::WrapFilePath(name, 2009));
    if (!Database::OpenWrap(name, 2009)) return;
    ModCommon::SetCurrentWrap(ClsWrap(name, 2009));
    // The deletes come first in the batch, so the new codes cannot meet accounts already in the
    // template. The lengths '4,2,2' fit the codes built below: 1000, then 100001, then 10000101.
    std::vector<DbStatement> statements{
        QStringLiteral("DELETE FROM TBL_Account"), QStringLiteral("DELETE FROM TBL_Rest"),
        QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_ZTQYRQ = '2009-04-01', AWI_StartStatus = 0, "
                       "AWI_AccLen = '4,2,2'")};
    const QString account = QStringLiteral(
        "INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC, ACC_JD, ACC_BZ) VALUES (?, ?, ?, ?, 'RMB')");
    const QString rest = QStringLiteral(
        "INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_DebitAmountQC, RST_DebitAmountBQ, RST_CreditAmountBQ, "
        "RST_DebitAmountQM, RST_CreditAmountQM) VALUES (?, 3, ?, ?, ?, ?, ?)");
    for (int top = 0; top < 120; ++top) {
      const QString c1 = QString::number(1000 + top);
      // Every third level-1 account gets side 2, and its children take the same side; it decides
      // which of the two QM columns receives a leaf's closing amount.
      const int side = top % 3 == 0 ? 2 : 1;
      statements.emplace_back(account, DbParams{c1, QStringLiteral("类") + c1, 1, side});
      for (int a = 1; a <= 4; ++a) {
        const QString c2 = c1 + QStringLiteral("%1").arg(a, 2, 10, QLatin1Char('0'));
        statements.emplace_back(account, DbParams{c2, QStringLiteral("目") + c2, 2, side});
        for (int b = 1; b <= 5; ++b) {
          const QString c3 = c2 + QStringLiteral("%1").arg(b, 2, 10, QLatin1Char('0'));
          statements.emplace_back(account, DbParams{c3, QStringLiteral("细") + c3, 3, side});
          // The amount differs from leaf to leaf. With top 1, a 2 and b 3 it is 302.01 on side 1:
          // the row stores 292.01, 20 and 10, and 292.01 + 20 - 10 gives 302.01 again.
          const double v = 100.0 * b + a + top / 100.0;
          statements.emplace_back(rest, DbParams{c3, v - 10, 20.0, 10.0, side == 1 ? v : 0.0, side == 2 ? v : 0.0});
        }
      }
    }
    ready_ = Database::ExecuteBatch(statements);
  }
  // The body runs before dir_ is destroyed, so the connection is closed by the time the temporary
  // folder and the database file in it are removed.
  ~OpeningChart() {
    Database::CloseConnection();
    ModCommon::ClearCurrentWrap();
  }
  bool Ready() const { return ready_; }

 private:
  QTemporaryDir dir_;
  bool ready_ = false;
};

// Built on the first call, ahead of the timed loop, and shared by the three benchmarks, so rows
// stored by one are what the next one reads.
OpeningChart& Chart() {
  static OpeningChart chart;
  return chart;
}

void BM_OpeningFill(benchmark::State& state) {
  if (!Chart().Ready()) return state.SkipWithError("no chart");
  GridModel grid;
  for (auto _ : state) {
    if (!Opening::FillSheet(grid, Opening::SheetKind::Amount, QStringLiteral("RMB"))) {
      return state.SkipWithError("fill failed");
    }
  }
  state.counters["rows"] = grid.RowCount();
}
BENCHMARK(BM_OpeningFill)->Unit(benchmark::kMillisecond);

void BM_OpeningSummarise(benchmark::State& state) {
  if (!Chart().Ready()) return state.SkipWithError("no chart");
  GridModel grid;
  Opening::FillSheet(grid, Opening::SheetKind::Amount, QStringLiteral("RMB"));
  int flip = 0;
  // The flip writes 101, 100, 101 and so on, so no pass repeats the amount of the pass before.
  for (auto _ : state) {
    // A typed change each time, so that the roll-up has parents to rewrite.
    grid.SetNumber(3, Opening::AmountCol::Opening, 100 + (++flip % 2));
    // Built inside the loop because the row writes must be taken from the grid after the change;
    // collecting them is therefore part of the time.
    const Opening::SummariseRequest request{true, Opening::SheetRowWrites(grid, Opening::SheetKind::Amount)};
    if (Opening::Summarise(request) != Opening::SummariseResult::Done) return state.SkipWithError("failed");
  }
}
BENCHMARK(BM_OpeningSummarise)->Unit(benchmark::kMillisecond);

void BM_OpeningRowSave(benchmark::State& state) {
  if (!Chart().Ready()) return state.SkipWithError("no chart");
  GridModel grid;
  Opening::FillSheet(grid, Opening::SheetKind::Amount, QStringLiteral("RMB"));
  int row = 3;
  for (auto _ : state) {
    if (!Opening::SaveSheetRow(grid, Opening::SheetKind::Amount, row, 3)) return state.SkipWithError("failed");
    // Steps through the rows from 1 and wraps at the end: with 3,000 rows, 3 goes to 4 and 3000
    // goes back to 1.
    row = row % grid.RowCount() + 1;
  }
}
BENCHMARK(BM_OpeningRowSave)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
