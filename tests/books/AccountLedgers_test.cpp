// The multi-currency (复币式账) and quantity-amount (数量金额明细账) ledgers of one leaf: their rows,
// their ends against the stored closings, their totals for a later first month, the directions by
// the balance's sign, and the grids they fill.

#include <gtest/gtest.h>

#include "books/CurrencyLedger.h"
#include "books/QuantityLedger.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "report/GridModel.h"
#include "support/BooksFixture.h"

using namespace Books;

namespace {

LedgerRequest Request(const QString& code, int first, int last, int status = 3,
                      const QDate& selected = QDate(2009, 1, 1)) {
  LedgerRequest r;
  r.Code = code;
  r.startMonth = first;
  r.EndMonth = last;
  r.BillStatus = status;
  r.SelectedDate = selected;
  return r;
}

QString Kind(LedgerRowKind kind) {
  switch (kind) {
    case LedgerRowKind::Opening: return QStringLiteral("O");
    case LedgerRowKind::Line: return QStringLiteral("L");
    case LedgerRowKind::DayTotal: return QStringLiteral("D");
    case LedgerRowKind::PeriodTotal: return QStringLiteral("P");
    case LedgerRowKind::YearTotal: return QStringLiteral("Y");
  }
  return {};
}

QString F(const std::optional<double>& v, int decimals = 2) {
  return v ? QString::number(*v, 'f', decimals) : QStringLiteral("-");
}

// One row as text: kind, date, then the figures as the grid shows them ("-" for an empty cell).
QString Describe(const CurrencyRow& r) {
  return QStringList{Kind(r.Kind), r.Date, F(r.Rate, 4), F(r.ForeignDebit), F(r.BaseDebit), F(r.ForeignCredit),
                     F(r.BaseCredit), r.Direction, F(r.ForeignBalance), F(r.BaseBalance)}
      .join(QLatin1Char(' '));
}

QString Cells(const QuantityCells& c) {
  return F(c.Quantity) + QLatin1Char(' ') + F(c.Price, 4) + QLatin1Char(' ') + F(c.Amount);
}

QString Describe(const QuantityRow& r) {
  return QStringList{Kind(r.Kind), r.Date, Cells(r.Debit), Cells(r.Credit), r.Direction, Cells(r.Balance)}.join(
      QLatin1Char(' '));
}

template <typename Ledger>
QStringList Described(const Ledger& ledger) {
  QStringList rows;
  for (const auto& row : ledger.Rows) rows << Describe(row);
  return rows;
}

// One TBL_Rest row's debit and credit of a pair of columns, e.g. "RST_CurrencyDebitQM".
double Stored(const QString& code, int range, const char* debitColumn, const char* creditColumn) {
  const auto v = Database::GetValue(QStringLiteral("SELECT %1 - %2 FROM TBL_Rest WHERE RST_AccId = ? AND RST_Range = ?")
                                        .arg(QLatin1String(debitColumn), QLatin1String(creditColumn)),
                                    {code, range});
  EXPECT_TRUE(v && v->HasValue()) << code.toStdString() << " " << range;
  return v ? v->ToDouble() : -1e9;
}

// A column of TBL_Rest summed over ranges 0..range: the year-to-date figure a 本年累计 row shows.
double StoredYearToDate(const QString& code, int range, const char* column) {
  const auto v = Database::GetValue(
      QStringLiteral("SELECT total(%1) FROM TBL_Rest WHERE RST_AccId = ? AND RST_Range <= ?").arg(QLatin1String(column)),
      {code, range});
  return v ? v->ToDouble() : -1e9;
}

// 100202 (美元户) opens with 2000.00 for USD 300, and 500.00 (USD 70) of movement before the set's
// start; two vouchers on 01-10, one with the account on both sides on 02-14, and the fixture's
// unposted 800.00 without a foreign amount on 03-02.
class CurrencyLedgerTest : public BooksFixture {
 protected:
  void SetUp() override {
    BooksFixture::SetUp();
    ASSERT_GT(Database::ExecuteSql(QStringLiteral("UPDATE TBL_Rest SET RST_CurrencyDebitQC = 300, RST_CurrencyDebitQM = 300, "
                                                  "RST_DebitAmountBQ = 500, RST_CurrencyDebitBQ = 70 "
                                                  "WHERE RST_AccId = '100202' AND RST_Range = 0")),
              0);
    Voucher(30, QStringLiteral("2009-01-10"), 2, {QStringLiteral("100202:1000:0:146.40:0"), QStringLiteral("5101:0:1000")});
    Voucher(31, QStringLiteral("2009-01-10"), 2, {QStringLiteral("5501:683.06:0"), QStringLiteral("100202:0:683.06:0:100")});
    Voucher(32, QStringLiteral("2009-02-14"), 2,
            {QStringLiteral("100202:68.3:0:10:0"), QStringLiteral("100202:0:34.15:0:5"), QStringLiteral("1131:0:34.15")});
  }

