/*
 * Lays out the scheme editor's grid and carries lines between its rows and SchemeLine records.
 * SetUp has to run first, as it creates the columns that the other functions address by number.
 * ReadLine and WriteLine mirror each other, and stored details pass through WriteLine as well. The
 * hidden columns carry the rest of a line's state, so a line can be rebuilt from its row alone.
 * Steps that add rows also give them their button captions.
 */
#include "transfers/SchemeSheet.h"

#include "report/GridModel.h"
#include "transfers/AutoBillStore.h"
#include "transfers/ClsAutoBillDetail.h"

namespace SchemeSheet {
namespace {

using Grid::CellRange;
using SchemeChecks::SchemeLine;
namespace Col = SchemeChecks::Col;

// The way back from SideOf and ModeOf: 1 gives the first label, while 0 or a number beyond the
// list gives an empty cell, which reads back as 0.
QString Label(const QStringList& labels, int number) {
  return number >= 1 && number <= labels.size() ? labels.at(number - 1) : QString();
}

// The hidden cells of a line, in column order from 币种 on, with the member each one holds.
struct HiddenCell {
  int column;
  QString SchemeLine::*member;
};
// ReadLine and WriteLine both walk this table, so a hidden column added here is read and written
// alike; one left out would be lost when a line goes through the grid. The button column is absent
// because its caption is not part of a line.
constexpr HiddenCell kHidden[] = {
    {Col::kCurrency, &SchemeLine::CurrencyId},       {Col::kFormula, &SchemeLine::Formula},
    {Col::kDefaultFormula, &SchemeLine::DefaultFormula}, {Col::kQuantityFormula, &SchemeLine::QuantityFormula},
    {Col::kDetailId, &SchemeLine::DetailId},         {Col::kMasterId, &SchemeLine::MasterId},
    {Col::kAccountCode, &SchemeLine::AccountCode},   {Col::kProject, &SchemeLine::ProjectId},
    {Col::kCustomer, &SchemeLine::CustomerId},       {Col::kDepartment, &SchemeLine::DepartId},
    {Col::kClerk, &SchemeLine::ClerkId},             {Col::kRowState, &SchemeLine::RowState},
};

void SetButtons(GridModel& grid, int firstRow, int lastRow) {
  for (int row = firstRow; row <= lastRow; ++row) grid.SetText(row, Col::kFormulaButton, kButtonCaption);
}

}  // namespace

void SetUp(GridModel& grid) {
  // Redrawing stays off until the layout is finished and must be turned on again at the end.
  grid.SetRedraw(false);
  grid.SetColumnCount(Col::kCount);
  grid.SetColumnHeaderRows(1);
  grid.SetHeaderTexts(1, {QStringLiteral("摘要"), QStringLiteral("科目"), QStringLiteral("借贷"), QStringLiteral("转帐方式"),
                          QStringLiteral("转帐比例"), QStringLiteral("公式"), QStringLiteral("币种"), QStringLiteral("原币公式"),
                          QStringLiteral("本位币公式"), QStringLiteral("数量公式"), QStringLiteral("DetailID"),
                          QStringLiteral("MasterID"), QStringLiteral("AccountID"), QStringLiteral("ProjID"),
                          QStringLiteral("CustID"), QStringLiteral("DepartID"), QStringLiteral("ClerkID"),
                          QStringLiteral("RowState")});
  // 公式 is wide enough for its heading; 科目 takes what the dialog has left.
  const double widths[] = {19.25, 34.5, 4.37, 14.87, 7.5, 4.5};
  // Columns count from 1 and the array from 0, hence col - 1; the array needs one width for each
  // visible column.
  for (int col = 1; col <= 6; ++col) grid.SetColumnWidth(col, widths[col - 1]);
  for (int col = Col::kCurrency; col <= Col::kCount; ++col) grid.SetColumnHidden(col, true);

  grid.SetMaxLength(CellRange::Column(Col::kExplanation), 30);
  grid.SetMaxLength(CellRange::Column(Col::kAccount), 60);
  grid.SetCellType(CellRange::Column(Col::kSide), Grid::CellType::Combo);
  grid.SetComboItems(CellRange::Column(Col::kSide), SchemeChecks::SideLabels());
  grid.SetAlignment(CellRange::Column(Col::kSide), Grid::HAlign::Center);
  grid.SetCellType(CellRange::Column(Col::kMode), Grid::CellType::Combo);
  grid.SetComboItems(CellRange::Column(Col::kMode), SchemeChecks::ModeLabels());
  grid.SetNumberCells(CellRange::Column(Col::kRatio), Grid::NumberFormat{2, 0, 100, false});
  grid.SetCellType(CellRange::Column(Col::kFormulaButton), Grid::CellType::Button);
  grid.SetRowCount(2);
  // The caption is ordinary cell text, so the rows must exist before it is set.
  SetButtons(grid, 1, 2);
  grid.SetRedraw(true);
}

SchemeLine ReadLine(const GridModel& grid, int row) {
  SchemeLine line;
  line.Explanation = grid.Text(row, Col::kExplanation);
  line.AccountText = grid.Text(row, Col::kAccount);
  line.Side = SchemeChecks::SideOf(grid.Text(row, Col::kSide));
  line.Mode = SchemeChecks::ModeOf(grid.Text(row, Col::kMode));
  // An empty cell leaves the ratio unset instead of making it 0. CheckLine treats the two
  // differently: 0 is out of range, while no ratio is allowed in the formula mode.
  if (!grid.RawText(row, Col::kRatio).isEmpty()) line.Ratio = grid.Value(row, Col::kRatio);
  for (const HiddenCell& cell : kHidden) line.*cell.member = grid.Text(row, cell.column);
  return line;
}

// Empty rows are kept, so index k is always grid row k + 1. SchemeChecks relies on this when it
// names the row for the focus.
std::vector<SchemeLine> ReadLines(const GridModel& grid) {
  std::vector<SchemeLine> lines;
  lines.reserve(static_cast<std::size_t>(grid.RowCount()));
  for (int row = 1; row <= grid.RowCount(); ++row) lines.push_back(ReadLine(grid, row));
  return lines;
}

void WriteLine(GridModel& grid, int row, const SchemeLine& line) {
  grid.SetText(row, Col::kExplanation, line.Explanation);
  grid.SetText(row, Col::kAccount, line.AccountText);
  grid.SetText(row, Col::kSide, Label(SchemeChecks::SideLabels(), line.Side));
  grid.SetText(row, Col::kMode, Label(SchemeChecks::ModeLabels(), line.Mode));
  if (line.Ratio) {
    grid.SetNumber(row, Col::kRatio, *line.Ratio);
  } else {
    // The cell is cleared explicitly, or a ratio from the row's previous content would stay and be
    // read back as this line's.
    grid.SetText(row, Col::kRatio, QString());
  }
  for (const HiddenCell& cell : kHidden) grid.SetText(row, cell.column, line.*cell.member);
}

void ClearValues(GridModel& grid) {
  const int rows = grid.RowCount();
  // Without rows there is no block to clear, as it would run from row 1 to row 0.
  if (rows == 0) return;
  // Two blocks leave out the button column between them, so the captions survive.
  grid.ClearText(CellRange::Block(1, 1, rows, Col::kRatio));
  grid.ClearText(CellRange::Block(1, Col::kCurrency, rows, Col::kCount));
}

void LockRatio(GridModel& grid, int row, bool locked) {
  const CellRange cell = CellRange::Cell(row, Col::kRatio);
  grid.SetLocked(cell, locked);
  // A cell that takes nothing looks it.
  if (locked) {
    grid.SetBackColor(cell, Grid::MakeRgb(236, 236, 236));
  } else {
    grid.ClearBackColor(cell);
  }
}

void InsertLines(GridModel& grid, int row, int count) {
  grid.InsertRows(row, count);
  // Inserting 2 rows at row 3 captions rows 3 and 4.
  SetButtons(grid, row, row + count - 1);
}

void FillDetailGrid(GridModel& grid, const std::vector<ClsAutoBillDetail>& details) {
  // Without details the grid keeps its rows and their content.
  if (details.empty()) return;
  grid.SetRedraw(false);
  // One row more than there are details leaves an empty line at the end for typing: 3 details give
  // 4 rows.
  const int rows = static_cast<int>(details.size()) + 1;
  grid.SetRowCount(rows);
  SetButtons(grid, 1, rows);
  int row = 1;
  for (const ClsAutoBillDetail& detail : details) {
    SchemeLine line;
    line.Explanation = detail.Explanation;
    // The added text does not disturb a later lookup, since AccountKey reads only what stands
    // before the first "-".
    line.AccountText = SchemeChecks::AccountCellText(detail.AccountCode) + ModAutoBill::GetLineAssistantText(detail.ID);
    line.AccountCode = detail.AccountCode;
    line.Side = detail.Direct;
    line.Mode = detail.Kind;
    // A formula line shows no ratio, whatever number is stored. CheckLine then goes on to require
    // its formula.
    if (detail.Kind != ClsAutoBillDetail::OutByFormula) line.Ratio = detail.Present;
    // Numbers are held as text in the hidden cells; BuildDetails turns this one and the MasterId
    // back with toInt.
    line.CurrencyId = QString::number(detail.RateID);
    line.Formula = detail.BaseStatment;
    line.DefaultFormula = detail.DefaultStatment;
    line.QuantityFormula = detail.QuantityStatment;
    line.DetailId = QString::number(detail.ID);
    line.MasterId = QString::number(detail.MasterId);
    line.ProjectId = detail.ProjectID;
    line.CustomerId = detail.CustomerID;
    line.DepartId = detail.DepartID;
    line.ClerkId = detail.ClerkID;
    // Stored lines count as complete without being judged again, so a save straight after loading
    // includes them.
    line.RowState = SchemeChecks::kComplete;
    WriteLine(grid, row, line);
    // The lock follows the mode, as choosing it in the list gives it.
    LockRatio(grid, row, detail.Kind == ClsAutoBillDetail::OutByFormula);
    ++row;
  }
  // The last row may have held a line before the grid was refilled. Its text, row state and lock
  // are removed so that it starts as an unjudged empty line, and the button caption is again left
  // out.
  grid.ClearText(CellRange::Block(rows, 1, rows, Col::kRatio));
  grid.ClearText(CellRange::Block(rows, Col::kCurrency, rows, Col::kCount));
  LockRatio(grid, rows, false);
  grid.SetRedraw(true);
}

}  // namespace SchemeSheet
