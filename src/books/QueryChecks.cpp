#include "books/QueryChecks.h"

namespace Books {

std::optional<Refusal> CheckPeriodRange(int, int) { return std::nullopt; }
std::optional<Refusal> CheckTrialBalanceDates(const QDate&, const QDate&, const QDate&) { return std::nullopt; }
std::optional<Refusal> CheckGeneralLedger(const GeneralLedgerChoice&, const std::function<bool(const QString&)>&) {
  return std::nullopt;
}

}  // namespace Books
