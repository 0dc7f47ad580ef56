#pragma once

#include <QString>

#include "opening/OpeningSheets.h"

// Why a cell of an opening sheet takes no typing, where the sheet's look does not say it: a grey
// name or a parent's green row speaks for itself; a year opening beside the balances, or the
// figures of an account kept by items, look like any cell the user types in.
namespace Opening {

enum class LockedCell {
  None,         // the cell takes typing, or says enough by its look
  YearOpening,  // 年初余额: worked out from the balance at the start and the movement before it
  PerItem,      // an account kept by items: its figures are typed per item and summed into the row
  AmountSheet,  // an amount on the quantity sheet: amounts are typed on the currency's own sheet
  ProfitAndLoss,  // the balance at the start of a profit and loss account, which has none
  AssetCards,   // 1501 and 1502 leaves: their figures are the sums of the fixed-asset cards
};

LockedCell WhyLocked(SheetKind kind, const SheetRowFacts& row, int col);

// What the user is told each time he types into such a cell: why, and where to type instead.
// `januaryStart`: the set starts in January, when the year opening is the balance at the start.
// The columns it names are those of the sheet typed into.
QString LockedCellNote(LockedCell why, bool januaryStart, SheetKind kind = SheetKind::Amount);

}  // namespace Opening
