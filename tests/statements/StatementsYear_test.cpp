// A generated year carried forward and closed month by month, with every statement checked
// against queries of the test's own: the balance sheet balances and each line is its accounts'
// stored balances, the open month's provisional sheet is the sheet the close then gives, the
// profit statement is the month's own lines, and the tax statement chains from month to month.
#include <gtest/gtest.h>

#include <QHash>

#include "accountsets/AccountWrap.h"
#include "data/Amount.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "periodend/MonthClose.h"
#include "periodend/ProfitLoss.h"
#include "statements/BalanceSheet.h"
#include "statements/ProfitStatement.h"
#include "statements/StatementPeriods.h"
#include "statements/TaxStatement.h"
#include "support/TempProgramFolder.h"
#include "tools/YearGenerator.h"

namespace {

using namespace Statements;

QString Month(int p) { return QStringLiteral("2009-%1").arg(p, 2, 10, QLatin1Char('0')); }

class StatementsYear : public TempProgramFolder {
 protected:
  void SetUp() override {
    TempProgramFolder::SetUp();
    YearGenerator::Options options;
    options.seed = 23;
    options.lines = 2500;
    const YearGenerator::Result result = YearGenerator::Generate(options);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // The parents' openings came with the end of initialisation's summarise.
  }

  static int Jd(const QString& code) {
    const auto v = Database::GetValue(QStringLiteral("SELECT ACC_JD FROM TBL_Account WHERE ACC_Code = ?"), {code});
    return v && v->HasValue() ? v->ToInt() : 0;
  }

  // The stored debit and credit of an account's own row: QM at `range`.
  static std::pair<double, double> Stored(const QString& code, int range) {
    const auto rs = Database::GetRecordset(
        QStringLiteral("SELECT RST_DebitAmountQM, RST_CreditAmountQM FROM TBL_Rest WHERE RST_AccId = ? AND RST_Range = ?"),
        {code, range});
    if (!rs || rs->RecordCount() == 0) return {0, 0};
    return {rs->Value(0, 0).ToDouble(), rs->Value(0, 1).ToDouble()};
  }

  // The stored debit and credit balances of the leaves under an account (the account itself when
  // it is one) at `range`: a leaf's row holds its balance on one side; a leaf kept by party is its
  // parties' ledger, each party's balance on its own side, and those balances net to the leaf's.
  static std::pair<double, double> StoredLeaves(const QString& code, int range) {
    const auto leaves = Database::GetRecordset(
        QStringLiteral("SELECT A.ACC_Code, substr(A.ACC_FZHS, 1, 1), total(R.RST_DebitAmountQM), "
                       "total(R.RST_CreditAmountQM) FROM TBL_Account A "
                       "LEFT JOIN TBL_Rest R ON R.RST_AccId = A.ACC_Code AND R.RST_Range = ? "
                       "WHERE substr(A.ACC_Code, 1, length(?)) = ? AND NOT EXISTS "
                       "(SELECT 1 FROM TBL_Account S WHERE S.ACC_Code <> A.ACC_Code "
                       "AND substr(S.ACC_Code, 1, length(A.ACC_Code)) = A.ACC_Code) GROUP BY A.ACC_Code"),
        {range, code, code});
    EXPECT_TRUE(leaves.has_value());
    double debit = 0, credit = 0;
    for (int i = 0; leaves && i < leaves->RecordCount(); ++i) {
      const QString leaf = leaves->Value(i, 0).ToString();
      const double d = leaves->Value(i, 2).ToDouble(), c = leaves->Value(i, 3).ToDouble();
      if (leaves->Value(i, 1).ToString() != QLatin1String("1")) {
        debit += d;
        credit += c;
        continue;
      }
      const auto parties = Database::GetRecordset(
          QStringLiteral("SELECT total(CASE WHEN net > 0 THEN net END), total(CASE WHEN net < 0 THEN -net END) FROM "
                         "(SELECT round(total(CSR_DebitAmountQM - CSR_CreditAmountQM), 2) AS net FROM TBL_FZHSRest "
                         "WHERE CSR_AccCode = ? AND CSR_Range = ? AND CSR_HSType = 1 GROUP BY lower(CSR_HSId))"),
          {leaf, range});
      EXPECT_TRUE(parties.has_value());
      const double pd = parties->Value(0, 0).ToDouble(), pc = parties->Value(0, 1).ToDouble();
      EXPECT_NEAR(pd - pc, d - c, 0.005) << leaf.toStdString() << " at " << range;
      debit += pd;
      credit += pc;
    }
    return {debit, credit};
  }

