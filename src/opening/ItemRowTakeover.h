#pragma once

#include <QString>
#include <vector>

#include "opening/ItemOpenings.h"
#include "opening/OpeningSheets.h"

class GridModel;

// What an account's row on an opening sheet takes from its items when the per-item window
// closes. A total typed before the account was kept by items is the user's figure: the items'
// sums never replace it unseen.
namespace Opening {

enum class RowTakeover {
  Keep,  // the row keeps its figures
  Take,  // the items' sums go into the row
  Ask,   // the sums would replace a typed total that differs from them: the user decides
};

// Pure. `row` is the account's row as its sheet holds it. Items that disagree, or could not be
// read, give nothing to take. Sums equal to the row change nothing; an empty row takes them; a
// close that changed no item leaves a total that differs alone; otherwise the user is asked.
// Compared at the cent: the movements, the opening and the foreign opening.
RowTakeover ItemsIntoRow(const ItemFigures& row, const ItemsOutcome& outcome);

// Pure: whether two readings of an account's items hold the same figures, at the cent.
bool SameItems(const std::vector<ItemLine>& a, const std::vector<ItemLine>& b);

// The question before the items' sums replace the account's total.
QString ReplaceRowQuestion(const QString& accCode);

// The account's row of the first currency's sheet (Amount) or of its own currency's sheet
// (Foreign) as item figures, signed on the account's side; the foreign opening is 0 on the
// first sheet.
ItemFigures RowFigures(const GridModel& grid, SheetKind kind, int row);

// Writes the items' sums into that row: the movements, the opening and on the foreign sheet the
// foreign opening, each year opening following; on the first sheet every parent re-summed.
void PutItemSums(GridModel& grid, SheetKind kind, int row, const ItemFigures& sums, double rate,
                 const std::vector<int>& levelLengths);

}  // namespace Opening
