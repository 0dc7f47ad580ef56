/*
 * Builds the rows of a day journal by walking the account's vouchers once in date order. A net
 * balance, debit minus credit, starts from the opening figures and is carried through every line,
 * while two day sums grow beside it and restart at zero after each day. The reader supplies whole
 * vouchers, so the counter accounts come from the same data. Month totals and finishing are the
 * steps shared with the month ledger.
 */
#include "books/DayJournal.h"

#include "books/BookCells.h"
#include "books/DetailBuild.h"
#include "books/LedgerLines.h"

namespace Books {

std::optional<DetailLedger> BuildDayJournal(const LedgerRequest& request) {
  const Ledger::Span span = Ledger::MakeSpan(request);
  const auto rest = Ledger::ReadRest(request.Code, request.startMonth);
  if (!rest) return std::nullopt;
  Ledger::NameCache names;
  const auto read = Ledger::ReadAccountVouchers(span, request.Code, Ledger::CodeMatch::Under, names);
  if (!read) return std::nullopt;
  const std::vector<Ledger::LedgerVoucher>& vouchers = *read;

  DetailLedger ledger;
  ledger.Code = request.Code;
  ledger.DayJournal = true;
  double net = rest->Opening.DebitQM - rest->Opening.CreditQM;
  ledger.Rows.push_back(Ledger::OpeningRow(span, request.startMonth, net));
  double dayDebit = 0;
  double dayCredit = 0;
  for (size_t v = 0; v < vouchers.size(); ++v) {
    const Ledger::LedgerVoucher& voucher = vouchers[v];
    for (const bool debitSide : {true, false}) {
      QString counter;
      bool counterBuilt = false;
      for (const Ledger::VoucherLine& line : voucher.Lines) {
        const double amount = debitSide ? line.Debit : line.Credit;
        // The voucher also holds the lines of other accounts, needed for the counter text, so the
        // account's own lines are picked out again here.
        if (amount == 0 || !Ledger::Matches(line.Code, request.Code, Ledger::CodeMatch::Under)) continue;
        if (!counterBuilt) {
          counter = Ledger::CounterText(voucher, !debitSide, names);
          counterBuilt = true;
        }
        DetailRow row;
        row.Date = voucher.Date;
        row.VoucherText = voucher.VoucherText;
        row.Explanation = line.Explanation;
        row.Counter = counter;
        if (debitSide) {
          row.Debit = amount;
          net += amount;
          dayDebit += amount;
        } else {
          row.Credit = amount;
          net -= amount;
          dayCredit += amount;
        }
        row.Balance = Ledger::Shown(net);
        row.MasterId = voucher.Id;
        ledger.Rows.push_back(row);
      }
    }
    // Date order keeps a day's vouchers together, so a different next date ends the day. The size
    // test comes first because it guards the read of v + 1.
    const bool lastOfDay = v + 1 == vouchers.size() || vouchers[v + 1].Date != voucher.Date;
    if (!lastOfDay) continue;
    DetailRow day;
    day.Kind = LedgerRowKind::DayTotal;
    day.Date = voucher.Date;
    day.Explanation = LedgerRowLabel(day.Kind);
    day.Debit = ShownFigure(dayDebit);
    day.Credit = ShownFigure(dayCredit);
    day.Balance = ledger.Rows.back().Balance;
    ledger.Rows.push_back(day);
    dayDebit = dayCredit = 0;
    // Characters 5 and 6 hold the month: "2024-03-15" gives 3.
    const int month = voucher.Date.mid(5, 2).toInt();
    const bool lastOfMonth = v + 1 == vouchers.size() || vouchers[v + 1].Date.mid(5, 2).toInt() != month;
    if (lastOfMonth) Ledger::AppendMonthTotals(ledger.Rows, *rest, span.Year, month);
  }
  ledger.Closing = net;
  Ledger::Finish(ledger, span, request);
  return ledger;
}

}  // namespace Books
