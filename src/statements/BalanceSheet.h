#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "statements/StatementLayouts.h"

class GridModel;

// The balance sheet (资产负债表) of one period: year-opening figures and period-end figures from
// the closed balances, or for a period not closed yet from provisional balances.
namespace Statements {

// Which balance table the one-account figures read: TBL_Rest, or TBL_RestTemp as it stands, which
// holds the provisional rows the account balance table last wrote.
enum class BalanceTable { Rest, RestTemp };

// The figure operations, one account each; nothing after a failed query (the internal-error
// message has been shown). A missing balance row is 0.
// The year opening: QC of the row at start month - 1, or QM of period 0 for a January start.
std::optional<double> AccountNC(const QString& code, BalanceTable table);
// Side 1 the debit column, any other side the credit column, as stored.
std::optional<double> AccountNC_T(const QString& code, int side, BalanceTable table);
std::optional<double> AccountQM(const QString& code, int period, BalanceTable table);
std::optional<double> AccountQM_T(const QString& code, int period, int side, BalanceTable table);
// The debit balances (side 1) or credit balances (side 2) of the leaf accounts below the code
// summed; a leaf code splits its own balance by side. Any other side: 0.
std::optional<double> AccountNCDetailAccountRest(const QString& code, int side, BalanceTable table);
std::optional<double> AccountQMDetailAccountRest(const QString& code, int period, int side, BalanceTable table);

struct BalanceSheet {
  int Period = 0;
  bool Provisional = false;  // the period was not closed: figures from provisional balances
  SheetFigures Figures;      // 42 x 8, totals included; columns 3, 4, 7, 8
  bool IsBalance = false;    // 资产总计 equals 负债和所有者权益总计 to the cent in both columns
  // What the profit-and-loss accounts still hold at the period's end, credits less debits: the
  // profit the carry-forward has not carried yet (see BalanceFigures::ProfitLossLeft).
  double ProfitLossLeft = 0;
};

// What the user is told of a sheet that does not balance: "资产负债表不平！", then for each column
// whose totals differ the two totals and the difference, then, where the profit-and-loss accounts
// still hold a balance, that the period's profit is not carried forward, with its figure.
QString UnbalancedText(const BalanceSheet& sheet);

// The sheet of `period`: of a closed one from the stored balances, of an open one from its
// provisional balances worked out in memory (nothing is written). Nothing when the provisional
// balances could not be worked out ("数据库错误。" has been shown) or the balances could not be
// read ("资产负债表" + "程序发生内部错误！").
std::optional<BalanceSheet> ComputeBalanceSheet(int period);

// The totals test on computed figures (row 42, columns 3/7 and 4/8, to the cent).
bool TotalsBalance(const SheetFigures& figures);

// The grid: headings, captions, line numbers, number cells, fonts, banding, borders, locks.
void SetupBalanceSheetGrid(GridModel& grid);
// Computes and fills; a failed load (its message shown) leaves the figures empty, drawing on,
// and answers nothing.
std::optional<BalanceSheet> LoadBalanceSheet(int period, GridModel& grid);

// "会计期间：2009年4期".
QString BalanceSheetPeriodLabel(const QString& year, int period);
// The print header; its date line is the period's last day ("2009年4月30日").
QString BalanceSheetPrintHeader(const QString& year, int period, const QString& setName);
QStringList BalanceSheetExportHeader();

}  // namespace Statements
