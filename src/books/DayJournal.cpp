#include "books/DayJournal.h"

namespace Books {
std::optional<DetailLedger> BuildDayJournal(const LedgerRequest&) { return std::nullopt; }
}  // namespace Books
