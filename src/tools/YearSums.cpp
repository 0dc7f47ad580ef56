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
      "  UNION ALL SELECT RST_AccId, sum(RST_DebitAmountQM - RST_CreditAmountQM), 0, 0 FROM TBL_Rest"
      "  WHERE RST_Range = 0 GROUP BY RST_AccId) GROUP BY code) "
      "SELECT a.ACC_Code, round(sum(leaf.opening), 2) AS Opening, round(sum(leaf.debit), 2) AS Debit, "
      "round(sum(leaf.credit), 2) AS Credit FROM TBL_Account a "
      "JOIN leaf ON substr(leaf.code, 1, length(a.ACC_Code)) = a.ACC_Code "
      "GROUP BY a.ACC_Code ORDER BY a.ACC_Code"));
}

}  // namespace YearSums
