// The leaf-account cache of a large chart: voucher entry reads it at every keystroke, and it is
// rebuilt whole after every change to the chart, so a rebuild must stay well under 100 ms.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "accounts/LeafAccountCache.h"
#include "accountsets/AccountWrap.h"
#include "data/Database.h"
#include "data/ProgramFolder.h"

namespace {

// A set of the standard template whose chart is grown to `accounts` accounts over four levels.
class LargeChart {
 public:
  // A folder that cannot be prepared or a set that does not open leaves ok_ false; the destructor
  // still runs and undoes what was set.
  explicit LargeChart(int accounts) {
    ProgramFolder::SetPath(dir_.path());
    QString error;
    if (!ProgramFolder::Prepare(&error)) return;
    const QString name = QStringLiteral("bench");
    // QFile::copy makes no folders, so the set's folder must exist before the template is copied
    // in as its 2009 file.
    QDir().mkpath(ProgramFolder::WrapFolder(name));
    QFile::copy(ProgramFolder::TemplateDbPath(), ProgramFolder::WrapFilePath(name, 2009));
    if (!Database::OpenWrap(name, 2009)) return;
    ModCommon::SetCurrentWrap(ClsWrap(name, 2009));
    std::vector<DbStatement> inserts;
    // The template's own accounts count towards the target.
    int made = Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_Account"))->ToInt();
    for (int top = 0; made < accounts; ++top) {
      // Tops 0 to 99 give the codes 5900 to 5999; from 100 on two more digits follow, so 100 gives
      // 590001.
      const QString l1 = QStringLiteral("5%1").arg(900 + top % 100, 3, 10, QLatin1Char('0'));
      const QString code1 = top < 100 ? l1 : l1 + QStringLiteral("%1").arg(top / 100, 2, 10, QLatin1Char('0'));
      for (int a = 1; a <= 9 && made < accounts; ++a) {
        const QString c2 = code1 + QStringLiteral("%1").arg(a, 2, 10, QLatin1Char('0'));
        // A full top has 81 accounts here, their nine parents and itself, 91 in all. The parents
        // are added even once the target is reached, so `made` can end up to two over it.
        for (int b = 1; b <= 9 && made < accounts; ++b, ++made) {
          const QString c3 = c2 + QStringLiteral("%1").arg(b, 2, 10, QLatin1Char('0'));
          inserts.emplace_back(QStringLiteral("INSERT OR IGNORE INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC, ACC_Type, "
                                              "ACC_JD) VALUES (?, ?, ?, 5, 1)"),
                               DbParams{c3, QStringLiteral("费用明细") + c3, c3.size() == 8 ? 3 : 4});
        }
        inserts.emplace_back(QStringLiteral("INSERT OR IGNORE INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC, ACC_Type, "
                                            "ACC_JD) VALUES (?, ?, ?, 5, 1)"),
                             DbParams{c2, QStringLiteral("费用") + c2, c2.size() == 6 ? 2 : 3});
        ++made;
      }
      inserts.emplace_back(QStringLiteral("INSERT OR IGNORE INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC, ACC_Type, "
                                          "ACC_JD) VALUES (?, ?, ?, 5, 1)"),
                           DbParams{code1, QStringLiteral("费用类") + code1, code1.size() == 4 ? 1 : 2});
      ++made;
    }
    Database::ExecuteBatch(inserts);
    ok_ = true;
  }
  // The connection is closed here, before dir_ is destroyed and deletes the folder with the
  // database in it.
  ~LargeChart() {
    Database::CloseConnection();
    ModCommon::ClearCurrentWrap();
    ProgramFolder::SetPath(QString());
  }
  bool ok() const { return ok_; }

 private:
  QTemporaryDir dir_;
  bool ok_ = false;
};

// The library may call this several times to settle the iteration count; each call builds its own
// chart, outside the timed loop.
void BM_LeafAccountCacheRebuild(benchmark::State& state) {
  LargeChart chart(static_cast<int>(state.range(0)));
  if (!chart.ok()) {
    state.SkipWithError("could not make the set");
    return;
  }
  // Counted in the table, since the chart need not have exactly the number asked for.
  state.counters["accounts"] = Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_Account"))->ToDouble();
  for (auto _ : state) {
    ModAccountCache::TimAccount_Timer();
    benchmark::DoNotOptimize(ModAccountCache::GetAccountDic()->Count());
  }
  state.counters["leaves"] = ModAccountCache::GetAccountDic()->Count();
}
// 3000 accounts need at most 33 tops, so the codes stay at four, six and eight digits.
BENCHMARK(BM_LeafAccountCacheRebuild)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
