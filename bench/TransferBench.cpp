// A month's automatic transfers on the generated year (QUORVANE_BENCH_YEAR names the program
// folder quorvane_generate filled), with months 1-11 closed so that December is the period the
// accountant closes: ten schemes, each a formula of three account tokens (thirty in all) moved
// onto 本年利润, generated and posted. Every run replaces the vouchers of the run before, as the
// accountant's second and later runs do. Target < 1 s.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchYear.h"
#include "transfers/AutoBillStore.h"
#include "transfers/TransferGeneration.h"

namespace {

// Scheme k moves product line k's margin: revenue at the end of the period, less half its cost's
// movement, less the year's debits of one expense range.
std::vector<qint32> StoreSchemes() {
  std::vector<qint32> ids;
  for (int k = 1; k <= 10; ++k) {
    const QString revenue = QStringLiteral("5101%1").arg(20 + k);
    const QString cost = QStringLiteral("5401%1").arg(k, 2, 10, QLatin1Char('0'));
    ClsAutoBillMaster scheme;
    scheme.Name = QStringLiteral("产品线%1毛利").arg(k);
    scheme.Ranges = QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12");
    scheme.BillType = 4;
    ClsAutoBillDetail out;
    out.Explanation = QStringLiteral("结转毛利");
    out.AccountCode = revenue;
    out.Direct = ClsAutoBillDetail::Debit;
    out.Kind = ClsAutoBillDetail::OutByFormula;
    out.BaseStatment =
        QStringLiteral("<%1.QM>-<%2.SQ>*0.5-<550201:550208.JL>/100").arg(revenue, cost);
    ClsAutoBillDetail in;
    in.Explanation = out.Explanation;
    in.AccountCode = QStringLiteral("3131");
    in.Direct = ClsAutoBillDetail::Credit;
    in.Kind = ClsAutoBillDetail::TransferIn;
    in.Present = 100;
    scheme.Details = {out, in};
    if (!ModAutoBill::InsertAutoBill(scheme)) return {};
    ids.push_back(scheme.ID);
  }
  return ids;
}

void BM_TransferGenerate(benchmark::State& state) {
  if (!ElevenMonthsClosed()) return state.SkipWithError("no generated year, or its months would not close");
  static const std::vector<qint32> ids = StoreSchemes();
  if (ids.size() != 10) return state.SkipWithError("the schemes could not be stored");
  int made = 0;
  for (auto _ : state) {
    // As the list window does: the ticked schemes loaded afresh, then generated.
    std::vector<ClsAutoBillMaster> schemes;
    for (const qint32 id : ids) {
      auto scheme = ModAutoBill::GetAutoBillMaster(id);
      if (!scheme) return state.SkipWithError("a scheme could not be loaded");
      schemes.push_back(std::move(*scheme));
    }
    const ModAutoBill::GenerationResult result = ModAutoBill::GenerateAutoBills(schemes, true);
    made = 0;
    for (const ModAutoBill::SchemeResult& scheme : result.Schemes) {
      using Outcome = ModAutoBill::SchemeResult::Outcome;
      if (scheme.Result != Outcome::Generated && scheme.Result != Outcome::NoAmount) {
        return state.SkipWithError(scheme.Text.toStdString().c_str());
      }
      made += scheme.Result == Outcome::Generated ? 1 : 0;
    }
  }
  state.SetLabel(std::to_string(made) + " vouchers");
}
BENCHMARK(BM_TransferGenerate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
