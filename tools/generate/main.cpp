// quorvane_generate: builds a generated bookkeeping year into a program folder.
//   quorvane_generate --seed N --lines N --folder DIR [--scheme 0|1] [--journal FILE] [--close]
// Prints the set's year file, the counts and the voucher checksum; exits 1 when the year could not
// be built or fails its own checks. --close then closes every month (carry-forward first) before
// the checks, so that they judge the stored closing rows too: that year is no longer the
// benchmarks' open year.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "data/ProgramFolder.h"
#include "tools/YearGenerator.h"
#include "vouchers/JournalExport.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: quorvane_generate --folder DIR [--seed N] [--lines N] [--scheme 0|1] [--journal FILE] "
                       "[--close]\n");
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  YearGenerator::Options options;
  QString folder;
  QString journal;
  bool close = false;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    const QString& arg = args[i];
    if (arg == QLatin1String("--close")) {
      close = true;
      continue;
    }
    if (i + 1 >= args.size()) return Usage();
    const QString value = args[++i];
    bool ok = true;
    if (arg == QLatin1String("--seed")) options.seed = value.toULongLong(&ok);
    else if (arg == QLatin1String("--lines")) options.lines = value.toInt(&ok);
    else if (arg == QLatin1String("--scheme")) options.scheme = value.toInt(&ok);
    else if (arg == QLatin1String("--folder")) folder = value;
    else if (arg == QLatin1String("--journal")) journal = value;
    else return Usage();
    if (!ok) return Usage();
  }
  if (folder.isEmpty() || (options.scheme != 0 && options.scheme != 1) || options.lines < 1) return Usage();
  ProgramFolder::SetPath(folder);
  QElapsedTimer timer;
  timer.start();
  const YearGenerator::Result result = YearGenerator::Generate(options);
  if (!result.ok) {
    std::fprintf(stderr, "generation failed: %s\n", qPrintable(result.error));
    return 1;
  }
  const qint64 built = timer.elapsed();
  if (close) {
    timer.restart();
    const QString why = YearGenerator::CloseEveryMonth();
    if (!why.isEmpty()) {
      std::fprintf(stderr, "closing failed: %s\n", qPrintable(why));
      return 1;
    }
    std::printf("closing seconds: %.2f\n", timer.elapsed() / 1000.0);
  }
  const QStringList faults = YearGenerator::CheckYear();
  for (const QString& fault : faults) std::fprintf(stderr, "check: %s\n", qPrintable(fault));
  QString why;
  if (!journal.isEmpty() && !ModJournalExport::ExportOpenYear(journal, &why)) {
    std::fprintf(stderr, "journal export failed: %s\n", qPrintable(why));
    return 1;
  }
  std::printf("year file: %s\nvouchers: %d\nlines: %d\nseconds: %.2f\nchecksum: %s\n",
              qPrintable(ProgramFolder::WrapFilePath(options.setName, options.year)), result.vouchers, result.lines,
              built / 1000.0, qPrintable(YearGenerator::VoucherChecksum()));
  return faults.isEmpty() ? 0 : 1;
}
