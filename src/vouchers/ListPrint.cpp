/*
 * Prints a list of vouchers one after another through a single shared grid, stopping at the first
 * that fails. Each voucher is read from the store, laid out on the grid and only then passed to
 * the caller's print callback, so the grid is refilled for each job. The counts and the closing
 * sentence are gathered into one Result, which the caller gets back.
 */
#include "vouchers/ListPrint.h"

#include <unordered_set>

#include "data/BusyText.h"
#include "report/GridModel.h"
#include "vouchers/BatchReview.h"
#include "vouchers/BillLoad.h"
#include "vouchers/BillPrint.h"

namespace ListPrint {

Result PrintEach(const std::vector<BillResultGrid::ListedVoucher>& vouchers, GridModel& sheet,
                 const SheetPrinter& print) {
  // Each voucher once; the jobs then stand in the same order as `listed`.
  std::vector<BillResultGrid::ListedVoucher> listed;
  std::unordered_set<qint32> seen;
  for (const BillResultGrid::ListedVoucher& voucher : vouchers) {
    // insert().second is false for an id already seen: ids 7, 9, 7 leave 7, 9, the first place
    // kept.
    if (seen.insert(voucher.masterId).second) listed.push_back(voucher);
  }
  const std::vector<ModBill::PrintVoucher> jobs = BatchReview::DirectPrintJobs(listed);
  Result result;
  for (std::size_t k = 0; k < jobs.size(); ++k) {
    const ModBill::PrintVoucher& job = jobs[k];
    SheetOutcome outcome;
    // An empty outer optional is a failed read, an empty inner one a voucher that does not exist.
    // The flattened `bill` loses that difference, so `read` has to be tested first.
    const std::optional<std::optional<ClsBillMaster>> read = ModBill::ReadBill(job.masterId);
    const std::optional<ClsBillMaster> bill = read.value_or(std::nullopt);
    if (!read) {
      outcome.error = QStringLiteral("凭证无法读取");
    } else if (!bill) {
      outcome.error = QStringLiteral("该凭证不存在，可能已被删除");
    } else if (!ModBill::SetBillPrintData(sheet, bill, job.title)) {
      outcome.error = QStringLiteral("凭证打印格式无法读取");
    } else {
      outcome = print(sheet);
    }
    if (outcome.ok) {
      ++result.printed;
      continue;
    }
    // With 5 jobs and a failure at k = 2, two are printed, `after` is 2 and notPrinted is 3.
    const int after = int(jobs.size() - k - 1);
    result.failed = true;
    result.notPrinted = after + 1;
    result.message = QStringLiteral("打印中止：已打印") + QString::number(result.printed) + QStringLiteral("张凭证，") +
                     listed[k].Name() + QStringLiteral("凭证打印失败（") +
                     (outcome.error.isEmpty() ? QStringLiteral("打印机没有接受") : outcome.error) +
                     QStringLiteral("）");
    if (after > 0) result.message += QStringLiteral("，其后") + QString::number(after) + QStringLiteral("张凭证未打印");
    result.message += QStringLiteral("。");
    // Why it could not be read follows: the year's damage with its remedy, never a voucher deleted.
    if (!read) result.message = ModCommon::ReadFailureText(result.message, QStringLiteral("ListPrint.PrintEach"));
    return result;
  }
  result.message = QStringLiteral("打印结束，共打印") + QString::number(result.printed) + QStringLiteral("张凭证。");
  return result;
}

}  // namespace ListPrint
