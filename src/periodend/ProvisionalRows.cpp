#include "periodend/ProvisionalRows.h"

namespace ModClose {

std::optional<PeriodRows::PeriodSet> ProvisionalRows(int) { return std::nullopt; }
bool BuildRestTemp(int) { return false; }

}  // namespace ModClose
