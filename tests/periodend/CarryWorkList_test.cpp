#include <gtest/gtest.h>

#include <QStringList>

#include "data/Amount.h"
#include "periodend/CarryWorkList.h"

namespace {

using CarryWorkList::Balance;

// "code debit/credit side" per row, "*" marking a voucher's last line.
QString Describe(const std::vector<CarryWorkList::Row>& rows) {
  QStringList parts;
  for (const CarryWorkList::Row& row : rows) {
    parts << row.code + QLatin1Char(' ') + QString::number(row.debit, 'f', 2) + QLatin1Char('/') +
                 QString::number(row.credit, 'f', 2) + QLatin1Char(' ') + row.side +
                 (row.voucherEnd ? QStringLiteral("*") : QString());
  }
  return parts.join(QStringLiteral(" | "));
}

// "code debit/credit" per line, vouchers separated by " || ".
QString Describe(const std::vector<std::vector<CarryWorkList::Line>>& vouchers) {
  QStringList out;
  for (const auto& lines : vouchers) {
    QStringList parts;
    for (const CarryWorkList::Line& line : lines) {
      parts << line.code + QLatin1Char(' ') + QString::number(line.debit, 'f', 2) + QLatin1Char('/') +
                   QString::number(line.credit, 'f', 2);
    }
    out << parts.join(QStringLiteral(", "));
  }
  return out.join(QStringLiteral(" || "));
}

struct Case {
  const char* what;
  std::vector<Balance> balances;  // in code order, as the chart lists them
  const char* rows;
  const char* vouchers;
};

Balance Expense(const char* code, double amount) {
  return {QString::fromLatin1(code), QStringLiteral("费用"), QStringLiteral("1"), amount};
}
Balance Revenue(const char* code, double amount, const char* jd = "2") {
  return {QString::fromLatin1(code), QStringLiteral("收入"), QString::fromLatin1(jd), amount};
}

TEST(CarryWorkList, LaysOutBalancesAndBalancingLinesAndCutsVouchers) {
  const std::vector<Case> cases = {
      {"an expense and a revenue: two vouchers, each balanced on 3131",
       {Revenue("5101", 1000), Expense("5502", 250)},
       "5502 0.00/250.00 1 | 3131 250.00/0.00 1* | 5101 1000.00/0.00 2 | 3131 0.00/1000.00 *",
       "5502 0.00/250.00, 3131 250.00/0.00 || 5101 1000.00/0.00, 3131 0.00/1000.00"},
      {"expenses only: one voucher, debit-side accounts in descending code order",
       {Expense("5501", 100), Expense("5502", 250.5), Expense("5503", 0.25)},
       "5503 0.00/0.25 1 | 5502 0.00/250.50 1 | 5501 0.00/100.00 1 | 3131 350.75/0.00 *",
       "5503 0.00/0.25, 5502 0.00/250.50, 5501 0.00/100.00, 3131 350.75/0.00"},
      {"an expense with a net credit: its line changes side",
       {Expense("5502", -80)},
       "5502 0.00/-80.00 1 | 3131 -80.00/0.00 *",
       "5502 80.00/0.00, 3131 0.00/80.00"},
      {"a single revenue: one voucher",
       {Revenue("5101", 1000)},
       "5101 1000.00/0.00 2 | 3131 0.00/1000.00 *",
       "5101 1000.00/0.00, 3131 0.00/1000.00"},
      {"revenues only: the first forms a voucher of its own",
       {Revenue("5101", 1000), Revenue("5102", 500), Revenue("5301", 20)},
       "5101 1000.00/0.00 2 | 3131 0.00/1000.00 1* | 5102 500.00/0.00 2 | 5301 20.00/0.00 2 | "
       "3131 0.00/520.00 *",
       "5101 1000.00/0.00, 3131 0.00/1000.00 || 5102 500.00/0.00, 5301 20.00/0.00, 3131 0.00/520.00"},
      {"a revenue with a net debit",
       {Revenue("5101", -40)},
       "5101 -40.00/0.00 2 | 3131 0.00/-40.00 *",
       "5101 0.00/40.00, 3131 40.00/0.00"},
      {"expenses that net to nothing leave the first revenue in their voucher",
       {Revenue("5101", 300), Revenue("5102", 200), Expense("5501", 100), Expense("5502", -100)},
       "5502 0.00/-100.00 1 | 5501 0.00/100.00 1 | 5101 300.00/0.00 2 | 3131 0.00/300.00 1* | "
       "5102 200.00/0.00 2 | 3131 0.00/200.00 *",
       "5502 100.00/0.00, 5501 0.00/100.00, 5101 300.00/0.00, 3131 0.00/300.00 || "
       "5102 200.00/0.00, 3131 0.00/200.00"},
      {"accounts without a balance, binary noise and half cents below the cent are left out",
       {Expense("5501", 0), Expense("5502", 1e-13), Expense("5503", 0.004), Revenue("5101", 0)},
       " 0.00/0.00 *",
       ""},
      {"cents that do not add up in binary still balance",
       {Expense("5501", 0.1), Expense("5502", 0.2), Revenue("5101", 0.3)},
       "5502 0.00/0.20 1 | 5501 0.00/0.10 1 | 3131 0.30/0.00 1* | 5101 0.30/0.00 2 | 3131 0.00/0.30 *",
       "5502 0.00/0.20, 5501 0.00/0.10, 3131 0.30/0.00 || 5101 0.30/0.00, 3131 0.00/0.30"},
      {"a side other than 1 is reckoned and walked as the credit side",
       {Revenue("5101", 10, "0"), Revenue("5102", 5, "")},
       "5101 10.00/0.00 2 | 3131 0.00/10.00 1* | 5102 5.00/0.00 2 | 3131 0.00/5.00 *",
       "5101 10.00/0.00, 3131 0.00/10.00 || 5102 5.00/0.00, 3131 0.00/5.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<CarryWorkList::Row> rows = CarryWorkList::Build(c.balances);
    EXPECT_EQ(Describe(rows), QString::fromLatin1(c.rows));
    const std::vector<std::vector<CarryWorkList::Line>> vouchers = CarryWorkList::Vouchers(rows);
    EXPECT_EQ(Describe(vouchers), QString::fromLatin1(c.vouchers));

    const CarryWorkList::Totals totals = CarryWorkList::Sum(rows);
    EXPECT_TRUE(Amount::Equal(totals.debit, totals.credit)) << totals.debit << " " << totals.credit;
    for (const auto& lines : vouchers) {
      double debit = 0;
      double credit = 0;
      for (const CarryWorkList::Line& line : lines) {
        EXPECT_GE(line.debit, 0);
        EXPECT_GE(line.credit, 0);
        debit += line.debit;
        credit += line.credit;
      }
      EXPECT_TRUE(Amount::Equal(debit, credit)) << "every voucher balances";
    }
  }
}

TEST(CarryWorkList, BalanceIsTheClosingOnTheAccountsOwnSide) {
  struct BalanceCase {
    const char* jd;
    double qmDebit, qmCredit, debit, credit;
    double expected;
  };
  const std::vector<BalanceCase> cases = {
      {"1", 100, 30, 300, 50, 320},    // debit side: (100 - 30) + (300 - 50)
      {"1", 0, 0, 50, 130, -80},       // a debit-side account with a credit balance
      {"2", 30, 100, 50, 1000, 1020},  // credit side: (100 - 30) + (1000 - 50)
      {"", 0, 0, 10, 0, -10},          // anything but "1" is the credit side
      {"1", 0.1, 0, 0.2, 0.3, 0},      // binary noise is no balance
      {"2", 0, 0, 0, 2.675, 2.68},     // to the cent, half away from zero
  };
  for (const BalanceCase& c : cases) {
    const double balance =
        CarryWorkList::BalanceOf(QString::fromLatin1(c.jd), c.qmDebit, c.qmCredit, c.debit, c.credit);
    EXPECT_DOUBLE_EQ(balance, c.expected) << c.jd << " " << c.expected;
  }
}

}  // namespace
