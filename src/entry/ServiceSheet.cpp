/*
 * Carries business definitions between their objects and plain grid cells. For the editor,
 * SetUpEditor lays out the columns, FillRows writes a stored definition into them and ReadRows
 * collects the cells again; SetUpList and FillList do the same for the list, one way only. The
 * grid passed in holds all the state, so the setup call comes before the matching fill.
 */
#include "entry/ServiceSheet.h"

#include <algorithm>

#include "accounts/AccountLookups.h"
#include "report/GridModel.h"

namespace ServiceSheet {
namespace {

using Grid::CellRange;
namespace Col = ServiceChecks::Col;

constexpr Grid::Rgb kShade = Grid::MakeRgb(192, 255, 192);

}  // namespace

void SetUpEditor(GridModel& grid) {
  grid.SetRedraw(false);
  grid.SetColumnCount(Col::kCount);
  grid.SetColumnHeaderRows(1);
  grid.SetHeaderTexts(1, {QStringLiteral("前描述"), QStringLiteral("科目代码"), QStringLiteral("科目名称"),
                          QStringLiteral("后描述"), QStringLiteral("借贷方向"), QStringLiteral("显示金额")});
  // One width per column, with column 1 at index 0. If Col::kCount grows, a width must be added
  // here, or the loop reads past the end of the array.
  const double widths[] = {12, 11, 26, 12, 8, 8};
  for (int col = 1; col <= Col::kCount; ++col) grid.SetColumnWidth(col, widths[col - 1]);
  // The name follows from the code: FillRows and ShowAccountName write it, and ReadRows leaves it
  // out.
  grid.SetLocked(CellRange::Column(Col::kAccName), true);
  grid.SetCellType(CellRange::Column(Col::kSide), Grid::CellType::Combo);
  grid.SetComboItems(CellRange::Column(Col::kSide), ServiceChecks::SideLabels());
  grid.SetCellType(CellRange::Column(Col::kDisplay), Grid::CellType::Combo);
  grid.SetComboItems(CellRange::Column(Col::kDisplay), ServiceChecks::DisplayLabels());
  for (const int col : {Col::kSide, Col::kDisplay}) grid.SetAlignment(CellRange::Column(col), Grid::HAlign::Center);
  grid.SetRowCount(2);
  for (int row = 1; row <= 2; ++row) grid.SetText(row, Col::kDisplay, ServiceChecks::DisplayLabel(1));
  grid.SetRedraw(true);
}

// In a grid of two rows, 0 becomes 1 and 9 becomes 3, which appends; in an empty grid every value
// becomes 1.
void InsertRow(GridModel& grid, int row) { grid.InsertRows(std::clamp(row, 1, grid.RowCount() + 1)); }

// Blank rows are returned too, and side and display come back as the label texts in the cells, not
// as numbers.
std::vector<ServiceChecks::GridRow> ReadRows(const GridModel& grid) {
  std::vector<ServiceChecks::GridRow> rows;
  rows.reserve(static_cast<size_t>(grid.RowCount()));
  for (int row = 1; row <= grid.RowCount(); ++row) {
    rows.push_back({grid.Text(row, Col::kFrontDes), grid.Text(row, Col::kAccCode), grid.Text(row, Col::kAfterDes),
                    grid.Text(row, Col::kSide), grid.Text(row, Col::kDisplay)});
  }
  return rows;
}

void FillRows(GridModel& grid, const ClsService& service) {
  grid.SetRedraw(false);
  // Drops the rows of whatever was shown before; a definition without accounts then leaves the
  // grid empty.
  grid.SetRowCount(0);
  grid.SetRowCount(static_cast<int>(service.ServiceAccount.size()));
  int row = 1;
  for (const ClsServiceAccount& account : service.ServiceAccount) {
    grid.SetText(row, Col::kFrontDes, account.FrontDes);
    grid.SetText(row, Col::kAccCode, account.AccCode);
    grid.SetText(row, Col::kAccName, ModAccount::GetAccountFullName(account.AccCode));
    grid.SetText(row, Col::kAfterDes, account.AfterDes);
    grid.SetText(row, Col::kSide, ServiceChecks::SideLabel(account.AccJD));
    grid.SetText(row, Col::kDisplay, ServiceChecks::DisplayLabel(account.IsDisplay));
    ++row;
  }
  grid.SetRedraw(true);
}

void ShowAccountName(GridModel& grid, int row) {
  if (row < 1 || row > grid.RowCount()) return;
  const QString code = grid.Text(row, Col::kAccCode);
  // A code that is empty or not in the chart, such as one typed halfway, keeps the name already in
  // the row.
  if (code.isEmpty() || !ModAccount::AccountExists(code)) return;
  grid.SetText(row, Col::kAccName, ModAccount::GetAccountFullName(code));
}

void SetUpList(GridModel& grid) {
  grid.SetColumnCount(2);
  grid.SetColumnHeaderRows(1);
  grid.SetHeaderTexts(1, {QStringLiteral("业务编号"), QStringLiteral("业务内容")});
  grid.SetColumnWidth(1, 14);
  grid.SetColumnWidth(2, 40);
  grid.SetLocked(CellRange::All(), true);
}

void FillList(GridModel& grid, const std::vector<ModService::ServiceListRow>& rows) {
  grid.SetRedraw(false);
  grid.SetRowCount(0);
  grid.SetRowCount(static_cast<int>(rows.size()));
  const Grid::BorderLine black{Grid::LineStyle::Solid, 0};
  int row = 1;
  for (const ModService::ServiceListRow& item : rows) {
    grid.SetText(row, 1, item.id);
    grid.SetText(row, 2, item.content);
    grid.SetLocked(CellRange::Row(row), true);
    // Rows 2, 4, 6 and so on are shaded across both columns.
    if (row % 2 == 0) grid.SetBackColor(CellRange::Block(row, 1, row, 2), kShade);
    grid.SetBorder(CellRange::Cell(row, 1), Grid::Edge::Left | Grid::Edge::Right, black);
    ++row;
  }
  grid.SetRedraw(true);
}

}  // namespace ServiceSheet
