#include "walk/Walker.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>

#include "data/Database.h"
#include "data/ProgramFolder.h"
#include "data/User.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "tools/BookInvariants.h"
#include "tools/LedgerInvariants.h"
#include "walk/WalkPosted.h"
#include "walk/WalkSet.h"
#include "walk/WalkSteps.h"

namespace Walk {
namespace {

struct OpWeight {
  Op op;
  int weight;
  const char* name;
};

// How often each operation is drawn: the voucher work most, the year's turning points least.
constexpr OpWeight kOps[] = {
    {Op::SaveVoucher, 24, "save"},     {Op::EditVoucher, 8, "edit"},         {Op::DeleteVoucher, 6, "delete"},
    {Op::Review, 10, "review"},        {Op::BatchReview, 4, "batchreview"},  {Op::Post, 8, "post"},
    {Op::Reverse, 4, "reverse"},       {Op::Close, 8, "close"},              {Op::Reopen, 4, "reopen"},
    {Op::MonthEnd, 4, "monthend"},
    {Op::CarryForward, 5, "carry"},    {Op::Depreciate, 3, "depreciate"},    {Op::AddCard, 2, "addcard"},
    {Op::CorrectCard, 1, "correctcard"}, {Op::DisposeCard, 1, "disposecard"}, {Op::Verify, 4, "verify"},
    {Op::Unverify, 2, "unverify"},     {Op::Backup, 2, "backup"},            {Op::Restore, 2, "restore"},
    {Op::NewYear, 1, "newyear"},       {Op::SwitchYear, 1, "switchyear"},    {Op::Kill, 3, "kill"},
    {Op::Adjust, 2, "adjust"},         {Op::Transfer, 2, "transfer"},        {Op::SimpleEntry, 4, "simple"},
    {Op::Journal, 3, "journal"},       {Op::EditParty, 2, "editparty"},      {Op::Dollars, 3, "dollars"},
    {Op::YearEnd, 1, "yearend"},       {Op::Crash, 2, "crash"},              {Op::Unsettle, 2, "unsettle"},
    {Op::DisposeUnrun, 1, "disposeunrun"}, {Op::CorrectCost, 1, "correctcost"},
    {Op::Chart, 2, "chart"},           {Op::MasterData, 2, "masterdata"},    {Op::Lines, 4, "lines"},
    {Op::Role, 4, "role"},
    {Op::Recover, 2, "recover"},       {Op::BackupElsewhere, 1, "backupelsewhere"}, {Op::RenameSet, 1, "renameset"},
    {Op::DeleteYear, 1, "deleteyear"}, {Op::ExportSets, 1, "export"},       {Op::ImportSets, 1, "import"},
    {Op::Project, 2, "project"},       {Op::Template, 2, "template"},
    {Op::Scheme, 2, "scheme"},         {Op::Business, 2, "business"},
};

const QString kUnchanged = QStringLiteral("拒绝不改");
const QString kPosted = QStringLiteral("过账不变");

// The steps after which the open year's file may be another one: the posted vouchers are held to
// what they were after any other.
bool PostedMayChange(Op op) {
  for (const Op replaced : {Op::Restore, Op::Recover, Op::ImportSets, Op::DeleteYear, Op::Kill, Op::Crash})
    if (op == replaced) return true;
  return false;
}

// The user who does everything but review: the supervisor may do all of it.
void LogOnSupervisor() {
  ClsUser user;
  user.UserID = QStringLiteral("4");
  user.UserName = QStringLiteral("主管");
  user.UserAuth = ClsUser::Supervisor;
  ModCommon::SetCurrentUser(user);
}

// Answers the program's questions from the step's own draws (yes, mostly) and keeps what it said.
class WalkPrompter : public Platform::Prompter {
 public:
  WalkPrompter() : previous_(Platform::CurrentPrompter()) { Platform::InstallPrompter(this); }
  ~WalkPrompter() override { Platform::InstallPrompter(previous_); }
  WalkPrompter(const WalkPrompter&) = delete;
  WalkPrompter& operator=(const WalkPrompter&) = delete;

  int Show(const QString& text, int style, const QString&) override {
    told << text;
    const int buttons = Msg::ButtonsOf(style);
    const bool yes = !rng || rng->Chance(85);
    switch (buttons) {
      case Msg::YesNo:
      case Msg::YesNoCancel: return yes ? Msg::Yes : Msg::No;
      case Msg::OKCancel: return yes ? Msg::OK : Msg::Cancel;
      case Msg::RetryCancel: return Msg::Cancel;
      case Msg::AbortRetryIgnore: return Msg::Abort;
      default: return Msg::OK;
    }
  }

  QStringList told;
  WalkRng* rng = nullptr;

