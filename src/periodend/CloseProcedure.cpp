#include "periodend/CloseProcedure.h"

#include <optional>
#include <vector>

#include "accountsets/AccountWrap.h"
#include "admin/Rights.h"
#include "admin/UpdataList.h"
#include "admin/WrapStatistics.h"
#include "assets/DepreciationRun.h"
#include "data/DamagedSet.h"
#include "data/Database.h"
#include "data/InTheWay.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/User.h"
#include "periodend/CloseJournal.h"
#include "periodend/CloseRules.h"
#include "periodend/DepreciationWarning.h"
#include "periodend/MonthClose.h"
#include "platform/Clock.h"
#include "platform/StepPoints.h"

namespace ModClose {
namespace {

QString SetName() {
  const ClsWrap* wrap = ModCommon::CurrentWrap();
  return wrap ? wrap->Named : QString();
}

// A step after the close that could not be done: the management end (its database or the
// upload folder) out of reach, or anything else.
enum class Trouble { Unreachable, Internal };

struct Failure {
  Trouble kind;
  QString why;
};

void Report(CloseView& view, const Failure& failure) {
  ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("frmClose"), failure.why));
  view.SetBusy(false);
  view.ShowWait(false);
  if (failure.kind == Trouble::Unreachable) {
    ModCommon::ShowMsg(ModCloseRules::ManagementUnreachable(), Msg::OKOnly + Msg::Information);
  } else {
    ModCommon::ShowInternalError(QStringLiteral("本月结账"));
  }
}

// The journal of the close or reopen about to commit its period: a kill after the commit leaves
// the steps that follow it to the next start. Nothing, with the reason, when it cannot be written.
std::optional<ModCloseJournal::Entry> BeginJournal(ModCloseJournal::Operation operation, int year, int period,
                                                   const QString& statement, const QString& logOperation,
                                                   QString* why) {
  // What an earlier close left waiting is settled or kept beside: written over, the management
  // end and the log would never hear of that close.
  if (!ModCloseJournal::SettleBeforeNew(why)) return std::nullopt;
  const std::optional<qint64> queueMark = ModUpdataList::LastQueuedId();
  if (!queueMark) {
    *why = QStringLiteral("the queue of the configuration database cannot be read: ") + Database::LastError();
    return std::nullopt;
  }
  const ModCloseJournal::Entry entry{operation,
                                     SetName(),
                                     year,
                                     period,
                                     statement,
                                     logOperation,
                                     ModUser::GetCurrentUserName(),
                                     *queueMark,
                                     ModLog::OperationLogSize(),
                                     false,
                                     ModCloseJournal::NewToken()};
  if (!ModCloseJournal::Write(entry)) {
    *why = QStringLiteral("the journal cannot be written: ") + ModCloseJournal::Path();
    return std::nullopt;
  }
  Platform::StepDone("close journal written");
  return entry;
}

// Stops before anything is committed: without its journal a kill could leave the period
// committed and the management end and the log never told.
void ReportNoJournal(CloseView& view, const QString& why) { Report(view, Failure{Trouble::Internal, why}); }

// Queues the journal's statement for the management end and notes it queued; what failed otherwise.
std::optional<Failure> Queue(ModCloseJournal::Entry& journal) {
  if (journal.statement.isEmpty()) return Failure{Trouble::Internal, QStringLiteral("the open set cannot be read")};
  if (!ModUpdataList::QueueUpdateSqlsOnce({journal.statement}, journal.token)) {
    return Failure{Trouble::Internal, Database::LastError()};
  }
  Platform::StepDone("close statement queued");
  // The replay may take the statement out of the queue: from now on the journal tells it was queued.
  journal.queued = true;
  if (!ModCloseJournal::Write(journal)) {
    return Failure{Trouble::Internal, QStringLiteral("the journal cannot be written: ") + ModCloseJournal::Path()};
  }
  return std::nullopt;
}

std::optional<Failure> Replay() {
  if (!ModUpdataList::ApplyUpdateList()) {
    return Failure{Trouble::Unreachable, QStringLiteral("the management end's database cannot be written")};
  }
  return std::nullopt;
}

void Log(const ModCloseJournal::Entry& journal) {
  ModLog::WriteOperationLog(journal.logOperation, QStringLiteral("成功"));
  Platform::StepDone("close logged");
}

std::optional<Failure> Upload() {
  if (!ModUpdataList::CopyLogToUpload()) {
    return Failure{Trouble::Unreachable, QStringLiteral("the operation log cannot be copied to the upload folder")};
  }
  Platform::StepDone("close log uploaded");
  return std::nullopt;
}

