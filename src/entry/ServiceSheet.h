#pragma once

#include <vector>

#include "entry/Service.h"
#include "entry/ServiceChecks.h"

class GridModel;

// The grids of the business definition windows as plain cells: the editor's six columns of
// account rows, and the list of definitions.
namespace ServiceSheet {

// The editor's columns, headings, widths and lists; a new definition's two rows, each reading "是"
// under 显示金额. 科目名称 takes no typing.
void SetUpEditor(GridModel& grid);
// A blank row before `row` (RowCount() + 1 appends).
void InsertRow(GridModel& grid, int row);
std::vector<ServiceChecks::GridRow> ReadRows(const GridModel& grid);
// The stored definition's rows, one a grid row, each account with its full name.
void FillRows(GridModel& grid, const ClsService& service);
// The full name of an existing account into 科目名称 of the row; another code leaves it alone.
void ShowAccountName(GridModel& grid, int row);

// The list's two columns, 业务编号 and 业务内容.
void SetUpList(GridModel& grid);
// The definitions, one a locked row, every second row shaded, the number framed left and right.
void FillList(GridModel& grid, const std::vector<ModService::ServiceListRow>& rows);

}  // namespace ServiceSheet