 private:
  Platform::Prompter* previous_;
};

const QString kNextYear = QStringLiteral("新年度");

// Whenever the open year stands closed through December and the year after it is on file, the
// year after opens with the open year's closings.
QStringList NextYearFollows(const Session& session, const Options& options) {
  if ((!options.rules.isEmpty() && !options.rules.contains(kNextYear)) || options.without.contains(kNextYear)) return {};
  if (CurrentPeriod() <= 12) return {};
  if (session.openingsApart.count({session.SetName(), session.Year()})) return {};
  const QString next = ProgramFolder::WrapFilePath(session.SetName(), session.Year() + 1);
  if (!QFileInfo::exists(next)) return {};
  return BookInvariants::NextYearOpenings(next);
}

// The years whose next year the program said, in what it told during a step, opens apart from
// their closings: the reopen's and the restore's line where the next year is on file, and the
// restore's line where the year before is (the year restored opens as it did when backed up).
void NoteOpeningsApart(const QStringList& told, Session& session) {
  static const QRegularExpression said[] = {
      QRegularExpression(QStringLiteral("\\d{4}年度账套已经存在，它的期初余额是生成新年度账套时从当时的(\\d{4})年度结转的")),
      QRegularExpression(QStringLiteral("\\d{4}年度账套的期初余额是备份时的期初余额，它们是生成新年度账套时从当时的(\\d{4})年度结转的"))};
  for (const QString& text : told) {
    for (const QRegularExpression& line : said) {
      for (auto it = line.globalMatch(text); it.hasNext();) session.openingsApart.insert({session.SetName(), it.next().captured(1).toInt()});
    }
  }
}

}  // namespace

const char* OpName(Op op) {
  for (const OpWeight& w : kOps)
    if (w.op == op) return w.name;
  return "?";
}

std::vector<Draw> DrawWalk(quint64 seed, int count) {
  WalkRng rng(seed);
  int total = 0;
  for (const OpWeight& w : kOps) total += w.weight;
  std::vector<Draw> steps;
  for (int i = 0; i < count; ++i) {
    qint64 pick = rng.Between(1, total);
    Op op = kOps[0].op;
    for (const OpWeight& w : kOps) {
      if (pick <= w.weight) {
        op = w.op;
        break;
      }
      pick -= w.weight;
    }
    steps.push_back({op, rng.Next()});
  }
  return steps;
}

int StartMonth(quint64 seed) {
  // Drawn apart from the steps, so that the seed's steps stay what they were.
  WalkRng rng(seed ^ 0x5354415254ULL);
  return rng.Chance(50) ? 1 : static_cast<int>(rng.Between(2, 12));
}

const QString kStart = QStringLiteral("start");

QString Describe(const std::vector<Draw>& steps, int startMonth) {
  QStringList parts;
  if (startMonth != 1) parts << kStart + QLatin1Char(':') + QString::number(startMonth);
  for (const Draw& d : steps) parts << QString::fromLatin1(OpName(d.op)) + QLatin1Char(':') + QString::number(d.value);
  return parts.join(QLatin1Char(' '));
}

std::optional<std::vector<Draw>> Parse(const QString& text, int* startMonth) {
  std::vector<Draw> steps;
  if (startMonth) *startMonth = 1;
  for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QString name = part.section(QLatin1Char(':'), 0, 0);
    bool ok = false;
    const quint64 value = part.section(QLatin1Char(':'), 1).toULongLong(&ok);
    if (name == kStart && steps.empty()) {
      if (!ok || value < 1 || value > 12) return std::nullopt;
      if (startMonth) *startMonth = static_cast<int>(value);
      continue;
    }
    const OpWeight* found = nullptr;
    for (const OpWeight& w : kOps)
      if (name == QLatin1String(w.name)) found = &w;
    if (!found || !ok) return std::nullopt;
    steps.push_back({found->op, value});
  }
  return steps;
}

