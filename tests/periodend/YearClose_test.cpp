// Twelve closes of a generated year (parties, departments, clerks and projects, a dollar account,
// stock in quantities), checked against the vouchers by queries of their own: every row nets,
// chains into the next period, adds up over the chart and moves by the month's lines; reopening
// and closing again gives the same rows.
#include <gtest/gtest.h>

#include <QHash>
#include <cmath>

#include "data/Database.h"
#include "data/Recordset.h"
#include "periodend/MonthClose.h"
#include "periodend/ProvisionalRows.h"
#include "support/TempProgramFolder.h"
#include "tools/YearGenerator.h"

namespace {

// Debit minus credit of the QC, BQ and QM pairs of amount, currency and quantity.
struct Nets {
  // The index is 3 * measure + pair: measures 0 to 2 are amount, currency and quantity, pairs 0 to
  // 2 are QC, BQ and QM. The net QM of currency is thus v[3 * 1 + 2] = v[5]. AccountRows selects
  // its columns in this order, so the two must change together.
  std::array<double, 9> v{};
};

// Indexed by measure: half a cent for amount and currency, a millionth for quantity. The figures
// are sums of doubles, so exact equality would fail on rounding alone.
constexpr std::array<double, 3> kTolerance{0.005, 0.005, 1e-6};

// Gives the first seven characters of a voucher date, so period 3 is "2009-03". Without the zero
// padding, months 1 to 9 would match no voucher and their movement would read as zero.
QString Month(int p) { return QStringLiteral("2009-%1").arg(p, 2, 10, QLatin1Char('0')); }

class YearClose : public TempProgramFolder {
 protected:
  // The floors checked later (over 1,000 item rows, over 10 of them moving) depend on the data
  // these options yield, so look at them again when changing the seed or the line count. A failed
  // generation is fatal here and keeps the test body from running.
  void SetUp() override {
    TempProgramFolder::SetUp();
    YearGenerator::Options options;
    options.seed = 19;
    options.lines = 2500;
    const YearGenerator::Result result = YearGenerator::Generate(options);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // The generator ends the initialisation through the opening window's summarise, which stored
    // the parents' openings with the leaves'; a started set's openings are written no more.
  }

  // Expects one row per account and period, since a second insert under the same code replaces the
  // first. The table name is joined into the text because SQL cannot bind it as a parameter.
  static QHash<QString, Nets> AccountRows(const QString& table, int range) {
    QHash<QString, Nets> rows;
    const auto rs = Database::GetRecordset(
        QStringLiteral("SELECT RST_AccId, RST_DebitAmountQC - RST_CreditAmountQC, RST_DebitAmountBQ - RST_CreditAmountBQ, "
                       "RST_DebitAmountQM - RST_CreditAmountQM, RST_CurrencyDebitQC - RST_CurrencyCreditQC, "
                       "RST_CurrencyDebitBQ - RST_CurrencyCreditBQ, RST_CurrencyDebitQM - RST_CurrencyCreditQM, "
                       "RST_QuantityDebitQC - RST_QuantityCreditQC, RST_QuantityDebitBQ - RST_QuantityCreditBQ, "
                       "RST_QuantityDebitQM - RST_QuantityCreditQM FROM ") +
            table + QStringLiteral(" WHERE RST_Range = ?"),
        {range});
    // An ASSERT would not compile in a function that returns a value, so the failure is recorded
    // here and the loop condition keeps an absent recordset from being read.
    EXPECT_TRUE(rs.has_value());
    for (int i = 0; rs && i < rs->RecordCount(); ++i) {
      Nets n;
      for (int k = 0; k < 9; ++k) n.v[static_cast<size_t>(k)] = rs->Value(i, k + 1).ToDouble();
      rows.insert(rs->Value(i, 0).ToString(), n);
    }
    return rows;
  }

  // The month's movement of each account and its subtree, straight from the vouchers.
  static QHash<QString, std::array<double, 3>> Movement(int p) {
    QHash<QString, std::array<double, 3>> moved;
    // The prefix join counts a line for its account and for each ancestor: one on 100201 adds to
    // both 100201 and 1002. An account without lines in the month gets no entry, and the caller's
    // value() then yields three zeros.
    const auto rs = Database::GetRecordset(
        QStringLiteral("SELECT A.ACC_Code, total(D.DTL_DebitAmount - D.DTL_CreditAmount), "
                       "total(D.DTL_CurrencyDebit - D.DTL_CurrencyCredit), total(D.DTL_QuantityDebit - D.DTL_QuantityCredit) "
                       "FROM TBL_Account A JOIN TBL_BillDetail D ON substr(D.DTL_AccountCode, 1, length(A.ACC_Code)) = A.ACC_Code "
                       "JOIN TBL_BillMaster B ON B.VCH_MasterId = D.DTL_MasterId "
                       "WHERE substr(B.VCH_EnterDate, 1, 7) = ? GROUP BY A.ACC_Code"),
        {Month(p)});
    EXPECT_TRUE(rs.has_value());
    for (int i = 0; rs && i < rs->RecordCount(); ++i)
      moved.insert(rs->Value(i, 0).ToString(),
                   {rs->Value(i, 1).ToDouble(), rs->Value(i, 2).ToDouble(), rs->Value(i, 3).ToDouble()});
    return moved;
  }