  // A balance-sheet term from the stored rows: the year opening is period 0's closing (a January
  // start), the period end the period's closing.
  static double SheetTerm(const Term& t, int range) {
    const auto [d, c] = Stored(t.Code, range);
    switch (t.Kind) {
      case Op::Credit: return c;
      case Op::LeafDebit: return StoredLeaves(t.Code, range).first;
      case Op::LeafCredit: return StoredLeaves(t.Code, range).second;
      default: return Jd(t.Code) == 1 ? d - c : c - d;
    }
  }

  // The month's lines on the account and its sub-accounts, signed on its side, vouchers with a
  // line on 3131 left out.
  static double OwnMonth(const QString& code, int p) {
    const auto rs = Database::GetRecordset(
        QStringLiteral("SELECT total(D.DTL_DebitAmount), total(D.DTL_CreditAmount) FROM TBL_BillDetail D "
                       "JOIN TBL_BillMaster B ON B.VCH_MasterId = D.DTL_MasterId "
                       "WHERE substr(B.VCH_EnterDate, 1, 7) = ? AND substr(D.DTL_AccountCode, 1, length(?)) = ? "
                       "AND NOT EXISTS (SELECT 1 FROM TBL_BillDetail X WHERE X.DTL_MasterId = D.DTL_MasterId "
                       "AND X.DTL_AccountCode = '3131')"),
        {Month(p), code, code});
    EXPECT_TRUE(rs.has_value());
    const double d = rs->Value(0, 0).ToDouble(), c = rs->Value(0, 1).ToDouble();
    return Jd(code) == 1 ? d - c : c - d;
  }

  // Credit minus debit on 3131 of the month's carry-forward vouchers.
  static double CarriedProfit(int p) {
    const auto v = Database::GetValue(
        QStringLiteral("SELECT total(D.DTL_CreditAmount - D.DTL_DebitAmount) FROM TBL_BillDetail D "
                       "JOIN TBL_BillMaster B ON B.VCH_MasterId = D.DTL_MasterId "
                       "WHERE substr(B.VCH_EnterDate, 1, 7) = ? AND D.DTL_AccountCode = '3131'"),
        {Month(p)});
    return v ? v->ToDouble() : 0;
  }

