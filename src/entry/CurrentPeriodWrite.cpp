#include "entry/CurrentPeriodWrite.h"

#include "accountsets/AccountWrap.h"
#include "data/SharedTransaction.h"
#include "platform/StepPoints.h"
#include "vouchers/BillStore.h"
#include "vouchers/ClsBillMaster.h"
#include "vouchers/EditorRules.h"

namespace CurrentPeriodWrite {

Written Store(ClsBillMaster& bill, const Statements& statements, const char* checkedStep) {
  SharedTransaction transaction;
  if (!transaction.IsOpen()) return {};
  const int period = ModAccountWrap::AccountWrap().GetCurrentRange(false);
  if (period < 1) return {};
  if (bill.EnterDate.month() != period) return {Written::Step::OutsidePeriod, {}};
  const QString gone = EditorRules::GoneFromLists(bill);
  if (!gone.isEmpty()) return {Written::Step::Gone, gone};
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
