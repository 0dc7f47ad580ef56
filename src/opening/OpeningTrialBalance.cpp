/*
 * Reads the opening rows of the accounts flagged ACC_JC = 1, adds them up, judges whether debits
 * meet credits and writes the result into a grid. ReadTrialBalance hands its lines to
 * MakeTrialBalance, which sums them and stores what Verdict says of the totals.
 * FillTrialBalanceSheet works from that finished balance and does not query the database itself.
 * VerdictText and UnbalancedTotalsText turn the flag and the totals into messages. Nothing here
 * keeps state between calls.
 */
#include "opening/OpeningTrialBalance.h"

#include <cmath>

#include "data/Amount.h"
#include "data/Database.h"
#include "data/VbFormat.h"
#include "opening/OpeningSheets.h"
#include "report/GridModel.h"

namespace Opening {

bool Verdict(const TrialLine& totals) {
  return Amount::Equal(totals.qcDebit, totals.qcCredit) && Amount::Equal(totals.qmDebit, totals.qmCredit);
}

// With 500 against 500 at the start and 300 against 250 for the year opening, openingOut is false
// and the text reports 年初余额 with 300.00, 250.00 and a difference of 50.00.
QString UnbalancedTotalsText(const TrialLine& totals) {
  const bool openingOut = !Amount::Equal(totals.qmDebit, totals.qmCredit);
  if (!openingOut && Amount::Equal(totals.qcDebit, totals.qcCredit)) return QString();
  const double debit = openingOut ? totals.qmDebit : totals.qcDebit;
  const double credit = openingOut ? totals.qmCredit : totals.qcCredit;
  const auto figure = [](double value) { return ModFormat::FormatNumber(Amount::Round(value, 2), QStringLiteral("#,##0.00")); };
  return (openingOut ? QStringLiteral("期初余额") : QStringLiteral("年初余额")) + QStringLiteral("：借方合计 ") +
         figure(debit) + QStringLiteral("，贷方合计 ") + figure(credit) + QStringLiteral("，差额 ") +
         figure(std::abs(debit - credit)) + QStringLiteral("。");
}

TrialBalance MakeTrialBalance(std::vector<TrialLine> lines) {
  TrialBalance balance;
  balance.lines = std::move(lines);
  for (const TrialLine& line : balance.lines) {
    balance.totals.qcDebit += line.qcDebit;
    balance.totals.qcCredit += line.qcCredit;
    balance.totals.bqDebit += line.bqDebit;
    balance.totals.bqCredit += line.bqCredit;
    balance.totals.qmDebit += line.qmDebit;
    balance.totals.qmCredit += line.qmCredit;
  }
  balance.balanced = Verdict(balance.totals);
  return balance;
}

std::optional<TrialBalance> ReadTrialBalance(int period) {
  const auto records = Database::GetRecordset(
      QStringLiteral("SELECT A.RST_AccId, B.ACC_Name, A.RST_DebitAmountQC, A.RST_CreditAmountQC, "
                     "A.RST_DebitAmountBQ, A.RST_CreditAmountBQ, A.RST_DebitAmountQM, A.RST_CreditAmountQM "
                     "FROM TBL_Rest A JOIN TBL_Account B ON A.RST_AccId = B.ACC_Code "
                     "WHERE B.ACC_JC = 1 AND A.RST_Range = ? ORDER BY A.RST_AccId"),
      {DbValue(period)});
  // A failed query gives nothing, while a period without rows gives an empty balance whose zero
  // totals count as balanced.
  if (!records) return std::nullopt;
  std::vector<TrialLine> lines;
  for (int r = 0; r < records->RecordCount(); ++r) {
    const auto at = [&](int i) { return records->Value(r, i).ToDouble(); };
    // The fields are filled by position, so the SELECT list must keep the member order of
    // TrialLine.
    lines.push_back({records->Value(r, 0).ToString(), records->Value(r, 1).ToString(), at(2), at(3), at(4), at(5),
                     at(6), at(7)});
  }
  return MakeTrialBalance(std::move(lines));
}

QString VerdictText(bool balanced) {
  return balanced ? QStringLiteral("试算表已平衡。") : QStringLiteral("试算表不平衡！");
}

void FillTrialBalanceSheet(GridModel& grid, const TrialBalance& balance, bool januaryStart) {
  using Grid::CellRange;
  LayOutSheet(grid, SheetKind::TrialBalance);
  grid.SetRedraw(false);
  // One row more than the lines, for the totals; without lines the totals stand in row 1.
  const int total = int(balance.lines.size()) + 1;
  grid.SetRowCount(total);
  // The flag is passed either way, so a start in another month explicitly shows these columns.
  for (int c : CumulativeColumns(SheetKind::TrialBalance)) grid.SetColumnHidden(c, januaryStart);
  const auto put = [&](int row, int col, double value) {
    if (value != 0) grid.SetNumber(row, col, value);
  };
  for (int r = 1; r < total; ++r) {
    const TrialLine& line = balance.lines[size_t(r - 1)];
    grid.SetText(r, TrialCol::Code, line.code);
    grid.SetText(r, TrialCol::Name, line.name);
    put(r, TrialCol::QcDebit, line.qcDebit);
    put(r, TrialCol::QcCredit, line.qcCredit);
    put(r, TrialCol::BqDebit, line.bqDebit);
    put(r, TrialCol::BqCredit, line.bqCredit);
    put(r, TrialCol::QmDebit, line.qmDebit);
    put(r, TrialCol::QmCredit, line.qmCredit);
  }
  grid.SetText(total, TrialCol::Name, QStringLiteral("合  计"));
  // Set directly rather than through put, so a total of zero is still written as a number.
  grid.SetNumber(total, TrialCol::QcDebit, balance.totals.qcDebit);
  grid.SetNumber(total, TrialCol::QcCredit, balance.totals.qcCredit);
  grid.SetNumber(total, TrialCol::QmDebit, balance.totals.qmDebit);
  grid.SetNumber(total, TrialCol::QmCredit, balance.totals.qmCredit);
  // Even rows are banded, the totals row included when it falls on one: three lines give total =
  // 4, so rows 2 and 4 are coloured.
  for (int r = 2; r <= total; r += 2) {
    grid.SetBackColor(CellRange::Block(r, 1, r, TrialCol::Count), Grid::MakeRgb(192, 255, 192));
  }
  grid.SetRedraw(true);
}

}  // namespace Opening
