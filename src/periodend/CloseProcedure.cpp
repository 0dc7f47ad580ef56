#include "periodend/CloseProcedure.h"

#include <optional>
#include <vector>

#include "accountsets/AccountWrap.h"
#include "admin/UpdataList.h"
#include "admin/WrapStatistics.h"
#include "assets/DepreciationRun.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "periodend/CloseRules.h"
#include "periodend/DepreciationWarning.h"
#include "periodend/MonthClose.h"
#include "platform/Clock.h"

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

// Queues the statement for the management end; what failed otherwise.
std::optional<Failure> Queue(const QString& statement) {
  if (statement.isEmpty()) return Failure{Trouble::Internal, QStringLiteral("the open set cannot be read")};
  if (!ModUpdataList::QueueUpdateSqls({statement})) return Failure{Trouble::Internal, Database::LastError()};
  return std::nullopt;
}

std::optional<Failure> Replay() {
  if (!ModUpdataList::ApplyUpdateList()) {
    return Failure{Trouble::Unreachable, QStringLiteral("the management end's database cannot be written")};
  }
  return std::nullopt;
}

std::optional<Failure> Upload() {
  if (!ModUpdataList::CopyLogToUpload()) {
    return Failure{Trouble::Unreachable, QStringLiteral("the operation log cannot be copied to the upload folder")};
  }
  return std::nullopt;
}

// Steps 16 to 21 of the close, in order; the first that fails ends them.
std::optional<Failure> TellManagementEnd(int year, int period) {
  if (auto failure = Queue(ModUpdataList::GetInsertStatSql())) return failure;
  ModInet::ReportAccountInfo();
  ModUpdateWrapInfo::SendWrapStatistics(ModUpdateWrapInfo::StatisticsPath());
  if (auto failure = Replay()) return failure;
  ModLog::WriteOperationLog(ModCloseRules::CloseLogOperation(SetName(), year, period), QStringLiteral("成功"));
  return Upload();
}

}  // namespace

CloseEnd RunClose(CloseView& view) {
  ModCommon::IsDepreciationRun = false;
  view.SetBusy(true);
  // Whatever the user does in the backup window, the close goes on once it is shut.
  if (view.CanOfferBackup() &&
      ModCommon::ShowMsg(QStringLiteral("在结账之前建议先做数据备份，是否现在进行备份？"), Msg::YesNo + Msg::Question) ==
          Msg::Yes) {
    view.ShowBackup();
  }
  const auto stop = [&view] {
    view.ShowWait(false);
    view.SetBusy(false);
    return CloseEnd::Stopped;
  };

  ModCloseRules::CloseFacts facts;
  // The statistics row of the period is written before any check, so that even a close the
  // user then declines is counted as an attempt.
  facts.statisticsWritten = ModUpdateWrapInfo::UpdateWrapStatistics(QString::fromLatin1(ModUpdateWrapInfo::kDbName));
  if (facts.statisticsWritten) view.ShowWait(true);
  const ClsAccountWrap& set = ModAccountWrap::AccountWrap();
  facts.year = set.GetYear().toInt();
  facts.period = set.GetCurrentRange(false);
  facts.today = Platform::Today();
  if (facts.statisticsWritten && facts.period <= 12) {
    facts.depreciationWarning = DepreciationWarning(facts.year, facts.period);
  }

  std::vector<bool> answers;
  for (;;) {
    const ModCloseRules::Step step = ModCloseRules::NextStep(facts, answers);
    if (step.kind == ModCloseRules::Step::Kind::Ask) {
      answers.push_back(ModCommon::ShowMsg(step.text, step.style) == Msg::Yes);
      continue;
    }
    if (step.kind == ModCloseRules::Step::Kind::TestCarryForward) {
      facts.profitLossCarried = MonthClose::IsProfitLoss(facts.period);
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

  const MonthClose::Result closed = MonthClose::Close(facts.period);
  if (!closed.Ok()) return stop();
  if (closed.Status == MonthClose::Outcome::Done) {
    view.SetBusy(false);
    ModCommon::ShowMsg(closed.Message, Msg::OKOnly + Msg::Information);
  }
  view.CloseWindow();
  if (facts.period == 12 && set.IsRangeClosed(12)) view.YearClosed();

  view.SetBusy(true);
  view.ShowWait(true);
  if (const auto failure = TellManagementEnd(facts.year, facts.period)) {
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
  ModCommon::IsDepreciationRun = false;
  view.SetBusy(true);
  const int year = ModAccountWrap::AccountWrap().GetYear().toInt();
  const int reopened = periodAtLoad - 1;
  view.ShowWait(true);
  const bool yes = ModCommon::ShowMsg(ModCloseRules::ReopenQuestion(year, periodAtLoad), Msg::YesNo + Msg::Question) ==
                   Msg::Yes;
  bool done = false;
  if (yes) {
    const MonthClose::Result result = MonthClose::Reopen(reopened);
    done = result.Status == MonthClose::Outcome::Done;
    if (done) {
      std::optional<Failure> failure = Queue(ModUpdataList::GetDeleteStatSql());
      if (!failure) failure = Replay();
      if (!failure) {
        ModLog::WriteOperationLog(ModCloseRules::ReopenLogOperation(SetName(), year, reopened), QStringLiteral("成功"));
        failure = Upload();
      }
      if (failure) {
        ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("frmClose"), failure->why));
        view.SetBusy(false);
        view.ShowWait(false);
        ModCommon::ShowInternalError(QStringLiteral("本月结账"));
      } else {
        view.SetBusy(false);
        ModCommon::ShowMsg(result.Message, Msg::OKOnly + Msg::Information);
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