Outcome Run(const std::vector<Draw>& steps, const Options& options) {
  Outcome outcome;
  QDir(options.folder).removeRecursively();
  if (!WalkSet::CopyInto(options.folder, &outcome.error, options.startMonth)) {
    outcome.failed = true;
    return outcome;
  }
  WalkPrompter prompter;
  LogOnSupervisor();
  // One second a step from a day after both years, so that every month may be posted and closed
  // and every backup has a name of its own.
  int tick = 0;
  Platform::SetClock([&tick] { return QDateTime(QDate(2011, 1, 5), QTime(9, 0)).addSecs(tick); });
  Session session(WalkSet::kSetName, WalkSet::kYear);
  if (!session.Open()) {
    outcome.failed = true;
    outcome.error = QStringLiteral("the walk's set could not be opened: ") + prompter.told.join(QStringLiteral(" / "));
    return outcome;
  }
  for (size_t i = 0; i < steps.size(); ++i) {
    tick = static_cast<int>(i) + 1;
    WalkRng rng(steps[i].value);
    prompter.rng = &rng;
    prompter.told.clear();
    const bool unchangedRule = options.rules.isEmpty() || options.rules.contains(kUnchanged);
    const QString before = unchangedRule ? BookInvariants::ContentDigest() : QString();
    const bool postedRule = (options.rules.isEmpty() || options.rules.contains(kPosted)) && !options.without.contains(kPosted);
    const Session::YearOf openBefore{session.SetName(), session.Year()};
    const std::optional<WalkPosted::Posted> postedBefore = postedRule ? WalkPosted::Read() : std::nullopt;
    StepResult result = RunStep(steps[i].op, rng, session);
    prompter.rng = nullptr;
    LogOnSupervisor();
    StepRecord record{static_cast<int>(i), steps[i], result.what, result.outcome, prompter.told};
    NoteOpeningsApart(prompter.told, session);
    QStringList faults;
    if (!session.IsOpen() && !session.Open()) {
      faults << QStringLiteral("打开: 账套无法再打开: ") + prompter.told.join(QStringLiteral(" / "));
    } else {
      faults << result.faults << BookInvariants::CheckOpenYear(options.rules, options.without)
             << LedgerInvariants::CheckOpenYear(options.rules, options.without) << NextYearFollows(session, options);
      // What a step that did nothing must leave: the file as it was.
      if (unchangedRule && !result.changes && BookInvariants::ContentDigest() != before) {
        faults << kUnchanged + QStringLiteral(": ") + result.outcome + QStringLiteral("的操作改变了账套文件");
      }
      if (postedBefore && !PostedMayChange(steps[i].op) && openBefore == Session::YearOf{session.SetName(), session.Year()}) {
        if (const std::optional<WalkPosted::Posted> after = WalkPosted::Read()) faults << WalkPosted::Compare(*postedBefore, *after);
        else faults << kPosted + QStringLiteral(": 无法读出凭证: ") + Database::LastError();
      }
    }
    faults.removeIf([&options](const QString& f) { return options.without.contains(f.section(QLatin1Char(':'), 0, 0)); });
    if (options.verbose) {
      std::printf("%4zu %-12s %s -> %s%s\n", i, OpName(steps[i].op), qPrintable(result.what), qPrintable(result.outcome),
                  record.told.isEmpty() ? "" : qPrintable(QStringLiteral(" [") + record.told.join(QStringLiteral(" | ")) + QLatin1Char(']')));
      std::fflush(stdout);
    }
    outcome.steps.push_back(record);
    if (!faults.isEmpty()) {
      outcome.failed = true;
      outcome.failedAt = static_cast<int>(i);
      outcome.faults = faults;
      break;
    }
  }
  session.Close();
  Platform::SetClock({});
  return outcome;
}

namespace {

QString RuleOf(const QString& fault) { return fault.section(QLatin1Char(':'), 0, 0); }

// Where the walk fails with a fault of one of the rules; nothing when it does not.
std::optional<int> FailsAt(const std::vector<Draw>& steps, const QStringList& rules, const Options& options) {
  Options quiet = options;
  quiet.verbose = false;
  quiet.rules = rules;
  const Outcome o = Run(steps, quiet);
  if (!o.failed || !o.error.isEmpty()) return std::nullopt;
  for (const QString& f : o.faults)
    if (rules.contains(RuleOf(f))) return o.failedAt;
  return std::nullopt;
}

}  // namespace

std::vector<Draw> Shrink(const std::vector<Draw>& failing, const Outcome& outcome, const Options& options) {
  if (!outcome.failed || outcome.failedAt < 0) return failing;
  QStringList rules;
  for (const QString& f : outcome.faults) rules << RuleOf(f);
  std::vector<Draw> steps(failing.begin(), failing.begin() + outcome.failedAt + 1);
  // Chunks first, halving, then single steps. A shorter walk that fails earlier ends there.
  for (size_t chunk = std::max<size_t>(1, steps.size() / 2);; chunk = std::max<size_t>(1, chunk / 2)) {
    bool removed = true;
    while (removed) {
      removed = false;
      for (size_t start = 0; start < steps.size() && steps.size() > 1;) {
        const size_t end = std::min(start + chunk, steps.size());
        std::vector<Draw> candidate(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(start));
        candidate.insert(candidate.end(), steps.begin() + static_cast<std::ptrdiff_t>(end), steps.end());
        if (const std::optional<int> at = candidate.empty() ? std::nullopt : FailsAt(candidate, rules, options)) {
          candidate.resize(static_cast<size_t>(*at) + 1);
          steps = candidate;
          removed = true;
        } else {
          start = end;
        }
      }
    }
    if (chunk == 1) break;
  }
  return steps;
}

}  // namespace Walk
