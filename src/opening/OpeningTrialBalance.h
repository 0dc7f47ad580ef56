#pragma once

#include <QString>
#include <optional>
#include <vector>

class GridModel;

// The opening trial balance: the opening rows of the level-1 accounts, their totals and the
// verdict. The sheet and the end of initialisation read it the same way.
namespace Opening {

struct TrialLine {
  QString code;
  QString name;
  double qcDebit = 0, qcCredit = 0, bqDebit = 0, bqCredit = 0, qmDebit = 0, qmCredit = 0;
};

struct TrialBalance {
  std::vector<TrialLine> lines;  // in code order
  TrialLine totals;              // the sums of the lines (code and name empty)
  bool balanced = false;
};

// Balanced when the year-opening and the start totals each agree at the cent (Amount::Equal);
// movements take no part.
bool Verdict(const TrialLine& totals);

// What the totals of an unbalanced trial balance are: the start's pair when it is out, else the
// year opening's, with the difference, e.g. "期初余额：借方合计 800.00，贷方合计 200.00，差额 600.00。";
// empty when both agree.
QString UnbalancedTotalsText(const TrialLine& totals);

// Sums the lines and gives the verdict.
TrialBalance MakeTrialBalance(std::vector<TrialLine> lines);

// The level-1 opening rows of the period; nothing when they could not be read.
std::optional<TrialBalance> ReadTrialBalance(int period);

// The verdict line's text: "试算表已平衡。" or "试算表不平衡！".
QString VerdictText(bool balanced);

// Lays out and fills the "-试算平衡表-" grid: one row per line, the "合  计" row, banding,
// borders, locks; the movement columns hidden for a January start.
void FillTrialBalanceSheet(GridModel& grid, const TrialBalance& balance, bool januaryStart);

}  // namespace Opening