  static CurrencyLedger Build(const LedgerRequest& request) {
    const auto ledger = BuildCurrencyLedger(request);
    EXPECT_TRUE(ledger.has_value());
    return ledger.value_or(CurrencyLedger{});
  }
};

// 1131 keeps quantities: it opens with 30 at 3000.00, with 2 at 200.00 moved before the set's start;
// the fixture's 1000.00 credit without quantity on 01-20, 2.35 in on 01-25, 5 out on 02-10, the
// fixture's 400.00 without quantity on 03-15 and 2.346 in on 03-20.
class QuantityLedgerTest : public BooksFixture {
 protected:
  void SetUp() override {
    BooksFixture::SetUp();
    ASSERT_TRUE(Database::ExecuteBatch({
        QStringLiteral("UPDATE TBL_Account SET ACC_Quantity = 1 WHERE ACC_Code = '1131'"),
        QStringLiteral("UPDATE TBL_Rest SET RST_QuantityDebitQC = 30, RST_QuantityDebitQM = 30, "
                       "RST_DebitAmountBQ = 200, RST_QuantityDebitBQ = 2 WHERE RST_AccId = '1131' AND RST_Range = 0"),
    }));
    Voucher(40, QStringLiteral("2009-01-25"), 2, {QStringLiteral("1131:234.6:0:0:0:2.35:0"), QStringLiteral("5101:0:234.6")});
    Voucher(41, QStringLiteral("2009-02-10"), 2, {QStringLiteral("5501:500:0"), QStringLiteral("1131:0:500:0:0:0:5")});
    Voucher(42, QStringLiteral("2009-03-20"), 2, {QStringLiteral("1131:100:0:0:0:2.346:0"), QStringLiteral("5101:0:100")});
  }

  static QuantityLedger Build(const LedgerRequest& request) {
    const auto ledger = BuildQuantityLedger(request);
    EXPECT_TRUE(ledger.has_value());
    return ledger.value_or(QuantityLedger{});
  }
};

}  // namespace

TEST_F(CurrencyLedgerTest, RowsRatesDayTotalsAndMonthTotals) {
  ASSERT_NO_FATAL_FAILURE(CloseThrough(2));
  const CurrencyLedger ledger = Build(Request(QStringLiteral("100202"), 1, 3));
  const QStringList expected{
      "O 2009-01-01 - - - - - 借 300.00 2000.00",
      "L 2009-01-10 6.8306 146.40 1000.00 - - 借 446.40 3000.00",
      "L 2009-01-10 6.8306 - - 100.00 683.06 借 346.40 2316.94",
      "D 2009-01-10 - 146.40 1000.00 100.00 683.06 借 346.40 2316.94",
      "P 2009-01-31 - 146.40 1000.00 100.00 683.06 借 346.40 2316.94",
      "Y 2009-01-31 - 216.40 1500.00 100.00 683.06 借 346.40 2316.94",
      // The account on both sides: its debit row first, then its credit row.
      "L 2009-02-14 6.8300 10.00 68.30 - - 借 356.40 2385.24",
      "L 2009-02-14 6.8300 - - 5.00 34.15 借 351.40 2351.09",
      "D 2009-02-14 - 10.00 68.30 5.00 34.15 借 351.40 2351.09",
      "P 2009-02-28 - 10.00 68.30 5.00 34.15 借 351.40 2351.09",
      "Y 2009-02-28 - 226.40 1568.30 105.00 717.21 借 351.40 2351.09",
      // March is open: its line and day total, no month totals; no foreign amount, no rate.
      "L 2009-03-02 - - 800.00 - - 借 351.40 3151.09",
      "D 2009-03-02 - - 800.00 - - 借 351.40 3151.09",
  };
  EXPECT_EQ(Described(ledger), expected);
  // Each side's counter accounts are the other side's lines, the account's own included.
  EXPECT_EQ(ledger.Rows[6].Counter, QStringLiteral("100202：银行存款 - 美元户 ；1131：应收账款 "));
  EXPECT_EQ(ledger.Rows[7].Counter, QStringLiteral("100202：银行存款 - 美元户 "));
  EXPECT_EQ(ledger.Rows[1].Counter, QStringLiteral("5101：主营业务收入 "));
  EXPECT_EQ(ledger.Rows[1].MasterId, 30);
  EXPECT_EQ(ledger.Rows[3].MasterId, 0);
}

