#include "statements/ProfitFigures.h"

#include "accountsets/AccountWrap.h"
#include "data/Amount.h"
#include "data/Database.h"
#include "data/ModLog.h"
#include "data/Recordset.h"
#include "data/ReadSnapshot.h"
#include "statements/BalanceFigures.h"
#include "vouchers/BillStore.h"

namespace Statements {
namespace {

// Sums by the first column of a (code, debit, credit) query.
bool LoadPairs(const QString& sql, const DbParams& params, QHash<QString, PeriodRows::Pair>& into) {
  const auto rs = Database::GetRecordset(sql, params);
  if (!rs) return false;
  into.reserve(rs->RecordCount());
  for (int r = 0; r < rs->RecordCount(); ++r)
    into.insert(rs->Value(r, 0).ToString(), {rs->Value(r, 1).ToDouble(), rs->Value(r, 2).ToDouble()});
  return true;
}

// The carry-forward's vouchers: those with a line on exactly 3131, and those the carry-forward
// made, which hold no such line when the balances they carry cancel out (two items of one
// account, or two accounts). Its one bound value is the carry-forward's tag.
const QString kCarryVouchers =
    QStringLiteral("SELECT DTL_MasterId FROM TBL_BillDetail WHERE DTL_AccountCode = '3131' "
                   "UNION ALL SELECT VCH_MasterId FROM TBL_BillMaster WHERE VCH_Checked = ?");

}  // namespace

std::optional<ProfitSource> ProfitSource::Read(int period) {
  // Every query of the statement reads one state of the file.
  const ReadSnapshot snapshot;
  const auto fail = [](const char* what) {
    ModLog::WriteErrorLog(QStringLiteral("ProfitStatement\t") + QLatin1String(what) + QLatin1Char('\t') +
                          Database::LastError());
    return std::nullopt;
  };
  const auto startMonth = StartMonth();
  if (!startMonth || period < 1 || period > 12) return fail("start date or period");
  const ClsAccountWrap& wrap = ModAccountWrap::AccountWrap();
  const QString startDate = wrap.GetStartDate();
  const int year = wrap.GetYear().toInt();
  const PeriodRows::MonthDates month = PeriodRows::MonthOf(period, year, startDate);
  const PeriodRows::MonthDates first = PeriodRows::MonthOf(1, year);

  ProfitSource s;
  s.period_ = period;
  s.closed_ = wrap.IsRangeClosed(period);
  const auto chart = Database::GetRecordset(QStringLiteral("SELECT ACC_Code, ACC_JD FROM TBL_Account"));
  if (!chart) return fail("chart");
  for (int r = 0; r < chart->RecordCount(); ++r) s.jd_.insert(chart->Value(r, 0).ToString(), chart->Value(r, 1).ToInt());

  const QString restSums = QStringLiteral(
      "SELECT RST_AccId, total(RST_DebitAmountBQ), total(RST_CreditAmountBQ) FROM TBL_Rest WHERE RST_Range %1 ? "
      "GROUP BY RST_AccId");
  if (!LoadPairs(restSums.arg(QStringLiteral("=")), {period}, s.restAtPeriod_)) return fail("rest");
  if (!LoadPairs(restSums.arg(QStringLiteral("<=")), {period}, s.restThrough_)) return fail("rest");
  if (!LoadPairs(restSums.arg(QStringLiteral("=")), {*startMonth - 1}, s.opening_)) return fail("opening");

  const QString lines = QStringLiteral(
      "SELECT A.DTL_AccountCode, total(A.DTL_DebitAmount), total(A.DTL_CreditAmount) "
      "FROM TBL_BillDetail A JOIN TBL_BillMaster B ON A.DTL_MasterId = B.VCH_MasterId "
      "WHERE B.VCH_EnterDate >= ? AND B.VCH_EnterDate < ? AND A.DTL_MasterId %1 (") +
                        kCarryVouchers + QStringLiteral(") GROUP BY A.DTL_AccountCode");
  const QString& tag = ModBill::kCarryForwardTag;
  if (!LoadPairs(lines.arg(QStringLiteral("NOT IN")), {month.From, month.To, tag}, s.monthLines_)) return fail("month");
  if (!LoadPairs(lines.arg(QStringLiteral("IN")), {first.From, month.From, tag}, s.carryBefore_)) return fail("carry");
  if (!LoadPairs(lines.arg(QStringLiteral("IN")), {month.From, month.To, tag}, s.carryMonth_)) return fail("carry");

  const auto pl = Database::GetRecordset(
      QStringLiteral("SELECT total(A.DTL_DebitAmount), total(A.DTL_CreditAmount) "
                     "FROM TBL_BillDetail A JOIN TBL_BillMaster B ON A.DTL_MasterId = B.VCH_MasterId "
                     "WHERE B.VCH_EnterDate >= ? AND B.VCH_EnterDate < ? "
                     "AND A.DTL_AccountCode >= '5' AND A.DTL_AccountCode < '6'"),
      {month.From, month.To});
  if (!pl) return fail("profit and loss");
  s.profitLoss_ = pl->RecordCount() == 0 || Amount::Equal(pl->Value(0, 0).ToDouble(), pl->Value(0, 1).ToDouble());
  return s;
}

double ProfitSource::Sign(const QString& code, const PeriodRows::Pair& p) const {
  return jd_.value(code, 0) == 1 ? p.Debit - p.Credit : p.Credit - p.Debit;
}

PeriodRows::Pair ProfitSource::RollUp(const QHash<QString, PeriodRows::Pair>& lines, const QString& code) {
  PeriodRows::Pair sum;
  for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
    if (!it.key().startsWith(code)) continue;
    sum.Debit += it->Debit;
    sum.Credit += it->Credit;
  }
  return sum;
}

std::optional<double> ProfitSource::RstMonth(const QString& code) const {
  const auto it = restAtPeriod_.constFind(code);
  if (it == restAtPeriod_.cend()) return std::nullopt;
  return Sign(code, *it);
}

double ProfitSource::YearBefore(const QString& code) const {
  // What was booked before the start is the opening position's movement on the normal side; what
  // was not carried forward then is part of it, so the position's own net movement, which the
  // rows through the period hold too, is not counted a second time.
  const PeriodRows::Pair opening = opening_.value(code);
  return Sign(code, restThrough_.value(code)) - Sign(code, opening) - Sign(code, RollUp(carryBefore_, code)) +
         (jd_.value(code, 0) == 1 ? opening.Debit : opening.Credit);
}

double ProfitSource::RstYear(const QString& code) const {
  return YearBefore(code) - Sign(code, RollUp(carryMonth_, code));
}

double ProfitSource::BillMonth(const QString& code) const { return Sign(code, RollUp(monthLines_, code)); }

ProfitSource::Figures ProfitSource::Statement(const QString& code) const {
  if (closed_) {
    if (profitLoss_) return {BillMonth(code), BillYear(code)};
    return {RstMonth(code), RstYear(code)};
  }
  // An open period has no balance row: the closed months and the month's own lines, whether its
  // carry-forward voucher has been made yet or not.
  const double month = BillMonth(code);
  return {month, YearBefore(code) + month};
}

}  // namespace Statements
