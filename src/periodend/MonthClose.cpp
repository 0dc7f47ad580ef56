#include "periodend/MonthClose.h"

namespace MonthClose {

bool IsCertificatePosting(int) { return false; }
bool IsProfitLoss(int) { return false; }
Result Close(int range) { return {Outcome::Failed, range, {}}; }
Result Reopen(int range) { return {Outcome::Failed, range, {}}; }

}  // namespace MonthClose
