#include "periodend/PeriodRows.h"

#include "data/DbConnection.h"

namespace PeriodRows {

Pair NetClosing(int, const Pair&, const Pair&, int) { return {}; }

std::optional<PeriodSet> Compute(int, bool, States, const Openings&) { return std::nullopt; }

std::vector<DbStatement> InsertStatements(const PeriodSet&, const QString&) { return {}; }

}  // namespace PeriodRows
