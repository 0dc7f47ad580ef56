#include "entry/CurrentPeriodWrite.h"

#include "accounts/AccountLookups.h"
#include "accounts/ClsAccount.h"
#include "accountsets/AccountWrap.h"
#include "data/BusyText.h"
#include "data/SharedTransaction.h"
#include "periodend/PeriodMoved.h"
#include "platform/StepPoints.h"
#include "vouchers/BillStore.h"
#include "vouchers/ClsBillMaster.h"
#include "vouchers/EditorRules.h"
#include "vouchers/ModBillType.h"

namespace CurrentPeriodWrite {

namespace {

Written Unread() {
  return {Written::Step::Unread,
          ModCommon::ReadFailureText(QStringLiteral("保存失败，请重试。"), QStringLiteral("CurrentPeriodWrite"))};
}

}  // namespace

Written Store(ClsBillMaster& bill, const Statements& statements, const LineRule& rule, const char* checkedStep) {
  SharedTransaction transaction;
  if (!transaction.IsOpen()) return {};
  const std::optional<int> period = ModAccountWrap::AccountWrap().ReadCurrentRange(false);
  if (!period) return {Written::Step::Told, {}};
  // The entry checked the date against the current period before it came here: only another copy
  // can have closed the month since, or reopened one before it.
  if (bill.EnterDate.month() != *period) {
    return {Written::Step::OutsidePeriod,
            PeriodMoved::Refusal(bill.EnterDate.year(), bill.EnterDate.month(), *period, QStringLiteral("保存凭证"))};
  }
  const std::optional<qint16> type = ModBillType::TypeOfKind(bill.BillType);
  if (!type) return {Written::Step::Told, {}};
  bill.BillType = *type;
  // The entry's own rule first, on each leaf the chart holds: an account kept by an item since says
  // so in the entry's words, not as that item gone. An account that is gone or no leaf any more is
  // GoneFromLists' to tell.
  // A read that fails tells nothing of the line: it is said as what it is, never passed over.
  for (const ClsBillMaster::Line& line : bill.BillDetail()) {
    const StoreLookup<ClsAccount> account = ModAccount::LookUpAccount(line->AccountCode());
    if (account.failed) return Unread();
    if (!account.found || !account.found->IsLeave()) continue;
    const QString refusal = rule(*line, *account.found);
    if (!refusal.isEmpty()) return {Written::Step::Judged, refusal};
  }
  const std::optional<QString> gone = EditorRules::GoneFromLists(bill);
  if (!gone) return Unread();
  if (!gone->isEmpty()) return {Written::Step::Gone, *gone};
  bill.MasterId = ModBill::GetNewMasterId();
  bill.no = bill.MasterId > 0 ? ModBill::GetNewBillNo(bill.BillType, bill.EnterDate) : -1;
  if (bill.MasterId <= 0 || bill.no <= 0) return {Written::Step::Unnumbered, {}};
  for (const ClsBillMaster::Line& line : bill.BillDetail()) line->SetMasterId(bill.MasterId);
  const std::vector<DbStatement> batch = statements(bill);
  Platform::StepDone(checkedStep);
  if (!Database::ExecuteBatch(batch) || !transaction.Commit()) return {};
  return {Written::Step::Saved, {}};
}

}  // namespace CurrentPeriodWrite
