/*
 * Builds the month ledger, holds the row steps the day journal also uses, and puts either kind of
 * ledger into a grid. Loading picks the builder by the account code, then clears and fills the
 * grid, or reports the failure and leaves the grid empty. In both builders the opening row comes
 * first, lines and totals follow in order, and finishing runs last because it needs the complete
 * row list. The grid has to be set up before it is filled.
 */
#include "books/DetailLedger.h"

#include "accounts/AccountLookups.h"
#include "books/BookCells.h"
#include "books/DayJournal.h"
#include "books/DetailBuild.h"
#include "books/LedgerLines.h"
#include "data/DamagedSet.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "report/GridModel.h"

namespace Books {
namespace {

constexpr int kDetailLedgerColumns = 9;


}  // namespace

namespace Ledger {

// Dated the first day of the start month: month 4 of 2024 gives "2024-04-01". `net` is debit minus
// credit.
DetailRow OpeningRow(const Span& span, int startMonth, double net) {
  DetailRow row;
  row.Kind = LedgerRowKind::Opening;
  row.Date = QDate(span.Year, startMonth, 1).toString(Qt::ISODate);
  row.Explanation = LedgerRowLabel(LedgerRowKind::Opening);
  row.Balance = Shown(net);
  return row;
}

// Takes the balance from the last row present, so the month's own rows must already be in and
// `rows` must not be empty; the builders' opening row sees to that. A month that ClosedMonth does
// not find adds nothing.
void AppendMonthTotals(std::vector<DetailRow>& rows, const AccountRest& rest, int year, int month) {
  const RestFigures* closed = ClosedMonth(rest, month);
  if (!closed) return;
  const RestFigures ytd = YearToDate(rest, month);
  // Copied by value, since the push_back below may move the rows in memory.
  const ShownBalance last = rows.back().Balance;
  const QString date = MonthEnd(year, month).toString(Qt::ISODate);
  DetailRow period;
  period.Kind = LedgerRowKind::PeriodTotal;
  period.Date = date;
  period.Explanation = LedgerRowLabel(period.Kind);
  period.Debit = ShownFigure(closed->DebitBQ);
  period.Credit = ShownFigure(closed->CreditBQ);
  period.Balance = last;
  rows.push_back(period);
  // Starts as a copy to keep the date and balance; the kind, label and two figures are then
  // replaced.
  DetailRow year_ = period;
  year_.Kind = LedgerRowKind::YearTotal;
  year_.Explanation = LedgerRowLabel(year_.Kind);
  year_.Debit = ShownFigure(ytd.DebitBQ);
  year_.Credit = ShownFigure(ytd.CreditBQ);
  rows.push_back(year_);
}

// Collects one date per row, in row order, for PositionOf. A row added afterwards would keep the
// default height and be unknown to the position.
void Finish(DetailLedger& ledger, const Span& span, const LedgerRequest& request) {
  std::vector<QString> dates;
  dates.reserve(ledger.Rows.size());
  for (DetailRow& row : ledger.Rows) {
    dates.push_back(row.Date);
    row.Height = LedgerRowHeight(row.Kind == LedgerRowKind::Line ? row.Explanation : QString(), row.Counter);
  }
  ledger.Position = PositionOf(span, request.SelectedDate, dates);
}

}  // namespace Ledger

// A prefix test, so sub-accounts such as "100201" count too, while "1003" does not.
bool IsCashOrBankCode(const QString& code) {
  return code.startsWith(QLatin1String("1001")) || code.startsWith(QLatin1String("1002"));
}

// Each row's balance is the opening net plus every line so far: an opening of 100, a debit of 50
// and a credit of 30 show 150 and then 120.
std::optional<DetailLedger> BuildMonthDetail(const LedgerRequest& request) {
  const Ledger::Span span = Ledger::MakeSpan(request);
  const auto rest = Ledger::ReadRest(request.Code, request.startMonth);
  if (!rest) return std::nullopt;
  Ledger::NameCache names;
  const auto lines = Ledger::ReadAccountLines(span, request.Code, Ledger::CodeMatch::Under, names);
  if (!lines) return std::nullopt;
  DetailLedger ledger;
  ledger.Code = request.Code;
  double net = rest->Opening.DebitQM - rest->Opening.CreditQM;
  ledger.Rows.push_back(Ledger::OpeningRow(span, request.startMonth, net));
  int month = 0;
  for (const Ledger::AccountLine& line : *lines) {
    const int lineMonth = line.Date.mid(5, 2).toInt();
    // A month's totals are written when the first line of another month arrives; 0 means no line
    // seen yet. Lines in months 1, 1 and 3 put January's totals before the March line and March's
    // after the loop.
    if (month != 0 && lineMonth != month) Ledger::AppendMonthTotals(ledger.Rows, *rest, span.Year, month);
    month = lineMonth;
    DetailRow row;
    row.Date = line.Date;
    row.VoucherText = line.VoucherText;
    row.Explanation = line.Line.Explanation;
    row.Debit = ShownFigure(line.Line.Debit);
    row.Credit = ShownFigure(line.Line.Credit);
    net += line.Line.Debit - line.Line.Credit;
    row.Balance = Ledger::Shown(net);
    row.MasterId = line.MasterId;
    ledger.Rows.push_back(row);
  }
  if (month != 0) Ledger::AppendMonthTotals(ledger.Rows, *rest, span.Year, month);
  ledger.Closing = net;
  Ledger::Finish(ledger, span, request);
  return ledger;
}

void SetupDetailGrid(GridModel& grid) {
  grid.SetRowCount(0);
  grid.SetColumnCount(kDetailLedgerColumns);
  grid.SetColumnHeaderRows(1);
  grid.SetHeaderTexts(1, {QStringLiteral("日期"), QStringLiteral("凭证字号"), QStringLiteral("摘要"),
                          QStringLiteral("对方科目"), QStringLiteral("借方金额"), QStringLiteral("贷方金额"),
                          QStringLiteral("余额"), QString(), QString()});
  grid.AddHeaderSpan(1, 7, 1, 2);
  const double widths[kDetailLedgerColumns] = {10, 9, 24, 30, 13, 13, 2.5, 13, 8};
  for (int c = 1; c <= kDetailLedgerColumns; ++c) grid.SetColumnWidth(c, widths[c - 1]);
  grid.SetNumberCells(Grid::CellRange::Columns(5, 6), Grid::NumberFormat{2, -99999999999.99, 99999999999.99, true});
  grid.SetNumberCells(Grid::CellRange::Columns(8, 8), Grid::NumberFormat{2, -99999999999.99, 99999999999.99, true});
  grid.SetColumnHidden(9, true);
}

// Grid rows count from 1, ledger rows from 0. With `firstRow` 5 and three ledger rows, the grid is
// sized to seven rows, rows 5 to 7 are written, and 8 is returned, ready to be the `firstRow` of a
// next ledger.
int FillDetailGrid(const DetailLedger& ledger, GridModel& grid, int firstRow) {
  grid.SetRedraw(false);
  const int count = static_cast<int>(ledger.Rows.size());
  grid.SetRowCount(firstRow - 1 + count);
  grid.SetColumnHidden(4, !ledger.DayJournal);
  grid.SetColumnHidden(9, true);
  for (int i = 0; i < count; ++i) {
    const DetailRow& row = ledger.Rows[static_cast<size_t>(i)];
    const int r = firstRow + i;
    grid.SetText(r, 1, row.Date);
    grid.SetText(r, 2, row.VoucherText);
    grid.SetText(r, 3, row.Explanation);
    grid.SetText(r, 4, row.Counter);
    if (row.Debit) grid.SetNumber(r, 5, *row.Debit);
    if (row.Credit) grid.SetNumber(r, 6, *row.Credit);
    grid.SetText(r, 7, row.Balance.Direction);
    if (row.Balance.Amount) grid.SetNumber(r, 8, *row.Balance.Amount);
    if (row.MasterId != 0) grid.SetText(r, 9, QString::number(row.MasterId));
    if (row.Kind != LedgerRowKind::Line) grid.SetAlignment(Grid::CellRange::Block(r, 3, r, 3), Grid::HAlign::Center);
    // Every row's rank counts from the ledger's own first row, so a printed ledger keeps its shading.
    if ((i + 1) % 2 == 0) grid.SetBackColor(Grid::CellRange::Block(r, 1, r, 8), kEvenRowBack);
    grid.SetRowHeight(r, row.Height);
  }
  // Without rows the blocks below would end before their first row.
  if (count > 0) {
    const int last = firstRow + count - 1;
    grid.SetLocked(Grid::CellRange::Block(firstRow, 1, last, 8), true);
    grid.SetBorder(Grid::CellRange::Block(firstRow, 1, last, 7), Grid::Edge::Left | Grid::Edge::Right,
                   Grid::BorderLine{Grid::LineStyle::Solid, 0});
    grid.SetMultiLine(Grid::CellRange::Block(firstRow, 3, last, 4), true);
  }
  grid.BlankZeroNumberCells();
  grid.SetRedraw(true);
  return firstRow + count;
}

// A ledger that was built is still discarded when damage was met. `built` may be null; it receives
// a copy on success and is left as it was on failure.
bool LoadDetailLedger(const LedgerRequest& request, GridModel& grid, DetailLedger* built) {
  Database::ClearFailure();
  const auto ledger = IsCashOrBankCode(request.Code) ? BuildDayJournal(request) : BuildMonthDetail(request);
  // A question about the set that met the damaged year was told, and its default answer is no
  // ground for a ledger.
  if (!ledger || ModCommon::MetDamage()) {
    ModLog::WriteErrorLog(QStringLiteral("明细账\t") + Database::LastError());
    ModCommon::ShowInternalError(QStringLiteral("明细账"));
    grid.SetRowCount(0);
    grid.SetRedraw(true);
    return false;
  }
  // The old rows go first because the fill skips cells without a value, where earlier figures
  // could otherwise stay.
  grid.SetRowCount(0);
  FillDetailGrid(*ledger, grid);
  if (built) *built = *ledger;
  return true;
}

QString LedgerAccountCaption(const QString& code) {
  return QStringLiteral("科目名称：（") + code + QStringLiteral("）") + ModAccount::GetAccountFullName(code).trimmed();
}

QStringList DetailExportHeader() {
  return {QStringLiteral("1:日期,1:凭证字号,1:摘要,1:对方科目,1:借方金额,1:贷方金额,C1:余额,")};
}

}  // namespace Books
