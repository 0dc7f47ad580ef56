#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "periodend/PeriodRows.h"

// The one reader of period balances for the books and statements: per account the opening of
// the first period of a range, each period's movement and closing, and the year's movement before
// the range. A closed period is read from TBL_Rest; an open one from the provisional rows, whose
// openings chain over every open period, so a range may run past the first open period.
namespace Books {

struct AccountBalances {
  QString Code;
  PeriodRows::Pair Opening;                   // QC of the first period
  std::vector<PeriodRows::Pair> Movement;     // BQ of each period first..last
  std::vector<PeriodRows::Pair> Closing;      // QM of each period first..last
  PeriodRows::Pair MovementBefore;            // BQ of the year before the first period (the
                                              // opening position's row included)
};

struct BalanceSpan {
  int First = 1;
  int Last = 1;
  bool AllClosed = true;  // every period of the range came from TBL_Rest
  // One entry per account of the chart, in code order; an account with no stored row counts zero
  // and carries the balance before it forward.
  std::vector<AccountBalances> Accounts;
};

// The balances of periods first..last (1 to 12, first <= last). Nothing after a failed query (an
// error-log line says which); nothing is shown.
std::optional<BalanceSpan> ReadBalances(int first, int last);

}  // namespace Books
