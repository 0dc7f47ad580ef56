/*
 * Turns one account's stored opening and its voucher lines into a running quantity and amount
 * ledger, then writes that ledger into a grid. The build returns plain rows and touches no grid,
 * and the fill reads nothing but those rows. The grid setup has to run before the fill, which sets
 * the row count but relies on the columns, headings and number formats being there. Line figures
 * and the running balance come from the vouchers, month and year totals from the stored period
 * figures. Setup and fill have to agree on the columns: debit from 4, credit from 7, balance from
 * 11.
 */
#include "books/QuantityLedger.h"

#include "books/BookCells.h"
#include "books/LedgerLines.h"
#include "data/Amount.h"
#include "data/DamagedSet.h"
#include "report/GridModel.h"

namespace Books {
namespace {

constexpr int kQuantityLedgerColumns = 14;
// Columns count from 1, so the last column's number equals the column count; a column added behind
// it would part the two constants.
constexpr int kQuantityLedgerVoucherColumn = 14;


// A side of a line or a movement: the price only where both the amount and the quantity are there.
QuantityCells Movement(double quantity, double amount) {
  QuantityCells cells;
  cells.Quantity = ShownFigure(quantity);
  cells.Amount = ShownFigure(amount);
  // 1500 over 30 gives a price of 50, unrounded here. An amount of 0 with a quantity gives no
  // price rather than a price of 0.
  if (amount != 0 && quantity != 0) cells.Price = amount / quantity;
  return cells;
}

// The balance is shown on the side of its amount, the quantity following it.
void QuantityLedgerSetBalance(QuantityRow& row, double quantity, double amount) {
  const ShownBalance shown = Ledger::Shown(amount);
  row.Direction = shown.Direction;
  row.Balance = {};
  // Without a shown amount the row keeps no balance cells, even if a quantity remains; the
  // caller's running quantity still carries it on to the next line.
  if (!shown.Amount) return;
  // Flips a credit balance to positive figures: quantity -10 with amount -500 shows 10 at price
  // 50. A quantity on the opposite side stays visible as negative: 10 with -500 shows -10 at price
  // -50.
  const double sign = amount > 0 ? 1 : -1;
  row.Balance.Quantity = ShownFigure(sign * quantity);
  row.Balance.Amount = shown.Amount;
  if (quantity != 0) row.Balance.Price = amount / quantity;
}

QuantityRow QuantityLedgerSummaryRow(LedgerRowKind kind, const QString& date, const QuantityRow& above) {
  QuantityRow row;
  row.Kind = kind;
  row.Date = date;
  row.Explanation = LedgerRowLabel(kind);
  // A total row moves nothing itself, so it repeats the balance reached on the row above. Its
  // MasterId stays 0, which keeps a voucher id out of its grid row.
  row.Direction = above.Direction;
  row.Balance = above.Balance;
  return row;
}

void QuantityLedgerAppendMonthTotals(std::vector<QuantityRow>& rows, const Ledger::AccountRest& rest, int year,
                                     int month) {
  // The totals are taken from the stored figures, not added up from the lines, so a month for
  // which none are found gets neither total row.
  const Ledger::RestFigures* closed = Ledger::ClosedMonth(rest, month);
  if (!closed) return;
  const QString date = MonthEnd(year, month).toString(Qt::ISODate);
  // `rows.back()` needs at least one row; the opening row, pushed before the first call,
  // guarantees it.
  QuantityRow period = QuantityLedgerSummaryRow(LedgerRowKind::PeriodTotal, date, rows.back());
  period.Debit = Movement(closed->QuantityDebitBQ, closed->DebitBQ);
  period.Credit = Movement(closed->QuantityCreditBQ, closed->CreditBQ);
  rows.push_back(period);
  const Ledger::RestFigures ytd = Ledger::YearToDate(rest, month);
  // The row above is now the period total, which carries the same balance, so both total rows end
  // on the month's last line balance.
  QuantityRow yearRow = QuantityLedgerSummaryRow(LedgerRowKind::YearTotal, date, rows.back());
  yearRow.Debit = Movement(ytd.QuantityDebitBQ, ytd.DebitBQ);
  yearRow.Credit = Movement(ytd.QuantityCreditBQ, ytd.CreditBQ);
  rows.push_back(yearRow);
}

std::optional<QuantityLedger> BuildQuantityLedgerRead(const LedgerRequest& request) {
  const Ledger::Span span = Ledger::MakeSpan(request);
  const auto rest = Ledger::ReadRest(request.Code, request.startMonth);
  if (!rest) return std::nullopt;
  Ledger::NameCache names;
  // The exact match leaves out sub-account lines, which would otherwise enter this account's
  // running balance.
  const auto lines = Ledger::ReadAccountLines(span, request.Code, Ledger::CodeMatch::Exact, names);
  if (!lines) return std::nullopt;

  QuantityLedger ledger;
  ledger.Code = request.Code;
  // Both running figures are signed, debit minus credit: a credit opening of 500 starts as -500,
  // and the side is chosen only when a row is shown.
  double quantity = rest->Opening.QuantityDebitQM - rest->Opening.QuantityCreditQM;
  double amount = rest->Opening.DebitQM - rest->Opening.CreditQM;
  QuantityRow opening;
  opening.Kind = LedgerRowKind::Opening;
  opening.Date = QDate(span.Year, request.startMonth, 1).toString(Qt::ISODate);
  opening.Explanation = LedgerRowLabel(opening.Kind);
  QuantityLedgerSetBalance(opening, quantity, amount);
  ledger.Rows.push_back(opening);

  // 0 means no line has been read yet, so the first line closes no month.
  int month = 0;
  for (const Ledger::AccountLine& line : *lines) {
    const int lineMonth = line.Date.mid(5, 2).toInt();
    // A change of month puts the finished month's totals before the new line is added, so the
    // lines have to arrive in date order. "2024-03-15" gives month 3 from the two characters at
    // offset 5.
    if (month != 0 && lineMonth != month) QuantityLedgerAppendMonthTotals(ledger.Rows, *rest, span.Year, month);
    month = lineMonth;
    const Ledger::VoucherLine& l = line.Line;
    QuantityRow row;
    row.Date = line.Date;
    row.VoucherText = line.VoucherText;
    row.Explanation = l.Explanation;
    row.Debit = Movement(l.QuantityDebit, l.Debit);
    row.Credit = Movement(l.QuantityCredit, l.Credit);
    // Quantities enter the balance at two places, and the balance is kept at two places.
    quantity = Amount::Round(quantity + Amount::Round(l.QuantityDebit) - Amount::Round(l.QuantityCredit));
    // Rounding after each line keeps binary remainders from building up, so a balance that cancels
    // out ends at 0 and not at a tiny amount on one side.
    amount = Amount::Round(amount + l.Debit - l.Credit);
    QuantityLedgerSetBalance(row, quantity, amount);
    row.MasterId = line.MasterId;
    ledger.Rows.push_back(row);
  }
  // The loop closes a month only when a later one begins, so the last month is closed here; an
  // account without lines keeps just its opening row.
  if (month != 0) QuantityLedgerAppendMonthTotals(ledger.Rows, *rest, span.Year, month);
  ledger.QuantityClosing = quantity;
  ledger.AmountClosing = amount;
  std::vector<QString> dates;
  dates.reserve(ledger.Rows.size());
  // One date per row, totals included, so that an index into `dates` is also an index into the
  // rows.
  for (const QuantityRow& row : ledger.Rows) dates.push_back(row.Date);
  ledger.Position = Ledger::PositionOf(span, request.SelectedDate, dates);
  return ledger;
}

}  // namespace

std::optional<QuantityLedger> BuildQuantityLedger(const LedgerRequest& request) {
  return ModCommon::ReadUndamaged([&request] { return BuildQuantityLedgerRead(request); });
}

void SetupQuantityGrid(GridModel& grid) {
  grid.SetRowCount(0);
  grid.SetColumnCount(kQuantityLedgerColumns);
  grid.SetColumnHeaderRows(2);
  const QString q = QStringLiteral("数量");
  const QString p = QStringLiteral("单价");
  const QString a = QStringLiteral("金额");
  grid.SetHeaderTexts(1, {QStringLiteral("日期"), QStringLiteral("凭证字号"), QStringLiteral("摘要"),
                          QStringLiteral("借方 （收）"), QString(), QString(), QStringLiteral("贷方 （付）"), QString(),
                          QString(), QStringLiteral("借贷"), QStringLiteral("余 （结存）"), QString(), QString(),
                          QStringLiteral("BillID")});
  grid.SetHeaderTexts(2, {QString(), QString(), QString(), q, p, a, q, p, a, QString(), q, p, a, QString()});
  // Columns without sub-headings span both header rows; the three groups below span three columns
  // each, over 数量, 单价 and 金额.
  for (const int c : {1, 2, 3, 10, 14}) grid.AddHeaderSpan(1, c, 2, 1);
  for (const int c : {4, 7, 11}) grid.AddHeaderSpan(1, c, 1, 3);
  // The direction column is wide enough for its heading 借贷.
  const double widths[kQuantityLedgerColumns] = {9.37, 9.37,  26.87, 6.62, 8.12, 10.12, 6.75,
                                                 8.5,  10.37, 3.0,   6.75, 8.5,  10.62, 0};
  for (int c = 1; c <= kQuantityLedgerColumns; ++c) grid.SetColumnWidth(c, widths[c - 1]);
  const Grid::NumberFormat number{2, -99999999999.99, 99999999999.99, true};
  grid.SetNumberCells(Grid::CellRange::Columns(4, 9), number);
  grid.SetNumberCells(Grid::CellRange::Columns(11, 13), number);
  grid.SetColumnHidden(kQuantityLedgerVoucherColumn, true);
}

void FillQuantityGrid(const QuantityLedger& ledger, GridModel& grid) {
  grid.SetRedraw(false);
  const int count = static_cast<int>(ledger.Rows.size());
  grid.SetRowCount(count);
  grid.SetColumnHidden(kQuantityLedgerVoucherColumn, true);
  // `first` is the quantity's column, with price and amount in the next two: the debit side from 4
  // fills 4, 5 and 6. An absent figure writes nothing to its cell.
  const auto cells = [&grid](int r, int first, const QuantityCells& c) {
    if (c.Quantity) grid.SetNumber(r, first, *c.Quantity);
    if (c.Price) grid.SetNumber(r, first + 1, *c.Price);
    if (c.Amount) grid.SetNumber(r, first + 2, *c.Amount);
  };
  for (int r = 1; r <= count; ++r) {
    // Grid rows count from 1, the vector from 0.
    const QuantityRow& row = ledger.Rows[static_cast<size_t>(r - 1)];
    grid.SetText(r, 1, row.Date);
    grid.SetText(r, 2, row.VoucherText);
    grid.SetText(r, 3, row.Explanation);
    cells(r, 4, row.Debit);
    cells(r, 7, row.Credit);
    grid.SetText(r, 10, row.Direction);
    cells(r, 11, row.Balance);
    // The opening row's id cell holds a blank, total rows nothing: neither opens a voucher.
    if (row.MasterId != 0)
      grid.SetText(r, kQuantityLedgerVoucherColumn, QString::number(row.MasterId));
    else if (row.Kind == LedgerRowKind::Opening)
      grid.SetText(r, kQuantityLedgerVoucherColumn, QStringLiteral(" "));
    if (row.Kind != LedgerRowKind::Line) grid.SetAlignment(Grid::CellRange::Block(r, 3, r, 3), Grid::HAlign::Center);
    if (r % 2 == 0) grid.SetBackColor(Grid::CellRange::Block(r, 1, r, 13), kEvenRowBack);
    grid.SetBorder(Grid::CellRange::Block(r, 1, r, row.Kind == LedgerRowKind::Opening ? 13 : 12),
                   Grid::Edge::Left | Grid::Edge::Right, Grid::BorderLine{Grid::LineStyle::Solid, 0});
  }
  // Without rows the block would run from row 1 to row 0, hence the test.
  if (count > 0) grid.SetLocked(Grid::CellRange::Block(1, 1, count, 13), true);
  grid.BlankZeroNumberCells();
  // Drawing was switched off at the top, so a return added before this line would leave the grid
  // frozen.
  grid.SetRedraw(true);
}

QStringList QuantityExportHeader() {
  // Empty fields hold the places of grouped columns, so the second line's three leading commas put
  // the first 数量 under 借方.
  return {QStringLiteral("R1:日期,R1:凭证字号,R1:摘要,C2:借方(收),,,C2:贷方(付),,,R1:借贷,C2:余(结存),,,"),
          QStringLiteral(",,,1:数量,1:单价,1:金额,1:数量,1:单价,1:金额,,1:数量,1:单价,1:金额")};
}

}  // namespace Books
