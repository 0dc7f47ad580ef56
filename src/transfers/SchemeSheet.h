#pragma once

#include <vector>

#include "transfers/SchemeChecks.h"

class ClsAutoBillDetail;
class GridModel;

// The transfer scheme editor's grid as line records: its 18 columns set up, read and written, and
// a stored scheme's lines put into it.
namespace SchemeSheet {

inline const QString kButtonCaption = QStringLiteral("...");

// Columns, headers, widths and cell types; two empty lines.
void SetUp(GridModel& grid);

SchemeChecks::SchemeLine ReadLine(const GridModel& grid, int row);
std::vector<SchemeChecks::SchemeLine> ReadLines(const GridModel& grid);
void WriteLine(GridModel& grid, int row, const SchemeChecks::SchemeLine& line);

// Empties every line; the cell types, the locks and the number of lines stay.
void ClearValues(GridModel& grid);
// A formula line takes no ratio: its cell is locked.
void LockRatio(GridModel& grid, int row, bool locked);
// Blank lines before `row` (RowCount() + 1 appends), with their "..." buttons.
void InsertLines(GridModel& grid, int row, int count = 1);

// The stored lines, one a grid line, and one empty line after them, all complete; the ratio of a
// formula line is empty and locked. No lines leave the grid as it is.
void FillDetailGrid(GridModel& grid, const std::vector<ClsAutoBillDetail>& details);

}  // namespace SchemeSheet
