#include "opening/EndInitialisation.h"

#include "admin/Rights.h"
#include "data/DamagedSet.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/SharedTransaction.h"
#include "opening/AssetSheet.h"
#include "opening/ItemBalanceCheck.h"
#include "opening/OpeningGuard.h"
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

namespace {

// Rolls the opening rows up inside the caller's transaction, unless the opening-balance window
// has already saved them rolled up.
bool RolledUp(bool windowSaved) { return windowSaved || Summarise({}) == SummariseResult::Done; }

// What the checks after the confirmation found, read on rows rolled up as they will be kept.
struct Judged {
  std::optional<bool> anyRow;
  std::optional<TrialBalance> balance;
};

Judged JudgeRolledUpRows(bool windowSaved) {
  // Only looked at: the roll-up is kept only together with the start.
  SharedTransaction look;
  Judged judged;
  const auto period = look.IsOpen() && RolledUp(windowSaved) ? OpeningPeriod() : std::nullopt;
  judged.anyRow = period ? AnyOpeningRow(*period) : std::nullopt;
  if (judged.anyRow && *judged.anyRow) judged.balance = ReadTrialBalance(*period);
  return judged;
}

// The roll-up and the start in one transaction: a set is either still under preparation with its
// openings as they were, or started on the rows its trial balance judged. Not started again when
// another copy of the program started it meanwhile.
bool StartSet(bool windowSaved) {
  SharedTransaction transaction;
  return transaction.IsOpen() && ReadStarted() == std::optional<bool>(false) && RolledUp(windowSaved) &&
         SetInitData() && transaction.Commit();
}

// The set was started by another copy of the program: it is what this one set out to do.
EndOutcome StartedElsewhere() {
  ModCommon::ShowMsg(QStringLiteral("已结束初始化。"));
  return EndOutcome::Started;
}

}  // namespace

EndOutcome EndInitialisation(const EndInitHooks& hooks) {
  if (!ModRights::Check(ModRights::Operation::EndInitialisation)) return EndOutcome::Refused;
  // Another copy of the program may have ended it since this one showed the set under preparation.
  if (ReadStarted().value_or(false)) return StartedElsewhere();
  // The checks judge the rows as they will be kept: every parent rolled up. The window's pending
  // edits are its own save and are written first; a roll-up made here is only looked at and
  // undone until the set is started with it.
  const bool windowSaved = static_cast<bool>(hooks.commitOpeningWindow);
  if (windowSaved && !hooks.commitOpeningWindow()) return EndOutcome::Refused;
  std::optional<bool> itemsBalanced;
  QString unbalanced;
  bool inCurrency = false;
  {
    SharedTransaction look;
    if (look.IsOpen() && RolledUp(windowSaved)) itemsBalanced = checkBalance(&unbalanced, &inCurrency);
  }
  if (!itemsBalanced) {
    // Openings a damaged year keeps from being read are no failed save: the damage is told.
    if (!ModCommon::ToldDamage(QStringLiteral("Opening.EndInitialisation"))) ModCommon::ShowMsg(QStringLiteral("保存出错！"));
    return EndOutcome::Refused;
  }
  // No account named: the items could not be checked, and checkBalance has said why.
  if (!*itemsBalanced && unbalanced.isEmpty()) return EndOutcome::Refused;
  if (!*itemsBalanced) {
    QString refusal = QStringLiteral("当前科目下设的核算项目数据不平衡!不能结束初始化!");
    // Which account is out, in the words of the opening-balance window's warning line: the user
    // has to find it among all the accounts kept by items.
    if (!unbalanced.isEmpty()) refusal += QLatin1Char('\n') + UnbalancedText(unbalanced, inCurrency);
    ModCommon::ShowMsg(refusal);
    return EndOutcome::Refused;
  }
  if (hooks.offerBackup &&
      ModCommon::ShowMsg(QStringLiteral("在结束初始化之前建议先做数据备份，是否现在进行备份？"),
                         Msg::YesNo + Msg::Question) == Msg::Yes) {
    hooks.offerBackup();
  }
  if (hooks.mainWindowClosing && hooks.mainWindowClosing()) return EndOutcome::Cancelled;
  if (ModCommon::ShowMsg(ConfirmEndText(), Msg::YesNo + Msg::Question) != Msg::Yes) return EndOutcome::Cancelled;

  const Judged judged = JudgeRolledUpRows(windowSaved);
  if (!judged.anyRow) {
    ModCommon::ShowInternalError();
    return EndOutcome::Refused;
  }
  if (!*judged.anyRow) {
    ModCommon::ShowMsg(QStringLiteral("请先到初始数据录入画面保存初始数据。"), Msg::OKOnly + Msg::Exclamation);
    return EndOutcome::Refused;
  }
  // A trial balance that cannot be read is told as such, never as one that does not balance.
  if (!judged.balance) {
    ModCommon::ShowInternalError();
    return EndOutcome::Refused;
  }
  if (!judged.balance->balanced) {
    QString refusal = QStringLiteral("初始余额试算表不平衡，不能结束初始化。");
    // What is out, and a likely reason: cards changed since the sheet last stored their sums.
    refusal += QLatin1Char('\n') + UnbalancedTotalsText(judged.balance->totals);
    if (AssetRowsBehindCards().value_or(false)) {
      refusal += QLatin1Char('\n') + QStringLiteral("固定资产卡片在最近一次汇总之后修改过，请在初始数据录入中汇总，"
                                                    "以更新1501、1502科目的初始余额。");
    }
    ModCommon::ShowMsg(refusal);
    return EndOutcome::Refused;
  }

  if (hooks.closeOtherWindows) hooks.closeOtherWindows();
  if (!StartSet(windowSaved)) {
    // Started by another copy since the checks: the openings are the ones that start judged.
    if (ReadStarted().value_or(false)) return StartedElsewhere();
    ModCommon::ShowInternalError();
    return EndOutcome::Failed;
  }
  ModCommon::ShowMsg(QStringLiteral("已结束初始化。"));
  return EndOutcome::Started;
}

}  // namespace Opening
