// The voucher editor window on a generated year (QUORVANE_BENCH_YEAR names the program folder
// quorvane_generate filled): a stored voucher shown, and one step of paging (read and shown). The
// window is real and runs offscreen; nothing is written.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "BenchYear.h"
#include "data/Database.h"
#include "vouchers/ui/frmBillNew.h"

namespace {

// The generated year copied and open as the current set, and the id of a voucher in its middle.
class Year {
 public:
  Year() {
    if (!year_.IsOpen()) return;
    const auto count = Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_BillMaster"));
    const auto middle = Database::GetValue(QStringLiteral("SELECT VCH_MasterId FROM TBL_BillMaster ORDER BY "
                                                          "VCH_MasterId LIMIT 1 OFFSET ?"),
                                           {count ? count->ToInt64() / 2 : 0});
    if (!middle || !middle->HasValue()) return;
    id = static_cast<qint32>(middle->ToInt64());
    ok_ = true;
  }
  bool ok() const { return ok_; }
  qint32 id = 0;

 private:
  BenchYear year_;
  bool ok_ = false;
};

Year& TheYear() {
  static Year year;
  return year;
}

// The editor opened on the voucher as the query list opens it, in UPDATE, and shown, so that each
// step's repaint is part of the time.
std::unique_ptr<frmBillNew> OpenEditor(qint32 id) {
  auto editor = std::make_unique<frmBillNew>();
  editor->SetMasterId(id);
  editor->SetMode(QStringLiteral("UPDATE"));
  editor->resize(1100, 640);
  editor->DoNew(false);
  editor->show();
  QApplication::processEvents();
  return editor;
}

void BM_EditorShow(benchmark::State& state) {
  if (!TheYear().ok()) {
    state.SkipWithError("QUORVANE_BENCH_YEAR does not name a generated year");
    return;
  }
  const std::unique_ptr<frmBillNew> editor = OpenEditor(TheYear().id);
  for (auto _ : state) {
    // The opening step again: the stored voucher read, laid into header and grid, commands set.
    editor->DoNew(false);
    editor->repaint();
  }
}
BENCHMARK(BM_EditorShow)->Unit(benchmark::kMillisecond);

void BM_EditorNavigate(benchmark::State& state) {
  if (!TheYear().ok()) {
    state.SkipWithError("QUORVANE_BENCH_YEAR does not name a generated year");
    return;
  }
  const std::unique_ptr<frmBillNew> editor = OpenEditor(TheYear().id);
  bool forward = true;
  for (auto _ : state) {
    // One step read and shown; back and forth so the steps stay in the middle of the year.
    forward ? editor->DoNext() : editor->DoPrevious();
    forward = !forward;
    editor->repaint();
  }
}
BENCHMARK(BM_EditorNavigate)->Unit(benchmark::kMillisecond);

}  // namespace
