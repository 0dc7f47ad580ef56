#include "vouchers/BillReview.h"

#include "data/Database.h"
#include "data/SharedTransaction.h"
#include "data/User.h"
#include "periodend/PeriodMoved.h"
#include "platform/StepPoints.h"
#include "vouchers/BillLoad.h"
#include "vouchers/BillText.h"
#include "vouchers/ClsBillMaster.h"
#include "vouchers/ModBillType.h"

namespace ModBill {
namespace {

const QString kLineEnd = QStringLiteral("\r\n");
const QString kMachinePrefix = QStringLiteral("机制");

}  // namespace

ReviewStep ReviewBill(qint32 masterId, const ClsUser& user, QString& errorText) {
  // The voucher is judged (who entered it, its state) and reviewed in one transaction begun as the
  // writer: another copy of the program may delete it, and store another voucher under its id,
  // between a read and a later write.
  // Without the transaction (another program holds the set) the voucher is still read, to be named.
  SharedTransaction transaction;
  const std::optional<std::optional<ClsBillMaster>> read = ReadBill(masterId);
  if (!read) return ReviewStep::Failed;
  // Another copy deleted it since the window showed it: a retry can never succeed.
  if (!*read) {
    errorText += PeriodMoved::VoucherDeleted() + kLineEnd;
    return ReviewStep::Gone;
  }
  const ClsBillMaster& bill = **read;
  if (!MayReview(bill.Enter, user)) {
    errorText += VoucherName(bill) + QStringLiteral("凭证的制表人与审核人是同一人，审核失败，请使用另外用户审核。") + kLineEnd;
    return ReviewStep::Refused;
  }
  Platform::StepDone("voucher review checked");
  const bool changed = transaction.IsOpen() &&
                       Database::ExecuteOn(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 1, VCH_Checked = ? "
                                                          "WHERE VCH_MasterId = ? AND VCH_Status = 0 AND "
                                                          "substr(ifnull(VCH_Checked, ''), 1, 2) <> ?"),
                                           transaction.Connection(), {user.UserName, masterId, kMachinePrefix}) > 0;
  if (changed && transaction.Commit()) return ReviewStep::Reviewed;
  // Read inside the write: a voucher no longer entered was reviewed or posted by another copy since
  // the window listed it, and a retry can never succeed.
  const bool movedOn = transaction.IsOpen() && bill.Status != 0;
  errorText += QStringLiteral("审核") + VoucherName(bill) +
               (movedOn ? QStringLiteral("凭证失败：该凭证已被其它程序审核或记账。") : QStringLiteral("凭证失败。")) + kLineEnd;
  return ReviewStep::Failed;
}

bool CheckBill(qint32 masterId, const ClsUser& user, QString& errorText) {
  return ReviewBill(masterId, user, errorText) == ReviewStep::Reviewed;
}

bool CancelCheckBill(qint32 masterId, const ClsUser& user) {
  const std::optional<DbValue> checked =
      Database::GetValue(QStringLiteral("SELECT VCH_Checked FROM TBL_BillMaster WHERE VCH_MasterId = ?"), {masterId});
  if (!checked || checked->IsEmpty()) return false;
  const QString reviewer = checked->ToString();
  if (IsMachineTag(reviewer) || !MayUnreview(reviewer, user)) return false;
  // The reviewer judged above is the one whose review is taken back: the write's own condition,
  // so that a review another copy of the program took back and gave again is left alone.
  return Database::ExecuteOn(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 0, VCH_Checked = NULL "
                                            "WHERE VCH_MasterId = ? AND VCH_Status = 1 AND VCH_Checked IS ?"),
                             Database::Connection(), {masterId, checked->IsNull() ? DbValue::Null() : DbValue(reviewer)}) > 0;
}

bool IsMachineTag(const QString& checked) { return checked.startsWith(kMachinePrefix); }

bool MayReview(const QString& preparer, const ClsUser& user) {
  return user.UserAuth == ClsUser::Supervisor || user.UserName != preparer;
}

bool MayUnreview(const QString& reviewer, const ClsUser& user) {
  return user.UserAuth == ClsUser::Supervisor || user.UserName == reviewer;
}

std::optional<bool> IsBillEditable(const QString& masterIdText) {
  bool isNumber = false;
  const qint64 masterId = masterIdText.trimmed().toLongLong(&isNumber);
  if (!isNumber) return false;
  const std::optional<DbValue> status =
      Database::GetValue(QStringLiteral("SELECT VCH_Status FROM TBL_BillMaster WHERE VCH_MasterId = ?"), {masterId});
  if (!status) return std::nullopt;
  return status->IsEmpty() || status->ToInt64() == 0;
}

}  // namespace ModBill
