#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>
#include <vector>

// A seeded random walk over what a user can do to a small set's books, the books' invariants
// checked after every step. A walk is a list of drawn steps: each names an operation and a number
// that every argument, every answer to the program's questions and every choice of a voucher or a
// month is taken from when the step runs, against the books as they are then. So any sub-list of
// a walk runs again by itself, which is what shrinking a failing walk needs.
namespace Walk {

enum class Op : int {
  SaveVoucher,
  EditVoucher,
  DeleteVoucher,
  Review,
  BatchReview,
  Post,
  Reverse,
  Close,
  Reopen,
  MonthEnd,
  CarryForward,
  Depreciate,
  AddCard,
  CorrectCard,
  DisposeCard,
  Verify,
  Unverify,
  Backup,
  Restore,
  NewYear,
  SwitchYear,
  Kill,
  // Added after the walks above had seeds worth replaying: each a name and a meaning of its own, so
  // that a replay of those keeps its meaning.
  Adjust,
  Transfer,
  SimpleEntry,
  Journal,
  EditParty,
  Dollars,
  YearEnd,
  Crash,
  Unsettle,
  // The asset register's roads a month's depreciation can be lost on: a card disposed of in a
  // month whose run is then taken away before the close, and a card's cost corrected after runs.
  DisposeUnrun,
  CorrectCost,
  // The roads of the chart, the master data, a voucher's lines and the two lesser roles.
  Chart,
  MasterData,
  Lines,
  Role,
  // The roads of the sets' files: a damaged year recovered, a backup into a folder of the user's,
  // a set renamed, a year or a set deleted, the sets exported and imported again.
  Recover,
  BackupElsewhere,
  RenameSet,
  DeleteYear,
  ExportSets,
  ImportSets,
  // The projects' editor and list.
  Project,
  // The simple-entry templates' editor.
  Template,
  // The transfer schemes' editor and list, and the business journal's definitions with the
  // records smart entry makes of them.
  Scheme,
  Business,
  Count
};

struct Draw {
  Op op = Op::SaveVoucher;
  quint64 value = 0;
  bool operator==(const Draw&) const = default;
};

// A walk of `count` steps from `seed`.
std::vector<Draw> DrawWalk(quint64 seed, int count);
// The month the set of the walk of `seed` starts in: January about half the time, else a later one.
int StartMonth(quint64 seed);

// What one step did: what it was asked, how it ended ("done", "refused", "nothing", ...) and what
// the program told the user meanwhile.
struct StepRecord {
  int index = 0;  // in the walk that ran
  Draw draw;
  QString what;
  QString outcome;
  QStringList told;
};

struct Outcome {
  bool failed = false;
  int failedAt = -1;   // the step after which an invariant failed; -1 when none did
  QStringList faults;  // the faults found then, each "<rule>: ..."
  std::vector<StepRecord> steps;
  QString error;  // the walk could not run at all (its set could not be made)
};

struct Options {
  QString folder;         // an empty folder the walk may fill (its set is copied into it)
  bool verbose = false;   // each step printed as it runs
  // Only the rules of these names are checked (all when empty): shrinking a walk looks for the
  // rules it failed by alone.
  QStringList rules;
  // Faults of these rules are let pass: a walk past a fault already known and owned elsewhere.
  QStringList without;
  // The month the walk's set starts in (its opening position the month before's).
  int startMonth = 1;
};

// Runs the steps on a fresh copy of the walk's set in `options.folder` and checks the invariants
// after each; stops at the first step after which one fails.
Outcome Run(const std::vector<Draw>& steps, const Options& options);

// The shortest sub-list of `failing` (which failed after its step `failedAt`) found that still
// fails with a fault of the same rule: the prefix up to the failing step, then steps taken out
// while it keeps failing.
std::vector<Draw> Shrink(const std::vector<Draw>& failing, const Outcome& outcome, const Options& options);

// "Op:value" per step, one line, for a failure report and for a regression test's fixture; led by
// "start:M" when the set starts in a later month than January.
QString Describe(const std::vector<Draw>& steps, int startMonth = 1);
// The walk back from Describe's text, its start month into *startMonth (January when the text
// names none); nothing when it does not read as one.
std::optional<std::vector<Draw>> Parse(const QString& text, int* startMonth = nullptr);

const char* OpName(Op op);

}  // namespace Walk
