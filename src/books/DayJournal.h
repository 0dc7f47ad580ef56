#pragma once

#include <optional>

#include "books/DetailLedger.h"

// The cash and bank day journal (日记账): the detail ledger of a 1001/1002 leaf with counter
// accounts and a "本日合计" row after each day.
namespace Books {

// Opening row, then per voucher of the account its debit-side rows before its credit-side rows
// with the counter accounts of the other side ("code：full name" joined by "；"), a day total
// after each day, and "本期合计"/"本年累计" after each closed month with movement. Two queries for
// the lines, names cached within the run. Nothing after a failed read.
std::optional<DetailLedger> BuildDayJournal(const LedgerRequest& request);

}  // namespace Books
