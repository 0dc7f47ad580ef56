// The party picker over a large list: every keystroke in a filter box runs the list query again
// and rebinds the grid, so one refill must stay well under 50 ms with 5,000 parties.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "accountsets/AccountWrap.h"
#include "data/Database.h"
#include "data/ProgramFolder.h"
#include "data/Recordset.h"
#include "masterdata/ModCustomer.h"
#include "masterdata/ui/ItemWidgets.h"

namespace {

// A set of the standard template holding `parties` parties of the three types.
class ManyParties {
 public:
  explicit ManyParties(int parties) {
    ProgramFolder::SetPath(dir_.path());
    QString error;
    if (!ProgramFolder::Prepare(&error)) return;
    const QString name = QStringLiteral("bench");
    QDir().mkpath(ProgramFolder::WrapFolder(name));
    QFile::copy(ProgramFolder::TemplateDbPath(), ProgramFolder::WrapFilePath(name, 2009));
    if (!Database::OpenWrap(name, 2009)) return;
    ModCommon::SetCurrentWrap(ClsWrap(name, 2009));
    const QStringList towns{QStringLiteral("北京"), QStringLiteral("上海"), QStringLiteral("广州"), QStringLiteral("天津"),
                            QStringLiteral("杭州"), QStringLiteral("成都"), QStringLiteral("武汉")};
    const QStringList trades{QStringLiteral("商贸"), QStringLiteral("电子科技"), QStringLiteral("钢材贸易"),
                             QStringLiteral("纸业"), QStringLiteral("物流"), QStringLiteral("建材")};
    std::vector<DbStatement> inserts;
    for (int i = 1; i <= parties; ++i) {
      const QString type = QString::number(i % 3 + 1);
      const QString company = towns[i % towns.size()] + trades[(i / 7) % trades.size()] + QStringLiteral("有限公司%1").arg(i);
      inserts.emplace_back(QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Type, CTM_Name) VALUES (?, ?, ?)"),
                           DbParams{QStringLiteral("K%1").arg(i, 5, 10, QLatin1Char('0')), type,
                                    ModCustomer::StoredName(type, company)});
    }
    ok_ = Database::ExecuteBatch(inserts);
  }
  ~ManyParties() {
    Database::CloseConnection();
    ModCommon::ClearCurrentWrap();
    ProgramFolder::SetPath(QString());
  }
  bool ok() const { return ok_; }

 private:
  QTemporaryDir dir_;
  bool ok_ = false;
};

// What one keystroke costs: the query under the filters, and the grid's list replaced.
void BM_PartyPickerRefill(benchmark::State& state) {
  ManyParties parties(5000);
  if (!parties.ok()) {
    state.SkipWithError("could not make the set");
    return;
  }
  const QString idFilter = state.range(0) == 0 ? QString() : QStringLiteral("1");
  const QString nameFilter = state.range(0) == 2 ? QStringLiteral("上海") : QString();
  ItemListModel model({QStringLiteral("往来编号"), QStringLiteral("往来类型"), QStringLiteral("往来名称")});
  for (auto _ : state) {
    const std::optional<Recordset> rows = ModCustomer::ListCustomers(idFilter, 0, nameFilter);
    if (!rows) {
      state.SkipWithError("the list query failed");
      return;
    }
    model.SetRows(*rows);
    benchmark::DoNotOptimize(model.rowCount());
  }
  state.counters["rows"] = model.rowCount();
}
// 0: no filter (every party), 1: id containing "1", 2: id "1" and name "上海".
BENCHMARK(BM_PartyPickerRefill)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
