/*
 * Builds the ledger of one account in foreign and base currency and shows it in a grid. The
 * opening balance is read first, then the vouchers are walked once while two signed running
 * balances, debit positive, move with each listed line. Day totals are summed from the voucher
 * lines, whereas month and year totals come from the stored balances and appear only for closed
 * months. The build relies on vouchers arriving grouped by date, because a day or month ends where
 * the next voucher's date differs. The grid must be set up before it is filled.
 */
#include "books/CurrencyLedger.h"

#include "books/BookCells.h"
#include "books/DetailLedger.h"
#include "books/LedgerLines.h"
#include "data/Amount.h"
#include "data/DamagedSet.h"
#include "report/GridModel.h"

namespace Books {
namespace {

constexpr int kCurrencyLedgerColumns = 13;
// Hidden column that carries the voucher id of a line, so a grid row can be traced back to its
// voucher.
constexpr int kVoucherColumn = 13;
constexpr int kDirectionColumn = 10;
// The direction column is two characters wide: its one word ("借", "贷", "平") is written this
// much smaller than the grid's text so that it shows whole between the cell's margins.
constexpr double kDirectionPoints = 7.5;


// The base balance alone decides the direction, and the foreign figure is turned by the same sign.
// With base -700 and foreign -100 the row shows a credit of 700 and 100; with base 700 and foreign
// -100 the foreign figure stays negative on the debit side. When the base balance has no amount to
// show, the foreign one is left blank too.
void SetBalance(CurrencyRow& row, double foreign, double base) {
  const ShownBalance shown = Ledger::Shown(base);
  row.Direction = shown.Direction;
  row.BaseBalance = shown.Amount;
  if (shown.Amount) row.ForeignBalance = ShownFigure(base > 0 ? foreign : -foreign);
}

// A totals row moves nothing, so it repeats the balance of the row above it. The movement columns
// stay empty until SetMovement fills them.
CurrencyRow SummaryRow(LedgerRowKind kind, const QString& date, const CurrencyRow& above) {
  CurrencyRow row;
  row.Kind = kind;
  row.Date = date;
  row.Explanation = LedgerRowLabel(kind);
  row.Direction = above.Direction;
  row.ForeignBalance = above.ForeignBalance;
  row.BaseBalance = above.BaseBalance;
  return row;
}

void SetMovement(CurrencyRow& row, double foreignDebit, double baseDebit, double foreignCredit, double baseCredit) {
  row.ForeignDebit = ShownFigure(foreignDebit);
  row.BaseDebit = ShownFigure(baseDebit);
  row.ForeignCredit = ShownFigure(foreignCredit);
  row.BaseCredit = ShownFigure(baseCredit);
}

// Needs at least one row in the list, since the balance is taken from the last one. The caller has
// just appended the day's total, which meets this.
void AppendMonthTotals(std::vector<CurrencyRow>& rows, const Ledger::AccountRest& rest, int year, int month) {
  const Ledger::RestFigures* closed = Ledger::ClosedMonth(rest, month);
  // A month without closed figures gets neither row, as both take their movement from the stored
  // balances.
  if (!closed) return;
  const QString date = MonthEnd(year, month).toString(Qt::ISODate);
  CurrencyRow period = SummaryRow(LedgerRowKind::PeriodTotal, date, rows.back());
  SetMovement(period, closed->CurrencyDebitBQ, closed->DebitBQ, closed->CurrencyCreditBQ, closed->CreditBQ);
  rows.push_back(period);
  const Ledger::RestFigures ytd = Ledger::YearToDate(rest, month);
  // The last row is now the period total just added, which carries the same balance on to the year
  // total.
  CurrencyRow yearRow = SummaryRow(LedgerRowKind::YearTotal, date, rows.back());
  SetMovement(yearRow, ytd.CurrencyDebitBQ, ytd.DebitBQ, ytd.CurrencyCreditBQ, ytd.CreditBQ);
  rows.push_back(yearRow);
}

std::optional<CurrencyLedger> BuildCurrencyLedgerRead(const LedgerRequest& request) {
  const Ledger::Span span = Ledger::MakeSpan(request);
  const auto rest = Ledger::ReadRest(request.Code, request.startMonth);
  if (!rest) return std::nullopt;
  // One cache serves both the voucher read and the counter-account texts below.
  Ledger::NameCache names;
  const auto read = Ledger::ReadAccountVouchers(span, request.Code, Ledger::CodeMatch::Exact, names);
  if (!read) return std::nullopt;
  const std::vector<Ledger::LedgerVoucher>& vouchers = *read;

  CurrencyLedger ledger;
  ledger.Code = request.Code;
  // Debit less credit, so a credit opening starts negative and one signed number is enough from
  // here on.
  double foreign = rest->Opening.CurrencyDebitQM - rest->Opening.CurrencyCreditQM;
  double base = rest->Opening.DebitQM - rest->Opening.CreditQM;
  CurrencyRow opening;
  opening.Kind = LedgerRowKind::Opening;
  opening.Date = QDate(span.Year, request.startMonth, 1).toString(Qt::ISODate);
  opening.Explanation = LedgerRowLabel(opening.Kind);
  SetBalance(opening, foreign, base);
  ledger.Rows.push_back(opening);

  double day[4] = {0, 0, 0, 0};  // foreign debit, base debit, foreign credit, base credit
  for (size_t v = 0; v < vouchers.size(); ++v) {
    const Ledger::LedgerVoucher& voucher = vouchers[v];
    // Within a voucher the account's debit lines are listed before its credit lines, whatever
    // order they were entered in.
    for (const bool debitSide : {true, false}) {
      QString counter;
      // The counter text depends only on the voucher and the side, so it is built at the first
      // matching line and reused for the others; a side without such a line never builds it.
      bool counterBuilt = false;
      for (const Ledger::VoucherLine& line : voucher.Lines) {
        const double amount = debitSide ? line.Debit : line.Credit;
        // Skipping a zero amount keeps a line with only a debit from being listed again in the
        // credit pass.
        if (amount == 0 || !Ledger::Matches(line.Code, request.Code, Ledger::CodeMatch::Exact)) continue;
        if (!counterBuilt) {
          counter = Ledger::CounterText(voucher, !debitSide, names);
          counterBuilt = true;
        }
        const double foreignAmount = debitSide ? line.CurrencyDebit : line.CurrencyCredit;
        CurrencyRow row;
        row.Date = voucher.Date;
        row.VoucherText = voucher.VoucherText;
        row.Explanation = line.Explanation;
        row.Counter = counter;
        // The rate is worked out from the two amounts: 1000 over 144 gives 6.9444. A line without
        // a foreign amount has no rate, and the test also prevents a division by zero.
        if (foreignAmount != 0) row.Rate = Amount::Round(amount / foreignAmount, 4);
        if (debitSide) {
          row.ForeignDebit = ShownFigure(foreignAmount);
          row.BaseDebit = amount;
          foreign += foreignAmount;
          base += amount;
        } else {
          row.ForeignCredit = ShownFigure(foreignAmount);
          row.BaseCredit = amount;
          foreign -= foreignAmount;
          base -= amount;
        }
        // Must follow the update of both balances, so that the row shows the balance after its own
        // line.
        SetBalance(row, foreign, base);
        row.MasterId = voucher.Id;
        ledger.Rows.push_back(row);
      }
    }
    // The day's totals count every line of the account, as the movement in the books does.
    for (const Ledger::VoucherLine& line : voucher.Lines) {
      if (!Ledger::Matches(line.Code, request.Code, Ledger::CodeMatch::Exact)) continue;
      day[0] += line.CurrencyDebit;
      day[1] += line.Debit;
      day[2] += line.CurrencyCredit;
      day[3] += line.Credit;
    }
    // The size test comes first, as it keeps the look at the next voucher inside the list.
    const bool lastOfDay = v + 1 == vouchers.size() || vouchers[v + 1].Date != voucher.Date;
    if (!lastOfDay) continue;
    // Placed before any month totals, which take over its balance.
    CurrencyRow dayRow = SummaryRow(LedgerRowKind::DayTotal, voucher.Date, ledger.Rows.back());
    SetMovement(dayRow, day[0], day[1], day[2], day[3]);
    ledger.Rows.push_back(dayRow);
    std::fill(std::begin(day), std::end(day), 0.0);
    // Characters 5 and 6 of an ISO date are the month: 2009-03-15 gives 3.
    const int month = voucher.Date.mid(5, 2).toInt();
    const bool lastOfMonth = v + 1 == vouchers.size() || vouchers[v + 1].Date.mid(5, 2).toInt() != month;
    // Reached only at a month's last voucher, so a month without vouchers gets no totals rows even
    // when it is closed.
    if (lastOfMonth) AppendMonthTotals(ledger.Rows, *rest, span.Year, month);
  }
  // The closings keep their sign, negative for credit, unlike the figures shown in the rows.
  ledger.ForeignClosing = foreign;
  ledger.BaseClosing = base;
  std::vector<QString> dates;
  dates.reserve(ledger.Rows.size());
  // One date per row in the same order, so a place in this list is also a place in Rows. It is
  // collected last, when no more rows will be added.
  for (const CurrencyRow& row : ledger.Rows) dates.push_back(row.Date);
  ledger.Position = Ledger::PositionOf(span, request.SelectedDate, dates);
  return ledger;
}

}  // namespace

std::optional<CurrencyLedger> BuildCurrencyLedger(const LedgerRequest& request) {
  // The whole build runs inside the guarded read, so the balances and the vouchers both come under
  // its damage check.
  return ModCommon::ReadUndamaged([&request] { return BuildCurrencyLedgerRead(request); });
}

void SetupCurrencyGrid(GridModel& grid) {
  grid.SetRowCount(0);
  grid.SetColumnCount(kCurrencyLedgerColumns);
  grid.SetColumnHeaderRows(2);
  const QString foreign = QStringLiteral("原币");
  const QString base = QStringLiteral("本位币");
  grid.SetHeaderTexts(1, {QStringLiteral("日期"), QStringLiteral("凭证字号"), QStringLiteral("摘要"),
                          QStringLiteral("对方科目"), QStringLiteral("汇率"), QStringLiteral("借方金额"), QString(),
                          QStringLiteral("贷方金额"), QString(), QStringLiteral("余额"), QString(), QString(), QString()});
  grid.SetHeaderTexts(2, {QString(), QString(), QString(), QString(), QString(), foreign, base, foreign, base, foreign,
                          QString(), base, QString()});
  for (int c = 1; c <= 5; ++c) grid.AddHeaderSpan(1, c, 2, 1);
  grid.AddHeaderSpan(1, 6, 1, 2);
  grid.AddHeaderSpan(1, 8, 1, 2);
  grid.AddHeaderSpan(1, 10, 1, 3);
  // In the second header row the foreign heading covers both the narrow direction column and the
  // foreign balance beside it.
  grid.AddHeaderSpan(2, 10, 1, 2);
  // The date column is wide enough for the whole ISO date.
  const double widths[kCurrencyLedgerColumns] = {9.37,  6.87,  15.12, 20.87, 6.0,   11.0, 10.87,
                                                 10.62, 10.62, 2.0,   10.75, 10.87, 0};
  for (int c = 1; c <= kCurrencyLedgerColumns; ++c) grid.SetColumnWidth(c, widths[c - 1]);
  grid.SetFont(Grid::CellRange::Column(kDirectionColumn), Grid::FontSpec{QString(), kDirectionPoints});
  // Four decimals match the rounding of the rate in the build.
  grid.SetNumberCells(Grid::CellRange::Column(5), Grid::NumberFormat{4, -99999999.9999, 99999999.9999, true});
  const Grid::NumberFormat money{2, -99999999.99, 99999999.99, true};
  grid.SetNumberCells(Grid::CellRange::Columns(6, 9), money);
  // Column 10 is left out of both money ranges because it holds the direction word.
  grid.SetNumberCells(Grid::CellRange::Columns(11, 12), money);
  grid.SetColumnHidden(kVoucherColumn, true);
}

void FillCurrencyGrid(const CurrencyLedger& ledger, GridModel& grid) {
  grid.SetRedraw(false);
  const int count = static_cast<int>(ledger.Rows.size());
  grid.SetRowCount(count);
  grid.SetColumnHidden(kVoucherColumn, true);
  const auto number = [&grid](int r, int c, const std::optional<double>& v) {
    // An absent figure leaves its cell untouched instead of writing a zero.
    if (v) grid.SetNumber(r, c, *v);
  };
  for (int r = 1; r <= count; ++r) {
    const CurrencyRow& row = ledger.Rows[static_cast<size_t>(r - 1)];
    grid.SetText(r, 1, row.Date);
    grid.SetText(r, 2, row.VoucherText);
    grid.SetText(r, 3, row.Explanation);
    grid.SetText(r, 4, row.Counter);
    number(r, 5, row.Rate);
    number(r, 6, row.ForeignDebit);
    number(r, 7, row.BaseDebit);
    number(r, 8, row.ForeignCredit);
    number(r, 9, row.BaseCredit);
    grid.SetText(r, kDirectionColumn, row.Direction);
    number(r, 11, row.ForeignBalance);
    number(r, 12, row.BaseBalance);
    // Only voucher lines are given an id by the build; opening and totals rows leave the hidden
    // cell empty.
    if (row.MasterId != 0) grid.SetText(r, kVoucherColumn, QString::number(row.MasterId));
    if (row.Kind != LedgerRowKind::Line) grid.SetAlignment(Grid::CellRange::Block(r, 3, r, 3), Grid::HAlign::Center);
    // Shading stops at column 12, the last visible one.
    if (r % 2 == 0) grid.SetBackColor(Grid::CellRange::Block(r, 1, r, 12), kEvenRowBack);
  }
  // Without rows the block would run from row 1 to row 0.
  if (count > 0) {
    grid.SetLocked(Grid::CellRange::Block(1, 1, count, 12), true);
    grid.SetBorder(Grid::CellRange::Block(1, 1, count, 11), Grid::Edge::Left | Grid::Edge::Right,
                   Grid::BorderLine{Grid::LineStyle::Solid, 0});
  }
  grid.BlankZeroNumberCells();
  grid.SetRedraw(true);
}

QString CurrencyAccountCaption(const QString& code) { return LedgerAccountCaption(code); }

QStringList CurrencyExportHeader() {
  // Twelve fields per string, as the hidden voucher column is not exported. The direction column
  // has its own empty field in the second row, so the foreign heading stands over the amount
  // alone.
  return {QStringLiteral("R1:日期,R1:凭证字号,R1:摘要,R1:对方科目,R1:汇率,C1:借方金额,,C1:贷方金额,,C2:余额,,"),
          QStringLiteral(",,,,,1:原币,1:本位币,1:原币,1:本位币,,1:原币,1:本位币")};
}

}  // namespace Books
