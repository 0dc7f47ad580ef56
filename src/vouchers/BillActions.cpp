#include "vouchers/BillActions.h"

#include <optional>

#include "accountsets/AccountWrap.h"
#include "admin/Rights.h"
#include "auxiliary/ItemLedger.h"
#include "data/BusyText.h"
#include "data/DamagedSet.h"
#include "data/DateText.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/SharedTransaction.h"
#include "data/User.h"
#include "periodend/DepreciationWarning.h"
#include "periodend/PeriodMoved.h"
#include "platform/Clock.h"
#include "platform/StepPoints.h"
#include "vouchers/BillLoad.h"
#include "vouchers/BillNavigation.h"
#include "vouchers/BillReversal.h"
#include "vouchers/BillReview.h"
#include "vouchers/BillStore.h"
#include "vouchers/ClsBillMaster.h"
#include "vouchers/EditorCommands.h"
#include "vouchers/ModBillType.h"
#include "vouchers/ReversedBills.h"
#include "vouchers/VoucherNotice.h"

namespace BillActions {
namespace {

const QString kDepreciationRefusal =
    QStringLiteral("该凭证是计提折旧凭证，不能冲销。如需更正，请在该月重新计提折旧（该月已结账的，请先反结账）。");

// Every message of these commands: the warning icon, OK, "提示信息".
void Warn(const QString& text) { ModCommon::ShowMsg(text, Msg::OKOnly + Msg::Exclamation); }

// Said where another copy of the program deleted the voucher first; the lists still showing it
// read the store again.
Outcome TellGone() {
  Warn(PeriodMoved::VoucherDeleted());
  VoucherNotice::Announce();
  return Outcome::Gone;
}

// A reviewed or posted voucher stays, except a machine voucher of a month that is still open: the
// period-end run that made it may be run again.
bool MayDelete(const ClsBillMaster& bill) {
  return bill.Status == 0 || (ModBill::IsMachineTag(bill.Checked) && !EditorCommands::IsMonthClosed(bill.EnterDate));
}

std::vector<DbStatement> DeleteStatements(const ClsBillMaster& bill) {
  // Item rows of earlier years keep ids of their own year's file: only this year's rows go.
  const QDate yearOf = bill.EnterDate.isValid() ? bill.EnterDate
                                                : QDate(ModAccountWrap::AccountWrap().GetYear().toInt(), 1, 1);
  std::vector<DbStatement> statements = ModItemLedger::RemoveVoucherItems(bill.MasterId, yearOf);
  statements.push_back(ModBill::DeleteBillStatement(bill.MasterId));
  statements.push_back(ModBill::ShiftBillNoStatement(bill.no, bill.BillType, bill.EnterDate, false));
  return statements;
}

// What the delete found and did. The voucher is judged as stored (the window's fields may be edited,
// or older than the store) inside the delete's own transaction, begun as the writer, so that no
// other copy of the program can review, post or reverse it between the judgement and the delete.
// Nothing is shown; the transaction has ended on return.
struct Deletion {
  enum class Step { Deleted, Refused, Gone, Failed };
  Step step = Step::Failed;
  QString refusal;  // not shown yet
};

Deletion DeleteInTransaction(qint32 masterId) {
  const auto refused = [](const QString& text) { return Deletion{Deletion::Step::Refused, text}; };
  SharedTransaction transaction;
  if (!transaction.IsOpen()) return {};
  // Another copy may have deleted it since the window showed it: a retry would never succeed.
  const std::optional<bool> stored = ModBill::IsBillExistChecked(masterId);
  if (!stored) return {};
  if (!*stored) return {Deletion::Step::Gone, {}};
  const std::optional<ClsBillMaster> bill = ModBill::GetBill(masterId);
  if (!bill) return {};
  // Unread, the cards could name it: a delete would leave a card without its voucher.
  const std::optional<bool> assetBill = EditorCommands::FindGDZCBill(masterId);
  if (!assetBill) return {};
  if (*assetBill) return refused(QStringLiteral("该凭证是固定资产凭证，不能删除。"));
  if (!MayDelete(*bill)) return refused(QStringLiteral("该凭证已审核或已记账，不能删除。"));
  const std::optional<QString> reversed = ModBill::ReversedRefusal(bill->MasterId, bill->BillType, bill->no);
  if (!reversed) return {};
  if (!reversed->isEmpty()) return refused(*reversed);
  Platform::StepDone("voucher delete checked");
  if (!Database::ExecuteBatch(DeleteStatements(*bill)) || !transaction.Commit()) return {};
  return {Deletion::Step::Deleted, {}};
}

// A month's depreciation voucher deleted leaves what its run charged a card disposed of in the
// month to no later run, which no longer sees the card: the question says so first. Unread (an
// older file's register may not hold what the run reads), the question is asked as for any
// voucher: the month's close reads the cards again and refuses the month all the same.
QString DeleteNotice(qint32 masterId) {
  const auto rows = Database::GetRecordset(
      QStringLiteral("SELECT VCH_Checked, VCH_EnterDate FROM TBL_BillMaster WHERE VCH_MasterId = ?"), {masterId});
  if (!rows || rows->RecordCount() == 0 || rows->Value(0, 0).ToString() != ModBill::kDepreciationTag) return QString();
  const std::optional<QDate> day = DateText::ParseDate(rows->Value(0, 1).ToString());
  // A file carried into a new year keeps no run of the year before to judge; the run of a closed
  // month is not deleted.
  if (!day || day->year() != ModAccountWrap::AccountWrap().GetYear().toInt()) return QString();
  if (EditorCommands::IsMonthClosed(*day)) return QString();
  return ModClose::DeletedRunNotice(day->year(), day->month()).value_or(QString());
}

// What the reversal found and made. Everything it decides from (the voucher's kind and state,
// whether it is reversed already, its month's period, the new id and number) is read inside the
// reversal's own transaction, begun as the writer: another copy of the program may close the month,
// reopen it or reverse the same voucher between a read and the write. Nothing is shown; the
// transaction has ended on return.
struct Reversal {
  enum class Step {
    Made,             // id: the new reversing voucher
    Refused,          // refusal: not shown yet
    AlreadyReversed,  // id: the reversing voucher there is
    Unreadable,       // a read failed: an internal error to tell
    Told,             // a read failed and the set's own question has told the user
    Gone,             // another copy deleted the voucher first
    Failed,           // the write failed
  };
  Step step = Step::Failed;
  QString refusal;
  qint32 id = 0;
};

Reversal ReverseInTransaction(qint32 masterId, const ClsUser& user) {
  const auto refused = [](const QString& text) { return Reversal{Reversal::Step::Refused, text, 0}; };
  const Reversal unreadable{Reversal::Step::Unreadable, {}, 0};
  const Reversal told{Reversal::Step::Told, {}, 0};
  SharedTransaction transaction;
  if (!transaction.IsOpen()) return {};
  // Every read below that fails is no answer: taken for "not reversed yet" it would reverse the
  // voucher twice, for "no machine voucher" reverse what its run makes again.
  const std::optional<bool> stored = ModBill::IsBillExistChecked(masterId);
  if (!stored) return unreadable;
  // The command is offered on a voucher shown as stored and posted: gone, another copy deleted it
  // since, and no retry can reverse it.
  if (!*stored) return {Reversal::Step::Gone, {}, 0};
  const std::optional<ClsBillMaster> source = ModBill::GetBill(masterId);
  if (!source) return unreadable;
  if (ModBill::IsMachineBillTag(source->Checked)) return refused(QStringLiteral("该凭证是机制凭证，无法冲销。"));
  if (source->RelatedID != 0) return refused(QStringLiteral("该凭证已是冲销凭证，无法冲销。"));
  const std::optional<qint32> redId = ModBill::GetRedBillIdChecked(masterId);
  if (!redId) return unreadable;
  if (*redId != -1) return {Reversal::Step::AlreadyReversed, {}, *redId};
  // Reversed, an asset card's voucher leaves the card out of step with the books: disposed with its
  // cost back in them, or depreciated with no cost left there.
  const std::optional<bool> assetBill = EditorCommands::FindGDZCBill(masterId);
  if (!assetBill) return unreadable;
  if (*assetBill) return refused(QStringLiteral("该凭证是固定资产凭证，不能冲销。"));
  // The cards count a month as depreciated by its dates: reversed, the month's charge would leave
  // the books while the cards, the depreciation report and the next year's cards still hold it.
  // A month is charged again by its run, which replaces its voucher while the month is open.
  if (source->Checked == ModBill::kDepreciationTag) return refused(kDepreciationRefusal);
  // An entered or reviewed voucher is still corrected in place.
  if (source->Status != 2) return refused(QStringLiteral("该凭证还没有记账，无法冲销。"));

  const ClsAccountWrap& wrap = ModAccountWrap::AccountWrap();
  const std::optional<int> readYear = wrap.ReadYear();
  if (!readYear) return told;
  const int year = *readYear;
  const std::optional<bool> monthClosed = wrap.ReadRangeClosed(source->EnterDate.month());
  if (!monthClosed) return told;
  const std::optional<int> current = wrap.ReadCurrentRange(false);
  if (!current) return told;
  // Unread, the start date would let the reversal be dated before it.
  const std::optional<QString> start = wrap.ReadStartDate();
  if (!start) return told;
  const ModBill::ReversalDate when = ModBill::ReversalDateOf(source->EnterDate, year, Platform::Today(), *monthClosed,
                                                             *current, QDate::fromString(*start, Qt::ISODate));
  if (when.kind == ModBill::ReversalDate::Kind::ClockBehindYear) return refused(QStringLiteral("系统日期设置不正确,请调整。"));
  if (when.kind == ModBill::ReversalDate::Kind::YearClosed)
    return refused(QStringLiteral("本年度已结账,请到下年度账套手工输入调整凭证。"));

  const qint32 newId = ModBill::GetNewMasterId();
  const qint32 newNo = ModBill::GetNewBillNo(source->BillType, when.date);
  if (newId < 0 || newNo < 0) return unreadable;
  // The explanation names the reversed voucher by its type: unread, it would be stored without.
  const std::optional<QString> typeName = ModBillType::GetBillTypeNameChecked(source->BillType);
  if (!typeName) return unreadable;
  const ClsBillMaster reversal = ModBill::BuildReversal(*source, newId, newNo, when.date, user.UserName, *typeName);
  Platform::StepDone("voucher reversal checked");
  if (!Database::ExecuteBatch(ModBill::ReversalStatements(reversal)) || !transaction.Commit()) return {};
  return {Reversal::Step::Made, {}, newId};
}

}  // namespace

Outcome DeleteBill(qint32 masterId) {
  if (!ModRights::CurrentUserMay(ModRights::Operation::DeleteVoucher)) {
    Warn(ModRights::kRefusal);
    return Outcome::Refused;
  }
  const QString failed = QStringLiteral("凭证删除失败，请重试。");
  ModCommon::BeginRead();
  const QString notice = DeleteNotice(masterId);
  // A year the notice's read found damaged is told, not asked about: the delete could only fail on it.
  if (ModCommon::ToldDamage(QStringLiteral("BillActions.DeleteBill"))) return Outcome::Failed;
  const QString question = QStringLiteral("删除凭证后将无法恢复,确定删除吗?");
  if (ModCommon::ShowMsg(notice.isEmpty() ? question : notice + QLatin1Char('\n') + question,
                         Msg::OKCancel + Msg::Exclamation) != Msg::OK)
    return Outcome::Cancelled;
  const Deletion deletion = DeleteInTransaction(masterId);
  switch (deletion.step) {
    case Deletion::Step::Deleted:
      VoucherNotice::Announce();
      return Outcome::Done;
    case Deletion::Step::Refused:
      Warn(deletion.refusal);
      return Outcome::Refused;
    case Deletion::Step::Gone: return TellGone();
    case Deletion::Step::Failed: break;
  }
  Warn(ModCommon::FailureText(failed, QStringLiteral("BillActions.DeleteBill")));
  return Outcome::Failed;
}

ReviewResult DoCheck(qint32 masterId, const ClsUser& user) {
  if (!ModRights::Allows(ModRights::Operation::ReviewVoucher, user.UserAuth, true)) {
    Warn(ModRights::kRefusal);
    return {Outcome::Refused, false, QString()};
  }
  // A review that changes no row has not failed: no earlier failure may be told as its reason.
  Database::ClearFailure();
  const std::optional<std::optional<ClsBillMaster>> read = ModBill::ReadBill(masterId);
  // Unread, the voucher is not one the command leaves alone: the user is told why nothing was done.
  if (!read) {
    Warn(ModCommon::ReadFailureText(QStringLiteral("凭证审核失败。"), QStringLiteral("BillActions.DoCheck")));
    return {Outcome::Failed, false, QString()};
  }
  const std::optional<ClsBillMaster>& bill = *read;
  // The command is offered on a voucher shown as stored: gone, another copy deleted it since.
  if (!bill) return {TellGone(), false, QString()};
  // A machine voucher's tag is no reviewer: neither command applies to it.
  if (ModBill::IsMachineTag(bill->Checked)) return {};
  if (bill->Status == 0) {
    QString reason;
    const ModBill::ReviewStep step = ModBill::ReviewBill(masterId, user, reason);
    if (step == ModBill::ReviewStep::Gone) return {TellGone(), false, QString()};
    if (step != ModBill::ReviewStep::Reviewed) {
      if (Database::LastFailureKind() != DbFailure::None) ModCommon::ShowStatementFailure();
      Warn(ModCommon::FailureText(QStringLiteral("凭证审核失败，") + reason + QStringLiteral("请重试。"),
                                  QStringLiteral("BillActions.DoCheck")));
      return {ModBill::MayReview(bill->Enter, user) ? Outcome::Failed : Outcome::Refused, false, bill->Checked};
    }
    VoucherNotice::Announce();
    Warn(QStringLiteral("凭证审核成功。"));
    return {Outcome::Done, true, user.UserName};
  }
  if (bill->Status == 1) {
    if (!ModBill::CancelCheckBill(masterId, user)) {
      if (Database::LastFailureKind() != DbFailure::None) ModCommon::ShowStatementFailure();
      Warn(ModCommon::FailureText(QStringLiteral("凭证取消审核失败，请重试。"), QStringLiteral("BillActions.DoCheck")));
      return {ModBill::MayUnreview(bill->Checked, user) ? Outcome::Failed : Outcome::Refused, true, bill->Checked};
    }
    VoucherNotice::Announce();
    Warn(QStringLiteral("凭证取消审核成功。"));
    return {Outcome::Done, false, QString()};
  }
  return {};
}

ReverseResult DoModify(qint32 masterId, const ClsUser& user) {
  if (!ModRights::Allows(ModRights::Operation::Reverse, user.UserAuth, true)) {
    Warn(ModRights::kRefusal);
    return {Outcome::Refused, 0};
  }
  const Reversal reversal = ReverseInTransaction(masterId, user);
  switch (reversal.step) {
    case Reversal::Step::Made:
      VoucherNotice::Announce();
      return {Outcome::Done, reversal.id};
    case Reversal::Step::Refused:
      Warn(reversal.refusal);
      return {Outcome::Refused, 0};
    case Reversal::Step::AlreadyReversed:
      Warn(QStringLiteral("该凭证已有冲销凭证，无法冲销。"));
      if (!ModBill::GetRedBill(masterId)) {
        Warn(QStringLiteral("无法获取相应冲销凭证。"));
        return {Outcome::Failed, 0};
      }
      return {Outcome::Refused, reversal.id};
    case Reversal::Step::Unreadable:
      ModCommon::ShowInternalError();
      return {Outcome::Failed, 0};
    case Reversal::Step::Told: return {Outcome::Failed, 0};
    case Reversal::Step::Gone: return {TellGone(), 0};
    case Reversal::Step::Failed: break;
  }
  Warn(ModCommon::FailureText(QStringLiteral("插入冲销凭证出错，请重试。"), QStringLiteral("BillActions.DoModify")));
  return {Outcome::Failed, 0};
}

}  // namespace BillActions
