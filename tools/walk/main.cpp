// quorvane_walk: random walks over the books with their invariants checked after every step.
//   quorvane_walk --seed N --steps M [--seeds K] [--folder DIR] [--without RULE]... [--verbose] [--no-shrink]
//   quorvane_walk --replay "save:123 close:456 ..." [--folder DIR] [--without RULE]... [--verbose]
// Walks seeds N .. N+K-1 (K = 1 unless given), M steps each, each on a set started in the month its
// seed draws, and prints per walk its steps and how they ended. A failing walk prints its seed, the
// faults and the failing step, then the shortest list of its steps found that still fails, in the
// form --replay takes. --without lets the faults of a rule pass (one known and owned elsewhere, e.g.
// 固定资产). Exits 1 when any walk failed.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <map>

#include "walk/Walker.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: quorvane_walk --seed N --steps M [--seeds K] [--folder DIR] [--without RULE]... [--verbose] [--no-shrink]\n"
                       "       quorvane_walk --replay STEPS [--folder DIR] [--without RULE]... [--verbose]\n");
  return 2;
}

void PrintSteps(const Walk::Outcome& outcome) {
  for (const Walk::StepRecord& s : outcome.steps) {
    std::printf("  %4d %s:%llu  %s -> %s%s\n", s.index, Walk::OpName(s.draw.op), static_cast<unsigned long long>(s.draw.value),
                qPrintable(s.what), qPrintable(s.outcome),
                s.told.isEmpty() ? "" : qPrintable(QStringLiteral(" [") + s.told.join(QStringLiteral(" | ")) + QLatin1Char(']')));
  }
}

void PrintFaults(const Walk::Outcome& outcome) {
  for (const QString& f : outcome.faults) std::printf("  fault: %s\n", qPrintable(f));
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  quint64 seed = 1;
  int steps = 0;
  int seeds = 1;
  bool shrink = true;
  QString replay;
  Walk::Options options;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    const QString& arg = args[i];
    if (arg == QLatin1String("--verbose")) {
      options.verbose = true;
      continue;
    }
    if (arg == QLatin1String("--no-shrink")) {
      shrink = false;
      continue;
    }
    if (i + 1 >= args.size()) return Usage();
    const QString value = args[++i];
    bool ok = true;
    if (arg == QLatin1String("--seed")) seed = value.toULongLong(&ok);
    else if (arg == QLatin1String("--steps")) steps = value.toInt(&ok);
    else if (arg == QLatin1String("--seeds")) seeds = value.toInt(&ok);
    else if (arg == QLatin1String("--folder")) options.folder = value;
    else if (arg == QLatin1String("--replay")) replay = value;
    else if (arg == QLatin1String("--without")) options.without << value;
    else return Usage();
    if (!ok) return Usage();
  }
  if ((replay.isEmpty() && steps < 1) || seeds < 1) return Usage();
  QTemporaryDir scratch;
  if (options.folder.isEmpty()) options.folder = scratch.path() + QStringLiteral("/walk");

  if (!replay.isEmpty()) {
    const auto walk = Walk::Parse(replay, &options.startMonth);
    if (!walk) return Usage();
    const Walk::Outcome outcome = Walk::Run(*walk, options);
    if (!options.verbose) PrintSteps(outcome);
    if (!outcome.error.isEmpty()) std::printf("could not run: %s\n", qPrintable(outcome.error));
    PrintFaults(outcome);
    std::printf("%s\n", outcome.failed ? "FAILED" : "passed");
    return outcome.failed ? 1 : 0;
  }

  int failed = 0;
  long total = 0;
  std::map<QString, int> outcomes;
  QElapsedTimer timer;
  timer.start();
  for (quint64 s = seed; s < seed + static_cast<quint64>(seeds); ++s) {
    const std::vector<Walk::Draw> walk = Walk::DrawWalk(s, steps);
    options.startMonth = Walk::StartMonth(s);
    const Walk::Outcome outcome = Walk::Run(walk, options);
    total += static_cast<long>(outcome.steps.size());
    for (const Walk::StepRecord& r : outcome.steps) ++outcomes[QString::fromLatin1(Walk::OpName(r.draw.op)) + QLatin1Char(' ') + r.outcome];
    if (!outcome.error.isEmpty()) {
      std::printf("seed %llu could not run: %s\n", static_cast<unsigned long long>(s), qPrintable(outcome.error));
      return 1;
    }
    if (!outcome.failed) {
      std::printf("seed %llu (start %d): %zu steps passed\n", static_cast<unsigned long long>(s), options.startMonth,
                  outcome.steps.size());
      std::fflush(stdout);
      continue;
    }
    ++failed;
    std::printf("seed %llu (start %d) FAILED after step %d (%s):\n", static_cast<unsigned long long>(s), options.startMonth,
                outcome.failedAt,
                Walk::OpName(walk[static_cast<size_t>(outcome.failedAt)].op));
    PrintFaults(outcome);
    if (shrink) {
      const std::vector<Walk::Draw> shortest = Walk::Shrink(walk, outcome, options);
      const Walk::Outcome again = Walk::Run(shortest, options);
      std::printf("shortest failing steps (%zu of %d):\n  --replay \"%s\"\n", shortest.size(), outcome.failedAt + 1,
                  qPrintable(Walk::Describe(shortest, options.startMonth)));
      PrintSteps(again);
      PrintFaults(again);
    }
    std::fflush(stdout);
  }
  std::printf("\n%d seeds, %ld steps, %d failed, %.1f s\n", seeds, total, failed, timer.elapsed() / 1000.0);
  for (const auto& [what, n] : outcomes) std::printf("  %6d  %s\n", n, qPrintable(what));
  return failed > 0 ? 1 : 0;
}
