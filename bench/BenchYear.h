#pragma once

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

#include "platform/Prompter.h"

class DbConnection;

// The generated year (QUORVANE_BENCH_YEAR names the program folder quorvane_generate filled),
// copied into a temporary folder and opened as the current set, with its voucher types loaded, an
// enterer logged on and the clock on the year's last day. Everything is undone on destruction.
class BenchYear {
 public:
  BenchYear();
  // The year as a program folder prepared from it holds it (see SaveAs).
  explicit BenchYear(const QString& source);
  ~BenchYear();
  BenchYear(const BenchYear&) = delete;
  BenchYear& operator=(const BenchYear&) = delete;

  bool IsOpen() const { return open_; }
  // The temporary program folder the year was copied into.
  QString Folder() const { return dir_.path(); }
  // Closes the year file and copies the program folder into `folder`, which then serves as the
  // source of other copies. The year is no longer open.
  bool SaveAs(const QString& folder);

 private:
  QTemporaryDir dir_;
  bool open_ = false;
};

// Takes the open year file `db` one version back: what the newest template script added is taken
// out again and the file says the version before, so that an open upgrades it as a file of the
// release before would be.
bool TakeBackAVersion(DbConnection& db);

// The accountant who says Yes to every question, for as long as he is there.
class AlwaysYes : public Platform::Prompter {
 public:
  AlwaysYes() { Platform::InstallPrompter(this); }
  ~AlwaysYes() override { Platform::InstallPrompter(nullptr); }
  AlwaysYes(const AlwaysYes&) = delete;
  AlwaysYes& operator=(const AlwaysYes&) = delete;
  int Show(const QString&, int, const QString&) override { return Msg::Yes; }
};

// The generated year opened once per benchmark program with months 1-11 closed through the month
// close, as the books and statements are timed on it. False when there is no year or a close failed.
bool ElevenMonthsClosed();

// A program folder holding the generated year with months 1 to 11 closed as the accountant closes
// them, the carry-forward (posted at once) before each close, from which BenchYear(folder) makes
// copies; made once per program, while no other BenchYear is open. Empty when it could not be made.
QString ElevenMonthsClosedFolder();

// A copy of the year on which period `range` is the one to close: January of the year as
// generated (1), or December after the eleven months before it (12).
std::unique_ptr<BenchYear> YearAt(int range);

// The engine's steps over the year's connection so far (DbConnection::EngineSteps).
qint64 EngineSteps();
// Reports the engine's `steps` over the timed iterations, per iteration, as the counter "steps":
// the work of the statements, which the machine's load does not change, beside the time.
void ReportSteps(benchmark::State& state, qint64 steps);
