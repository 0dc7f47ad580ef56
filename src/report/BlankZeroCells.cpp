/*
 * Leaves the work to the grid and answers true unconditionally.
 */
#include "report/BlankZeroCells.h"

#include "report/GridModel.h"

namespace ModCommon {

bool BlankZeroCells(GridModel& grid) {
  grid.BlankZeroNumberCells();
  return true;
}

}  // namespace ModCommon
