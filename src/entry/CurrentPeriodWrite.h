#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "data/Database.h"

class ClsBillMaster;

// A voucher made for the current month (simple and smart entry) is stored in one transaction begun
// as the writer: its date's period and its accounts and items read again, its id and number taken,
// its lines written. Another copy of the program may close the month, delete an account or an item,
// or save a voucher of its own between the checks before and this write; here none can.
namespace CurrentPeriodWrite {

struct Written {
  enum class Step { Saved, OutsidePeriod, Gone, Unnumbered, Failed };
  Step step = Step::Failed;
  QString gone;  // what of the chart or the item lists a line names is gone; not shown yet
};

using Statements = std::function<std::vector<DbStatement>(const ClsBillMaster&)>;

// Nothing is shown; the transaction has ended on return. `checkedStep` names the point between the
// checks and the write where the crash and two-copies trials stop a process.
Written Store(ClsBillMaster& bill, const Statements& statements, const char* checkedStep);

}  // namespace CurrentPeriodWrite