  static void ExpectSameFigures(const SheetFigures& a, const SheetFigures& b) {
    ASSERT_EQ(a.Rows(), b.Rows());
    for (int r = 1; r <= a.Rows(); ++r)
      for (int c = 1; c <= a.Columns(); ++c)
        EXPECT_TRUE(Amount::Equal(a.Value(r, c), b.Value(r, c)))
            << "row " << r << " col " << c << ": " << a.Value(r, c) << " vs " << b.Value(r, c);
  }
};

TEST_F(StatementsYear, EveryMonthBalancesProvisionallyAndClosedAndTheStatementsAgreeWithTheBooks) {
  const Layout& bs = BalanceSheetLayout();
  const Layout& pl = ProfitLayout();
  std::vector<double> yearSums(std::size_t(pl.Rows + 1), 0.0);
  std::optional<TaxStatement> previousTax;
  bool warnedOnce = false;

  for (int p = 1; p <= 12; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(FillPeriodList().Periods.back(), p);

    const auto profitBefore = ComputeProfitStatement(p);
    ASSERT_TRUE(profitBefore.has_value());
    const auto openBefore = ComputeBalanceSheet(p);
    ASSERT_TRUE(openBefore.has_value());
    ASSERT_TRUE(openBefore->Provisional);
    // Income not yet carried into 本年利润 leaves the equity short of the net assets.
    if (!Amount::IsZero(profitBefore->Figures.Value(17, 3))) {
      EXPECT_FALSE(openBefore->IsBalance);
      warnedOnce = true;
    }

    ASSERT_EQ(ModProfitLoss::Run({}), ModProfitLoss::Outcome::Saved);
    const auto profitAfter = ComputeProfitStatement(p);
    ASSERT_TRUE(profitAfter.has_value());
    ExpectSameFigures(profitBefore->Figures, profitAfter->Figures);
    // Nothing is booked on 5801 in the generated year: the net profit is what went to 3131.
    EXPECT_NEAR(profitAfter->Figures.Value(17, 3), CarriedProfit(p), 0.005);

    const auto openAfter = ComputeBalanceSheet(p);
    ASSERT_TRUE(openAfter.has_value());
    EXPECT_TRUE(openAfter->IsBalance);

    ASSERT_EQ(MonthClose::Close(p).Status, MonthClose::Outcome::Done);
    const auto closed = ComputeBalanceSheet(p);
    ASSERT_TRUE(closed.has_value());
    EXPECT_FALSE(closed->Provisional);
    EXPECT_TRUE(closed->IsBalance);
    ExpectSameFigures(openAfter->Figures, closed->Figures);

    for (const Half& half : bs.Halves) {
      for (const Line& line : half.Lines) {
        if (line.Kind != LineKind::Figure) continue;
        double opening = 0, end = 0;
        for (const Term& t : line.Terms) {
          opening += t.Sign * SheetTerm(t, 0);
          end += t.Sign * SheetTerm(t, p);
        }
        EXPECT_NEAR(closed->Figures.Value(line.Row, half.FirstFigureColumn), opening, 0.005) << line.Caption.toStdString();
        EXPECT_NEAR(closed->Figures.Value(line.Row, half.FirstFigureColumn + 1), end, 0.005) << line.Caption.toStdString();
      }
    }

    const auto profit = ComputeProfitStatement(p);
    ASSERT_TRUE(profit.has_value());
    // The open month showed, before and after its carry-forward, what the closed month shows.
    ExpectSameFigures(profitBefore->Figures, profit->Figures);
    for (const Line& line : pl.Halves.front().Lines) {
      if (line.Kind != LineKind::Figure) continue;
      double month = 0;
      for (const Term& t : line.Terms) month += t.Sign * OwnMonth(t.Code, p);
      yearSums[std::size_t(line.Row)] += month;
      EXPECT_NEAR(profit->Figures.Value(line.Row, 3), month, 0.005) << line.Caption.toStdString();
      EXPECT_NEAR(profit->Figures.Value(line.Row, 4), yearSums[std::size_t(line.Row)], 0.005)
          << line.Caption.toStdString();
    }

    const auto tax = ComputeTaxStatement(p);
    ASSERT_TRUE(tax.has_value());
    for (const auto& [closingRow, code] : std::vector<std::pair<int, QString>>{
             {17, QStringLiteral("217102")}, {22, QStringLiteral("217104")}, {27, QStringLiteral("217103")},
             {32, QStringLiteral("217108")}, {37, QStringLiteral("217106")}}) {
      const auto [d, c] = Stored(code, p);
      const double signedClosing = Jd(code) == 1 ? d - c : c - d;
      EXPECT_NEAR(tax->Figures.Value(closingRow, 3), signedClosing, 0.005) << code.toStdString();
      EXPECT_NEAR(tax->Figures.Value(closingRow, 4), tax->Figures.Value(closingRow, 3), 0.005) << code.toStdString();
      if (previousTax) {
        EXPECT_NEAR(previousTax->Figures.Value(closingRow, 3), tax->Figures.Value(closingRow - 3, 3), 0.005)
            << code.toStdString();
      }
    }
    previousTax = tax;
  }
  EXPECT_TRUE(warnedOnce) << "the generated year should have a month with income";
  EXPECT_EQ(FillPeriodList().Periods.back(), 12);
}

}  // namespace