// Over the closed months the ledger ends at the account's stored foreign and base closing, from
// either first month; a later first month still gets its month totals, with 本年累计 counting every
// BQ from the opening row; posted-only leaves the unposted March voucher out.
TEST_F(CurrencyLedgerTest, EndsAtTheStoredClosingsWhateverTheFirstMonth) {
  ASSERT_NO_FATAL_FAILURE(CloseThrough(2));
  const QString code = QStringLiteral("100202");
  const double foreign = Stored(code, 2, "RST_CurrencyDebitQM", "RST_CurrencyCreditQM");
  const double base = Stored(code, 2, "RST_DebitAmountQM", "RST_CreditAmountQM");
  EXPECT_NEAR(foreign, 351.40, 1e-9);
  struct Case {
    int first, last, status;
  } const cases[] = {{1, 2, 3}, {2, 2, 3}, {1, 3, 2}, {2, 3, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.first << ".." << c.last << " status " << c.status);
    const CurrencyLedger ledger = Build(Request(code, c.first, c.last, c.status));
    ASSERT_FALSE(ledger.Rows.empty());
    EXPECT_NEAR(ledger.ForeignClosing, foreign, 1e-6);
    EXPECT_NEAR(ledger.BaseClosing, base, 1e-6);
    const CurrencyRow& last = ledger.Rows.back();
    EXPECT_EQ(last.Kind, LedgerRowKind::YearTotal);
    EXPECT_EQ(last.Date, QStringLiteral("2009-02-28"));
    EXPECT_NEAR(last.ForeignDebit.value_or(0), StoredYearToDate(code, 2, "RST_CurrencyDebitBQ"), 1e-6);
    EXPECT_NEAR(last.BaseDebit.value_or(0), StoredYearToDate(code, 2, "RST_DebitAmountBQ"), 1e-6);
    EXPECT_NEAR(last.ForeignCredit.value_or(0), StoredYearToDate(code, 2, "RST_CurrencyCreditBQ"), 1e-6);
    EXPECT_NEAR(last.BaseCredit.value_or(0), StoredYearToDate(code, 2, "RST_CreditAmountBQ"), 1e-6);
    EXPECT_EQ(last.Direction, QStringLiteral("借"));
    EXPECT_NEAR(last.ForeignBalance.value_or(0), foreign, 1e-6);
    EXPECT_NEAR(last.BaseBalance.value_or(0), base, 1e-6);
  }
}

// The direction follows the base balance alone; the foreign balance is shown on that side.
TEST_F(CurrencyLedgerTest, OpeningDirectionByTheBaseBalance) {
  struct Case {
    double foreign, base;
    const char* shown;
  } const cases[] = {
      {-70, -500, "O 2009-01-01 - - - - - 贷 70.00 500.00"},
      {10, 0.00000005, "O 2009-01-01 - - - - - 平 - -"},  // within 1e-7 of nothing
      {10, -200, "O 2009-01-01 - - - - - 贷 -10.00 200.00"},
      {0, 0, "O 2009-01-01 - - - - - 平 - -"},
  };
  for (const Case& c : cases) {
    ASSERT_GT(Database::ExecuteSql(QStringLiteral("UPDATE TBL_Rest SET RST_CurrencyDebitQM = ?, RST_CurrencyCreditQM = 0, "
                                                  "RST_DebitAmountQM = ?, RST_CreditAmountQM = 0 "
                                                  "WHERE RST_AccId = '100202' AND RST_Range = 0"),
                                   {c.foreign, c.base}),
              0);
    const CurrencyLedger ledger = Build(Request(QStringLiteral("100202"), 1, 1));
    ASSERT_FALSE(ledger.Rows.empty());
    EXPECT_EQ(Describe(ledger.Rows.front()), QString::fromUtf8(c.shown));
  }
}

// The account alone: a parent's ledger lists none of its sub-accounts' lines.
TEST_F(CurrencyLedgerTest, ExactCodeOnly) {
  const CurrencyLedger parent = Build(Request(QStringLiteral("1002"), 1, 3));
  EXPECT_EQ(Described(parent), QStringList{"O 2009-01-01 - - - - - 借 - 7000.00"});
  const auto quantity = BuildQuantityLedger(Request(QStringLiteral("1002"), 1, 3));
  ASSERT_TRUE(quantity.has_value());
  EXPECT_EQ(quantity->Rows.size(), 1u);
}

