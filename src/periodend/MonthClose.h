#pragma once

#include <QString>
#include <optional>

// The data side of month close and reopen: the checks the close asks, and the close and reopen
// themselves, each one transaction: either the whole new state or the old one.
namespace MonthClose {

enum class Outcome {
  Done,           // closed (or reopened) now
  AlreadyClosed,  // the close found the period closed: nothing written, nothing shown
  NotCurrent,     // the close found a month before the period open: nothing written, nothing shown
  NotCarried,     // the close, asked to judge the carry-forward, found the profit and loss not
                  // carried: nothing written, nothing shown
  NotDepreciated, // the close, asked to judge the depreciation, found it in the way
                  // (ModClose::DepreciationRefusal, in Message): nothing written, nothing shown
  NotPosted,      // a voucher of the month is not posted: refused, message shown
  NotClosed,      // reopen of a period that is not closed: nothing written, nothing shown
  Refused,        // reopen of a period that is not the year's last closed one, or lies before the
                  // start month (its rows are the opening balances): nothing written, nothing shown
  NotAllowed,     // the user's role may not close or reopen: "您没有该操作的权限。" shown, nothing written
  Failed,         // a query or the transaction failed: rolled back, "数据库错误。" shown (the set
                  // in use alone where another program held it past the wait; by the close's
                  // posting check: its "程序发生内部错误！" alone)
};

struct Result {
  Outcome Status = Outcome::Failed;
  int Range = 0;
  // The completion text the window shows on Done: "2009年3期结账完成。" or "反结账成功。".
  QString Message;
  // The current period as the write found it (13 when the year is closed); 0 where it was not read.
  int Current = 0;
  // The period stands closed, by this call or before it. Not whether this call closed it: only
  // Done did, and only a Done close is the user's to count.
  bool Ok() const { return Status == Outcome::Done || Status == Outcome::AlreadyClosed; }
};

// Whether the close judges the carry-forward of the profit and loss (IsProfitLoss) inside its
// write, as the month-close window's close does.
enum class CarryForward { Unjudged, Judged };
// Whether the close judges the month's depreciation (ModClose::DepreciationRefusal) inside its
// write, as the month-close window's close does.
enum class Depreciation { Unjudged, Judged };

// Whether every voucher dated in month `range` of the fiscal year is posted. A failed query
// shows "程序发生内部错误！" and answers nothing.
std::optional<bool> IsCertificatePosting(int range);

// Whether the profit-and-loss accounts (codes beginning with 5) net to nothing over the lines
// dated in month `range` of the fiscal year, whatever their vouchers' state, and the carry-forward
// has left no balance on any leaf profit-and-loss account nor on any item of one
// (ModProfitLoss::NothingLeft). A failed read shows "程序发生内部错误！" and answers nothing: it
// says nothing of the carry-forward.
std::optional<bool> IsProfitLoss(int range);

// Closes period `range`, judged inside its write: refuses when it is no longer the current period
// (closed already, or a month before it open), when the carry-forward is judged and not done, when
// the depreciation is judged and stands in the way, and
// with "由于<y>年<p>期尚有未过账的凭证，所以无法进行结账。" when a voucher of the month is not
// posted; otherwise, in one transaction, replaces the period's rows
// in TBL_Rest and TBL_FZHSRest and marks the period closed. Any failure rolls back, shows
// "数据库错误。" (warning, "错误信息"; the set in use alone where another program held it past the
// wait) and leaves the period open; a posting check that cannot read
// the vouchers shows only its own message. The completion message is the window's to show.
Result Close(int range, CarryForward carry = CarryForward::Unjudged,
             Depreciation depreciation = Depreciation::Unjudged);

// Reopens the closed period `range`, in one transaction (refused, with the current period found,
// when a later period is closed): its rows in TBL_Rest and TBL_FZHSRest
// go, the vouchers dated in its month return to state 1 with an empty poster, the period is
// marked open and fully depreciated asset cards step back one used month. Any failure rolls
// back, shows "数据库错误。" (the set in use alone where another program held it past the wait)
// and leaves the period closed, as does a failure to read whether the next
// period is closed. "反结账成功。" is the window's to show.
Result Reopen(int range);

}  // namespace MonthClose
