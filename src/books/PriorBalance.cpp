/*
 * Answers two questions about one account with a single-row query each: its closing in the period
 * before a given one, and whether vouchers carry it in a span of months.
 */
#include "books/PriorBalance.h"

#include "accountsets/AccountWrap.h"
#include "data/Database.h"
#include "data/Recordset.h"

namespace ModAmount {

double GetPriorClosingBalance(const QString& accCode, int range) {
  const auto rs = Database::GetRecordset(
      QStringLiteral("SELECT R.RST_DebitAmountQM, R.RST_CreditAmountQM, A.ACC_JD FROM TBL_Rest R "
                     "LEFT JOIN TBL_Account A ON A.ACC_Code = R.RST_AccId "
                     "WHERE R.RST_AccId = ? AND R.RST_Range = ? LIMIT 1"),
      {accCode, range - 1});
  if (!rs || rs->RecordCount() == 0) return 0;
  const double net = rs->Value(0, 0).ToDouble() - rs->Value(0, 1).ToDouble();
  // With debit 100 and credit 250 the net is -150, returned as is when ACC_JD is 1 and as 150
  // otherwise.
  return rs->Value(0, 2).ToInt() == 1 ? net : -net;
}

bool HasAccountVouchers(const QString& accCode, int fromMonth, int toMonth) {
  const QString start = ModAccountWrap::AccountWrap().GetStartDate();
  const QString year = start.left(4);
  const QString from = QStringLiteral("%1-%2-01").arg(year).arg(fromMonth, 2, 10, QLatin1Char('0'));
  // The dates compare as text, so day 32 sorts after "-31" and `<` keeps the whole last month; the
  // zero-padded month keeps 9 before 10.
  const QString to = QStringLiteral("%1-%2-32").arg(year).arg(toMonth, 2, 10, QLatin1Char('0'));
  const auto value = Database::GetValue(
      QStringLiteral("SELECT 1 FROM TBL_BillDetail A JOIN TBL_BillMaster B ON B.VCH_MasterId = A.DTL_MasterId "
                     "WHERE A.DTL_AccountCode = ? AND B.VCH_EnterDate >= ? AND B.VCH_EnterDate >= ? "
                     "AND B.VCH_EnterDate < ? LIMIT 1"),
      {accCode, start, from, to});
  return value && value->HasValue();
}

}  // namespace ModAmount