TEST_F(CurrencyLedgerTest, PositionRow) {
  struct Case {
    QDate selected;
    int position;
  } const cases[] = {
      {QDate(2008, 12, 31), 1},  // before the opening row
      {QDate(2009, 1, 10), 2},   // a listed day: its first row
      {QDate(2009, 2, 1), 0},    // between: the set's next voucher (02-03) is not listed here
      {QDate(2009, 2, 11), 5},   // between: the set's next voucher (02-14) is
      {QDate(2009, 3, 31), 9},   // after the last row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected.toString(Qt::ISODate).toStdString());
    EXPECT_EQ(Build(Request(QStringLiteral("100202"), 1, 3, 3, c.selected)).Position, c.position);
  }
}

TEST_F(CurrencyLedgerTest, Grid) {
  GridModel grid;
  SetupCurrencyGrid(grid);
  FillCurrencyGrid(Build(Request(QStringLiteral("100202"), 1, 2)), grid);
  EXPECT_EQ(grid.HeaderText(1, 10), QStringLiteral("余额"));
  EXPECT_EQ(grid.HeaderSpanAt(1, 11), Grid::CellRange::Block(1, 10, 1, 12));
  EXPECT_EQ(grid.HeaderText(2, 10), QStringLiteral("原币"));
  EXPECT_EQ(grid.HeaderText(2, 12), QStringLiteral("本位币"));
  EXPECT_TRUE(grid.IsColumnHidden(13));
  ASSERT_EQ(grid.RowCount(), 7);
  EXPECT_EQ(grid.Text(2, 5), QStringLiteral("6.8306"));
  EXPECT_EQ(grid.Text(2, 7), QStringLiteral("1,000.00"));
  EXPECT_EQ(grid.RawText(2, 13), QStringLiteral("30"));
  EXPECT_EQ(grid.RawText(4, 13), QString());  // a day total opens no voucher
  EXPECT_EQ(grid.Text(1, 3), QStringLiteral("期初余额"));
  EXPECT_EQ(grid.Style(1, 3).hAlign, Grid::HAlign::Center);
  EXPECT_EQ(grid.Text(2, 8).trimmed(), QString());  // no credit on a debit row
  EXPECT_TRUE(grid.Style(2, 12).locked);
}

TEST_F(QuantityLedgerTest, RowsPricesAndRunningBalance) {
  ASSERT_NO_FATAL_FAILURE(CloseThrough(2));
  const QuantityLedger ledger = Build(Request(QStringLiteral("1131"), 1, 3));
  const QStringList expected{
      "O 2009-01-01 - - - - - - 借 30.00 100.0000 3000.00",
      "L 2009-01-20 - - - - - 1000.00 借 30.00 66.6667 2000.00",
      "L 2009-01-25 2.35 99.8298 234.60 - - - 借 32.35 69.0757 2234.60",
      "P 2009-01-31 2.35 99.8298 234.60 - - 1000.00 借 32.35 69.0757 2234.60",
      "Y 2009-01-31 4.35 99.9080 434.60 - - 1000.00 借 32.35 69.0757 2234.60",
      "L 2009-02-10 - - - 5.00 100.0000 500.00 借 27.35 63.4223 1734.60",
      "P 2009-02-28 - - - 5.00 100.0000 500.00 借 27.35 63.4223 1734.60",
      "Y 2009-02-28 4.35 99.9080 434.60 5.00 300.0000 1500.00 借 27.35 63.4223 1734.60",
      "L 2009-03-15 - - 400.00 - - - 借 27.35 78.0475 2134.60",
      // 2.346 enters the balance as 2.35.
      "L 2009-03-20 2.35 42.6257 100.00 - - - 借 29.70 75.2391 2234.60",
  };
  EXPECT_EQ(Described(ledger), expected);
  EXPECT_NEAR(ledger.QuantityClosing, 29.70, 1e-9);
  EXPECT_EQ(ledger.Rows[9].MasterId, 42);
}

