/*
 * Turns one period's depreciation into a ten-column table for the grid and the workbook. Rows
 * reads cards and charges in one query and converts them to display values, which FillGrid writes
 * out without touching the database. SetupGrid must come before FillGrid, since it sets the column
 * count and cell kinds the fill relies on. Column order is a shared rule: HeaderTexts, the widths,
 * the cell kinds and FillGrid all follow it.
 */
#include "assets/DepreciationReport.h"

#include <QDate>
#include <algorithm>

#include "accountsets/AccountWrap.h"
#include "assets/Depreciation.h"
#include "data/Amount.h"
#include "data/Database.h"
#include "opening/OpeningPeriod.h"
#include "report/GridModel.h"

namespace ModDepreciationReport {
namespace {

// Must equal the number of titles in HeaderTexts. If it grows without a new entry in the widths
// array, C++ fills the missing width with 0.
constexpr int kColumns = 10;
constexpr Grid::Rgb kEvenRow = Grid::MakeRgb(249, 244, 251);

}  // namespace

std::optional<std::vector<Row>> Rows(int year, int period) {
  namespace Sql = ModDepreciation::Sql;
  // What each card had been charged before the period and what the period's run charged it: a
  // month closed without its run shows the cards due in it with nothing charged.
  const std::optional<DbParams> params = Sql::Params(year, period);
  if (!params) return std::nullopt;
  // The Value(r, n) calls below read these columns by position, so one added in the middle shifts
  // every later index. The cost is selected a second time, as whole cents, for the net value.
  const auto rows = Database::GetRecordset(
      QStringLiteral("SELECT due.GLI_GDZCId, due.GLI_GDZCName, due.GLI_RZYZ, due.GLI_YJJCZL, due.GLI_YJJCZ, "
                     "due.GLI_UseMonth, due.GLI_GDZCInDate, due.GLI_GDZCEndDate, due.cents, "
                     "due.taken, round(due.GLI_RZYZ * 100), due.inMonth, due.bookedMonth, due.k, "
                     "due.recordedMonth FROM ") +
          Sql::PeriodCards() + QStringLiteral(" AS due ORDER BY due.GLI_GDZCId"),
      *params);
  if (!rows) return std::nullopt;
  std::vector<Row> result;
  result.reserve(rows->RecordCount());
  for (int r = 0; r < rows->RecordCount(); ++r) {
    Row row;
    row.id = rows->Value(r, 0).ToString();
    row.name = rows->Value(r, 1).ToString();
    row.cost = Amount::Round(rows->Value(r, 2).ToDouble());
    row.rate = rows->Value(r, 3).ToString() + QLatin1Char('%');
    row.residual = Amount::Round(rows->Value(r, 4).ToDouble());
    row.life = rows->Value(r, 5).ToInt();
    row.inDate = rows->Value(r, 6).ToString();
    row.endDate = rows->Value(r, 7).ToString();
    // Both are counts of cents. With a cost of 12000.00, 30000 taken and 10000 charged, the net is
    // 1200000 - 30000 - 10000 = 1160000 cents, or 11600.00.
    const double charge = rows->Value(r, 8).ToDouble();
    const double taken = rows->Value(r, 9).ToDouble();
    row.charge = Amount::FromCents(charge);
    row.takenBefore = Amount::FromCents(taken);
    // In cents, so that the final month's net value is the residual exactly.
    row.net = Amount::FromCents(rows->Value(r, 10).ToDouble() - taken - charge);
    // Without a charge the note stays empty, and FillGrid shows the bare name.
    if (charge > 0) {
      row.catchUp = ModDepreciation::CatchUpNote(rows->Value(r, 11).ToInt(), rows->Value(r, 12).ToInt(),
                                                 rows->Value(r, 13).ToInt(), rows->Value(r, 14).ToInt());
    }
    result.push_back(row);
  }
  return result;
}

std::optional<std::vector<int>> ClosedPeriods() {
  // max() over an empty table gives one NULL row, so a missing balance arrives as no value and not
  // as a failed read.
  const std::optional<DbValue> highest = Database::GetValue(QStringLiteral("SELECT max(RST_Range) FROM TBL_Rest"));
  if (!highest) return std::nullopt;
  std::vector<int> periods;
  const std::optional<int> opening = Opening::OpeningPeriod();
  // No balance row at all: no period is closed.
  if (!highest->HasValue() || !opening) return periods;
  // With opening period 3 and highest 6 this yields 4, 5, 6; a highest at or below the opening
  // period yields an empty list. The cap keeps out balance periods above 12.
  for (int period = *opening + 1; period <= std::min(highest->ToInt(), 12); ++period) periods.push_back(period);
  return periods;
}

void SetupGrid(GridModel& grid) {
  grid.SetRowCount(0);
  grid.SetColumnCount(kColumns);
  grid.SetColumnHeaderRows(1);
  grid.SetHeaderTexts(1, HeaderTexts());
  // Wide enough for a full date, for amounts in the millions and for a name with the months its
  // charge catches up ("（含补提2009年2期至3期）").
  const double widths[kColumns] = {26, 10.5, 7, 9, 7.25, 10, 10, 9.75, 10.25, 10.5};
  for (int col = 1; col <= kColumns; ++col) grid.SetColumnWidth(col, widths[col - 1]);
  const Grid::NumberFormat amounts{2, -99999999.99, 99999999.99, true};
  // These are the columns FillGrid writes with SetNumber; the others are text, the life in months
  // included.
  for (const int col : {2, 4, 8, 9, 10}) grid.SetNumberCells(Grid::CellRange::Column(col), amounts);
  for (const int col : {3, 5, 6, 7}) grid.SetAlignment(Grid::CellRange::Column(col), Grid::HAlign::Center);
}

void FillGrid(const std::vector<Row>& rows, GridModel& grid) {
  // Restored at the end only if it was on, so a caller that has already suspended drawing keeps it
  // suspended.
  const bool drawing = grid.Redraw();
  grid.SetRedraw(false);
  const int count = static_cast<int>(rows.size());
  grid.SetRowCount(0);
  grid.SetRowCount(count);
  for (int r = 1; r <= count; ++r) {
    const Row& row = rows[static_cast<std::size_t>(r - 1)];
    grid.SetText(r, 1, row.name + row.catchUp);
    grid.SetNumber(r, 2, row.cost);
    grid.SetText(r, 3, row.rate);
    grid.SetNumber(r, 4, row.residual);
    grid.SetText(r, 5, QString::number(row.life));
    grid.SetText(r, 6, row.inDate);
    grid.SetText(r, 7, row.endDate);
    grid.SetNumber(r, 8, row.charge);
    grid.SetNumber(r, 9, row.takenBefore);
    grid.SetNumber(r, 10, row.net);
  }
  if (count > 0) {
    for (int r = 2; r <= count; r += 2) grid.SetBackColor(Grid::CellRange::Row(r), kEvenRow);
    // Ends at column 9, whose right edge is already the line before column 10.
    grid.SetBorder(Grid::CellRange::Block(1, 1, count, kColumns - 1), Grid::Edge::Left | Grid::Edge::Right,
                   Grid::BorderLine{Grid::LineStyle::Solid, 0});
    grid.SetLocked(Grid::CellRange::Block(1, 1, count, kColumns), true);
    grid.BlankZeroNumberCells();
  }
  if (drawing) grid.SetRedraw(true);
}

QStringList HeaderTexts() {
  return {QStringLiteral("资产名称"),   QStringLiteral("资产原值"),     QStringLiteral("残值率"),
          QStringLiteral("残值额"),     QStringLiteral("期限(月)"),     QStringLiteral("购入日期"),
          QStringLiteral("折旧截止日期"), QStringLiteral("本月折旧额"), QStringLiteral("已计提折旧"),
          QStringLiteral("期末净值")};
}

QStringList ExportHeader() {
  QString spec;
  // Built from HeaderTexts, so the workbook and the grid cannot show different titles.
  for (const QString& text : HeaderTexts()) spec += QStringLiteral("1:") + text + QLatin1Char(',');
  return {spec};
}

}  // namespace ModDepreciationReport
