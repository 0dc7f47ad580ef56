#include "books/BalanceReader.h"

namespace Books {

std::optional<BalanceSpan> ReadBalances(int, int) { return std::nullopt; }

}  // namespace Books
