#pragma once

#include <QString>
#include <vector>

#include "vouchers/BillPrint.h"
#include "vouchers/BillResultGrid.h"

class ClsUser;

// Review and unreview of every ticked voucher of the query list in one go, and the print jobs of
// the list's vouchers.
//
// The walk runs in ONE transaction with a savepoint per voucher: each voucher stands or falls
// alone, the month costs one commit. A voucher changes only from the state the list showed (an
// entered voucher is reviewed, a reviewed one unreviewed); a voucher posted or changed since the
// list was filled is left as it now stands. Machine vouchers (a "机制" tag as reviewer) are
// skipped. Killed half-way, the file holds the state from before the walk.
namespace BatchReview {

struct Result {
  enum class Outcome {
    Done,        // the walk ran and committed; re-query the list
    YearClosed,  // period 12 is closed: nothing read or written
    Empty,       // the list holds no voucher: nothing done
    Failed,      // the transaction could not be begun or committed: nothing written
    NotAllowed,  // the user's role may not review: nothing read or written
    Told,        // whether period 12 is closed could not be read, which has been shown: nothing written
  };
  Outcome outcome = Outcome::Empty;
  int changed = 0;    // vouchers reviewed or unreviewed
  QString errorText;  // one line per refused or failed voucher, each ending "\r\n"
  // What to show the user (information icon, "提示信息"):
  //   review:   "审核结束，成功审核<n>张凭证。" or "审核结束，出现以下错误：\r\n" + errorText;
  //   unreview: "取审结束，成功取审<n>张凭证。" or "取审结束，出现以下错误：\r\n" + errorText;
  //   "12期已结账不能审核凭证！" / "12期已结账不能取审凭证！"; "没有可操作的凭证"; a failed
  //   transaction gives the database's message; a user of no role ModRights::kRefusal.
  QString message;
};

// Entered vouchers (state 0 as listed) become reviewed by the user; a voucher the user entered is
// refused unless the user is a supervisor (role 4), with the line "<yyyy-MM>期间的<type>-<no>凭证的
// 制表人与审核人是同一人，审核失败，请使用另外用户审核。".
Result Review(const std::vector<BillResultGrid::ListedVoucher>& vouchers, const ClsUser& user);

// Reviewed vouchers (state 1 as listed) go back to entered, for their reviewer or a supervisor; a
// voucher another user reviewed is refused with "<yyyy-MM>期间的<type>-<no>凭证不是当前用户审核的，
// 取审失败。".
Result Unreview(const std::vector<BillResultGrid::ListedVoucher>& vouchers, const ClsUser& user);

// Direct print: one job per ticked voucher, titled "<type>凭  证" (收 gives "收凭  证").
std::vector<ModBill::PrintVoucher> DirectPrintJobs(const std::vector<BillResultGrid::ListedVoucher>& vouchers);
// Preview: every ticked voucher on one sheet, titled by type ("收  款  凭  证").
std::vector<ModBill::PrintVoucher> PreviewJobs(const std::vector<BillResultGrid::ListedVoucher>& vouchers);

}  // namespace BatchReview
