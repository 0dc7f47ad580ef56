#include "tools/LedgerInvariants.h"

#include <QDate>
#include <QSet>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "books/BookQueries.h"
#include "books/BookRows.h"
#include "books/GeneralLedger.h"
#include "books/TrialBalance.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "statements/BalanceSheet.h"
#include "statements/ProfitStatement.h"
#include "tools/RuleQuery.h"
#include "tools/SheetLinesApart.h"

namespace LedgerInvariants {
namespace {

// The leaves of the chart, the opening period (op.p: the month before a start in the year, else
// 0), the closed periods after it with the opening position, and the year.
QString Base() {
  return QStringLiteral(
      "WITH leaf AS (SELECT a.ACC_Code AS code FROM TBL_Account a WHERE NOT EXISTS (SELECT 1 FROM TBL_Account c "
      "  WHERE c.ACC_Code > a.ACC_Code AND substr(c.ACC_Code, 1, length(a.ACC_Code)) = a.ACC_Code)), "
      "op AS (SELECT %1 AS p), "
      "closed AS (SELECT Range AS r FROM TBL_Range WHERE Flag <> 0 AND Range BETWEEN (SELECT p FROM op) + 1 AND 12), "
      "ranges AS (SELECT p AS r FROM op UNION SELECT r FROM closed), "
      "year AS (SELECT CAST(AWI_KJND AS TEXT) AS y FROM TBL_AccountWrapInfo) ")
      .arg(RuleQuery::OpeningPeriodSql());
}

// The first month of the year's books and the current period (13 once December is closed), for
// the rules that go through the months; nothing when either cannot be read.
struct Months {
  int first = 1;
  int last = 12;  // the current period, at most December
};
std::optional<Months> BookMonths() {
  const std::optional<int> opening = RuleQuery::OpeningPeriod();
  const auto current = Database::GetValue(QStringLiteral(
      "SELECT coalesce(min(Range), 13) FROM TBL_Range WHERE Flag = 0 AND Range BETWEEN 1 AND 12"));
  if (!opening || !current) return std::nullopt;
  return Months{*opening + 1, std::min(12, static_cast<int>(current->ToInt64()))};
}

// One kind of figure of the balance rows and the voucher lines: its columns and its unit.
struct Measure {
  const char* name;
  const char* rest;  // the balance columns' stem: RST_<debit>QC ...
  const char* restCredit;
  const char* debit;  // the voucher line's columns
  const char* credit;
  int scale;  // to whole units of the smallest step kept
};

const Measure kMeasures[] = {
    {"本位币", "RST_DebitAmount", "RST_CreditAmount", "DTL_DebitAmount", "DTL_CreditAmount", 100},
    {"外币", "RST_CurrencyDebit", "RST_CurrencyCredit", "DTL_CurrencyDebit", "DTL_CurrencyCredit", 100},
    {"数量", "RST_QuantityDebit", "RST_QuantityCredit", "DTL_QuantityDebit", "DTL_QuantityCredit", 10000},
};

// The stored rows of one measure, as whole units: opening, movement and closing by account and period.
QString StoredRows(const Measure& m) {
  return QStringLiteral(
             "stored AS (SELECT RST_AccId AS code, RST_Range AS r, round(%1QC * %3) - round(%2QC * %3) AS qc, "
             "  round(%1BQ * %3) AS bd, round(%2BQ * %3) AS bc, round(%1QM * %3) - round(%2QM * %3) AS qm FROM TBL_Rest) ")
      .arg(QString::fromLatin1(m.rest), QString::fromLatin1(m.restCredit))
      .arg(m.scale);
}

// The year's voucher lines of one measure by account and month, as whole units.
QString MovedLines(const Measure& m) {
  return QStringLiteral(
             "moved AS (SELECT DTL_AccountCode AS code, CAST(substr(VCH_EnterDate, 6, 2) AS INTEGER) AS m, "
             "  sum(round(ifnull(%1, 0) * %3)) AS d, sum(round(ifnull(%2, 0) * %3)) AS c "
             "  FROM TBL_BillDetail JOIN TBL_BillMaster ON VCH_MasterId = DTL_MasterId "
             "  WHERE substr(VCH_EnterDate, 1, 4) = (SELECT y FROM year) GROUP BY 1, 2) ")
      .arg(QString::fromLatin1(m.debit), QString::fromLatin1(m.credit))
      .arg(m.scale);
}

QString Units(const Measure& m, const QString& expression) {
  return QStringLiteral("printf('%.") + QString::number(m.scale == 100 ? 2 : 4) + QStringLiteral("f', (") + expression +
         QStringLiteral(") / ") + QString::number(m.scale) + QStringLiteral(".0)");
}

qint64 Cents(double amount) { return std::llround(amount * 100); }

QString CentsText(qint64 cents) { return QString::number(static_cast<double>(cents) / 100.0, 'f', 2); }

}  // namespace

QStringList LinesOnLeaves() {
  return RuleQuery::Faults(QStringLiteral("科目"), Base() + QStringLiteral(
      "SELECT '凭证' || DTL_MasterId || ' 的分录科目 ' || DTL_AccountCode || CASE WHEN EXISTS "
      "  (SELECT 1 FROM TBL_Account WHERE ACC_Code = DTL_AccountCode) THEN ' 不是明细科目' ELSE ' 不存在' END "
      "FROM TBL_BillDetail WHERE DTL_AccountCode NOT IN (SELECT code FROM leaf) ORDER BY DTL_MasterId, DTL_DetailId"));
}

QStringList PeriodsFollowOn() {
  QStringList faults;
  for (const Measure& m : kMeasures) {
    const QString name = QString::fromUtf8(m.name);
    faults << RuleQuery::Faults(QStringLiteral("期间接续"), Base() + QLatin1Char(',') + StoredRows(m) + QLatin1Char(',') + MovedLines(m) +
        QStringLiteral(
            "SELECT c.r || '期 ' || l.code || ' %1 期初 ' || %2 || ', 上期期末 ' || %3 || ', 本期 ' || %4 || '/' || %5 || "
            "  ', 凭证 ' || %6 || '/' || %7 || ', 期末 ' || %8 "
            "FROM leaf l CROSS JOIN closed c LEFT JOIN stored s ON s.code = l.code AND s.r = c.r "
            "LEFT JOIN stored p ON p.code = l.code AND p.r = c.r - 1 "
            "LEFT JOIN moved mv ON mv.code = l.code AND mv.m = c.r "
            "WHERE coalesce(s.qc, 0) <> coalesce(p.qm, 0) OR coalesce(s.bd, 0) <> coalesce(mv.d, 0) "
            "  OR coalesce(s.bc, 0) <> coalesce(mv.c, 0) "
            "  OR coalesce(s.qm, 0) <> coalesce(s.qc, 0) + coalesce(s.bd, 0) - coalesce(s.bc, 0) "
            "ORDER BY c.r, l.code")
            .arg(name, Units(m, QStringLiteral("coalesce(s.qc, 0)")), Units(m, QStringLiteral("coalesce(p.qm, 0)")),
                 Units(m, QStringLiteral("coalesce(s.bd, 0)")), Units(m, QStringLiteral("coalesce(s.bc, 0)")),
                 Units(m, QStringLiteral("coalesce(mv.d, 0)")), Units(m, QStringLiteral("coalesce(mv.c, 0)")),
                 Units(m, QStringLiteral("coalesce(s.qm, 0)"))));
  }
  return faults;
}

QStringList ParentsSumLeaves() {
  // Base, foreign and quantity alike: a parent's dollars and stock are shown in its ledgers too.
  QStringList faults;
  for (const Measure& m : kMeasures) {
    faults << RuleQuery::Faults(QStringLiteral("上级合计"), Base() + QLatin1Char(',') + StoredRows(m) + QStringLiteral(
        ", summed AS (SELECT p.ACC_Code AS code, g.r, coalesce(sum(s.qc), 0) AS qc, coalesce(sum(s.bd), 0) AS bd, "
        "  coalesce(sum(s.bc), 0) AS bc, coalesce(sum(s.qm), 0) AS qm FROM TBL_Account p CROSS JOIN ranges g "
        "  JOIN leaf l ON l.code > p.ACC_Code AND substr(l.code, 1, length(p.ACC_Code)) = p.ACC_Code "
        "  LEFT JOIN stored s ON s.code = l.code AND s.r = g.r GROUP BY p.ACC_Code, g.r) "
        "SELECT x.r || '期 ' || x.code || ' %1 期初/本期/期末 ' || %2 || ' ' || %3 || '/' || %4 || ' ' || %5 || "
        "  ', 下级合计 ' || %6 || ' ' || %7 || '/' || %8 || ' ' || %9 "
        "FROM summed x LEFT JOIN stored s ON s.code = x.code AND s.r = x.r "
        "WHERE coalesce(s.qc, 0) <> x.qc OR coalesce(s.bd, 0) <> x.bd OR coalesce(s.bc, 0) <> x.bc OR coalesce(s.qm, 0) <> x.qm "
        "ORDER BY x.r, x.code")
        .arg(QString::fromUtf8(m.name), Units(m, QStringLiteral("coalesce(s.qc, 0)")), Units(m, QStringLiteral("coalesce(s.bd, 0)")),
             Units(m, QStringLiteral("coalesce(s.bc, 0)")), Units(m, QStringLiteral("coalesce(s.qm, 0)")),
             Units(m, QStringLiteral("x.qc")), Units(m, QStringLiteral("x.bd")), Units(m, QStringLiteral("x.bc")),
             Units(m, QStringLiteral("x.qm"))));
  }
  return faults;
}

QStringList ItemsSumAccounts() {
  QStringList faults;
  for (int d = 1; d <= 4; ++d) {
    faults << RuleQuery::Faults(QStringLiteral("核算项目合计"), Base() + QLatin1Char(',') + StoredRows(kMeasures[0]) + QStringLiteral(
        ", kept AS (SELECT code FROM leaf JOIN TBL_Account ON ACC_Code = code WHERE substr(ACC_FZHS, %1, 1) = '1'), "
        "items AS (SELECT CSR_AccCode AS code, CSR_Range AS r, "
        "  sum(round(CSR_DebitAmountQC * 100) - round(CSR_CreditAmountQC * 100)) AS qc, "
        "  sum(round(CSR_DebitAmountQM * 100) - round(CSR_CreditAmountQM * 100)) AS qm "
        "  FROM TBL_FZHSRest WHERE CSR_HSType = %1 GROUP BY 1, 2) "
        "SELECT g.r || '期 ' || k.code || ' 辅助核算%1 合计期初/期末 ' || printf('%.2f/%.2f', coalesce(i.qc, 0) / 100.0, "
        "  coalesce(i.qm, 0) / 100.0) || ', 科目 ' || printf('%.2f/%.2f', coalesce(s.qc, 0) / 100.0, coalesce(s.qm, 0) / 100.0) "
        "FROM kept k CROSS JOIN ranges g LEFT JOIN items i ON i.code = k.code AND i.r = g.r "
        "LEFT JOIN stored s ON s.code = k.code AND s.r = g.r "
        "WHERE coalesce(i.qm, 0) <> coalesce(s.qm, 0) OR (g.r > (SELECT p FROM op) AND coalesce(i.qc, 0) <> coalesce(s.qc, 0)) "
        "ORDER BY g.r, k.code").arg(d));
  }
  return faults;
}

QStringList ItemDollarsSumAccount() {
  const QString rule = QStringLiteral("核算项目外币期初");
  // Held where the items' balances are: on a leaf of the chart. On an account above a leaf they
  // still add up to it, yet the leaf's items, the ones revalued, find none.
  return RuleQuery::Faults(rule, Base() + QStringLiteral(
      "SELECT DISTINCT CSC_AccCode || CASE WHEN EXISTS (SELECT 1 FROM TBL_Account WHERE ACC_Code = CSC_AccCode) "
      "  THEN ' 不是明细科目' ELSE ' 不存在' END || ', 却有核算项目的外币期初' FROM TBL_FZHSCurrency "
      "WHERE CSC_AccCode NOT IN (SELECT code FROM leaf) ORDER BY 1")) +
         RuleQuery::Faults(rule, QStringLiteral(
      "WITH op AS (SELECT %1 AS p), items AS (SELECT CSC_AccCode AS code, CSC_HSType AS d, "
      "  sum(round(CSC_CurrencyDebit * 100) - round(CSC_CurrencyCredit * 100)) AS net FROM TBL_FZHSCurrency GROUP BY 1, 2), "
      "opening AS (SELECT RST_AccId AS code, round(RST_CurrencyDebitQM * 100) - round(RST_CurrencyCreditQM * 100) AS net "
      "  FROM TBL_Rest WHERE RST_Range = (SELECT p FROM op)) "
      "SELECT i.code || ' 辅助核算' || i.d || ' 外币期初合计 ' || printf('%.2f', i.net / 100.0) || ', 科目 ' || "
      "  printf('%.2f', coalesce(o.net, 0) / 100.0) FROM items i LEFT JOIN opening o ON o.code = i.code "
      "WHERE i.net <> coalesce(o.net, 0) ORDER BY i.code, i.d").arg(RuleQuery::OpeningPeriodSql()));
}

namespace {

// Per account (every level), in cents: the opening position, what it says moved before it (both
// sides), and each month's lines, each line counted for every account whose code begins its code.
struct Expected {
  qint64 opening = 0;
  qint64 beforeDebit = 0;
  qint64 beforeCredit = 0;
  qint64 debit[13] = {};
  qint64 credit[13] = {};
};
std::optional<std::map<QString, Expected>> ExpectedByAccount() {
  const auto figures = Database::GetRecordset(Base() + QStringLiteral(
      ", opening AS (SELECT RST_AccId AS code, round(RST_DebitAmountQM * 100) - round(RST_CreditAmountQM * 100) AS net, "
      "  round(RST_DebitAmountBQ * 100) AS bd, round(RST_CreditAmountBQ * 100) AS bc "
      "  FROM TBL_Rest WHERE RST_Range = (SELECT p FROM op) AND RST_AccId IN (SELECT code FROM leaf)), "
      "moved AS (SELECT DTL_AccountCode AS code, CAST(substr(VCH_EnterDate, 6, 2) AS INTEGER) AS m, "
      "  sum(round(DTL_DebitAmount * 100)) AS d, sum(round(DTL_CreditAmount * 100)) AS c "
      "  FROM TBL_BillDetail JOIN TBL_BillMaster ON VCH_MasterId = DTL_MasterId "
      "  WHERE substr(VCH_EnterDate, 1, 4) = (SELECT y FROM year) GROUP BY 1, 2) "
      "SELECT a.ACC_Code, 0, coalesce((SELECT sum(o.net) FROM opening o WHERE substr(o.code, 1, length(a.ACC_Code)) = a.ACC_Code), 0), 0, "
      "  coalesce((SELECT sum(o.bd) FROM opening o WHERE substr(o.code, 1, length(a.ACC_Code)) = a.ACC_Code), 0), "
      "  coalesce((SELECT sum(o.bc) FROM opening o WHERE substr(o.code, 1, length(a.ACC_Code)) = a.ACC_Code), 0) "
      "FROM TBL_Account a UNION ALL "
      "SELECT a.ACC_Code, mv.m, sum(mv.d), sum(mv.c), 0, 0 FROM TBL_Account a JOIN moved mv "
      "  ON substr(mv.code, 1, length(a.ACC_Code)) = a.ACC_Code GROUP BY a.ACC_Code, mv.m"));
  if (!figures) return std::nullopt;
  std::map<QString, Expected> expected;
  for (int r = 0; r < figures->RecordCount(); ++r) {
    Expected& e = expected[figures->Value(r, 0).ToString()];
    const int m = static_cast<int>(figures->Value(r, 1).ToInt64());
    if (m == 0) {
      e.opening = figures->Value(r, 2).ToInt64();
      e.beforeDebit = figures->Value(r, 4).ToInt64();
      e.beforeCredit = figures->Value(r, 5).ToInt64();
    } else if (m >= 1 && m <= 12) {
      e.debit[m] = figures->Value(r, 2).ToInt64();
      e.credit[m] = figures->Value(r, 3).ToInt64();
    }
  }
  return expected;
}

}  // namespace

QStringList IndependentTrialBalance() {
  const QString rule = QStringLiteral("独立试算");
  const auto yearValue = Database::GetValue(QStringLiteral("SELECT AWI_KJND FROM TBL_AccountWrapInfo"));
  if (!yearValue || yearValue->IsNull()) return {rule + QStringLiteral(": 无法读出会计年度")};
  const int year = static_cast<int>(yearValue->ToInt64());
  std::optional<std::map<QString, Expected>> figures = ExpectedByAccount();
  if (!figures) return {rule + QStringLiteral(": 无法检查: ") + Database::LastError()};
  std::map<QString, Expected> expected = std::move(*figures);
  const auto leaves = Database::GetRecordset(Base() + QStringLiteral("SELECT code FROM leaf"));
  if (!leaves) return {rule + QStringLiteral(": 无法检查: ") + Database::LastError()};
  const std::optional<Months> months = BookMonths();
  if (!months) return {rule + QStringLiteral(": 无法检查: ") + Database::LastError()};
  QStringList faults;
  const auto net = [](const PeriodRows::Pair& p) { return Cents(p.Debit) - Cents(p.Credit); };
  // The months before a later start keep no books of the year.
  for (int month = months->first; month <= 12; ++month) {
    // The leaves' closings balance: assets and costs against liabilities, equity and profit.
    qint64 leavesClosing = 0;
    for (int r = 0; r < leaves->RecordCount(); ++r) {
      const Expected& e = expected[leaves->Value(r, 0).ToString()];
      leavesClosing += e.opening;
      for (int m = 1; m <= month; ++m) leavesClosing += e.debit[m] - e.credit[m];
    }
    if (leavesClosing != 0) {
      faults << rule + QStringLiteral(": %1期 明细科目期末余额借贷相差 %2").arg(month).arg(CentsText(leavesClosing));
    }
    Books::TrialBalanceQuery query;
    query.stDate = QDate(year, month, 1);
    query.EndDate = query.stDate.addMonths(1).addDays(-1);
    query.ACCJC = 99;
    query.Display = false;
    query.BillStatus = 3;
    const auto book = Books::ComputeTrialBalance(query);
    if (!book) {
      faults << rule + QStringLiteral(": %1期 试算平衡表无法计算").arg(month);
      continue;
    }
    // Every account of the chart has its row: a row left out holds a figure the rule never sees.
    QSet<QString> shown;
    for (const Books::BookRow& row : book->Rows) shown.insert(row.Code);
    for (const auto& [code, unused] : expected) {
      if (!shown.contains(code)) faults << rule + QStringLiteral(": %1期 试算平衡表没有科目 %2").arg(month).arg(code);
    }
    for (const Books::BookRow& row : book->Rows) {
      const auto found = expected.find(row.Code);
      const Expected e = found == expected.end() ? Expected{} : found->second;
      qint64 opening = e.opening;
      for (int m = 1; m < month; ++m) opening += e.debit[m] - e.credit[m];
      const qint64 d = e.debit[month];
      const qint64 c = e.credit[month];
      const qint64 shownOpening = net(row.Values.Opening);
      const qint64 shownClosing = net(row.Values.Closing);
      if (shownOpening != opening || Cents(row.Values.Movement.Debit) != d || Cents(row.Values.Movement.Credit) != c ||
          shownClosing != opening + d - c) {
        faults << rule + QStringLiteral(": %1期 %2 试算平衡表 期初 %3 本期 %4/%5 期末 %6, 期初加凭证 %7 本期 %8/%9 期末 %10")
                             .arg(month)
                             .arg(row.Code, CentsText(shownOpening), CentsText(Cents(row.Values.Movement.Debit)),
                                  CentsText(Cents(row.Values.Movement.Credit)), CentsText(shownClosing), CentsText(opening),
                                  CentsText(d), CentsText(c))
                             .arg(CentsText(opening + d - c));
      }
    }
  }
  return faults;
}

QStringList GeneralLedgerApart() {
  const QString rule = QStringLiteral("总账");
  std::optional<std::map<QString, Expected>> figures = ExpectedByAccount();
  const std::optional<Months> months = BookMonths();
  if (!figures || !months) return {rule + QStringLiteral(": 无法检查: ") + Database::LastError()};
  const std::map<QString, Expected> expected = std::move(*figures);
  QStringList faults;
  // From the books' first month, and from the current month alone: a range begun later opens with
  // the months before it and counts them in the year's totals.
  for (const int from : std::set<int>{months->first, months->last}) {
    Books::GeneralLedgerQuery query;
    query.ACCJC = 99;
    query.startMonth = from;
    query.EndMonth = months->last;
    query.Display = false;
    const std::optional<Books::GeneralLedgerBook> book = Books::ComputeGeneralLedger(query);
    if (!book) {
      faults << rule + QStringLiteral(": %1-%2期 总账无法计算").arg(from).arg(months->last);
      continue;
    }
    if (book->Accounts.size() != expected.size()) {
      faults << rule + QStringLiteral(": %1-%2期 总账有 %3 个科目, 科目表有 %4 个").arg(from).arg(months->last)
                           .arg(book->Accounts.size()).arg(expected.size());
    }
    for (const Books::LedgerAccount& account : book->Accounts) {
      const auto found = expected.find(account.Code);
      const Expected e = found == expected.end() ? Expected{} : found->second;
      qint64 balance = e.opening;
      qint64 yearDebit = e.beforeDebit;
      qint64 yearCredit = e.beforeCredit;
      for (int m = months->first; m < from; ++m) {
        balance += e.debit[m] - e.credit[m];
        yearDebit += e.debit[m];
        yearCredit += e.credit[m];
      }
      if (Cents(account.Opening) != balance) {
        faults << rule + QStringLiteral(": 自%1期 %2 期初 %3, 期初加凭证 %4").arg(from).arg(account.Code, CentsText(Cents(account.Opening)), CentsText(balance));
      }
      int period = from;
      for (const Books::LedgerPeriod& p : account.Periods) {
        balance += e.debit[period] - e.credit[period];
        yearDebit += e.debit[period];
        yearCredit += e.credit[period];
        if (p.Range != period || Cents(p.Movement.Debit) != e.debit[period] || Cents(p.Movement.Credit) != e.credit[period] ||
            Cents(p.YearToDate.Debit) != yearDebit || Cents(p.YearToDate.Credit) != yearCredit || Cents(p.Balance) != balance) {
          faults << rule + QStringLiteral(": 自%1期 %2期 %3 本期 %4/%5 本年累计 %6/%7 余额 %8, 凭证 %9/%10 %11/%12 %13")
                               .arg(from)
                               .arg(p.Range)
                               .arg(account.Code, CentsText(Cents(p.Movement.Debit)), CentsText(Cents(p.Movement.Credit)),
                                    CentsText(Cents(p.YearToDate.Debit)), CentsText(Cents(p.YearToDate.Credit)),
                                    CentsText(Cents(p.Balance)), CentsText(e.debit[period]), CentsText(e.credit[period]),
                                    CentsText(yearDebit))
                               .arg(CentsText(yearCredit), CentsText(balance));
        }
        ++period;
      }
    }
  }
  return faults;
}

QStringList ProfitYearIsItsMonths() {
  const QString rule = QStringLiteral("利润表累计");
  const std::optional<Months> months = BookMonths();
  if (!months) return {rule + QStringLiteral(": 无法检查: ") + Database::LastError()};
  QStringList faults;
  // The first month of a later start adds to what moved before it, which the statement's lines
  // are held to apart (利润表); from the month after on, each adds to the month before.
  std::optional<Statements::ProfitStatement> before;
  for (int period = months->first; period <= months->last; ++period) {
    std::optional<Statements::ProfitStatement> sheet = Statements::ComputeProfitStatement(period);
    if (!sheet) {
      faults << rule + QStringLiteral(": %1期 利润表无法计算").arg(period);
      before.reset();
      continue;
    }
    const Statements::SheetFigures& f = sheet->Figures;
    for (int row = 1; row <= f.Rows(); ++row) {
      const qint64 month = Cents(f.Value(row, 3));
      const qint64 year = Cents(f.Value(row, 4));
      const qint64 earlier = before ? Cents(before->Figures.Value(row, 4)) : 0;
      if ((before || period == 1) && year != earlier + month) {
        faults << rule + QStringLiteral(": %1期 第%2行 本年累计 %3, 上期累计加本月 %4")
                             .arg(period)
                             .arg(row)
                             .arg(CentsText(year), CentsText(earlier + month));
      }
    }
    before = std::move(sheet);
  }
  return faults;
}

QStringList ProfitFromLines() {
  const QString rule = QStringLiteral("利润表");
  const std::optional<Months> months = BookMonths();
  if (!months) return {rule + QStringLiteral(": 无法检查: ") + Database::LastError()};
  // The statement's lines and the accounts each shows, signed as it adds them: each account's
  // movement on its own normal side, with its sub-accounts.
  struct Term {
    int row;
    const char* code;
    int sign;
  };
  static const Term kTerms[] = {{2, "5101", 1}, {3, "5401", 1},  {4, "5402", 1},  {6, "5102", 1},  {6, "5405", -1},
                                {7, "5501", 1}, {8, "5502", 1},  {9, "5503", 1},  {11, "5201", 1}, {12, "5203", 1},
                                {13, "5301", 1}, {14, "5601", 1}, {16, "5701", 1}};
  // Per line and month (0: what the opening position moved before the start), in cents: the year's
  // vouchers without the carry-forward's (made by it, or with a line on 3131 itself).
  std::map<int, std::array<qint64, 13>> moved;
  for (const Term& t : kTerms) {
    const auto rows = Database::GetRecordset(Base() + QStringLiteral(
        ", normal AS (SELECT CASE WHEN (SELECT ACC_JD FROM TBL_Account WHERE ACC_Code = ?1) = 1 THEN 1 ELSE -1 END AS s), "
        "carried AS (SELECT VCH_MasterId AS id FROM TBL_BillMaster WHERE VCH_Checked = '机制 结转损益' "
        "  UNION SELECT DTL_MasterId FROM TBL_BillDetail WHERE DTL_AccountCode = '3131') "
        "SELECT CAST(substr(VCH_EnterDate, 6, 2) AS INTEGER), (SELECT s FROM normal) * "
        "  sum(round(DTL_DebitAmount * 100) - round(DTL_CreditAmount * 100)) "
        "FROM TBL_BillDetail JOIN TBL_BillMaster ON VCH_MasterId = DTL_MasterId "
        "WHERE substr(VCH_EnterDate, 1, 4) = (SELECT y FROM year) AND substr(DTL_AccountCode, 1, length(?1)) = ?1 "
        "  AND VCH_MasterId NOT IN (SELECT id FROM carried) GROUP BY 1 "
        // Before a later start: what the opening sheet says the account moved on its normal side
        // (the carry-forwards of those months on the other side are no part of the statement).
        "UNION ALL SELECT 0, CASE WHEN (SELECT s FROM normal) = 1 THEN round(RST_DebitAmountBQ * 100) "
        "  ELSE round(RST_CreditAmountBQ * 100) END "
        "FROM TBL_Rest WHERE RST_AccId = ?1 AND RST_Range = (SELECT p FROM op) AND (SELECT p FROM op) > 0"),
        {QString::fromLatin1(t.code)});
    if (!rows) return {rule + QStringLiteral(": 无法检查: ") + Database::LastError()};
    std::array<qint64, 13>& line = moved.try_emplace(t.row).first->second;
    for (int r = 0; r < rows->RecordCount(); ++r) {
      const int m = static_cast<int>(rows->Value(r, 0).ToInt64());
      if (m >= 0 && m <= 12) line[static_cast<size_t>(m)] += t.sign * rows->Value(r, 1).ToInt64();
    }
  }
  // The totals, as the statement adds its lines up.
  const std::pair<int, std::vector<std::pair<int, int>>> kTotals[] = {
      {5, {{1, 2}, {-1, 3}, {-1, 4}}},
      {10, {{1, 5}, {1, 6}, {-1, 7}, {-1, 8}, {-1, 9}}},
      {15, {{1, 10}, {1, 11}, {1, 12}, {1, 13}, {-1, 14}}},
      {17, {{1, 15}, {-1, 16}}},
  };
  QStringList faults;
  for (int period = months->first; period <= months->last; ++period) {
    const std::optional<Statements::ProfitStatement> sheet = Statements::ComputeProfitStatement(period);
    if (!sheet) {
      faults << rule + QStringLiteral(": %1期 利润表无法计算").arg(period);
      continue;
    }
    std::map<int, std::pair<qint64, qint64>> expected;  // row -> month, year to date
    for (const auto& [row, line] : moved) {
      qint64 year = line[0];
      for (int m = 1; m <= period; ++m) year += line[static_cast<size_t>(m)];
      expected[row] = {line[static_cast<size_t>(period)], year};
    }
    for (const auto& [row, parts] : kTotals) {
      std::pair<qint64, qint64> sum{0, 0};
      for (const auto& [sign, from] : parts) {
        sum.first += sign * expected[from].first;
        sum.second += sign * expected[from].second;
      }
      expected[row] = sum;
    }
    const Statements::SheetFigures& f = sheet->Figures;
    for (const auto& [row, figure] : expected) {
      const qint64 month = Cents(f.Value(row, 3));
      const qint64 year = Cents(f.Value(row, 4));
      if (month != figure.first || year != figure.second) {
        faults << rule + QStringLiteral(": %1期 第%2行 本月 %3 本年累计 %4, 凭证 %5 / %6")
                             .arg(period)
                             .arg(row)
                             .arg(CentsText(month), CentsText(year), CentsText(figure.first), CentsText(figure.second));
      }
    }
  }
  return faults;
}

QStringList CashOnTheBalanceSheet() {
  const QString rule = QStringLiteral("独立资产负债表");
  const std::optional<Months> months = BookMonths();
  if (!months) return {rule + QStringLiteral(": 无法检查: ") + Database::LastError()};
  // 货币资金 (1001, 1002, 1009 and their leaves), in cents: the year's opening (-1), the opening
  // position (0), and each month's lines. At a January start the two openings are one; after a
  // later start the year's opening is what the opening sheet says the year opened with.
  const auto rows = Database::GetRecordset(Base() + QStringLiteral(
      ", cash AS (SELECT code FROM leaf WHERE substr(code, 1, 4) IN ('1001', '1002', '1009')) "
      "SELECT -1, coalesce(sum(CASE WHEN (SELECT p FROM op) = 0 THEN round(RST_DebitAmountQM * 100) - round(RST_CreditAmountQM * 100) "
      "  ELSE round(RST_DebitAmountQC * 100) - round(RST_CreditAmountQC * 100) END), 0) FROM TBL_Rest "
      "WHERE RST_Range = (SELECT p FROM op) AND RST_AccId IN (SELECT code FROM cash) "
      "UNION ALL SELECT 0, coalesce(sum(round(RST_DebitAmountQM * 100) - round(RST_CreditAmountQM * 100)), 0) FROM TBL_Rest "
      "WHERE RST_Range = (SELECT p FROM op) AND RST_AccId IN (SELECT code FROM cash) "
      "UNION ALL SELECT CAST(substr(VCH_EnterDate, 6, 2) AS INTEGER), "
      "  sum(round(DTL_DebitAmount * 100) - round(DTL_CreditAmount * 100)) "
      "FROM TBL_BillDetail JOIN TBL_BillMaster ON VCH_MasterId = DTL_MasterId "
      "WHERE substr(VCH_EnterDate, 1, 4) = (SELECT y FROM year) AND DTL_AccountCode IN (SELECT code FROM cash) GROUP BY 1"));
  if (!rows) return {rule + QStringLiteral(": 无法检查: ") + Database::LastError()};
  std::array<qint64, 13> cash{};
  qint64 yearOpening = 0;
  for (int r = 0; r < rows->RecordCount(); ++r) {
    const int m = static_cast<int>(rows->Value(r, 0).ToInt64());
    if (m == -1) yearOpening = rows->Value(r, 1).ToInt64();
    else if (m >= 0 && m <= 12) cash[static_cast<size_t>(m)] += rows->Value(r, 1).ToInt64();
  }
  QStringList faults;
  qint64 closing = cash[0];
  for (int period = months->first; period <= months->last; ++period) {
    closing += cash[static_cast<size_t>(period)];
    const std::optional<Statements::BalanceSheet> sheet = Statements::ComputeBalanceSheet(period);
    if (!sheet) {
      faults << rule + QStringLiteral(": %1期 资产负债表无法计算").arg(period);
      continue;
    }
    // Line 1, 货币资金, stands on the sheet's third row; its year opening in the third column.
    const qint64 shownOpening = Cents(sheet->Figures.Value(3, 3));
    const qint64 shownClosing = Cents(sheet->Figures.Value(3, 4));
    if (shownOpening != yearOpening || shownClosing != closing) {
      faults << rule + QStringLiteral(": %1期 货币资金 年初 %2 期末 %3, 期初余额加凭证 %4 / %5")
                           .arg(period)
                           .arg(CentsText(shownOpening), CentsText(shownClosing), CentsText(yearOpening), CentsText(closing));
    }
  }
  return faults;
}

QStringList StatementsTie() {
  const QString rule = QStringLiteral("报表勾稽");
  const std::optional<Months> months = BookMonths();
  if (!months) return {rule + QStringLiteral(": 无法检查: ") + Database::LastError()};
  // The closed months whose profit and loss is carried forward: no leaf of a profit-and-loss
  // account closes them with a balance.
  const auto carried = Database::GetRecordset(Base() + QStringLiteral(
      "SELECT r FROM closed WHERE NOT EXISTS (SELECT 1 FROM TBL_Rest JOIN TBL_Account ON ACC_Code = RST_AccId "
      "  WHERE RST_Range = r AND ACC_Type = 5 AND RST_AccId IN (SELECT code FROM leaf) "
      "  AND round(RST_DebitAmountQM * 100) <> round(RST_CreditAmountQM * 100)) ORDER BY r"));
  if (!carried) return {rule + QStringLiteral(": 无法检查: ") + Database::LastError()};
  QStringList faults;
  for (int r = 0; r < carried->RecordCount(); ++r) {
    const int period = static_cast<int>(carried->Value(r, 0).ToInt64());
    const std::optional<Statements::BalanceSheet> sheet = Statements::ComputeBalanceSheet(period);
    const std::optional<Statements::ProfitStatement> profit = Statements::ComputeProfitStatement(period);
    if (!sheet || !profit) {
      faults << rule + QStringLiteral(": %1期 资产负债表或利润表无法计算").arg(period);
      continue;
    }
    // 未分配利润 (the sheet's row 36, its year opening and closing in columns 7 and 8) grows by
    // the year's net profit (the statement's row 17, year to date in column 4): nothing else of the
    // walk's books moves 3131 or 3141.
    const qint64 grown = Cents(sheet->Figures.Value(36, 8)) - Cents(sheet->Figures.Value(36, 7));
    const qint64 netProfit = Cents(profit->Figures.Value(17, 4));
    if (grown != netProfit) {
      faults << rule + QStringLiteral(": %1期 未分配利润 年初 %2 期末 %3 增加 %4, 利润表净利润本年累计 %5")
                           .arg(period)
                           .arg(CentsText(Cents(sheet->Figures.Value(36, 7))), CentsText(Cents(sheet->Figures.Value(36, 8))),
                                CentsText(grown), CentsText(netProfit));
    }
  }
  return faults;
}

QStringList SheetOpensAsTheYearBeforeClosed(const Statements::SheetFigures& yearBefore) {
  const QString rule = QStringLiteral("年初数");
  const std::optional<Statements::BalanceSheet> sheet = Statements::ComputeBalanceSheet(1);
  if (!sheet) return {rule + QStringLiteral(": 新年度1期资产负债表无法计算")};
  QStringList faults;
  for (int row = 1; row <= std::max(sheet->Figures.Rows(), yearBefore.Rows()); ++row) {
    // The assets' year opening and closing in columns 3 and 4, the other side's in 7 and 8.
    for (const int column : {3, 7}) {
      const qint64 opening = Cents(sheet->Figures.Value(row, column));
      const qint64 closed = Cents(yearBefore.Value(row, column + 1));
      if (opening != closed) {
        faults << rule + QStringLiteral(": 资产负债表第%1行第%2列 年初数 %3, 上年12期期末数 %4")
                             .arg(row)
                             .arg(column)
                             .arg(CentsText(opening), CentsText(closed));
      }
    }
  }
  return faults;
}

QStringList RevaluedAtRate(int period) {
  const QString rule = QStringLiteral("调汇");
  if (period < 1 || period > 12) return {};
  // Through the month's end: the opening position and every line of the year up to it, per
  // revalued leaf (and per party of it), base and foreign, in cents; the rate on file. Every leaf
  // revalued at the month's end is looked at, not only those the month's vouchers name: a leaf the
  // run left out, or a run that found nothing to book, is as wrong as a line of the wrong amount,
  // unless its currency's differences add up to nothing.
  const QString through = Base() + QStringLiteral(
      ", revalued AS (SELECT l.code, a.ACC_BZ AS currency, (SELECT RAT_Rate FROM TBL_Rate WHERE Rat_Code = a.ACC_BZ "
      "  ORDER BY RAT_Date DESC, RAT_Serial DESC LIMIT 1) AS rate FROM leaf l JOIN TBL_Account a ON a.ACC_Code = l.code "
      "  WHERE a.ACC_WBHS = 2 AND upper(a.ACC_BZ) <> upper((SELECT AWI_BWBCode FROM TBL_AccountWrapInfo))), "
      "lines AS (SELECT DTL_AccountCode AS code, lower(ifnull(DTL_CustomerID, '')) AS party, "
      "  round(DTL_DebitAmount * 100) - round(DTL_CreditAmount * 100) AS base, "
      "  round(ifnull(DTL_CurrencyDebit, 0) * 100) - round(ifnull(DTL_CurrencyCredit, 0) * 100) AS fx "
      "  FROM TBL_BillDetail JOIN TBL_BillMaster ON VCH_MasterId = DTL_MasterId "
      "  WHERE substr(VCH_EnterDate, 1, 4) = (SELECT y FROM year) AND CAST(substr(VCH_EnterDate, 6, 2) AS INTEGER) <= ?1 "
      "  AND DTL_AccountCode IN (SELECT code FROM revalued)), "
      "accounts AS (SELECT v.code, v.currency, v.rate, "
      "  coalesce((SELECT round(RST_DebitAmountQM * 100) - round(RST_CreditAmountQM * 100) FROM TBL_Rest "
      "    WHERE RST_AccId = v.code AND RST_Range = (SELECT p FROM op)), 0) + coalesce((SELECT sum(base) FROM lines WHERE code = v.code), 0) AS base, "
      "  coalesce((SELECT round(RST_CurrencyDebitQM * 100) - round(RST_CurrencyCreditQM * 100) FROM TBL_Rest "
      "    WHERE RST_AccId = v.code AND RST_Range = (SELECT p FROM op)), 0) + coalesce((SELECT sum(fx) FROM lines WHERE code = v.code), 0) AS fx "
      "  FROM revalued v), "
      // A currency whose leaves' differences add up to nothing books nothing, its voucher having no
      // closing line; one the month's vouchers name, or whose differences do not add up to nothing,
      // is judged leaf by leaf.
      "judged AS (SELECT upper(a.currency) AS currency FROM accounts a GROUP BY upper(a.currency) "
      "  HAVING sum(round(a.fx * a.rate) - a.base) <> 0 OR EXISTS (SELECT 1 FROM TBL_BillDetail "
      "    JOIN TBL_BillMaster ON VCH_MasterId = DTL_MasterId JOIN revalued r ON r.code = DTL_AccountCode "
      "    WHERE VCH_Checked = '机制 期末调汇' AND substr(VCH_EnterDate, 1, 4) = (SELECT y FROM year) "
      "    AND CAST(substr(VCH_EnterDate, 6, 2) AS INTEGER) = ?1 AND upper(r.currency) = upper(a.currency))) ");
  QStringList faults;
  faults << RuleQuery::Faults(rule, through + QStringLiteral(
      "SELECT ?1 || '期调汇后 ' || code || ' 本位币 ' || printf('%.2f', base / 100.0) || ', 外币 ' || printf('%.2f', fx / 100.0) || "
      "  ' x ' || rate || ' = ' || printf('%.2f', round(fx * rate) / 100.0) FROM accounts "
      "WHERE upper(currency) IN (SELECT currency FROM judged) AND base <> round(fx * rate) ORDER BY code"),
      {period});
  // Per party whose foreign opening is known: on file, or none needed since it opened with nothing.
  faults << RuleQuery::Faults(rule, through + QStringLiteral(
      ", openings AS (SELECT CSR_AccCode AS code, lower(CSR_HSId) AS party, "
      "  round(CSR_DebitAmountQM * 100) - round(CSR_CreditAmountQM * 100) AS base FROM TBL_FZHSRest "
      "  WHERE CSR_Range = (SELECT p FROM op) AND CSR_HSType = 1 AND CSR_AccCode IN (SELECT code FROM revalued)), "
      "dollars AS (SELECT CSC_AccCode AS code, lower(CSC_HSId) AS party, "
      "  round(CSC_CurrencyDebit * 100) - round(CSC_CurrencyCredit * 100) AS fx FROM TBL_FZHSCurrency WHERE CSC_HSType = 1), "
      "parties AS (SELECT code, party FROM lines WHERE party <> '' UNION SELECT code, party FROM openings), "
      "balance AS (SELECT p.code, p.party, v.rate, "
      "  coalesce((SELECT base FROM openings o WHERE o.code = p.code AND o.party = p.party), 0) + "
      "  coalesce((SELECT sum(base) FROM lines l WHERE l.code = p.code AND l.party = p.party), 0) AS base, "
      "  coalesce((SELECT fx FROM dollars x WHERE x.code = p.code AND x.party = p.party), 0) + "
      "  coalesce((SELECT sum(fx) FROM lines l WHERE l.code = p.code AND l.party = p.party), 0) AS fx, "
      "  EXISTS (SELECT 1 FROM dollars x WHERE x.code = p.code AND x.party = p.party) OR "
      "  coalesce((SELECT base FROM openings o WHERE o.code = p.code AND o.party = p.party), 0) = 0 AS known "
      "  FROM parties p JOIN revalued v ON v.code = p.code WHERE upper(v.currency) IN (SELECT currency FROM judged)) "
      "SELECT ?1 || '期调汇后 ' || code || ' 往来单位 ' || party || ' 本位币 ' || printf('%.2f', base / 100.0) || "
      "  ', 外币 ' || printf('%.2f', fx / 100.0) || ' x ' || rate || ' = ' || printf('%.2f', round(fx * rate) / 100.0) "
      "FROM balance WHERE known AND base <> round(fx * rate) ORDER BY code, party"),
      {period});
  return faults;
}

QStringList CheckOpenYear(const QStringList& rules, const QStringList& skipped) {
  const std::pair<QString, std::function<QStringList()>> checks[] = {
      {QStringLiteral("科目"), LinesOnLeaves},
      {QStringLiteral("期间接续"), PeriodsFollowOn},
      {QStringLiteral("上级合计"), ParentsSumLeaves},
      {QStringLiteral("核算项目合计"), ItemsSumAccounts},
      {QStringLiteral("核算项目外币期初"), ItemDollarsSumAccount},
      {QStringLiteral("独立试算"), IndependentTrialBalance},
      {QStringLiteral("总账"), GeneralLedgerApart},
      {QStringLiteral("利润表累计"), ProfitYearIsItsMonths},
      {QStringLiteral("利润表"), ProfitFromLines},
      {QStringLiteral("独立资产负债表"), CashOnTheBalanceSheet},
      {QStringLiteral("报表勾稽"), StatementsTie},
      {QStringLiteral("资产负债表各行"), SheetLinesApart::EveryLine},
  };
  QStringList faults;
  for (const auto& [name, check] : checks) {
    if (skipped.contains(name)) continue;
    if (rules.isEmpty() || rules.contains(name)) faults << check();
  }
  return faults;
}

}  // namespace LedgerInvariants
