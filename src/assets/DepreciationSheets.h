#pragma once

#include <vector>

#include "assets/Depreciation.h"

class GridModel;

// The two read-only grids of the depreciation run: the due cards with their charges, and the
// voucher lines that result. Both select whole rows, shade every even row, draw lines between the
// cells, lock every cell and leave zero amounts blank.
namespace ModDepreciationSheets {

// 固定资产编号, 固定资产名称, 对应折旧费用科目 ("<code> - <full name>"), 本期折旧额, and the hidden
// 对应累计折旧科目.
void SetupCardGrid(GridModel& grid);
void FillCardGrid(const std::vector<ModDepreciation::DueCard>& cards, GridModel& grid);

// 摘要, 科目代码, 科目名称, 借方金额, 贷方金额: debit lines first, then credit lines.
void SetupLineGrid(GridModel& grid);
void FillLineGrid(const std::vector<ModDepreciation::Line>& lines, GridModel& grid);

}  // namespace ModDepreciationSheets