// The steps after the commit, in order (for a close its steps 16 to 21); the first that fails
// ends them. The journal goes once they have ended: a failure was the user's to hear of, not the
// next start's to repeat.
std::optional<Failure> TellManagementEnd(ModCloseJournal::Entry& journal) {
  std::optional<Failure> failure = Queue(journal);
  // Only a close has news for the web services.
  if (!failure && journal.operation == ModCloseJournal::Operation::Close) {
    ModInet::ReportAccountInfo();
    ModUpdateWrapInfo::SendWrapStatistics(ModUpdateWrapInfo::StatisticsPath());
  }
  if (!failure) failure = Replay();
  if (!failure) {
    Log(journal);
    failure = Upload();
  }
  ModCloseJournal::Remove();
  return failure;
}

// Another copy of the program closed or reopened a month since the window read the period: the
// user is told what, and the window, whose buttons no longer fit the set, goes.
void TellPeriodMoved(CloseView& view, const QString& text) {
  ModCommon::ShowMsg(text, Msg::OKOnly + Msg::Information);
  view.CloseWindow();
  view.RefreshStatusBar();
}

}  // namespace

CloseEnd RunClose(CloseView& view) {
  // Before the backup offer and the statistics row: a refused close writes nothing.
  if (!ModRights::Check(ModRights::Operation::CloseMonth)) return CloseEnd::Stopped;
  // What this close meets is its own to tell: a failure left by earlier work is none of its.
  Database::ClearFailure();
  ModCommon::IsDepreciationRun = false;
  view.SetBusy(true);
  const auto stop = [&view] {
    view.ShowWait(false);
    view.SetBusy(false);
    return CloseEnd::Stopped;
  };

  ModCloseRules::CloseFacts facts;
  // The statistics row of the period is written before any check, so that even a close the
  // user then declines is counted as an attempt.
  facts.statisticsWritten = ModUpdateWrapInfo::UpdateWrapStatistics(QString::fromLatin1(ModUpdateWrapInfo::kDbName));
  // A year whose statistics could not be read for its damage is told so, with its remedy, and no
  // question about the close is asked of it.
  if (!facts.statisticsWritten && ModCommon::ToldDamage(QStringLiteral("frmClose"))) return stop();
  if (facts.statisticsWritten) view.ShowWait(true);
  const ClsAccountWrap& set = ModAccountWrap::AccountWrap();
  // The close's journal and questions are built from these: one that cannot be read has been told,
  // and the close stops there.
  const std::optional<int> year = set.ReadYear();
  const std::optional<int> period = year ? set.ReadCurrentRange(false) : std::nullopt;
  if (!period) return stop();
  facts.year = *year;
  facts.period = *period;
  facts.today = Platform::Today();
  if (facts.statisticsWritten && facts.period <= 12) {
    facts.depreciationWarning = DepreciationWarning(facts.year, facts.period);
    // Unread, it is asked again inside the close's write, which stops on it.
    facts.depreciationRefusal = DepreciationRefusal(facts.year, facts.period).value_or(QString());
    // A run that no longer matches the cards names the cards and their figures.
    if (facts.depreciationRefusal.startsWith(QStringLiteral("本月计提折旧凭证与固定资产卡片不符"))) {
      const QString cards = MismatchedCards(facts.year, facts.period).value_or(QString());
      if (!cards.isEmpty()) facts.depreciationRefusal += QLatin1Char('\n') + cards;
    }
    // Damage met by either look is told once, and the close asks nothing of a damaged year.
    if (ModCommon::ToldDamage(QStringLiteral("frmClose"))) return stop();
  }
  // The month is judged before the backup is offered: a month the close refuses needs none. Whatever
  // the user does in the backup window, the close goes on once it is shut.
  if (facts.depreciationRefusal.isEmpty() && view.CanOfferBackup()) {
    view.ShowWait(false);
    if (ModCommon::ShowMsg(QStringLiteral("在结账之前建议先做数据备份，是否现在进行备份？"), Msg::YesNo + Msg::Question) ==
        Msg::Yes) {
      view.ShowBackup();
    }
    if (facts.statisticsWritten) view.ShowWait(true);
  }

  std::vector<bool> answers;
  for (;;) {
    const ModCloseRules::Step step = ModCloseRules::NextStep(facts, answers);
    if (step.kind == ModCloseRules::Step::Kind::Ask) {
      answers.push_back(ModCommon::ShowMsg(step.text, step.style) == Msg::Yes);
      continue;
    }
    if (step.kind == ModCloseRules::Step::Kind::Refuse) {
      view.ShowWait(false);
      view.SetBusy(false);
      ModCommon::ShowMsg(step.text, step.style);
      return CloseEnd::Stopped;
    }
    if (step.kind == ModCloseRules::Step::Kind::Stop) return stop();
    break;
  }

  QString why;
  std::optional<ModCloseJournal::Entry> journal =
      BeginJournal(ModCloseJournal::Operation::Close, facts.year, facts.period,
                   ModUpdataList::GetInsertStatSql(facts.period),
                   ModCloseRules::CloseLogOperation(SetName(), facts.year, facts.period), &why);
  if (!journal) {
    ReportNoJournal(view, why);
    return CloseEnd::Stopped;
  }
  // The carry-forward, like the period and the posting, is judged inside the close's write:
  // another copy may delete a carry-forward voucher after any earlier look.
  const MonthClose::Result closed =
      MonthClose::Close(facts.period, MonthClose::CarryForward::Judged, MonthClose::Depreciation::Judged);
  if (closed.Status != MonthClose::Outcome::Done) {
    // Only a close that closed is counted: the management end and the log hear of it once.
    ModCloseJournal::Remove();
    stop();
    switch (closed.Status) {
      case MonthClose::Outcome::NotCarried: {
        const ModCloseRules::Step refusal = ModCloseRules::CarryForwardRefusal();
        ModCommon::ShowMsg(refusal.text, refusal.style);
        break;
      }
      case MonthClose::Outcome::NotDepreciated: {
        const ModCloseRules::Step refusal = ModCloseRules::DepreciationRefusal(closed.Message);
        ModCommon::ShowMsg(refusal.text, refusal.style);
        break;
      }
      case MonthClose::Outcome::AlreadyClosed:
        TellPeriodMoved(view, ModCloseRules::ClosedMeanwhile(facts.year, facts.period));
        break;
      case MonthClose::Outcome::NotCurrent:
        TellPeriodMoved(view, ModCloseRules::NotCurrentRefusal(facts.year, facts.period, closed.Current));
        break;
      default:
        break;  // told by the close, or nothing to tell
    }
    return CloseEnd::Stopped;
  }
  Platform::StepDone("close period committed");
  view.SetBusy(false);
  ModCommon::ShowMsg(closed.Message, Msg::OKOnly + Msg::Information);
  view.CloseWindow();
  if (facts.period == 12 && set.IsRangeClosed(12)) view.YearClosed();

  view.SetBusy(true);
  view.ShowWait(true);
  if (const auto failure = TellManagementEnd(*journal)) {
    Report(view, *failure);
    view.RefreshStatusBar();
    return CloseEnd::ClosedTrouble;
  }
  view.RefreshStatusBar();
  view.SetBusy(false);
  view.ShowWait(false);
  view.RefreshAssetList();
  return CloseEnd::Closed;
}

