#pragma once

class GridModel;

namespace ServiceEntry {
class Sheet;
}

// The cells of the smart entry grid (fpSpread1): grid row r shows row r - 1 of the sheet. The
// rows' roles live in the sheet; the grid only shows them: the balancing row's amount cell is
// locked and grey, and holds no figure.
namespace ServiceEntryGrid {

namespace Col {
inline constexpr int kFrontDes = 1;       // 业务说明
inline constexpr int kAccount = 2;        // 会计科目: the list of leaf names
inline constexpr int kAfterDes = 3;       // 后描述
inline constexpr int kAmount = 4;         // 金额
inline constexpr int kAccCode = 5;        // the chosen leaf's code (hidden)
inline constexpr int kSelectAccCode = 6;  // hidden
inline constexpr int kAccJD = 7;          // hidden
inline constexpr int kIsDisplay = 8;      // hidden
inline constexpr int kAllowDelete = 9;    // hidden
inline constexpr int kCount = 9;
}  // namespace Col

// Columns, headers and widths of an empty grid.
void SetUp(GridModel& grid);
// One grid row per sheet row.
void Fill(GridModel& grid, const ServiceEntry::Sheet& sheet);
// The cells of one grid row from its sheet row.
void ShowRow(GridModel& grid, const ServiceEntry::Sheet& sheet, int row);

}  // namespace ServiceEntryGrid