  // Writes the account rows and item rows from period `from` on as one text. Sorting the rows
  // makes the result independent of the order they were stored in, so two runs can be compared as
  // strings.
  static QString Dump(int from) {
    const auto rs = Database::GetRecordset(
        QStringLiteral("SELECT group_concat(r, '|') FROM (SELECT RST_AccId || RST_Range || ':' || RST_DebitAmountQC || ',' || "
                       "RST_CreditAmountQC || ',' || RST_DebitAmountBQ || ',' || RST_CreditAmountBQ || ',' || "
                       "RST_DebitAmountQM || ',' || RST_CreditAmountQM || ',' || RST_CurrencyDebitQM || ',' || "
                       "RST_CurrencyCreditQM || ',' || RST_QuantityDebitQM || ',' || RST_QuantityCreditQM AS r "
                       "FROM TBL_Rest WHERE RST_Range >= ? UNION ALL SELECT CSR_AccCode || CSR_HSType || CSR_HSId || "
                       "CSR_Range || ':' || CSR_DebitAmountQC || ',' || CSR_CreditAmountQC || ',' || CSR_DebitAmountBQ || "
                       "',' || CSR_CreditAmountBQ || ',' || CSR_DebitAmountQM || ',' || CSR_CreditAmountQM "
                       "FROM TBL_FZHSRest WHERE CSR_Range >= ? ORDER BY 1)"),
        {from, from});
    // An aggregate over no rows still returns one row, holding null, so reading row 0 is valid
    // even when no period from `from` on is closed.
    return rs ? rs->Value(0, 0).ToString() : QString();
  }
};

TEST_F(YearClose, TwelveClosesAreExactAgainstTheVouchersAndRepeatable) {
  QStringList codes;
  QHash<QString, bool> leaf;
  {
    const auto chart = Database::GetRecordset(QStringLiteral("SELECT ACC_Code FROM TBL_Account ORDER BY ACC_Code"));
    ASSERT_TRUE(chart.has_value());
    for (int i = 0; i < chart->RecordCount(); ++i) codes << chart->Value(i, 0).ToString();
    // In sorted order an account's descendants follow it directly, so looking at the next code is
    // enough: 1002 followed by 100201 is no leaf. The last code has nothing after it and is one.
    for (int i = 0; i < codes.size(); ++i) leaf[codes[i]] = i + 1 == codes.size() || !codes[i + 1].startsWith(codes[i]);
  }
  // The provisional rows of the current period are the rows its close will write.
  const auto provisional = ModClose::ProvisionalRows(1);
  // Has to be taken before the loop closes period 1; the rows are compared with the stored ones
  // once that close is done.
  ASSERT_TRUE(provisional.has_value());

  for (int p = 1; p <= 12; ++p) {
    SCOPED_TRACE(p);
    ASSERT_EQ(MonthClose::Close(p).Status, MonthClose::Outcome::Done);
    const QHash<QString, Nets> rows = AccountRows(QStringLiteral("TBL_Rest"), p);
    // For period 1 this reads range 0, the openings, so the first close is held to the same
    // chaining rule as the others.
    const QHash<QString, Nets> before = AccountRows(QStringLiteral("TBL_Rest"), p - 1);
    const auto moved = Movement(p);
    // Each account of the chart must get a row, moved or not. Otherwise value() below would
    // quietly supply zeros for a missing one.
    ASSERT_EQ(rows.size(), codes.size());
    for (const QString& code : codes) {
      const Nets n = rows.value(code);
      const Nets b = before.value(code);
      const auto m = moved.value(code);
      Nets sum;
      for (const QString& other : codes) {
        // A code starts with itself, so a leaf sums to its own row and the check bites on parents.
        // Only leaves are added, as intermediate parents would count the same money twice.
        if (leaf.value(other) && other.startsWith(code)) {
          const Nets o = rows.value(other);
          for (size_t k = 0; k < 9; ++k) sum.v[k] += o.v[k];
        }
      }
      for (size_t k = 0; k < 3; ++k) {
        const double tol = kTolerance[k];
        const double qc = n.v[3 * k], bq = n.v[3 * k + 1], qm = n.v[3 * k + 2];
        EXPECT_NEAR(qc + bq, qm, tol) << code.toStdString() << " measure " << k << " nets";
        EXPECT_NEAR(qc, b.v[3 * k + 2], tol) << code.toStdString() << " measure " << k << " opens at the last closing";
        EXPECT_NEAR(bq, m[k], tol) << code.toStdString() << " measure " << k << " moves by the month's lines";
        EXPECT_NEAR(qm, sum.v[3 * k + 2], tol) << code.toStdString() << " measure " << k << " adds up its leaves";
      }
    }
    if (p == 1) {
      for (const PeriodRows::AccountRow& r : provisional->Accounts) {
        const Nets n = rows.value(r.Code);
        EXPECT_NEAR(r.Amount.QM.Debit - r.Amount.QM.Credit, n.v[2], 0.005) << r.Code.toStdString();
        EXPECT_NEAR(r.Quantity.QM.Debit - r.Quantity.QM.Credit, n.v[8], 1e-6) << r.Code.toStdString();
      }
    }

    // Items: each row nets, opens at its closing of the period before and moves by the lines of
    // exactly its account and item.
    const auto items = Database::GetRecordset(
        QStringLiteral("SELECT R.CSR_AccCode, R.CSR_HSType, R.CSR_HSId, "
                       "R.CSR_DebitAmountQC - R.CSR_CreditAmountQC, R.CSR_DebitAmountBQ - R.CSR_CreditAmountBQ, "
                       "R.CSR_DebitAmountQM - R.CSR_CreditAmountQM, "
                       "(SELECT total(P.CSR_DebitAmountQM - P.CSR_CreditAmountQM) FROM TBL_FZHSRest P "
                       " WHERE P.CSR_AccCode = R.CSR_AccCode AND P.CSR_HSType = R.CSR_HSType "
                       " AND P.CSR_HSId = R.CSR_HSId AND P.CSR_Range = R.CSR_Range - 1), "
                       "(SELECT total(D.DTL_DebitAmount - D.DTL_CreditAmount) FROM TBL_BillDetail D "
                       " JOIN TBL_BillMaster B ON B.VCH_MasterId = D.DTL_MasterId "
                       " WHERE D.DTL_AccountCode = R.CSR_AccCode AND substr(B.VCH_EnterDate, 1, 7) = ? AND "
                       " CASE R.CSR_HSType WHEN 1 THEN D.DTL_CustomerID WHEN 2 THEN D.DTL_DepartmentID "
                       " WHEN 3 THEN D.DTL_ClerkID ELSE D.DTL_ProjectID END = R.CSR_HSId) "
                       "FROM TBL_FZHSRest R WHERE R.CSR_Range = ?"),
        {Month(p), p});
    ASSERT_TRUE(items.has_value());
    // Guards against a vacuous pass: with no item rows the loop below would check nothing.
    ASSERT_GT(items->RecordCount(), 1000);
    int moving = 0;
    for (int i = 0; i < items->RecordCount(); ++i) {
      // Columns 3 to 5 are the row's net QC, BQ and QM, 6 is the closing of the period before and
      // 7 the movement from the vouchers.
      const auto v = [&](int c) { return items->Value(i, c).ToDouble(); };
      const std::string key = QString(items->Value(i, 0).ToString() + QLatin1Char('/') + items->Value(i, 2).ToString()).toStdString();
      EXPECT_NEAR(v(3) + v(4), v(5), 0.005) << key;
      EXPECT_NEAR(v(3), v(6), 0.005) << key;
      EXPECT_NEAR(v(4), v(7), 0.005) << key;
      if (std::abs(v(4)) > 0) ++moving;
    }
    EXPECT_GT(moving, 10) << "the month's items move";
  }

  // Back to period 6 and forward again: the same rows.
  const QString closed = Dump(7);
  // Goes from the newest period down, leaving period 6 as the last one closed.
  for (int p = 12; p >= 7; --p) ASSERT_EQ(MonthClose::Reopen(p).Status, MonthClose::Outcome::Done) << p;
  EXPECT_TRUE(Dump(7).isEmpty());
  // Puts the vouchers from July on at status 2, posted, before their months are closed again. The
  // dates are compared as text, which works because they are written year first with padded months
  // and days.
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 2 WHERE VCH_EnterDate >= '2009-07-01'")),
            0);
  for (int p = 7; p <= 12; ++p) ASSERT_EQ(MonthClose::Close(p).Status, MonthClose::Outcome::Done) << p;
  // Compared as text with no tolerance, so a difference in any printed figure, or a row more or
  // less, fails.
  EXPECT_EQ(Dump(7), closed);
}

}  // namespace
