#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "periodend/ModAdjustRate.h"

class GridModel;

// The exchange adjustment table (汇率调整表): how each balance row of a foreign-currency leaf
// account is revalued at its currency's current rate. Figures are signed by the account's own side.
namespace AdjustRateReport {

// What the table needs to know of an account.
struct AccountFacts {
  bool leaf = false;
  int side = 1;  // ACC_JD: 1 debit, 2 credit
  QString fullName;
};

struct Line {
  QString accountCode;
  QString fullName;
  QString currency;
  double currencyDebit = 0;   // as the row holds them
  double currencyCredit = 0;
  double rateBefore = 0;      // the rate the booked base amount implies, to 8 decimals; 0 without a foreign amount
  double rateAfter = 0;       // the currency's current rate, to 8 decimals
  double baseBefore = 0;      // booked base amount, to the cent
  double baseAfter = 0;       // foreign amount at the current rate, to the cent
  double difference = 0;      // baseAfter - baseBefore, to the cent
};

struct Table {
  std::vector<Line> lines;
  double totalBefore = 0;
  double totalAfter = 0;
  // The exchange result: positive differences of debit-side accounts add to it, those of
  // credit-side accounts (their obligation grew) take from it.
  double totalDifference = 0;
};

// One line per row of a leaf account, in row order; rows of other accounts are skipped. Both
// sides of a row are netted (a voucher can move an account both ways): foreign amount
// S = debit - credit and base amount B likewise, each negated for a credit-side account.
// `account` answers nothing for a code that is not in the chart (its row is skipped); `rateOf`
// gives a currency's current rate.
Table Build(const std::vector<ModAdjustRate::AdjustRateRow>& rows,
            const std::function<std::optional<AccountFacts>(const QString& code)>& account,
            const std::function<double(const QString& currency)>& rateOf);

// The table of the open set's period from its stored rows, chart and rates; nothing when they
// cannot be read.
std::optional<Table> Load(int range);

// The table on the grid fpAdjustRate: ten headed columns, one row per line (a zero figure left
// blank, the current rate to the four decimals rates are kept with, the implied one to the
// decimals it has, up to eight, never fewer than four) and the total row 合计： in the form's
// colour; every cell locked. Without lines, the headers alone.
void Fill(GridModel& grid, const Table& table);

}  // namespace AdjustRateReport
