// Simple entry on the generated year (QUORVANE_BENCH_YEAR names the program folder
// quorvane_generate filled; about 100,000 voucher lines), with months 1-11 closed so that December
// is the period being entered: cash drawn from the bank, one press of 保存(F3) per iteration, a two-line voucher through the
// voucher store with its numbering. Target < 10 ms per save.
#include <benchmark/benchmark.h>

#include "BenchYear.h"
#include "accountsets/AccountWrap.h"
#include "entry/SimpleEntry.h"
#include "entry/SummaryAccountantStore.h"

namespace {

bool StoreTemplate(const QString& content) {
  if (ModSummaryAccountant::ContentExists(content).value_or(false)) return true;
  ClsSummaryAccountant summary;
  summary.SetSummaryContent(content);
  summary.SetSummaryBillTypeCode(qint16(2));
  summary.SetSummaryDebitAccountCode(QStringLiteral("1001"));
  summary.SetSummaryCreditAccountCode(QStringLiteral("100201"));
  return ModSummaryAccountant::InsertSummaryAccountant(summary);
}

void BM_SimpleEntrySave(benchmark::State& state) {
  if (!ElevenMonthsClosed()) return state.SkipWithError("no generated year, or its months would not close");
  const QString content = QStringLiteral("提取现金");
  if (!StoreTemplate(content)) return state.SkipWithError("the template could not be stored");
  SimpleEntry::Form form;
  form.templateContent = content;
  form.enterDate = QDate(ModAccountWrap::AccountWrap().GetYear().toInt(), 12, 20);
  form.explanation = QStringLiteral("提取现金");
  form.debitAccount = QStringLiteral("1001");
  form.creditAccount = QStringLiteral("100201");
  SimpleEntry::RefreshMarkers(form);
  qint64 saved = 0;
  for (auto _ : state) {
    // The save empties amount and attachment for the next voucher, as the window does.
    SimpleEntry::SetAmount(form, QStringLiteral("1,234.56"));
    form.attachment = QStringLiteral("1");
    const SimpleEntry::SaveResult result = SimpleEntry::Save(form);
    if (!result.Saved()) {
      return state.SkipWithError(result.refusal ? result.refusal->message.toStdString().c_str() : "the save failed");
    }
    ++saved;
  }
  state.SetLabel(std::to_string(saved) + " vouchers");
}
BENCHMARK(BM_SimpleEntrySave)->Unit(benchmark::kMillisecond)->Iterations(1000);

}  // namespace

BENCHMARK_MAIN();
