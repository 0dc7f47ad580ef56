#pragma once

#include <QString>
#include <QtGlobal>

class ClsUser;

// The voucher editor's commands on a stored voucher as a whole: delete, review or take the review
// back, and reverse. Each judges the voucher as stored when it runs (not the window's fields, which
// may be edited or stale), and judges it inside the transaction that writes, so that no other copy
// of the program can change it in between; it shows its questions and messages through the
// prompter, after the transaction has ended, and announces the change (VoucherNotice). The window reacts to the outcome: it shows
// another voucher, starts a new one or closes.
namespace BillActions {

enum class Outcome {
  Done,       // the change is stored
  Cancelled,  // the user said no
  Refused,    // the stored voucher may not be changed so; the message is shown
  Failed,     // nothing was written; the message is shown
  Nothing,    // nothing to do (no stored voucher, or a state the command leaves alone); no message
  Gone,       // another copy of the program deleted the voucher first: said, nothing written
};

// Asks "删除凭证后将无法恢复,确定删除吗?" (OK/Cancel), then deletes the voucher with its lines and
// its current-account item rows of its own year, and closes the gap in the numbers of its stored
// type and month, all in one transaction. Only an entered voucher (state 0) is deleted, or a
// machine voucher of a month after the last closed one; never a fixed-asset voucher, nor one a
// reversing voucher points at. Refusals: "该凭证已审核或已记账，不能删除。", "该凭证是固定资产凭证，不能删除。",
// "凭证[付-001]已被冲销，请先删除冲销凭证。". A month's depreciation voucher whose run charges a card
// disposed of in the month has the question begin with what its delete leaves (ModClose::
// DeletedRunNotice) on a line of its own. A voucher no longer stored (another copy deleted it):
// "该凭证已被其它程序删除。" (Gone); a failed read or write: "凭证删除失败，请重试。".
Outcome DeleteBill(qint32 masterId);

// Review when the stored voucher is entered, take the review back when it is reviewed; a posted
// or machine voucher is left alone (Nothing). Messages: "凭证审核成功。", "凭证审核失败，" + reason +
// "请重试。", "凭证取消审核成功。", "凭证取消审核失败，请重试。" (also when the user is neither the
// reviewer nor a supervisor). The command is offered on a voucher shown as stored: one no longer
// stored, before or inside the review's transaction, was deleted by another copy of the program,
// "该凭证已被其它程序删除。" (Gone).
struct ReviewResult {
  Outcome outcome = Outcome::Nothing;
  bool reviewedNow = false;  // the voucher is reviewed after the command
  QString checkedText;       // what the reviewer box shows now (on Done)
};
ReviewResult DoCheck(qint32 masterId, const ClsUser& user);

// Makes the reversing voucher (红字冲销) of a posted voucher: same type, every amount negated on its
// side, explanations "冲销 2009年04月20日 记账-5", business numbers kept, with negated current-account
// item rows, dated by the reversed voucher's month (still open: its date; closed: the first day of
// the current period; the year closed: refused), numbered next in its month, stored in one
// transaction. showId names the voucher the window shows next: the new reversing voucher, or for a
// voucher already reversed (refused with "该凭证已有冲销凭证，无法冲销。") the existing one. A fixed-asset
// card's acquisition or disposal voucher is refused ("该凭证是固定资产凭证，不能冲销。"), and so is a
// depreciation voucher, which its month's run replaces instead ("该凭证是计提折旧凭证，不能冲销。…").
// The command is offered on a voucher shown as stored and posted: one no longer stored was deleted
// by another copy of the program, "该凭证已被其它程序删除。" (Gone).
struct ReverseResult {
  Outcome outcome = Outcome::Nothing;
  qint32 showId = 0;  // 0: the window keeps what it shows
};
ReverseResult DoModify(qint32 masterId, const ClsUser& user);

}  // namespace BillActions
