#include "opening/EndInitialisation.h"

#include "data/Database.h"
#include "data/Messages.h"
#include "opening/ItemBalanceCheck.h"
#include "opening/OpeningPeriod.h"
#include "opening/OpeningRollUp.h"
#include "opening/OpeningRows.h"
#include "opening/OpeningTrialBalance.h"
#include "platform/StepPoints.h"

namespace Opening {

QString ConfirmEndText() {
  const QString cr(QLatin1Char('\r'));
  return QStringLiteral("是否结束初始化？") + cr + cr +
         QStringLiteral("注意：账套一经结束初始化，其初始数据就再也没有机会修改了。") + cr +
         QStringLiteral("所以在结束初始化之前，您必须确信您所输入的初始数据都正确无误。") + cr +
         QStringLiteral("如果您确信您所输入的初始数据完全正确无误，请点击“是”按钮，否则请点击“否”按钮。");
}

bool SetInitData() {
  const auto period = OpeningPeriod();
  if (!period) return false;
  // The set is started and the months before its start are closed together, or neither is.
  const bool done = Database::ExecuteBatch(
      {DbStatement(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_StartStatus = 1")),
       DbStatement(QStringLiteral("UPDATE TBL_Range SET flag = 1 WHERE Range >= 1 AND Range <= ?"),
                   {DbValue(*period)})});
  if (done) Platform::StepDone("set started");
  return done;
}

EndOutcome EndInitialisation(const EndInitHooks& hooks) {
  // The checks judge the rows as they will be kept: the window's edits are written and every
  // parent rolled up first.
  if (hooks.commitOpeningWindow) {
    if (!hooks.commitOpeningWindow()) return EndOutcome::Refused;
  } else if (Summarise({}) != SummariseResult::Done) {
    ModCommon::ShowMsg(QStringLiteral("保存出错！"));
    return EndOutcome::Refused;
  }

  if (!checkBalance()) {
    ModCommon::ShowMsg(QStringLiteral("当前科目下设的核算项目数据不平衡!不能结束初始化!"));
    return EndOutcome::Refused;
  }
  if (hooks.offerBackup &&
      ModCommon::ShowMsg(QStringLiteral("在结束初始化之前建议先做数据备份，是否现在进行备份？"),
                         Msg::YesNo + Msg::Question) == Msg::Yes) {
    hooks.offerBackup();
  }
  if (hooks.mainWindowClosing && hooks.mainWindowClosing()) return EndOutcome::Cancelled;
  if (ModCommon::ShowMsg(ConfirmEndText(), Msg::YesNo + Msg::Question) != Msg::Yes) return EndOutcome::Cancelled;

  const auto period = OpeningPeriod();
  const auto anyRow = period ? AnyOpeningRow(*period) : std::nullopt;
  if (!anyRow) {
    ModCommon::ShowInternalError();
    return EndOutcome::Refused;
  }
  if (!*anyRow) {
    ModCommon::ShowMsg(QStringLiteral("请先到初始数据录入画面保存初始数据。"), Msg::OKOnly + Msg::Exclamation);
    return EndOutcome::Refused;
  }
  const auto balance = ReadTrialBalance(*period);
  if (!balance) ModCommon::ShowInternalError();
  if (!balance || !balance->balanced) {
    ModCommon::ShowMsg(QStringLiteral("初始余额试算表不平衡，不能结束初始化。"));
    return EndOutcome::Refused;
  }

  if (hooks.closeOtherWindows) hooks.closeOtherWindows();
  if (!SetInitData()) {
    ModCommon::ShowInternalError();
    return EndOutcome::Failed;
  }
  ModCommon::ShowMsg(QStringLiteral("已结束初始化。"));
  return EndOutcome::Started;
}

}  // namespace Opening
