#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "data/Database.h"

class ClsAccount;
class ClsBillDetail;
class ClsBillMaster;

// A voucher made for the current month (simple and smart entry) is stored in one transaction begun
// as the writer: its date's period, its accounts and items and what the entry asks of each line's
// account read again, its id and number taken, its lines written. Another copy of the program may
// close the month, delete or change an account or delete an item, or save a voucher of its own
// between the checks before and this write; here none can.
namespace CurrentPeriodWrite {

struct Written {
  enum class Step {
    Saved,
    OutsidePeriod,
    Gone,     // refusal: what of the chart or the item lists a line names is gone
    Judged,   // refusal: what the entry's own rule says of a line's account as it stands now
    Unnumbered,
    Unread,   // the chart or an item list could not be read: the text says the file and why
    Failed,   // a read or the write failed
    Told,     // a question about the set failed and its message has been shown: nothing more to say
  };
  Step step = Step::Failed;
  // Not shown yet; for Unread, "保存失败，请重试。" and the read's failure; for OutsidePeriod, what
  // another copy did to the period since the entry's own check of the date.
  QString refusal;
};

using Statements = std::function<std::vector<DbStatement>(const ClsBillMaster&)>;
// The entry's rule for a line on its account as the chart holds it now: "" when the line passes,
// the refusal's text otherwise.
using LineRule = std::function<QString(const ClsBillDetail&, const ClsAccount&)>;

// `bill.BillType` comes as the voucher's kind and is stored as the set's scheme has it (记账 in a
// set of the one type), read with the period inside the write. Nothing is shown but a failed
// question about the set (Told); the transaction has ended on return. `checkedStep` names the point between the
// checks and the write where the crash and two-copies trials stop a process.
Written Store(ClsBillMaster& bill, const Statements& statements, const LineRule& rule, const char* checkedStep);

}  // namespace CurrentPeriodWrite
