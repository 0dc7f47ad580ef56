/*
 * Checks the open year's books by working figures out again from vouchers, cards and opening
 * balances and comparing them with what is stored or reported. Each rule returns its faults as
 * lines of text under the rule's name, and an empty list means it found none. CheckOpenYear runs
 * the rules by name on the shared Database connection, while NextYearOpenings and FileDigest open
 * another file. Money is compared in whole cents, so that binary fractions cannot make equal sums
 * differ. The digests at the end serve to tell whether two states hold the same content.
 */
#include "tools/BookInvariants.h"

#include <QCryptographicHash>
#include <QDate>
#include <QSet>
#include <algorithm>
#include <functional>
#include <map>

#include "assets/DepreciationReport.h"
#include "books/BookQueries.h"
#include "books/BookRows.h"
#include "books/TrialBalance.h"
#include "data/Amount.h"
#include "data/Database.h"
#include "data/DbCheck.h"
#include "data/DbConnection.h"
#include "data/Recordset.h"
#include "statements/BalanceSheet.h"
#include "tools/AssetInvariants.h"
#include "tools/RuleQuery.h"
#include "vouchers/BillStore.h"

namespace BookInvariants {
namespace {

// Empty when the year cannot be read or is null. TrialBalances and AssetCards then report one
// fault and stop, since they have no dates to build from.
std::optional<int> FiscalYear() {
  const auto year = Database::GetValue(QStringLiteral("SELECT AWI_KJND FROM TBL_AccountWrapInfo"));
  if (!year || year->IsNull()) return std::nullopt;
  return static_cast<int>(year->ToInt64());
}

// The order is relied on: ClosedMonths compares each period with its position, AssetCards carries
// a card's figure from one period to the next, and NextYearOpenings takes the last element as the
// latest close. Periods outside 1 to 12, such as an opening row 0, are left out.
std::vector<int> ClosedPeriods() {
  std::vector<int> closed;
  const auto rows = Database::GetRecordset(
      QStringLiteral("SELECT Range FROM TBL_Range WHERE Flag <> 0 AND Range BETWEEN 1 AND 12 ORDER BY Range"));
  for (int r = 0; rows && r < rows->RecordCount(); ++r) closed.push_back(static_cast<int>(rows->Value(r, 0).ToInt64()));
  return closed;
}

// The leaves of the chart, the opening period, the closed periods after it and the stored closing
// of every row in cents.
QString LeafAndClosed() {
  // A leaf is an account whose code begins no longer code: beside 100201, the account 1002 is no
  // leaf. net is debit less credit, so a credit balance of 30.00 becomes -3000. moved adds the
  // lines of the open year by account and by the month in characters 6 and 7 of the voucher date,
  // whatever the voucher's status. The text stops after the last table of its WITH clause, so
  // callers continue it with a comma and their own tables.
  return QStringLiteral(
    "WITH leaf AS (SELECT a.ACC_Code AS code FROM TBL_Account a WHERE NOT EXISTS (SELECT 1 FROM TBL_Account c "
    "  WHERE c.ACC_Code > a.ACC_Code AND substr(c.ACC_Code, 1, length(a.ACC_Code)) = a.ACC_Code)), "
    "op AS (SELECT %1 AS p), "
    "closed AS (SELECT Range AS r FROM TBL_Range WHERE Flag <> 0 AND Range BETWEEN (SELECT p FROM op) + 1 AND 12), "
    "stored AS (SELECT RST_AccId AS code, RST_Range AS r, "
    "  round(RST_DebitAmountQM * 100) - round(RST_CreditAmountQM * 100) AS net, "
    "  round(RST_DebitAmountBQ * 100) AS bqd, round(RST_CreditAmountBQ * 100) AS bqc FROM TBL_Rest), "
    "year AS (SELECT CAST(AWI_KJND AS TEXT) AS y FROM TBL_AccountWrapInfo), "
    "moved AS (SELECT DTL_AccountCode AS code, CAST(substr(VCH_EnterDate, 6, 2) AS INTEGER) AS m, "
    "  sum(round(DTL_DebitAmount * 100)) AS d, sum(round(DTL_CreditAmount * 100)) AS c "
    "  FROM TBL_BillDetail JOIN TBL_BillMaster ON VCH_MasterId = DTL_MasterId "
    "  WHERE substr(VCH_EnterDate, 1, 4) = (SELECT y FROM year) GROUP BY 1, 2) ").arg(RuleQuery::OpeningPeriodSql());
}

// Ties the stored account rows to the vouchers in two steps: leaves against opening plus voucher
// lines, then parents against their leaves. With an opening of 100.00, a debit of 50.00 in month 1
// and a credit of 30.00 in month 2, the leaf's period 2 must close at 10000 + 5000 - 3000 = 12000
// cents and show a movement of 0.00/30.00.
QStringList AccountRows() {
  const QString rule = QStringLiteral("结账余额");
  // Comparing with a missing row gives NULL in SQL, which WHERE takes as no match, so a missing
  // row has its own test in both queries. A leaf may lack one while its expected figures are all
  // zero; a parent may lack one with a zero sum at the opening, but not in a closed period.
  QStringList faults;
  // Each leaf's closing: its opening plus the lines of the months up to the period; its movement:
  // the period's lines. A leaf added after a close has no rows of the months closed before it, and
  // needs none while it holds nothing in them.
  faults << RuleQuery::Faults(rule, LeafAndClosed() + QStringLiteral(
      ", expected AS (SELECT l.code, c.r, "
      "  coalesce((SELECT sum(mv.d - mv.c) FROM moved mv WHERE mv.code = l.code AND mv.m <= c.r), 0) + "
      "  coalesce((SELECT o.net FROM stored o WHERE o.code = l.code AND o.r = (SELECT p FROM op)), 0) AS net, "
      "  coalesce((SELECT mv.d FROM moved mv WHERE mv.code = l.code AND mv.m = c.r), 0) AS d, "
      "  coalesce((SELECT mv.c FROM moved mv WHERE mv.code = l.code AND mv.m = c.r), 0) AS c "
      "  FROM leaf l CROSS JOIN closed c) "
      "SELECT e.r || '期 ' || e.code || ' 期末余额 ' || "
      "  CASE WHEN s.net IS NULL THEN '没有' ELSE printf('%.2f', s.net / 100.0) END || "
      "  ', 期初加凭证 ' || printf('%.2f', e.net / 100.0) || ', 本期 ' || "
      "  printf('%.2f/%.2f', coalesce(s.bqd, 0) / 100.0, coalesce(s.bqc, 0) / 100.0) || ', 凭证 ' || "
      "  printf('%.2f/%.2f', e.d / 100.0, e.c / 100.0) "
      "FROM expected e LEFT JOIN stored s ON s.code = e.code AND s.r = e.r "
      "WHERE (s.net IS NULL AND (e.net <> 0 OR e.d <> 0 OR e.c <> 0)) OR s.net <> e.net OR s.bqd <> e.d OR s.bqc <> e.c "
      "ORDER BY e.r, e.code"));
  // Each parent's rows: the sums of its leaves' rows, at the opening and in every closed period.
  faults << RuleQuery::Faults(rule, LeafAndClosed() + QStringLiteral(
      ", ranges AS (SELECT p AS r FROM op UNION SELECT r FROM closed), "
      "summed AS (SELECT p.ACC_Code AS code, g.r, coalesce(sum(s.net), 0) AS net "
      "  FROM TBL_Account p CROSS JOIN ranges g "
      "  JOIN leaf l ON l.code > p.ACC_Code AND substr(l.code, 1, length(p.ACC_Code)) = p.ACC_Code "
      "  LEFT JOIN stored s ON s.code = l.code AND s.r = g.r GROUP BY p.ACC_Code, g.r) "
      "SELECT x.r || '期 ' || x.code || ' 余额 ' || "
      "  CASE WHEN s.net IS NULL THEN '没有' ELSE printf('%.2f', s.net / 100.0) END || "
      "  ', 下级合计 ' || printf('%.2f', x.net / 100.0) "
      "FROM summed x LEFT JOIN stored s ON s.code = x.code AND s.r = x.r "
      "WHERE coalesce(s.net, 0) <> x.net OR (s.net IS NULL AND x.r > (SELECT p FROM op)) ORDER BY x.r, x.code"));
  return faults;
}

// The item rows of the accounts kept by an item, dimension by dimension (1 party, 2 department,
// 3 clerk, 4 project): in every closed period each item's movement is its lines of the month and
// its closing its opening plus its lines up to the month.
QStringList ItemRows() {
  QStringList faults;
  const QString columns[] = {QStringLiteral("DTL_CustomerID"), QStringLiteral("DTL_DepartmentID"),
                             QStringLiteral("DTL_ClerkID"), QStringLiteral("DTL_ProjectID")};
  // Position d of ACC_FZHS switches dimension d on: an account with 1010 is checked in passes 1
  // and 3. Ids are lowered on both sides so that a difference in case does not split an item, and
  // lines without an id are left out. The items tested are those with lines in the year or a row
  // at the opening.
  for (int d = 1; d <= 4; ++d) {
    const QString item = columns[d - 1];
    // arg(d) fills the lowest marker, %1, everywhere; the next call then puts the column into %2
    // and the opening period's SQL into %3. The %.2f of printf carries no marker number and stays
    // as it is.
    faults << RuleQuery::Faults(QStringLiteral("结账余额"), QStringLiteral(
        "WITH kept AS (SELECT ACC_Code AS code FROM TBL_Account WHERE substr(ACC_FZHS, %1, 1) = '1'), "
        "op AS (SELECT %3 AS p), "
        "closed AS (SELECT Range AS r FROM TBL_Range WHERE Flag <> 0 AND Range BETWEEN (SELECT p FROM op) + 1 AND 12), "
        "year AS (SELECT CAST(AWI_KJND AS TEXT) AS y FROM TBL_AccountWrapInfo), "
        "moved AS (SELECT DTL_AccountCode AS code, lower(ifnull(%2, '')) AS id, "
        "  CAST(substr(VCH_EnterDate, 6, 2) AS INTEGER) AS m, "
        "  sum(round(DTL_DebitAmount * 100)) AS d, sum(round(DTL_CreditAmount * 100)) AS c "
        "  FROM TBL_BillDetail JOIN TBL_BillMaster ON VCH_MasterId = DTL_MasterId "
        "  WHERE substr(VCH_EnterDate, 1, 4) = (SELECT y FROM year) AND DTL_AccountCode IN (SELECT code FROM kept) "
        "  AND ifnull(%2, '') <> '' GROUP BY 1, 2, 3), "
        "stored AS (SELECT CSR_AccCode AS code, lower(CSR_HSId) AS id, CSR_Range AS r, "
        "  round(CSR_DebitAmountQM * 100) - round(CSR_CreditAmountQM * 100) AS net, "
        "  round(CSR_DebitAmountBQ * 100) AS d, round(CSR_CreditAmountBQ * 100) AS c "
        "  FROM TBL_FZHSRest WHERE CSR_HSType = %1), "
        "items AS (SELECT code, id FROM moved UNION SELECT code, id FROM stored WHERE r = (SELECT p FROM op)), "
        "expected AS (SELECT i.code, i.id, c.r, "
        "  coalesce((SELECT sum(mv.d - mv.c) FROM moved mv WHERE mv.code = i.code AND mv.id = i.id AND mv.m <= c.r), 0) + "
        "  coalesce((SELECT o.net FROM stored o WHERE o.code = i.code AND o.id = i.id AND o.r = (SELECT p FROM op)), 0) AS net, "
        "  coalesce((SELECT mv.d FROM moved mv WHERE mv.code = i.code AND mv.id = i.id AND mv.m = c.r), 0) AS d, "
        "  coalesce((SELECT mv.c FROM moved mv WHERE mv.code = i.code AND mv.id = i.id AND mv.m = c.r), 0) AS c "
        "  FROM items i CROSS JOIN closed c) "
        "SELECT e.r || '期 ' || e.code || ' 辅助核算%1 ' || e.id || ' 期末余额 ' || "
        "  CASE WHEN s.net IS NULL THEN '没有' ELSE printf('%.2f', s.net / 100.0) END || "
        "  ', 期初加凭证 ' || printf('%.2f', e.net / 100.0) || ', 本期 ' || "
        "  printf('%.2f/%.2f', coalesce(s.d, 0) / 100.0, coalesce(s.c, 0) / 100.0) || ', 凭证 ' || "
        "  printf('%.2f/%.2f', e.d / 100.0, e.c / 100.0) "
        "FROM expected e LEFT JOIN stored s ON s.code = e.code AND s.id = e.id AND s.r = e.r "
        "WHERE (s.net IS NULL AND (e.net <> 0 OR e.d <> 0 OR e.c <> 0)) OR s.net <> e.net OR s.d <> e.d OR s.c <> e.c "
        "ORDER BY e.r, e.code, e.id").arg(d).arg(item, RuleQuery::OpeningPeriodSql()));
  }
  return faults;
}

}  // namespace

// Each line is rounded to cents before it is added, so 0.10 and 0.20 against 0.30 compare as 30
// and 30. The second query is needed because a voucher without lines forms no group in the first
// and would pass unnoticed.
QStringList VouchersBalanced() {
  const QString rule = QStringLiteral("凭证平衡");
  return RuleQuery::Faults(rule, QStringLiteral("SELECT '凭证' || DTL_MasterId || ' 借贷不平: 借 ' || printf('%.2f', sum(DTL_DebitAmount)) || "
                                     "' 贷 ' || printf('%.2f', sum(DTL_CreditAmount)) FROM TBL_BillDetail GROUP BY DTL_MasterId "
                                     "HAVING sum(round(DTL_DebitAmount * 100)) <> sum(round(DTL_CreditAmount * 100)) "
                                     "ORDER BY DTL_MasterId")) +
         RuleQuery::Faults(rule, QStringLiteral("SELECT '凭证' || VCH_MasterId || ' 没有分录' FROM TBL_BillMaster WHERE NOT EXISTS "
                                     "(SELECT 1 FROM TBL_BillDetail WHERE DTL_MasterId = VCH_MasterId) ORDER BY VCH_MasterId"));
}

// Within one voucher type and month the numbers must be 1 to n, each once, and it takes all three
// tests to say so. Numbers 1, 2, 2, 4 start at 1 and end at their count of 4, but hold only 3
// distinct values; 1, 2, 4 fail because 4 is not their count of 3.
QStringList NumbersInOrder() {
  return RuleQuery::Faults(QStringLiteral("凭证号"),
                QStringLiteral("SELECT '凭证号不连续: 类型 ' || VCH_BillType || ' ' || substr(VCH_EnterDate, 1, 7) || ' 有 ' || "
                               "count(*) || ' 张, 号 ' || min(VCH_No) || '..' || max(VCH_No) FROM TBL_BillMaster "
                               "GROUP BY VCH_BillType, substr(VCH_EnterDate, 1, 7) "
                               "HAVING min(VCH_No) <> 1 OR max(VCH_No) <> count(*) OR count(DISTINCT VCH_No) <> count(*) "
                               "ORDER BY 1"));
}

// Computes the trial balance of all twelve months, closed or not, and wants debit equal to credit
// in the opening, the movement and the closing. A month that cannot be computed is itself a fault,
// and the remaining months are still checked.
QStringList TrialBalances() {
  const QString rule = QStringLiteral("试算平衡");
  const std::optional<int> year = FiscalYear();
  if (!year) return {rule + QStringLiteral(": 无法读出会计年度")};
  QStringList faults;
  const auto unequal = [](const PeriodRows::Pair& p) { return Amount::Cents(p.Debit) != Amount::Cents(p.Credit); };
  for (int month = 1; month <= 12; ++month) {
    Books::TrialBalanceQuery query;
    query.stDate = QDate(*year, month, 1);
    query.EndDate = query.stDate.addMonths(1).addDays(-1);
    const auto book = Books::ComputeTrialBalance(query);
    if (!book) {
      faults << rule + QStringLiteral(": %1期 无法计算").arg(month);
      continue;
    }
    const Books::Figures& t = book->Totals;
    for (const auto& [name, pair] : {std::pair{QStringLiteral("期初"), t.Opening}, std::pair{QStringLiteral("本期"), t.Movement},
                                     std::pair{QStringLiteral("期末"), t.Closing}}) {
      if (unequal(pair)) {
        faults << rule + QStringLiteral(": %1期 %2 借 %3 贷 %4").arg(month).arg(name).arg(pair.Debit, 0, 'f', 2).arg(pair.Credit, 0, 'f', 2);
      }
    }
  }
  return faults;
}

// Gathers what a close promises: closed periods without a gap from 1, status 2 on every voucher
// dated in a closed month, no balance rows for a month not closed, and closed rows that agree with
// the vouchers. A month that is reopened must therefore lose its rows in both TBL_Rest and
// TBL_FZHSRest.
QStringList ClosedMonths() {
  const QString rule = QStringLiteral("结账");
  QStringList faults;
  const std::vector<int> closed = ClosedPeriods();
  for (size_t i = 0; i < closed.size(); ++i) {
    // Periods 1, 2, 4 fail at index 2, where 3 is expected. The loop stops there, as the periods
    // after a gap are out of place too and would say nothing new.
    if (closed[i] != static_cast<int>(i) + 1) {
      faults << rule + QStringLiteral(": 已结账的期间不是从1期起连续的: %1期").arg(closed[i]);
      break;
    }
  }
  faults << RuleQuery::Faults(rule, QStringLiteral(
      "SELECT CAST(substr(VCH_EnterDate, 6, 2) AS INTEGER) || '期已结账, 凭证' || VCH_MasterId || ' 未过账' "
      "FROM TBL_BillMaster WHERE VCH_Status <> 2 AND substr(VCH_EnterDate, 1, 4) = "
      "(SELECT CAST(AWI_KJND AS TEXT) FROM TBL_AccountWrapInfo) AND CAST(substr(VCH_EnterDate, 6, 2) AS INTEGER) IN "
      "(SELECT Range FROM TBL_Range WHERE Flag <> 0) ORDER BY VCH_MasterId"));
  faults << RuleQuery::Faults(rule, QStringLiteral(
      "SELECT DISTINCT r || '期未结账, 却有结账余额' FROM (SELECT RST_Range AS r FROM TBL_Rest UNION ALL "
      "SELECT CSR_Range FROM TBL_FZHSRest) WHERE r BETWEEN 1 AND 12 AND r NOT IN "
      "(SELECT Range FROM TBL_Range WHERE Flag <> 0) ORDER BY 1"));
  faults << AccountRows() << ItemRows();
  return faults;
}

// Makes three comparisons: the item ledger against voucher lines by account and party, the number
// of ledger rows against the number of lines by voucher, and the parties' closing rows against the
// account's closing by period. The first two share the tables in kept; the last defines its own
// kept, held to leaf accounts.
QStringList PartiesTie() {
  const QString rule = QStringLiteral("往来");
  QStringList faults;
  // The item ledger is a copy of the lines of the vouchers the editor, simple entry and reversal
  // store; the generated vouchers (the exchange adjustment, the transfers, the carry-forward, the
  // depreciation run) write none, since a line of theirs has no business number to follow and its
  // amount is no business of the party's. So a voucher's items are its lines or nothing, and per
  // account and party the year's voucher items add up to the lines of the vouchers that have items.
  // The party's whole balance, generated vouchers included, is the item rows' (TBL_FZHSRest), tied
  // below and by the closed months' rule. Items whose voucher is gone count against nothing.
  const QString kept = QStringLiteral(
      "WITH kept AS (SELECT ACC_Code AS code FROM TBL_Account WHERE substr(ACC_FZHS, 1, 1) = '1'), "
      "year AS (SELECT CAST(AWI_KJND AS TEXT) AS y FROM TBL_AccountWrapInfo), "
      "itemised AS (SELECT DISTINCT DTL_MasterId AS id FROM TBL_Business WHERE ifnull(DTL_MasterId, 0) > 0 "
      "  AND substr(DTL_Date, 1, 4) = (SELECT y FROM year)), "
      "vouchers AS (SELECT VCH_MasterId AS id, VCH_No AS no, VCH_EnterDate AS date, VCH_Checked AS tag, "
      "  ifnull(VCH_AutoBillID, 0) AS scheme FROM TBL_BillMaster WHERE substr(VCH_EnterDate, 1, 4) = (SELECT y FROM year)) ");
  // pairs is the union of both sides, so a party found on one side alone is still compared, with 0
  // for the other. A line of 500.00 whose ledger row names another party thus shows twice: 0.00
  // against 500.00 for the one, 500.00 against 0.00 for the other.
  faults << RuleQuery::Faults(rule, kept + QStringLiteral(
      ", lines AS (SELECT DTL_AccountCode AS code, lower(DTL_CustomerID) AS id, sum(round(DTL_DebitAmount * 100)) - "
      "  sum(round(DTL_CreditAmount * 100)) AS net FROM TBL_BillDetail WHERE DTL_AccountCode IN (SELECT code FROM kept) "
      "  AND DTL_MasterId IN (SELECT id FROM vouchers) AND DTL_MasterId IN (SELECT id FROM itemised) GROUP BY 1, 2), "
      "items AS (SELECT DTL_AccountCode AS code, lower(DTL_CustomerID) AS id, sum(round(DTL_DebitAmount * 100)) - "
      "  sum(round(DTL_CreditAmount * 100)) AS net FROM TBL_Business WHERE ifnull(DTL_MasterId, 0) > 0 "
      "  AND substr(DTL_Date, 1, 4) = (SELECT y FROM year) AND DTL_AccountCode IN (SELECT code FROM kept) GROUP BY 1, 2), "
      "pairs AS (SELECT code, id FROM lines UNION SELECT code, id FROM items) "
      "SELECT p.code || ' 往来单位 ' || p.id || ' 往来账 ' || printf('%.2f', coalesce(i.net, 0) / 100.0) || "
      "  ', 凭证 ' || printf('%.2f', coalesce(l.net, 0) / 100.0) FROM pairs p "
      "LEFT JOIN lines l ON l.code = p.code AND l.id = p.id LEFT JOIN items i ON i.code = p.code AND i.id = p.id "
      "WHERE coalesce(i.net, 0) <> coalesce(l.net, 0) ORDER BY p.code, p.id"));
  // A voucher with items has one for every line, and one without is of a kind that writes none.
  faults << RuleQuery::Faults(rule, kept + QStringLiteral(
      "SELECT '凭证' || v.id || ' (' || v.date || ' 第' || v.no || '号) 有 ' || "
      "  (SELECT count(*) FROM TBL_BillDetail WHERE DTL_MasterId = v.id) || ' 行, 往来账 ' || "
      "  (SELECT count(*) FROM TBL_Business WHERE DTL_MasterId = v.id AND substr(DTL_Date, 1, 4) = (SELECT y FROM year)) || ' 条' "
      "FROM vouchers v WHERE CASE WHEN v.id IN (SELECT id FROM itemised) "
      "  THEN (SELECT count(*) FROM TBL_BillDetail WHERE DTL_MasterId = v.id) <> (SELECT count(*) FROM TBL_Business "
      "    WHERE DTL_MasterId = v.id AND substr(DTL_Date, 1, 4) = (SELECT y FROM year)) "
      "  ELSE ifnull(v.tag, '') NOT IN (?, ?, ?) AND v.scheme = 0 AND EXISTS (SELECT 1 FROM TBL_BillDetail "
      "    WHERE DTL_MasterId = v.id AND DTL_AccountCode IN (SELECT code FROM kept)) END ORDER BY v.id"),
      {ModBill::kExchangeAdjustTag, ModBill::kCarryForwardTag, ModBill::kDepreciationTag});
  // In each closed period the parties' closings add up to the account's.
  faults << RuleQuery::Faults(rule, QStringLiteral(
      "WITH kept AS (SELECT ACC_Code AS code FROM TBL_Account WHERE substr(ACC_FZHS, 1, 1) = '1' AND NOT EXISTS "
      "  (SELECT 1 FROM TBL_Account c WHERE c.ACC_Code > TBL_Account.ACC_Code AND "
      "  substr(c.ACC_Code, 1, length(TBL_Account.ACC_Code)) = TBL_Account.ACC_Code)), "
      "closed AS (SELECT Range AS r FROM TBL_Range WHERE Flag <> 0 AND Range BETWEEN 1 AND 12), "
      "parties AS (SELECT CSR_AccCode AS code, CSR_Range AS r, sum(round(CSR_DebitAmountQM * 100) - "
      "  round(CSR_CreditAmountQM * 100)) AS net FROM TBL_FZHSRest WHERE CSR_HSType = 1 GROUP BY 1, 2), "
      "account AS (SELECT RST_AccId AS code, RST_Range AS r, round(RST_DebitAmountQM * 100) - "
      "  round(RST_CreditAmountQM * 100) AS net FROM TBL_Rest) "
      "SELECT c.r || '期 ' || k.code || ' 往来单位合计 ' || printf('%.2f', coalesce(p.net, 0) / 100.0) || "
      "  ', 科目 ' || printf('%.2f', coalesce(a.net, 0) / 100.0) FROM kept k CROSS JOIN closed c "
      "LEFT JOIN parties p ON p.code = k.code AND p.r = c.r LEFT JOIN account a ON a.code = k.code AND a.r = c.r "
      "WHERE coalesce(p.net, 0) <> coalesce(a.net, 0) ORDER BY c.r, k.code"));
  return faults;
}

QStringList VerifiedGroups() {
  const QString rule = QStringLiteral("核销");
  QStringList faults;
  faults << RuleQuery::Faults(rule, QStringLiteral(
      "SELECT DTL_AccountCode || ' 业务 ' || ifnull(DTL_No, '无') || ' ' || DTL_CustomerID || '/' || DTL_DepartmentID || '/' || "
      "  DTL_ClerkID || '/' || DTL_ProjectID || ' 已核销的借贷不平: 借 ' || printf('%.2f', sum(DTL_DebitAmount)) || "
      "  ' 贷 ' || printf('%.2f', sum(DTL_CreditAmount)) FROM TBL_Business WHERE DTL_Status <> 0 "
      "GROUP BY DTL_AccountCode, ifnull(DTL_No, ''), lower(DTL_CustomerID), lower(DTL_DepartmentID), lower(DTL_ClerkID), "
      "  lower(DTL_ProjectID) "
      "HAVING sum(round(DTL_DebitAmount * 100)) <> sum(round(DTL_CreditAmount * 100)) ORDER BY 1"));
  // A verified item must not outlive its voucher. The lookup is held to items that name a voucher
  // and are dated in the open year, so items of other years are not reported.
  faults << RuleQuery::Faults(rule, QStringLiteral(
      "SELECT '已核销的往来 ' || DTL_DetailId || ' 属于已不存在的凭证' || DTL_MasterId FROM TBL_Business "
      "WHERE DTL_Status <> 0 AND ifnull(DTL_MasterId, 0) > 0 AND substr(DTL_Date, 1, 4) = "
      "(SELECT CAST(AWI_KJND AS TEXT) FROM TBL_AccountWrapInfo) AND DTL_MasterId NOT IN "
      "(SELECT VCH_MasterId FROM TBL_BillMaster) ORDER BY DTL_DetailId"));
  return faults;
}

// Beside the rules of AssetInvariants, tests the depreciation report of each closed period in
// itself, against the report before it, and against the depreciation vouchers.
QStringList AssetCards() {
  const QString rule = QStringLiteral("固定资产");
  const std::optional<int> year = FiscalYear();
  if (!year) return {rule + QStringLiteral(": 无法读出会计年度")};
  QStringList faults;
  // Worked out apart from the report: within cost less residual, and charged through the last
  // month in use.
  faults << AssetInvariants::WithinCostLessResidual() << AssetInvariants::ChargedThroughLastMonthInUse();
  std::map<QString, qint64> reachedBefore;  // card -> accumulated after the month before, in cents
  for (const int period : ClosedPeriods()) {
    const auto rows = ModDepreciationReport::Rows(*year, period);
    if (!rows) {
      faults << rule + QStringLiteral(": %1期 折旧明细表无法计算").arg(period);
      continue;
    }
    qint64 charged = 0;
    std::map<QString, qint64> reached;
    for (const ModDepreciationReport::Row& row : *rows) {
      const qint64 charge = Amount::Cents(row.charge);
      const qint64 taken = Amount::Cents(row.takenBefore);
      charged += charge;
      // With 1200.00 taken before and a charge of 100.00 the card stands at 130000 cents, and the
      // next closed period's report must start from that figure as its takenBefore.
      reached[row.id] = taken + charge;
      if (charge < 0) faults << rule + QStringLiteral(": %1期 %2 本月折旧为负 %3").arg(period).arg(row.id).arg(row.charge, 0, 'f', 2);
      // Each figure is rounded to cents on its own and then compared: a cost of 5000.00 with
      // 1200.00 taken and 100.00 charged must leave exactly 370000.
      if (Amount::Cents(row.net) != Amount::Cents(row.cost) - taken - charge) {
        faults << rule + QStringLiteral(": %1期 %2 期末净值 %3, 原值减折旧 %4")
                             .arg(period)
                             .arg(row.id)
                             .arg(row.net, 0, 'f', 2)
                             .arg(row.cost - row.takenBefore - row.charge, 0, 'f', 2);
      }
      if (Amount::Cents(row.net) < Amount::Cents(row.residual)) {
        faults << rule + QStringLiteral(": %1期 %2 期末净值 %3 低于残值 %4").arg(period).arg(row.id).arg(row.net, 0, 'f', 2).arg(row.residual, 0, 'f', 2);
      }
      const auto before = reachedBefore.find(row.id);
      // A card that was not in the previous report, such as one newly entered, has nothing to be
      // compared with and is skipped.
      if (before != reachedBefore.end() && before->second != taken) {
        faults << rule + QStringLiteral(": %1期 %2 已计提 %3, 上期末 %4")
                             .arg(period)
                             .arg(row.id)
                             .arg(row.takenBefore, 0, 'f', 2)
                             .arg(Amount::FromCents(static_cast<double>(before->second)), 0, 'f', 2);
      }
    }
    // Replaced, not merged: a card missing from this report is not compared in the next.
    reachedBefore = reached;
    // What the month's depreciation vouchers (and their reversals) credit the depreciation
    // accounts with, where the month has one standing.
    const auto booked = Database::GetRecordset(
        QStringLiteral("SELECT count(DISTINCT VCH_MasterId), coalesce(sum(round(DTL_CreditAmount * 100) - "
                       "round(DTL_DebitAmount * 100)), 0) FROM TBL_BillMaster JOIN TBL_BillDetail ON DTL_MasterId = VCH_MasterId "
                       "WHERE VCH_EnterDate >= ? AND VCH_EnterDate < ? AND VCH_Checked = '机制 计提折旧' "
                       "AND DTL_AccountCode IN (SELECT GLI_LJZJAccCode FROM TBL_GLInfo)"),
        {QDate(*year, period, 1).toString(Qt::ISODate), QDate(*year, period, 1).addMonths(1).toString(Qt::ISODate)});
    if (!booked) {
      faults << rule + QStringLiteral(": 无法检查: ") + Database::LastError();
      continue;
    }
    // The comparison is made only where a voucher is found, so a month without one raises no fault
    // here. Credit less debit lets a reversal take back what its voucher credited: after a voucher
    // of 500.00 is reversed and booked again, 50000 cents remain to match charged.
    if (booked->Value(0, 0).ToInt64() > 0 && booked->Value(0, 1).ToInt64() != charged) {
      faults << rule + QStringLiteral(": %1期 折旧凭证贷累计折旧 %2, 折旧明细表 %3")
                           .arg(period)
                           .arg(booked->Value(0, 1).ToInt64() / 100.0, 0, 'f', 2)
                           .arg(charged / 100.0, 0, 'f', 2);
    }
  }
  return faults;
}

QStringList BalanceSheets() {
  const QString rule = QStringLiteral("资产负债表");
  QStringList faults;
  for (const int period : ClosedPeriods()) {
    // Carried forward: no leaf profit-and-loss account closes the period with a balance.
    const auto left = Database::GetValue(
        QStringLiteral("SELECT count(*) FROM TBL_Rest JOIN TBL_Account ON ACC_Code = RST_AccId WHERE RST_Range = ? "
                       "AND ACC_Type = 5 AND round(RST_DebitAmountQM * 100) <> round(RST_CreditAmountQM * 100)"),
        {period});
    if (!left) {
      faults << rule + QStringLiteral(": 无法检查: ") + Database::LastError();
      continue;
    }
    // While a profit-and-loss account still holds a balance, the month's result has not been
    // carried forward, and the sheet's totals are not tested for that month.
    if (left->ToInt64() > 0) continue;
    const auto sheet = Statements::ComputeBalanceSheet(period);
    if (!sheet) {
      faults << rule + QStringLiteral(": %1期 无法计算").arg(period);
    } else if (!sheet->IsBalance) {
      faults << rule + QStringLiteral(": %1期 资产总计与负债和所有者权益总计不等").arg(period);
    }
  }
  return faults;
}

// Checks first that the file is sound, then that its foreign keys point to existing rows; the
// second check is not tried on a file that fails the first.
QStringList FileSound(const QString& path) {
  const QString rule = QStringLiteral("文件");
  DbConnection db;
  QString why;
  // db is queried further down when path is not the open year, so this relies on IsSound leaving
  // it open on that path after success.
  if (!DbCheck::IsSound(db, path, &why)) return {rule + QStringLiteral(": ") + path + QStringLiteral(" ") + why};
  // The open year through its own connection, which sees what that connection has not committed.
  DbConnection& keys = path == Database::Connection().Path() ? Database::Connection() : db;
  // SQLite answers with one row per broken reference: the table, the row's rowid, the table it
  // refers to and the number of the key. An empty result means no reference is broken.
  const auto orphans = keys.Query(QStringLiteral("PRAGMA foreign_key_check"));
  if (!orphans) return {rule + QStringLiteral(": ") + path + QStringLiteral(" 外键无法检查: ") + keys.LastError()};
  QStringList faults;
  for (int r = 0; r < orphans->RecordCount(); ++r) {
    faults << rule + QStringLiteral(": %1 表 %2 行 %3 指向不存在的 %4")
                         .arg(path, orphans->Value(r, 0).ToString(), orphans->Value(r, 1).ToString(),
                              orphans->Value(r, 2).ToString());
  }
  return faults;
}

// Checks that the next year's opening rows (period 0) repeat this year's last closed balances, by
// account and then by item. A figure missing on one side counts as 0, which is why the queries can
// leave out zero balances.
QStringList NextYearOpenings(const QString& nextYearFile) {
  const QString rule = QStringLiteral("新年度");
  DbConnection next;
  if (!next.Open(nextYearFile)) return {rule + QStringLiteral(": 无法打开 ") + nextYearFile};
  // Turns rows of key and figure into a map. A failed read gives an empty optional, kept apart
  // from an empty map, which is a valid year without balances.
  const auto opening = [](DbConnection& db, const QString& rows) {
    std::map<QString, qint64> figures;
    const auto read = db.Query(rows);
    if (!read) return std::optional<std::map<QString, qint64>>();
    for (int r = 0; r < read->RecordCount(); ++r) figures[read->Value(r, 0).ToString()] = read->Value(r, 1).ToInt64();
    return std::optional(figures);
  };
  // The base amounts in cents; the foreign ones too, and the quantities in the ten-thousandths the
  // books keep them to: a year that carries the base amounts alone opens its dollars and its stock
  // at nothing, which no rule of the new year could see, its rows following on from that opening.
  const QString accounts = QStringLiteral(
      "SELECT RST_AccId, round(RST_DebitAmountQM * 100) - round(RST_CreditAmountQM * 100) FROM TBL_Rest "
      "WHERE RST_Range = %1 AND round(RST_DebitAmountQM * 100) <> round(RST_CreditAmountQM * 100) UNION ALL "
      "SELECT RST_AccId || ' 外币', round(RST_CurrencyDebitQM * 100) - round(RST_CurrencyCreditQM * 100) FROM TBL_Rest "
      "WHERE RST_Range = %1 AND round(RST_CurrencyDebitQM * 100) <> round(RST_CurrencyCreditQM * 100) UNION ALL "
      "SELECT RST_AccId || ' 数量', round(RST_QuantityDebitQM * 10000) - round(RST_QuantityCreditQM * 10000) FROM TBL_Rest "
      "WHERE RST_Range = %1 AND round(RST_QuantityDebitQM * 10000) <> round(RST_QuantityCreditQM * 10000)");
  // The key is code, dimension and id with blanks between, for instance 1122 1 c01; underAccount
  // takes it apart again at the first blank, so codes must hold none.
  const QString items = QStringLiteral(
      "SELECT CSR_AccCode || ' ' || CSR_HSType || ' ' || lower(CSR_HSId), round(CSR_DebitAmountQM * 100) - "
      "round(CSR_CreditAmountQM * 100) FROM TBL_FZHSRest WHERE CSR_Range = %1 AND "
      "round(CSR_DebitAmountQM * 100) <> round(CSR_CreditAmountQM * 100)");
  // The year's last closed period; the opening position while none is.
  const std::vector<int> closed = ClosedPeriods();
  const int last = closed.empty() ? 0 : closed.back();
  // An account added to one year's chart alone (a sub-account given in the new year) has no
  // figure of its own in the other: the account above it, in both charts, ties the two.
  const auto chart = [](DbConnection& db) {
    std::optional<QSet<QString>> codes;
    const auto read = db.Query(QStringLiteral("SELECT ACC_Code FROM TBL_Account"));
    if (!read) return codes;
    codes.emplace();
    for (int r = 0; r < read->RecordCount(); ++r) codes->insert(read->Value(r, 0).ToString());
    return codes;
  };
  const auto nowChart = chart(Database::Connection());
  const auto nextChart = chart(next);
  if (!nowChart || !nextChart) return {rule + QStringLiteral(": 无法检查")};
  // Item balances are held on leaves alone: a sub-account added in one year takes its parent's
  // item rows there, the other year keeps them on the parent. An item's figure under an account is
  // therefore what the account and every account below it hold of the item.
  const auto underAccount = [](const std::map<QString, qint64>& rows, const QString& key) {
    const QString code = key.section(QLatin1Char(' '), 0, 0);
    const QString item = key.section(QLatin1Char(' '), 1);
    qint64 sum = 0;
    for (const auto& [k, amount] : rows) {
      // startsWith takes in the account itself and everything below it. If this year keeps 500.00
      // for 1 c01 on 1122 and the next keeps it on the new 112201, the key 1122 1 c01 sums to
      // 50000 on both sides.
      if (k.section(QLatin1Char(' '), 1) == item && k.section(QLatin1Char(' '), 0, 0).startsWith(code)) sum += amount;
    }
    return sum;
  };
  QStringList faults;
  for (const bool byItem : {false, true}) {
    const QString& sql = byItem ? items : accounts;
    const auto now = opening(Database::Connection(), sql.arg(last));
    const auto then = opening(next, sql.arg(0));
    if (!now || !then) return {rule + QStringLiteral(": 无法检查")};
    std::map<QString, qint64> keys = *now;
    keys.insert(then->begin(), then->end());
    for (const auto& [key, unused] : keys) {
      const QString code = key.section(QLatin1Char(' '), 0, 0);
      if (!nowChart->contains(code) || !nextChart->contains(code)) continue;
      // Account rows are read as stored because parents have rows of their own, while item rows
      // have to be added up below the account.
      const qint64 closing = byItem ? underAccount(*now, key) : now->contains(key) ? now->at(key) : 0;
      const qint64 opened = byItem ? underAccount(*then, key) : then->contains(key) ? then->at(key) : 0;
      if (closing != opened) {
        // Quantities are in ten-thousandths, so 125000 is shown as 12.5000; money, foreign amounts
        // included, is divided by 100 and shown with two places. The suffix must stay the one the
        // accounts query appends.
        const bool quantity = !byItem && key.endsWith(QStringLiteral(" 数量"));
        const double unit = quantity ? 10000.0 : 100.0;
        const int places = quantity ? 4 : 2;
        faults << rule + QStringLiteral(": %1 %2期期末 %3, 新年度期初 %4")
                             .arg(key)
                             .arg(last)
                             .arg(closing / unit, 0, 'f', places)
                             .arg(opened / unit, 0, 'f', places);
      }
    }
  }
  return faults;
}

// Runs the named rules, or all when rules is empty, in the order of the table; skipped wins over
// rules. Asking for 结账余额 runs the whole of ClosedMonths, so faults under 结账 may come with it. A
// name that matches no entry runs nothing and gives no fault. NextYearOpenings stands apart from
// the table, as it needs a second file.
QStringList CheckOpenYear(const QStringList& rules, const QStringList& skipped) {
  const std::pair<QString, std::function<QStringList()>> checks[] = {
      {QStringLiteral("文件"), [] { return FileSound(Database::Connection().Path()); }},
      {QStringLiteral("凭证平衡"), VouchersBalanced},
      {QStringLiteral("凭证号"), NumbersInOrder},
      {QStringLiteral("试算平衡"), TrialBalances},
      {QStringLiteral("结账"), ClosedMonths},
      {QStringLiteral("往来"), PartiesTie},
      {QStringLiteral("核销"), VerifiedGroups},
      {QStringLiteral("固定资产"), AssetCards},
      {QStringLiteral("资产负债表"), BalanceSheets},
  };
  QStringList faults;
  for (const auto& [name, check] : checks) {
    // The closed months' rows are named apart from the months themselves.
    if (skipped.contains(name)) continue;
    if (rules.isEmpty() || rules.contains(name) || (name == QStringLiteral("结账") && rules.contains(QStringLiteral("结账余额")))) {
      faults << check();
    }
  }
  return faults;
}

namespace {

// Hashes each table's name and rows, with tables by name and rows sorted as text, so the order in
// which rows were stored does not matter. Returns an empty string when a table cannot be read.
QString DigestOn(DbConnection& db) {
  const auto tables = db.Query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
  if (!tables) return QString();
  QCryptographicHash all(QCryptographicHash::Sha256);
  for (int t = 0; t < tables->RecordCount(); ++t) {
    const QString name = tables->Value(t, 0).ToString();
    const auto rows = db.Query(QStringLiteral("SELECT * FROM \"%1\"").arg(QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\""))));
    if (!rows) return QString();
    QStringList lines;
    for (int r = 0; r < rows->RecordCount(); ++r) {
      QStringList fields;
      for (int f = 0; f < rows->FieldCount(); ++f) {
        const DbValue v = rows->Value(r, f);
        // NULL gets a mark of its own, so it does not hash like an empty string.
        fields << (v.IsNull() ? QStringLiteral("\\N") : v.ToString());
      }
      lines << fields.join(QLatin1Char('\t'));
    }
    lines.sort();
    all.addData(name.toUtf8());
    all.addData(QByteArrayView("\n"));
    all.addData(lines.join(QLatin1Char('\n')).toUtf8());
    all.addData(QByteArrayView("\n--\n"));
  }
  return QString::fromLatin1(all.result().toHex());
}

}  // namespace

// Reads through the open connection, so changes it has not yet committed count as well; FileDigest
// opens its own connection and sees what is committed.
QString ContentDigest() { return DigestOn(Database::Connection()); }

// Empty when the file cannot be opened or read, so two unreadable files would compare as equal;
// test for an empty result first.
QString FileDigest(const QString& path) {
  DbConnection db;
  if (!db.Open(path)) return QString();
  return DigestOn(db);
}

}  // namespace BookInvariants
