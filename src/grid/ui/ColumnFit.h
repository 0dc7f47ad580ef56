#pragma once

#include <vector>

class GridModel;
class QPaintDevice;

// A list laid out for every kind of line (foreign amounts, quantities, departments) mostly holds
// nothing in many of its columns, while its text columns (explanations, account names) are cut
// short. Where the window asks for it, a column that holds nothing in any row is drawn as narrow
// as its header, and the text columns whose texts do not fit take the room it gives up.
namespace ColumnFit {

// What the grid's rows that are written and shown hold, column by column (index col - 1).
struct Contents {
  // A shown column with no text (blanks count as none), tick box or button in any such row. Where no row is written yet
  // the grid cannot tell, and no column counts as empty.
  std::vector<bool> empty;
  // The pixels on `device` that the column's widest single-line text needs, `margin` on either
  // side included; number cells are left out (their columns widen on their own).
  std::vector<int> widestText;
};
Contents Measure(const GridModel& grid, const QPaintDevice* device, int margin);

// The pixels each column is drawn wider (or, below 0, narrower) than its own width. `own` is each
// column's own width, `header` the width its header needs, `contents` what the rows hold (as Measure
// gives it); `fixed` marks the columns that keep their widths (hidden, stretched, sized by the user).
// An empty column shrinks to its header; a text column widens to hold its widest text, but to no
// more than `widest` pixels, so that one long text does not push every other column out of sight.
// A list that scrolls sideways would rather scroll a little further than cut its texts short.
std::vector<int> GiveWay(const Contents& contents, const std::vector<int>& own, const std::vector<int>& header,
                         const std::vector<bool>& fixed, int widest);

}  // namespace ColumnFit
