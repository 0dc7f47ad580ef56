#pragma once

#include <QString>
#include <vector>

// 期末调汇 itself: the current period's foreign-currency accounts revalued at the current rates in
// one voucher per currency, tagged "机制 期末调汇", reviewed, dated the period's last day. The
// vouchers of an earlier run in the period are replaced in the same transaction, so a failed run
// keeps them. Whoever passes the settings, they are checked as the dialog checks them before
// anything is written. Every message is shown here.
namespace AdjustRateRun {

struct Settings {
  QString accountCode;   // the gain-and-loss account of the closing lines
  QString summary;       // their explanation
  QString billTypeName;  // the voucher type, a name of the set's scheme
  // The period the user runs it for, read when the click began (the rates and the report were
  // looked at for it); 0: the current period as the run starts. Judged again inside the write.
  int period = 0;
};

enum class Outcome {
  NoPeriod,  // every period is closed: "无有效期间。"
  Failed,    // nothing changed: "<p> 会计期间内的调汇失败，请重试。"
  Refused,   // the user's role, the settings, a reversed earlier voucher of the period, or another
             // copy that closed the period (or reopened one before it) forbid the run: nothing
             // changed, the reason shown
  Zero,      // nothing to book; earlier vouchers of the period removed: "本次汇兑损益为零，不需要进行调整。"
  Saved,     // "<p> 会计期间内的调汇成功。"
};

struct Result {
  Outcome outcome = Outcome::Failed;
  int period = 0;
  std::vector<qint32> masterIds;  // the vouchers saved, in currency order
};

// The current period as a run would start from it (0 when it cannot be read: told).
int PeriodToRun();

// With `postAtOnce` the vouchers saved are posted in the same transaction, so that a run stopped
// in between leaves the period as it was, never with the vouchers saved and not posted.
Result Generate(const Settings& settings, bool postAtOnce = false);

}  // namespace AdjustRateRun
