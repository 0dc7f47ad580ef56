/*
 * Answers questions about an account's balance, movement and vouchers. The current figures and the
 * formula tokens go through AccountFigures, while the earlier closing and the voucher test query
 * the ledger tables directly. Only the source from FormulaFigures holds state between calls: its
 * AccountFigures object lives as long as the last copy of that source.
 */
#include "transfers/ModAmount.h"

#include <memory>

#include "accountsets/AccountWrap.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "periodend/PeriodRows.h"
#include "transfers/AccountFigures.h"

namespace ModAmount {
namespace {

// The code stands at both ends of the span, so the figure is that of one account.
ModFormula::Figure CurrentFigure(const QString& code, FigureKey key) {
  return AccountFigures(ModAccountWrap::AccountWrap().GetCurrentRange(false)).Get(code, code, key);
}

}  // namespace

ModFormula::FigureSource FormulaFigures(int period) {
  // std::function copies its target: the copies share one set of reads.
  auto figures = std::make_shared<AccountFigures>(period);
  return [figures](const ModFormula::Token& token) { return (*figures)(token); };
}

ModFormula::Figure GetCurrentClosingBalance(const QString& code) { return CurrentFigure(code, FigureKey::QM); }

ModFormula::Figure GetCurrentPeriodNet(const QString& code) { return CurrentFigure(code, FigureKey::SQ); }

double GetPriorClosingBalance(const QString& accCode, int range) {
  const auto rs = Database::GetRecordset(
      QStringLiteral("SELECT R.RST_DebitAmountQM, R.RST_CreditAmountQM, A.ACC_JD FROM TBL_Rest R "
                     "LEFT JOIN TBL_Account A ON A.ACC_Code = R.RST_AccId "
                     "WHERE R.RST_AccId = ? AND R.RST_Range = ? LIMIT 1"),
      {accCode, range - 1});
  if (!rs || rs->RecordCount() == 0) return 0;
  const double net = rs->Value(0, 0).ToDouble() - rs->Value(0, 1).ToDouble();
  // With 300 debit and 500 credit, net is -200: a debit-normal account gives -200, any other 200.
  return rs->Value(0, 2).ToInt() == 1 ? net : -net;
}

bool HasAccountVouchers(const QString& accCode, int fromMonth, int toMonth, bool* read) {
  if (read) *read = true;
  const ClsAccountWrap& wrap = ModAccountWrap::AccountWrap();
  const int year = wrap.GetYear().toInt();
  // An impossible span of months gives false while *read stays true, because no read has failed.
  if (year <= 0 || fromMonth < 1 || toMonth > 12 || fromMonth > toMonth) return false;
  // The months of the fiscal year: a set started in an earlier year still asks about this file's.
  const QString start = wrap.GetStartDate();
  const QString from = PeriodRows::MonthOf(fromMonth, year, start).From;
  // The query compares with <, so this bound is itself excluded.
  const QString to = PeriodRows::MonthOf(toMonth, year).To;
  const auto value = Database::GetValue(
      QStringLiteral("SELECT 1 FROM TBL_BillDetail A JOIN TBL_BillMaster B ON B.VCH_MasterId = A.DTL_MasterId "
                     "WHERE A.DTL_AccountCode = ? AND B.VCH_EnterDate >= ? AND B.VCH_EnterDate < ? LIMIT 1"),
      {accCode, from, to});
  // An empty optional is a failed read; one holding no value means that no line matched.
  if (read) *read = value.has_value();
  return value && value->HasValue();
}

}  // namespace ModAmount
