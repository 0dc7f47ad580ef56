/*
 * Reads what is booked under one business number on one account and expresses the result as an
 * amount and a side. GetBusinessBalance does the reading, in a single query; SettlementOf only
 * calculates, and takes the debit and credit sums the first one delivers.
 */
#include "vouchers/BusinessBalance.h"

#include <cmath>

#include "data/Amount.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "data/VbFormat.h"
#include "vouchers/LineDetailNumbers.h"

namespace LineDetail {

std::optional<BusinessBalance> GetBusinessBalance(const QString& businessNo, const QString& accountCode,
                                                  const std::optional<EditedVoucher>& leaveOut) {
  // The voucher's own items count as none of the sums; with no voucher to leave out, none is own.
  const QString own = leaveOut ? QStringLiteral("(DTL_MasterId IS ?3 AND substr(ifnull(DTL_Date, ''), 1, 4) = ?4)")
                               : QStringLiteral("0");
  // The numbered placeholders let the own-item test appear three times with each value bound once.
  // If the voucher's own item has a debit of 100 and another item 40, the debit is 40. total
  // answers 0 when no row matches, where sum would answer null.
  const QString sql = QStringLiteral("SELECT count(*), total(CASE WHEN ") + own +
                      QStringLiteral(" THEN 0 ELSE 1 END), total(CASE WHEN ") + own +
                      QStringLiteral(" THEN 0 ELSE DTL_DebitAmount END), total(CASE WHEN ") + own +
                      QStringLiteral(" THEN 0 ELSE DTL_CreditAmount END) FROM TBL_Business "
                                     "WHERE DTL_No = ?1 AND DTL_AccountCode = ?2");
  DbParams params{businessNo, accountCode};
  if (leaveOut) {
    params.push_back(leaveOut->masterId);
    // Bound as text because substr yields text, which a bound number would never equal.
    params.push_back(QString::number(leaveOut->year));
  }
  const std::optional<Recordset> rows = Database::GetRecordset(sql, params);
  if (!rows || rows->RecordCount() != 1) return std::nullopt;
  BusinessBalance balance;
  balance.hasItems = rows->Value(0, 0).ToInt64() > 0;
  balance.hasOtherItems = rows->Value(0, 1).ToDouble() > 0;
  balance.debit = rows->Value(0, 2).ToDouble();
  balance.credit = rows->Value(0, 3).ToDouble();
  return balance;
}

Settlement SettlementOf(double debit, double credit) {
  // Rounded before the side is chosen, so that a tiny floating-point residue does not pick one.
  // Debit 100 against credit 130 gives -30: amount 30, side "贷".
  const double difference = Amount::Round(debit - credit);
  Settlement settlement;
  settlement.amount = ModFormat::FormatNumber(std::fabs(difference), kBalancePattern);
  if (Amount::IsZero(difference)) {
    settlement.side = QStringLiteral("平");
  } else {
    settlement.side = difference > 0 ? QStringLiteral("借") : QStringLiteral("贷");
  }
  return settlement;
}

}  // namespace LineDetail
