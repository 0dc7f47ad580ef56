// Exports a year file as a journal, or times the year's own per-account sums, for
// bench/compare-hledger.
//   quorvane_journal YEARFILE JOURNAL   writes the journal and prints the time it took
//   quorvane_journal --sums YEARFILE    prints the best of three runs of the sums query in ms
//                                       and, with --print, the sums themselves
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <map>

#include "accounts/AccountCode.h"
#include "data/Database.h"
#include "vouchers/JournalExport.h"

namespace {

struct Sums {
  double base = 0;
  double currency = 0;
  double quantity = 0;
};

// The year's balances per account, rolled up to every level: the leaves' opening plus their
// lines, in one query, then each code added into each of its parents.
std::optional<std::map<QString, Sums>> AccountSums() {
  const auto rs = Database::GetRecordset(QStringLiteral(
      "SELECT code, sum(base), sum(currency), sum(quantity) FROM ("
      " SELECT r.RST_AccId AS code, r.RST_DebitAmountQM - r.RST_CreditAmountQM AS base,"
      "  r.RST_CurrencyDebitQM - r.RST_CurrencyCreditQM AS currency,"
      "  r.RST_QuantityDebitQM - r.RST_QuantityCreditQM AS quantity"
      " FROM TBL_Rest r WHERE r.RST_Range = (SELECT CAST(substr(AWI_ZTQYRQ, 6, 2) AS INTEGER) - 1"
      "  FROM TBL_AccountWrapInfo)"
      " AND NOT EXISTS (SELECT 1 FROM TBL_Account a WHERE a.ACC_Code LIKE r.RST_AccId || '_%')"
      " UNION ALL"
      " SELECT DTL_AccountCode, DTL_DebitAmount - DTL_CreditAmount, DTL_CurrencyDebit - DTL_CurrencyCredit,"
      "  DTL_QuantityDebit - DTL_QuantityCredit FROM TBL_BillDetail)"
      " GROUP BY code"));
  if (!rs) return std::nullopt;
  const std::vector<int> lengths = ModAccount::LevelLengths();
  std::map<QString, Sums> sums;
  for (int r = 0; r < rs->RecordCount(); ++r) {
    const QString code = rs->Value(r, 0).ToString();
    const Sums leaf{rs->Value(r, 1).ToDouble(), rs->Value(r, 2).ToDouble(), rs->Value(r, 3).ToDouble()};
    const int levels = ModAccount::GetAccountLevel(code, lengths);
    for (int level = 1; level <= levels; ++level) {
      Sums& s = sums[level == levels ? code : code.left(ModAccount::CodeLengthAtLevel(lengths, level))];
      s.base += leaf.base;
      s.currency += leaf.currency;
      s.quantity += leaf.quantity;
    }
  }
  return sums;
}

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
  if (args.size() != (sums ? 1 : 2)) {
    std::fprintf(stderr, "usage: quorvane_journal YEARFILE JOURNAL | quorvane_journal --sums [--print] YEARFILE\n");
    return 2;
  }
  if (!OpenYear(args.at(0))) {
    std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(args.at(0)), qPrintable(Database::LastError()));
    return 1;
  }
  QElapsedTimer timer;
  if (!sums) {
    timer.start();
    QString why;
    if (!ModJournalExport::ExportOpenYear(args.at(1), &why)) {
      std::fprintf(stderr, "export failed: %s\n", qPrintable(why));
      return 1;
    }
    std::printf("export %.1f ms\n", static_cast<double>(timer.nsecsElapsed()) / 1e6);
    return 0;
  }
  double best = -1;
  std::optional<std::map<QString, Sums>> result;
  for (int run = 0; run < 3; ++run) {
    timer.start();
    result = AccountSums();
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (!result) {
      std::fprintf(stderr, "sums failed: %s\n", qPrintable(Database::LastError()));
      return 1;
    }
    if (best < 0 || ms < best) best = ms;
  }
  if (print) {
    for (const auto& [code, s] : *result) std::printf("%s\t%.2f\t%.2f\t%g\n", qPrintable(code), s.base, s.currency, s.quantity);
  }
  std::printf("sums %.3f ms (%zu accounts)\n", best, result->size());
  return 0;
}