// Over the closed months the ledger ends at the stored closing quantity and amount, from either
// first month, with 本年累计 counting every BQ from the opening row.
TEST_F(QuantityLedgerTest, EndsAtTheStoredClosingsWhateverTheFirstMonth) {
  ASSERT_NO_FATAL_FAILURE(CloseThrough(2));
  const QString code = QStringLiteral("1131");
  const double quantity = Stored(code, 2, "RST_QuantityDebitQM", "RST_QuantityCreditQM");
  const double amount = Stored(code, 2, "RST_DebitAmountQM", "RST_CreditAmountQM");
  EXPECT_NEAR(quantity, 27.35, 1e-9);
  for (const int first : {1, 2}) {
    SCOPED_TRACE(first);
    const QuantityLedger ledger = Build(Request(code, first, 2));
    ASSERT_FALSE(ledger.Rows.empty());
    EXPECT_NEAR(ledger.QuantityClosing, quantity, 1e-6);
    EXPECT_NEAR(ledger.AmountClosing, amount, 1e-6);
    const QuantityRow& last = ledger.Rows.back();
    ASSERT_EQ(last.Kind, LedgerRowKind::YearTotal);
    EXPECT_NEAR(last.Debit.Quantity.value_or(0), StoredYearToDate(code, 2, "RST_QuantityDebitBQ"), 1e-6);
    EXPECT_NEAR(last.Debit.Amount.value_or(0), StoredYearToDate(code, 2, "RST_DebitAmountBQ"), 1e-6);
    EXPECT_NEAR(last.Credit.Quantity.value_or(0), StoredYearToDate(code, 2, "RST_QuantityCreditBQ"), 1e-6);
    EXPECT_NEAR(last.Credit.Amount.value_or(0), StoredYearToDate(code, 2, "RST_CreditAmountBQ"), 1e-6);
    EXPECT_NEAR(last.Balance.Quantity.value_or(0), quantity, 1e-6);
    EXPECT_NEAR(last.Balance.Amount.value_or(0), amount, 1e-6);
  }
}

// The opening row takes its direction and figures by the amount, as the line rows do: an opening
// with no quantity but an amount shows that amount.
TEST_F(QuantityLedgerTest, OpeningDirectionByTheAmount) {
  struct Case {
    double quantity, amount;
    const char* shown;
  } const cases[] = {
      {0, 500, "O 2009-01-01 - - - - - - 借 - - 500.00"},
      {10, 0, "O 2009-01-01 - - - - - - 平 - - -"},
      {-4, -200, "O 2009-01-01 - - - - - - 贷 4.00 50.0000 200.00"},
      {5, -100, "O 2009-01-01 - - - - - - 贷 -5.00 -20.0000 100.00"},
  };
  for (const Case& c : cases) {
    ASSERT_GT(Database::ExecuteSql(QStringLiteral("UPDATE TBL_Rest SET RST_QuantityDebitQM = ?, RST_DebitAmountQM = ? "
                                                  "WHERE RST_AccId = '1131' AND RST_Range = 0"),
                                   {c.quantity, c.amount}),
              0);
    const QuantityLedger ledger = Build(Request(QStringLiteral("1131"), 1, 1));
    ASSERT_GE(ledger.Rows.size(), 2u);
    EXPECT_EQ(Describe(ledger.Rows.front()), QString::fromUtf8(c.shown));
    // The first line's balance runs on from the opening amount, shown or not.
    EXPECT_NEAR(ledger.Rows[1].Balance.Amount.value_or(0), std::abs(c.amount - 1000), 1e-9) << c.amount;
  }
}

TEST_F(QuantityLedgerTest, Grid) {
  GridModel grid;
  SetupQuantityGrid(grid);
  ASSERT_NO_FATAL_FAILURE(CloseThrough(1));
  FillQuantityGrid(Build(Request(QStringLiteral("1131"), 1, 1)), grid);
  EXPECT_EQ(grid.HeaderText(1, 14), QStringLiteral("BillID"));
  EXPECT_EQ(grid.HeaderSpanAt(1, 12), Grid::CellRange::Block(1, 11, 1, 13));
  EXPECT_EQ(grid.HeaderText(2, 12), QStringLiteral("单价"));
  EXPECT_TRUE(grid.IsColumnHidden(14));
  ASSERT_EQ(grid.RowCount(), 5);
  // The opening row's id cell holds a blank, a line its voucher, a total nothing.
  EXPECT_EQ(grid.RawText(1, 14), QStringLiteral(" "));
  EXPECT_EQ(grid.RawText(3, 14), QStringLiteral("40"));
  EXPECT_EQ(grid.RawText(4, 14), QString());
  EXPECT_EQ(grid.Text(3, 4), QStringLiteral("2.35"));
  EXPECT_EQ(grid.Text(2, 4).trimmed(), QString());  // no quantity: blank, not 0.00
  EXPECT_EQ(grid.Text(4, 3), QStringLiteral("本期合计"));
  EXPECT_EQ(grid.Style(4, 3).hAlign, Grid::HAlign::Center);
}
