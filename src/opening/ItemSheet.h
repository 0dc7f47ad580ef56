#pragma once

#include <vector>

#include "opening/ItemOpenings.h"

class GridModel;

// The per-item sheet of one account as a grid: the layout, the fill from stored lines, what
// typing a figure changes, and the lines read back for saving. No database, no messages.
namespace Opening {

namespace ItemCol {
inline constexpr int Id = 1, Name = 2, YearOpening = 3, DebitMove = 4, CreditMove = 5, Opening = 6,
                     Subtotal = 7, Dimension = 8, CurOpening = 9, Count = 9;
}

// The nine columns; the two movements hidden for a January start, the markers always hidden. An
// account kept in another currency (`foreign`) shows each item's foreign opening beside its base
// one, the base columns headed as base amounts; the others hide it.
void LayOutItemSheet(GridModel& grid, bool januaryStart, bool foreign = false);
// One row per line; subtotal rows tinted and locked, a zero figure left blank.
void FillItemSheet(GridModel& grid, const std::vector<ItemLine>& lines);
// After the user changed (row, col): the row's year opening from its opening balance and
// movements on the account's side, and the dimension's subtotals of that column and of the year
// opening (shown even when 0).
void ApplyItemEdit(GridModel& grid, int row, int col, bool debitSide);
// The lines as the grid holds them; an empty or hidden cell counts as 0.
std::vector<ItemLine> ItemLinesOf(const GridModel& grid);

}  // namespace Opening
