/*
 * Copies a generated program folder into a temporary one, opens its year there as the current set,
 * and takes that down again on destruction. The program folder, connection, current set, user and
 * clock are shared by the whole process, so two BenchYears alive at once would undo each other.
 * ElevenMonthsClosed keeps one year open until the program ends, while YearAt hands each caller a
 * fresh copy.
 */
#include "BenchYear.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "accountsets/AccountWrap.h"
#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/ProgramFolder.h"
#include "data/User.h"
#include "periodend/MonthClose.h"
#include "periodend/ProfitLoss.h"
#include "platform/Clock.h"
#include "tools/YearGenerator.h"
#include "vouchers/ModBillType.h"

namespace {

// Cuts `from` off each path and puts `to` before the rest, so `from` must have no trailing slash.
// QFile::copy does not overwrite: a file already in `to` ends the copy with false, the earlier
// files left there.
bool CopyFolder(const QString& from, const QString& to) {
  QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    const QString target = to + file.mid(from.size());
    QDir().mkpath(QFileInfo(target).path());
    if (!QFile::copy(file, target)) return false;
  }
  return true;
}

}  // namespace

BenchYear::BenchYear() : BenchYear(qEnvironmentVariable("QUORVANE_BENCH_YEAR")) {}

BenchYear::BenchYear(const QString& source) {
  if (source.isEmpty() || !dir_.isValid() || !CopyFolder(source, dir_.path())) return;
  ProgramFolder::SetPath(dir_.path());
  const YearGenerator::Options options;
  if (!Database::OpenWrap(options.setName, options.year)) return;
  // The cached year may come from an older program: it gets the schema this one runs on, as a
  // user's file does when it is opened.
  if (!ProgramFolder::UpgradeYearFile(Database::Connection(), nullptr, ProgramFolder::YearFileCopy::None)) return;
  ModCommon::SetCurrentWrap(ClsWrap(options.setName, options.year));
  ModBillType::LoadBillTypes();
  // The benchmarks time operations that only the supervisor may run (posting, the close, backup).
  ClsUser user;
  user.UserID = QStringLiteral("4");
  user.UserName = QStringLiteral("主管");
  user.UserAuth = ClsUser::Supervisor;
  ModCommon::SetCurrentUser(user);
  // The year is captured by value because the clock outlives this constructor.
  Platform::SetClock([year = options.year] { return QDateTime(QDate(year, 12, 31), QTime(9, 0)); });
  open_ = true;
}

bool BenchYear::SaveAs(const QString& folder) {
  if (!open_) return false;
  // Closed, the file has its last pages back from the write-ahead log and can be copied alone.
  Database::CloseConnection();
  open_ = false;
  return CopyFolder(dir_.path(), folder);
}

BenchYear::~BenchYear() {
  Database::CloseConnection();
  ModCommon::ClearCurrentWrap();
  ModCommon::ClearCurrentUser();
  Platform::SetClock({});
  ProgramFolder::SetPath(QString());
}

bool ElevenMonthsClosed() {
  static BenchYear year;
  // Runs once: a failed close is remembered and not tried again.
  static const bool ready = [] {
    if (!year.IsOpen()) return false;
    for (int p = 1; p <= 11; ++p) {
      if (!MonthClose::Close(p).Ok()) return false;
    }
    return true;
  }();
  return ready;
}

QString ElevenMonthsClosedFolder() {
  static QTemporaryDir folder;
  static const bool ready = [] {
    BenchYear year;
    if (!folder.isValid() || !year.IsOpen()) return false;
    // Its destructor uninstalls the prompter, so a caller with its own must install it after
    // YearAt.
    const AlwaysYes answers;
    for (int range = 1; range <= 11; ++range) {
      const ModProfitLoss::Outcome carried = ModProfitLoss::Run({});
      // A month with nothing to carry is no failure.
      if (carried != ModProfitLoss::Outcome::Saved && carried != ModProfitLoss::Outcome::NothingToCarry) return false;
      if (MonthClose::Close(range).Status != MonthClose::Outcome::Done) return false;
    }
    return year.SaveAs(folder.path());
  }();
  return ready ? folder.path() : QString();
}

// Null when the closed folder could not be made; a year that is returned may still not be open, so
// callers test both.
std::unique_ptr<BenchYear> YearAt(int range) {
  if (range == 1) return std::make_unique<BenchYear>();
  const QString source = ElevenMonthsClosedFolder();
  return source.isEmpty() ? nullptr : std::make_unique<BenchYear>(source);
}

// The version is lowered only once the column is dropped; a result of 0 counts as success, a
// negative one as failure.
bool TakeBackAVersion(DbConnection& db) {
  return db.Execute(QStringLiteral("ALTER TABLE TBL_AccountWrapInfo DROP COLUMN AWI_SetId")) >= 0 &&
         db.Execute(QStringLiteral("PRAGMA user_version=%1").arg(ProgramFolder::NewestYearVersion() - 1)) >= 0;
}

qint64 EngineSteps() { return Database::Connection().EngineSteps(); }

void ReportSteps(benchmark::State& state, qint64 steps) {
  // 5,000 steps over 10 iterations are reported as 500.
  state.counters["steps"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
}
