#pragma once

#include <QHash>
#include <QString>
#include <map>
#include <optional>
#include <vector>

#include "books/LedgerRows.h"
#include "data/DbValue.h"

// What every ledger reads besides its lines: the set's dates, the account's balance rows, the
// position date, and the names it shows, cached for the run.
namespace Books::Ledger {

// One TBL_Rest row: the closing (QM) and movement (BQ) in amount, currency and quantity.
struct RestFigures {
  double DebitQM = 0, CreditQM = 0, CurrencyDebitQM = 0, CurrencyCreditQM = 0, QuantityDebitQM = 0,
         QuantityCreditQM = 0;
  double DebitBQ = 0, CreditBQ = 0, CurrencyDebitBQ = 0, CurrencyCreditBQ = 0, QuantityDebitBQ = 0,
         QuantityCreditBQ = 0;
  void AddMovement(const RestFigures& other);
};

struct AccountRest {
  RestFigures Opening;    // closing of the period before the first shown (zero without a row)
  RestFigures YearSeed;   // movement of every row before the first shown period, the opening row's included
  std::map<int, RestFigures> Closed;  // every closed shown period, by RST_Range
};

// The dates of a run: the set's start, and the date bounds of the shown months in its year.
struct Span {
  QString Start;  // "yyyy-MM-dd"
  int Year = 0;
  QString From;   // first day of the first shown month
  QString Before; // first day after the last shown month
  QString StatusCondition;  // " AND B.VCH_Status = n" or ""
};

Span MakeSpan(const LedgerRequest& request);

std::optional<AccountRest> ReadRest(const QString& code, int startMonth);

// The closed movement of `month` (its 本期合计), when TBL_Rest holds one; matched by period, so a
// ledger that starts after a month with movement still finds its own months.
const RestFigures* ClosedMonth(const AccountRest& rest, int month);
// The year-to-date movement at the end of `month` (its 本年累计): every BQ from the opening row up
// to and including the month.
RestFigures YearToDate(const AccountRest& rest, int month);

// The first voucher date of the set after `selected` within the shown months; "" when none.
std::optional<QString> NextVoucherDate(const Span& span, const QDate& selected);

// The row a ledger selects for `selected`, its rows dated `dates` (LedgerPosition with the set's
// next voucher date).
int PositionOf(const Span& span, const QDate& selected, const std::vector<QString>& dates);

// Voucher type names and account full names, each read once per run.
class NameCache {
 public:
  QString TypeName(const DbValue& type);
  QString FullName(const QString& code);
 private:
  QHash<QString, QString> types_;
  QHash<QString, QString> names_;
};

// "借" / "贷" / "平" of a debit-minus-credit balance, with the amount shown.
ShownBalance Shown(double net);

// A GLOB pattern for the codes under `code` (the code itself included).
QString UnderPattern(const QString& code);

}  // namespace Books::Ledger
