#pragma once

#include <QString>
#include <vector>

#include "opening/OpeningSheets.h"

class GridModel;

// What typing a figure into a sheet changes besides the typed cell. Pure rules first, then the
// grid forms the window calls from its change event (no database, no messages).
namespace Opening {

// The opening identity: the year-opening balance from the balance at the start and the movement
// before it, on the account's normal side: opening − debit + credit for a debit account, opening +
// debit − credit otherwise; rounded to the cent.
double YearOpening(bool debitSide, double opening, double debitMovement, double creditMovement);

// A profit-and-loss account's movement: the typed figure goes to both sides.
bool IsProfitAndLossCode(const QString& code);

// A foreign figure in the base currency at the sheet's rate, rounded to the cent.
double ToBaseCurrency(double foreign, double rate);

// Re-sums the figure columns of every ancestor of `row`'s account on the first sheet, level by
// level from the deepest up to level 1, each from its direct children's cells: the two balances
// (年初余额, 期初余额) as the net on the parent's side, a child kept on the other side subtracted,
// as the summarise stores them; the two movements as plain sums. Levels follow the set's code
// lengths (ModAccount::GetParentCode), whatever their number. Rows whose code is not in the grid
// are skipped.
void ResumAncestors(GridModel& grid, int row, const std::vector<int>& levelLengths);

// The change handlers: after the user changed (row, col), applies the 损益 mirror or the opening
// identity, the rate conversion of the foreign sheet, and on the amount sheet the live re-sum of
// the parents. Figures are written back with two decimals.
void ApplyAmountEdit(GridModel& grid, int row, int col, const std::vector<int>& levelLengths);
void ApplyForeignEdit(GridModel& grid, int row, int col, double rate);
void ApplyQuantityEdit(GridModel& grid, int row, int col);
// Dispatches by kind; read-only kinds change nothing.
void ApplyEdit(GridModel& grid, SheetKind kind, int row, int col, double rate, const std::vector<int>& levelLengths);

}  // namespace Opening
