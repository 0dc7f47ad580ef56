#include "tools/YearSums.h"

#include "data/Database.h"
#include "data/Recordset.h"

namespace YearSums {

std::optional<Recordset> AccountSums() {
  // Lines are summed per leaf first, so that the roll-up joins a few hundred rows, not every line.
  return Database::GetRecordset(QStringLiteral(
      "WITH leaf AS ("
      " SELECT code, sum(opening) AS opening, sum(debit) AS debit, sum(credit) AS credit FROM ("
      "  SELECT DTL_AccountCode AS code, 0 AS opening, sum(DTL_DebitAmount) AS debit, sum(DTL_CreditAmount) AS credit"
      "  FROM TBL_BillDetail GROUP BY DTL_AccountCode"
      // The opening is the closing of the month before the start; parents hold their children's
      // sums there too, so only leaves count before the roll-up.
      "  UNION ALL SELECT r.RST_AccId, sum(r.RST_DebitAmountQM - r.RST_CreditAmountQM), 0, 0 FROM TBL_Rest r"
      "  WHERE r.RST_Range = (SELECT CAST(substr(AWI_ZTQYRQ, 6, 2) AS INTEGER) - 1 FROM TBL_AccountWrapInfo)"
      "  AND NOT EXISTS (SELECT 1 FROM TBL_Account c WHERE c.ACC_Code LIKE r.RST_AccId || '_%')"
      "  GROUP BY r.RST_AccId) GROUP BY code) "
      "SELECT a.ACC_Code, round(sum(leaf.opening), 2) AS Opening, round(sum(leaf.debit), 2) AS Debit, "
      "round(sum(leaf.credit), 2) AS Credit FROM TBL_Account a "
      "JOIN leaf ON substr(leaf.code, 1, length(a.ACC_Code)) = a.ACC_Code "
      "GROUP BY a.ACC_Code ORDER BY a.ACC_Code"));
}

}  // namespace YearSums
