// Filling and exporting a large book grid: the model alone, the model shown in a grid on screen,
// and the workbook export. Run with QT_QPA_PLATFORM=offscreen when there is no display.
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "grid/ui/SpreadGrid.h"
#include "report/BlankZeroCells.h"
#include "report/GridModel.h"
#include "report/ModExcel.h"

namespace {

constexpr int kColumns = 8;

// What a book does: columns styled once, the rows written with drawing suspended, zeros blanked.
void FillBook(GridModel& grid, int rows) {
  grid.SetRedraw(false);
  grid.SetRowCount(0);
  grid.SetColumnCount(kColumns);
  grid.SetColumnHeaderRows(2);
  grid.SetNumberCells(Grid::CellRange::Columns(3, kColumns));
  grid.SetRowCount(rows);
  for (int r = 1; r <= rows; ++r) {
    grid.SetText(r, 1, QString::number(100000 + r));
    grid.SetText(r, 2, QStringLiteral("    明细科目%1").arg(r));
    for (int c = 3; c <= kColumns; ++c) grid.SetNumber(r, c, r % 7 == 0 ? 0.0 : r * 10.25 + c);
    if (r % 2 == 0) grid.SetBackColor(Grid::CellRange::Row(r), Grid::MakeRgb(192, 255, 192));
  }
  grid.SetLocked(Grid::CellRange::All(), true);
  ModCommon::BlankZeroCells(grid);
  grid.SetRedraw(true);
}

void BM_FillModel(benchmark::State& state) {
  for (auto _ : state) {
    GridModel grid;
    FillBook(grid, int(state.range(0)));
    benchmark::DoNotOptimize(grid.RowCount());
  }
}
BENCHMARK(BM_FillModel)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_FillShownGrid(benchmark::State& state) {
  for (auto _ : state) {
    SpreadGrid grid;
    grid.resize(1000, 600);
    grid.show();
    FillBook(grid.Model(), int(state.range(0)));
    QApplication::processEvents();
  }
}
BENCHMARK(BM_FillShownGrid)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ExportWorkbook(benchmark::State& state) {
  GridModel grid;
  FillBook(grid, int(state.range(0)));
  const QStringList header = {QStringLiteral("R1:科目代码,R1:科目名称,C1:期初余额,,C1:本期发生额,,C1:期末余额,"),
                              QStringLiteral(",,1:借方,1:贷方,1:借方,1:贷方,1:借方,1:贷方")};
  QTemporaryDir dir;
  for (auto _ : state) {
    const bool written = ModExcel::WriteReportWorkbook(dir.filePath(QStringLiteral("bench.xlsx")), grid.RowCount(),
                                                       kColumns, QStringLiteral("科目余额表"), QString(), header, grid);
    if (!written) state.SkipWithError("the workbook was not written");
  }
}
BENCHMARK(BM_ExportWorkbook)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
