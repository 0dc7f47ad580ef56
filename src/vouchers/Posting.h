#pragma once

#include <QString>

// Posting (过账): every reviewed voucher of the open set's current period becomes posted, with the
// current user as its poster. One routine for the accounting-process page, the posting dialog and
// the generators that post their own vouchers at once. A period is the range of dates of its month
// in the set's fiscal year, so that vouchers of another year never count.
namespace ModPosting {

enum class Result {
  AllPosted,   // "<y>年<p>期所有凭证过账完成。"
  Posted,      // the tagged vouchers asked for are posted: nothing shown
  Unreviewed,  // the reviewed ones are posted; some of the period are still unreviewed
  Refused,     // today lies before the period's month, or the user's role may not post: nothing written
  Failed,      // a statement failed: told the user
  YearClosed,  // every period is closed and the caller does not post period 12 again: nothing done
};

// What happens once every period is closed (the current period reads 13).
enum class ClosedYear {
  PostTwelve,  // post period 12 again (the accounting-process page)
  Stop,        // stop without a message (the posting dialog, whose button is disabled then)
};

// True when every period of the open set is closed: the posting dialog's button is disabled then.
bool EveryPeriodClosed();

// Posts the current period of the open set; every message is shown here.
Result PostCurrentPeriod(ClosedYear closedYear);

// The same for a given current period and fiscal year (as the set reports them).
Result PostPeriod(int currentRange, const QString& year, ClosedYear closedYear);

// Posts only the reviewed vouchers of the current period whose VCH_Checked is `tag`: a generator
// that has just replaced its tagged vouchers of the period posts those and nothing else. The same
// date rule and failure message as every posting; success is silent (Posted). Once every period
// is closed nothing is done (YearClosed); an empty tag posts nothing and fails.
Result PostTagged(const QString& tag);
Result PostPeriodTagged(int currentRange, const QString& year, const QString& tag);

// What a posting has to tell the user besides its "过账完成" reports.
enum class Notice {
  None,
  InternalError,  // the year could not be read: "程序发生内部错误！"
  NotAllowed,     // the user's role may not post: "您没有该操作的权限。"
  BeforePeriod,   // "由于本日在当前会计期间起始日期之前，所以无法进行过账。"
  DatabaseError,  // the statement failed: "数据库错误。" (the set in use alone where another
                  // program held it past the wait)
};

// The tagged posting as one step of a caller's transaction: it writes without a word and holds
// back its notice, so that a generator can commit its vouchers and their posting together and
// then tell its own outcome before the posting's (Tell). A failed statement leaves the caller's
// transaction to be rolled back.
struct HeldPosting {
  Result result = Result::Failed;
  Notice notice = Notice::None;
};
HeldPosting WritePeriodTagged(int currentRange, const QString& year, const QString& tag);

// Shows a posting's notice; nothing for None.
void Tell(Notice notice);

}  // namespace ModPosting
