// Exports a year file as a journal, or times the year's own per-account sums, for
// bench/compare-hledger.
//   quorvane_journal YEARFILE JOURNAL   writes the journal and prints the time it took
//   quorvane_journal --sums YEARFILE    prints the best of three runs of the year's sums per
//                                       account (the query BM_AccountSums times) in ms and,
//                                       with --print, the sums: code, opening, debit, credit
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <optional>

#include "accountsets/AccountWrap.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "books/TrialBalance.h"
#include "tools/YearSums.h"
#include "vouchers/JournalExport.h"

namespace {

bool OpenYear(const QString& file) {
  if (!QFileInfo::exists(file)) return false;
  Database::Connection().SetPath(QFileInfo(file).absoluteFilePath());
  return Database::Connection().EnsureOpen();
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  const bool sums = args.removeAll(QStringLiteral("--sums")) > 0;
  const bool print = args.removeAll(QStringLiteral("--print")) > 0;
  const bool trial = args.removeAll(QStringLiteral("--trial")) > 0;
  if (args.size() != (sums || trial ? 1 : 2)) {
    std::fprintf(stderr, "usage: quorvane_journal YEARFILE JOURNAL | quorvane_journal --sums [--print] YEARFILE | quorvane_journal --trial YEARFILE\n");
    return 2;
  }
  if (!OpenYear(args.at(0))) {
    std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(args.at(0)), qPrintable(Database::LastError()));
    return 1;
  }
  QElapsedTimer timer;
  if (!sums && !trial) {
    timer.start();
    QString why;
    if (!ModJournalExport::ExportOpenYear(args.at(1), &why)) {
      std::fprintf(stderr, "export failed: %s\n", qPrintable(why));
      return 1;
    }
    std::printf("export %.1f ms\n", static_cast<double>(timer.nsecsElapsed()) / 1e6);
    return 0;
  }
  if (trial) {
    // The trial balance of the whole year, every level: its own grouped queries and roll-up.
    Books::TrialBalanceQuery q;
    const int year = ModAccountWrap::AccountWrap().GetYear().toInt();
    q.stDate = QDate(year, 1, 1);
    q.EndDate = QDate(year, 12, 31);
    q.ACCJC = 9;
    double fastest = -1;
    std::optional<Books::SummaryBook> book;
    for (int run = 0; run < 3; ++run) {
      timer.start();
      book = Books::ComputeTrialBalance(q);
      const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
      if (!book) {
        std::fprintf(stderr, "trial balance failed: %s\n", qPrintable(Database::LastError()));
        return 1;
      }
      if (fastest < 0 || ms < fastest) fastest = ms;
    }
    std::printf("trial %.3f ms (%d rows)\n", fastest, static_cast<int>(book->Rows.size()));
    return 0;
  }
  double best = -1;
  std::optional<Recordset> result;
  for (int run = 0; run < 3; ++run) {
    timer.start();
    result = YearSums::AccountSums();
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (!result) {
      std::fprintf(stderr, "sums failed: %s\n", qPrintable(Database::LastError()));
      return 1;
    }
    if (best < 0 || ms < best) best = ms;
  }
  if (print) {
    for (int r = 0; r < result->RecordCount(); ++r) {
      std::printf("%s\t%.2f\t%.2f\t%.2f\n", qPrintable(result->Value(r, 0).ToString()), result->Value(r, 1).ToDouble(),
                  result->Value(r, 2).ToDouble(), result->Value(r, 3).ToDouble());
    }
  }
  std::printf("sums %.3f ms (%d accounts)\n", best, result->RecordCount());
  return 0;
}
