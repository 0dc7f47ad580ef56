#include "statements/BalanceFigures.h"

#include <algorithm>
#include <cmath>

#include "data/Database.h"
#include "data/Recordset.h"
#include "opening/OpeningPeriod.h"
#include "statements/BalanceSheet.h"

namespace Statements {

std::optional<int> StartMonth() {
  const std::optional<int> opening = Opening::OpeningPeriod();
  if (!opening) return std::nullopt;
  return *opening + 1;
}

std::optional<BalanceFigures> BalanceFigures::Read(int period, BalanceTable table) {
  const auto startMonth = StartMonth();
  if (!startMonth) return std::nullopt;
  const int openingRange = *startMonth - 1;
  // A January start keeps the year's opening in the QM columns of period 0, a later start in the
  // QC columns of the opening position.
  const QString openingColumns = *startMonth == 1 ? QStringLiteral("RST_DebitAmountQM, RST_CreditAmountQM")
                                                  : QStringLiteral("RST_DebitAmountQC, RST_CreditAmountQC");
  const QString name = table == BalanceTable::RestTemp ? QStringLiteral("TBL_RestTemp") : QStringLiteral("TBL_Rest");

  BalanceFigures f;
  const auto chart = Database::GetRecordset(QStringLiteral("SELECT ACC_Code, ACC_JD FROM TBL_Account ORDER BY ACC_Code"));
  const auto opening = Database::GetRecordset(
      QStringLiteral("SELECT RST_AccId, ") + openingColumns + QStringLiteral(" FROM ") + name +
          QStringLiteral(" WHERE RST_Range = ?"),
      {openingRange});
  const auto closing = Database::GetRecordset(
      QStringLiteral("SELECT RST_AccId, RST_DebitAmountQM, RST_CreditAmountQM FROM ") + name +
          QStringLiteral(" WHERE RST_Range = ?"),
      {period});
  if (!chart || !opening || !closing) return std::nullopt;
  f.codes_.reserve(chart->RecordCount());
  for (int r = 0; r < chart->RecordCount(); ++r) {
    const QString code = chart->Value(r, 0).ToString();
    f.codes_.push_back(code);
    f.jd_.insert(code, chart->Value(r, 1).ToInt());
  }
  const auto load = [](const Recordset& rs, QHash<QString, PeriodRows::Pair>& into) {
    into.reserve(rs.RecordCount());
    for (int r = 0; r < rs.RecordCount(); ++r)
      into.insert(rs.Value(r, 0).ToString(), {rs.Value(r, 1).ToDouble(), rs.Value(r, 2).ToDouble()});
  };
  load(*opening, f.opening_);
  load(*closing, f.closing_);
  return f;
}

double BalanceFigures::Signed(const QString& code, const PeriodRows::Pair& p) const {
  return jd_.value(code, 0) == 1 ? p.Debit - p.Credit : p.Credit - p.Debit;
}

double BalanceFigures::LeafSide(const QString& code, int side, const QHash<QString, PeriodRows::Pair>& rows,
                                bool opening) const {
  if (side != 1 && side != 2) return 0;
  // The chart is in code order, so the accounts below a code follow it, and an account is a leaf
  // when the one after it does not begin with its code.
  auto it = std::lower_bound(codes_.cbegin(), codes_.cend(), code);
  if (it != codes_.cend() && *it == code) ++it;
  double sum = 0;
  bool below = false;
  for (; it != codes_.cend() && it->startsWith(code); ++it) {
    below = true;
    const auto next = it + 1;
    if (next != codes_.cend() && next->startsWith(*it)) continue;
    sum += Side(rows.value(*it), side);
  }
  if (below) return sum;
  const double x = opening ? OpeningSigned(code) : ClosingSigned(code);
  const bool debitSide = jd_.value(code, 0) == 1 ? x > 0 : x <= 0;
  return (side == 1) == debitSide ? std::abs(x) : 0.0;
}

}  // namespace Statements
