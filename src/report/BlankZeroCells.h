#pragma once

class GridModel;

namespace ModCommon {

// Every number cell whose shown value is zero, an empty one included, becomes a text cell holding
// one blank, so that zero amounts show and print as blanks. Report windows call it after filling
// their grids. Cells of other types and a cell showing 0.01 are left alone. True when done.
bool BlankZeroCells(GridModel& grid);

}  // namespace ModCommon
