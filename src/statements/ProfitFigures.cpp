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
// The same within a month, whose bounds follow the tag: only the month's lines ask about them, and
// the date's index finds the month's vouchers where the tag alone would read every voucher of the
// year. The bounds close the query's last part, the tagged vouchers.
const QString kCarryVouchersOfMonth = kCarryVouchers + QStringLiteral(" AND VCH_EnterDate >= ? AND VCH_EnterDate < ?");

// Whether the month's lines on the profit and loss accounts (5...) balance, from the month's lines
// by account: those of the carry-forward's vouchers and the others together are all of them.
bool ProfitAndLossBalance(const QHash<QString, PeriodRows::Pair>& others,
                          const QHash<QString, PeriodRows::Pair>& carried) {
  double debit = 0;
  double credit = 0;
  for (const auto* lines : {&others, &carried}) {
    for (auto it = lines->cbegin(); it != lines->cend(); ++it) {
      if (!it.key().startsWith(QLatin1Char('5'))) continue;
      debit += it->Debit;
      credit += it->Credit;
    }
  }
  return Amount::Equal(debit, credit);
}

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
      "WHERE B.VCH_EnterDate >= ? AND B.VCH_EnterDate < ? AND A.DTL_MasterId %1 (%2) GROUP BY A.DTL_AccountCode");
  const QString& tag = ModBill::kCarryForwardTag;
  const QString ofMonth = lines.arg(QStringLiteral("%1"), kCarryVouchersOfMonth);
  if (!LoadPairs(ofMonth.arg(QStringLiteral("NOT IN")), {month.From, month.To, tag, month.From, month.To},
                 s.monthLines_)) {
    return fail("month");
  }
  // Before the month the range is most of the year: the tagged vouchers are found by reading the
  // vouchers once, not by the date's index and a look-up of each.
  if (!LoadPairs(lines.arg(QStringLiteral("IN"), kCarryVouchers), {first.From, month.From, tag}, s.carryBefore_)) {
    return fail("carry");
  }
  if (!LoadPairs(ofMonth.arg(QStringLiteral("IN")), {month.From, month.To, tag, month.From, month.To}, s.carryMonth_)) {
    return fail("carry");
  }
  s.profitLoss_ = ProfitAndLossBalance(s.monthLines_, s.carryMonth_);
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