bool RunReopen(CloseView& view, int periodAtLoad) {
  if (!ModRights::Check(ModRights::Operation::ReopenMonth)) return false;
  // What this reopen meets is its own to tell: a failure left by earlier work is none of its.
  Database::ClearFailure();
  // The question names the year: unread, it has been told, and nothing is asked of the year.
  const std::optional<int> readYear = ModAccountWrap::AccountWrap().ReadYear();
  if (!readYear) return false;
  const int year = *readYear;
  ModCommon::IsDepreciationRun = false;
  view.SetBusy(true);
  const int reopened = periodAtLoad - 1;
  view.ShowWait(true);
  const bool yes = ModCommon::ShowMsg(ModCloseRules::ReopenQuestion(year, periodAtLoad), Msg::YesNo + Msg::Question) ==
                   Msg::Yes;
  bool done = false;
  std::optional<ModCloseJournal::Entry> journal;
  if (yes) {
    QString why;
    journal = BeginJournal(ModCloseJournal::Operation::Reopen, year, reopened,
                           ModUpdataList::GetDeleteStatSql(reopened),
                           ModCloseRules::ReopenLogOperation(SetName(), year, reopened), &why);
    if (!journal) ReportNoJournal(view, why);
  }
  if (journal) {
    const MonthClose::Result result = MonthClose::Reopen(reopened);
    done = result.Status == MonthClose::Outcome::Done;
    if (!done) ModCloseJournal::Remove();
    if (result.Status == MonthClose::Outcome::NotClosed) {
      view.SetBusy(false);
      view.ShowWait(false);
      TellPeriodMoved(view, ModCloseRules::ReopenedMeanwhile(year, reopened));
    } else if (result.Status == MonthClose::Outcome::Refused && result.Current > periodAtLoad) {
      view.SetBusy(false);
      view.ShowWait(false);
      TellPeriodMoved(view, ModCloseRules::LaterClosedRefusal(year, reopened, result.Current));
    }
    if (done) {
      Platform::StepDone("close period committed");
      const std::optional<Failure> failure = TellManagementEnd(*journal);
      if (failure) {
        ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("frmClose"), failure->why));
        view.SetBusy(false);
        view.ShowWait(false);
        ModCommon::ShowInternalError(QStringLiteral("本月结账"));
      } else {
        view.SetBusy(false);
        ModCommon::ShowMsg(InTheWay::Under(result.Message, ModCloseRules::NextYearOpeningsLine(SetName(), year)),
                           Msg::OKOnly + Msg::Information);
      }
      // The period is open again whatever the management end heard: the window's buttons no
      // longer fit it.
      view.CloseWindow();
      view.RefreshStatusBar();
    }
  }
  view.SetBusy(false);
  view.ShowWait(false);
  view.RefreshAssetList();
  return done;
}

}  // namespace ModClose
