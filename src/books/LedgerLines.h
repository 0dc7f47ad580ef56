#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "books/LedgerSource.h"

// The voucher lines the ledgers list, read in one statement per ledger: either the account's own
// lines, or every line of the vouchers that touch the account (for the counter accounts).
namespace Books::Ledger {

// Whether the ledger lists the account's sub-accounts too (the detail ledger and the day journal)
// or the account alone (the multi-currency and quantity ledgers).
enum class CodeMatch { Under, Exact };

bool Matches(const QString& lineCode, const QString& code, CodeMatch match);

struct VoucherLine {
  QString Code;
  QString Explanation;
  double Debit = 0, Credit = 0;                  // base currency
  double CurrencyDebit = 0, CurrencyCredit = 0;  // foreign currency
  double QuantityDebit = 0, QuantityCredit = 0;
};

// One line of the account with its voucher's date, "type-number" and id.
struct AccountLine {
  QString Date;  // "yyyy-MM-dd"
  QString VoucherText;
  qint64 MasterId = 0;
  VoucherLine Line;
};

struct LedgerVoucher {
  qint64 Id = 0;
  QString Date;
  QString VoucherText;
  std::vector<VoucherLine> Lines;  // every line of the voucher, in line order
};

// The account's lines in the shown months from the set's start on, by date, voucher and line.
std::optional<std::vector<AccountLine>> ReadAccountLines(const Span& span, const QString& code, CodeMatch match,
                                                         NameCache& names);

// The vouchers with a line of the account in the shown months, by date and id, each with all its
// lines.
std::optional<std::vector<LedgerVoucher>> ReadAccountVouchers(const Span& span, const QString& code,
                                                              CodeMatch match, NameCache& names);

// "code：full name" of every line on one side of the voucher (the account's own lines included),
// joined by "；".
QString CounterText(const LedgerVoucher& voucher, bool debitSide, NameCache& names);

}  // namespace Books::Ledger
