#pragma once

class GridModel;
class SummaryRowSet;

// The cells of the voucher template editor's grid (dgAccount): the hidden key, the account code
// and the chart's name (both filled only by picking an account), and the two amounts typed as
// "#,##0.00". Grid row r shows row r - 1 of the row set.
namespace SummaryAccountSheet {

namespace Col {
inline constexpr int kId = 1;
inline constexpr int kCode = 2;
inline constexpr int kName = 3;
inline constexpr int kDebit = 4;
inline constexpr int kCredit = 5;
inline constexpr int kCount = 5;
}  // namespace Col

void SetUp(GridModel& grid);
// Every row of the set, the blank row last.
void Fill(GridModel& grid, const SummaryRowSet& rows);
// The row's two amounts as the set holds them.
void ShowAmounts(GridModel& grid, const SummaryRowSet& rows, int row);

}  // namespace SummaryAccountSheet
