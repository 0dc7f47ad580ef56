#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

#include "statements/Analyses.h"

// Where the analyses' figures come from: receivables and payables from the balance rows alone,
// the expenses from the vouchers or the balance rows the way the profit statement decides.
namespace Analyses {

// One account's movement in the month and in the year to date, signed as the analysis signs it.
struct Movement {
  double Month = 0;
  double Year = 0;
};
using Movements = QHash<QString, Movement>;

// Every account under the analysed account, that account included, from its own balance rows:
// the month the rows of the period, the year those from the opening position (the start month -
// 1, whose movement is the year's before the start) through the period.
// Receivables are debit minus credit, payables credit minus debit. An account without rows is
// left out and counts as 0. Nothing after a failed query (an error-log line names the window).
std::optional<Movements> ReadBalanceMovements(const Spec& spec, int range);

// The given expense accounts, each signed on its own normal side. When the period's lines on
// 5... balance, the month is the account's lines with its sub-accounts, carry-forward vouchers
// left out; otherwise its own balance row (none: 0). The year is the profit statement's year
// figure of the account: its balance rows through the period with the carry-forward lines taken
// out again, and the movement before the set's start on its normal side. Nothing after a failed
// query (an error-log line names the window).
std::optional<Movements> ReadExpenseMovements(const Spec& spec, const QStringList& codes, int range);

}  // namespace Analyses
