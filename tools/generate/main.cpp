// quorvane_generate: builds a generated bookkeeping year into a program folder.
//   quorvane_generate --seed N --lines N --folder DIR [--scheme 0|1] [--journal FILE]
// Prints the set's year file, the counts and the voucher checksum; exits 1 when the year could not
// be built or fails its own checks.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "data/ProgramFolder.h"
#include "tools/YearGenerator.h"
#include "vouchers/JournalExport.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: quorvane_generate --folder DIR [--seed N] [--lines N] [--scheme 0|1] [--journal FILE]\n");
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  YearGenerator::Options options;
  QString folder;
  QString journal;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    const QString& arg = args[i];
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
