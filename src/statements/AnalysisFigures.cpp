#include "statements/AnalysisFigures.h"

#include <algorithm>

#include "data/Database.h"
#include "data/ModLog.h"
#include "data/Recordset.h"
#include "statements/BalanceFigures.h"
#include "statements/ProfitFigures.h"

namespace Analyses {

std::optional<Movements> ReadBalanceMovements(const Spec& spec, int range) {
  const auto startMonth = Statements::StartMonth();
  if (!startMonth) {
    ModLog::WriteErrorLog(ModLog::ErrorLine(spec.Window, QStringLiteral("start date")));
    return std::nullopt;
  }
  // One pass over the subtree's rows, a prefix range on the (account, period) index; a period
  // before the start month still has its own row read for the month. The year begins with the
  // opening position (the start month - 1), whose movement is the year's before the start.
  const int yearFrom = *startMonth - 1;
  const auto rows = Database::GetRecordset(
      QStringLiteral("SELECT RST_AccId, RST_Range, total(RST_DebitAmountBQ), total(RST_CreditAmountBQ) FROM TBL_Rest "
                     "WHERE RST_AccId >= ? AND RST_AccId < ? || x'7f' AND RST_Range >= ? AND RST_Range <= ? "
                     "GROUP BY RST_AccId, RST_Range"),
      {spec.Account, spec.Account, std::min(yearFrom, range), range});
  if (!rows) {
    ModLog::WriteErrorLog(ModLog::ErrorLine(spec.Window, Database::LastError()));
    return std::nullopt;
  }
  const bool debitSide = spec.kind == Kind::Receivable;
  Movements movements;
  for (int r = 0; r < rows->RecordCount(); ++r) {
    const int period = rows->Value(r, 1).ToInt();
    const double debit = rows->Value(r, 2).ToDouble();
    const double credit = rows->Value(r, 3).ToDouble();
    const double net = debitSide ? debit - credit : credit - debit;
    Movement& m = movements[rows->Value(r, 0).ToString()];
    if (period == range) m.Month += net;
    if (period >= yearFrom) m.Year += net;
  }
  return movements;
}

std::optional<Movements> ReadExpenseMovements(const Spec& spec, const QStringList& codes, int range) {
  const auto source = Statements::ProfitSource::Read(range);
  if (!source) {
    ModLog::WriteErrorLog(ModLog::ErrorLine(spec.Window, Database::LastError()));
    return std::nullopt;
  }
  // Whether the month was carried forward does not change from one account to the next.
  const bool fromVouchers = source->IsProfitLoss();
  Movements movements;
  movements.reserve(codes.size());
  for (const QString& code : codes) {
    const double month = fromVouchers ? source->BillMonth(code) : source->RstMonth(code).value_or(0.0);
    // The year the profit statement shows for the account, so that the analysis's total ties to
    // its line there, the months before the set's start included.
    movements.insert(code, {month, source->RstYear(code)});
  }
  return movements;
}

}  // namespace Analyses
