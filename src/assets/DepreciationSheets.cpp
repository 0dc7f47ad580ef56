/*
 * Lays out and fills the two grids that show a depreciation run. Each has a Setup function, called
 * first because it fixes the columns and cell kinds, and a Fill function that can be repeated
 * since it starts again from zero rows. A fill suspends drawing, writes its rows and hands over to
 * Finish, which formats them and turns drawing back on.
 */
#include "assets/DepreciationSheets.h"

#include <QHash>

#include "accounts/AccountLookups.h"
#include "report/GridModel.h"

namespace ModDepreciationSheets {
namespace {

using Grid::CellRange;

constexpr Grid::Rgb kEvenRow = Grid::MakeRgb(249, 244, 251);
const Grid::NumberFormat kAmounts{2, -99999999.99, 99999999.99, true};

// The column count comes from the titles, so widths must not be the longer list. Columns count
// from 1, the vector from 0.
void Setup(GridModel& grid, const QStringList& titles, const std::vector<double>& widths) {
  grid.SetRowCount(0);
  grid.SetColumnCount(static_cast<int>(titles.size()));
  grid.SetColumnHeaderRows(1);
  grid.SetHeaderTexts(1, titles);
  for (int col = 1; col <= static_cast<int>(widths.size()); ++col) grid.SetColumnWidth(col, widths[col - 1]);
}

// Runs last, once the rows are in. Drawing is turned on even for an empty list and whatever its
// state was before the fill, unlike in DepreciationReport's FillGrid.
void Finish(GridModel& grid) {
  const int rows = grid.RowCount();
  if (rows > 0) {
    const int cols = grid.ColumnCount();
    for (int r = 2; r <= rows; r += 2) grid.SetBackColor(CellRange::Row(r), kEvenRow);
    grid.SetBorder(CellRange::Block(1, 1, rows, cols), Grid::Edge::Left | Grid::Edge::Right,
                   Grid::BorderLine{Grid::LineStyle::Solid, 0});
    grid.SetLocked(CellRange::Block(1, 1, rows, cols), true);
    grid.BlankZeroNumberCells();
  }
  grid.SetRedraw(true);
}

// Full names of the accounts, each read once however many cards share it.
class FullNames {
 public:
  // Ten cards on one account cost one lookup. Each fill makes its own FullNames, so no name is
  // kept here from one fill to the next.
  QString Of(const QString& code) {
    auto found = names_.constFind(code);
    if (found == names_.constEnd()) found = names_.insert(code, ModAccount::GetAccountFullName(code));
    return found.value();
  }

 private:
  QHash<QString, QString> names_;
};

}  // namespace

void SetupCardGrid(GridModel& grid) {
  Setup(grid,
        {QStringLiteral("固定资产编号"), QStringLiteral("固定资产名称"), QStringLiteral("对应折旧费用科目"),
         QStringLiteral("本期折旧额"), QStringLiteral("对应累计折旧科目")},
        {10.12, 20, 20, 11.25, 13.87});
  grid.SetNumberCells(CellRange::Column(4), kAmounts);
  // Hidden, yet FillCardGrid still writes each card's depreciation account into it.
  grid.SetColumnHidden(5, true);
}

void FillCardGrid(const std::vector<ModDepreciation::DueCard>& cards, GridModel& grid) {
  grid.SetRedraw(false);
  grid.SetRowCount(0);
  grid.SetRowCount(static_cast<int>(cards.size()));
  FullNames names;
  int row = 0;
  for (const ModDepreciation::DueCard& card : cards) {
    ++row;
    grid.SetText(row, 1, card.id);
    grid.SetText(row, 2, card.name + card.catchUp);
    grid.SetText(row, 3, card.expenseAccount + QStringLiteral(" - ") + names.Of(card.expenseAccount));
    grid.SetNumber(row, 4, card.amount);
    grid.SetText(row, 5, card.depreciationAccount);
  }
  Finish(grid);
}

void SetupLineGrid(GridModel& grid) {
  Setup(grid,
        {QStringLiteral("摘要"), QStringLiteral("科目代码"), QStringLiteral("科目名称"), QStringLiteral("借方金额"),
         QStringLiteral("贷方金额")},
        {14.62, 9.12, 19.37, 9, 9.12});
  // FillLineGrid writes both amounts on each line, and Finish then blanks a side that is zero.
  grid.SetNumberCells(CellRange::Columns(4, 5), kAmounts);
}

void FillLineGrid(const std::vector<ModDepreciation::Line>& lines, GridModel& grid) {
  grid.SetRedraw(false);
  grid.SetRowCount(0);
  grid.SetRowCount(static_cast<int>(lines.size()));
  FullNames names;
  int row = 0;
  for (const ModDepreciation::Line& line : lines) {
    ++row;
    grid.SetText(row, 1, line.explanation);
    grid.SetText(row, 2, line.accountCode);
    grid.SetText(row, 3, names.Of(line.accountCode));
    grid.SetNumber(row, 4, line.debit);
    grid.SetNumber(row, 5, line.credit);
  }
  Finish(grid);
}

}  // namespace ModDepreciationSheets
