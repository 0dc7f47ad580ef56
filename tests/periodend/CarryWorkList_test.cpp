/*
 * Checks how account balances are laid out as rows that close them, how those rows are cut into
 * vouchers and how an amount is split by items, all on literal values without a set or a database.
 * Small builders turn literals into balances and item ids, and the Describe overloads turn results
 * back into one line of text, so a table case holds its input and its expected output side by
 * side. In the main carry test the rows from Build feed both Vouchers and Sum, so the two are
 * judged on the same layout. Separate tests cover the split, the choice of dimensions and the
 * reckoning of a balance.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "data/Amount.h"
#include "periodend/CarryWorkList.h"

namespace {

using CarryWorkList::Balance;

// The code, and the items between angle brackets when the line names any.
QString Named(const QString& code, const ItemSplit::ItemIds& items) {
  // A null and an empty QString compare equal, so ids built from ",,," count as no items too, and
  // a part without items reads like an account that is not split.
  if (items == ItemSplit::ItemIds{}) return code;
  return code + QLatin1Char('<') + QStringList(items.begin(), items.end()).join(QLatin1Char(',')) + QLatin1Char('>');
}

// "code debit/credit side" per row, "*" marking a voucher's last line.
QString Describe(const std::vector<CarryWorkList::Row>& rows) {
  QStringList parts;
  for (const CarryWorkList::Row& row : rows) {
    // Amounts keep their sign here, so a net credit on an expense shows as "0.00/-80.00". The
    // balancing row at the very end has an empty side, which is why its text ends in a space and
    // "*", while one before a cut reads "1*".
    parts << Named(row.code, row.items) + QLatin1Char(' ') + QString::number(row.debit, 'f', 2) + QLatin1Char('/') +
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
      // Neither side nor end mark is printed for a line, so a negative row that changed column
      // shows only by its amounts: the row "0.00/-80.00" becomes the line "80.00/0.00".
      parts << Named(line.code, line.items) + QLatin1Char(' ') + QString::number(line.debit, 'f', 2) + QLatin1Char('/') +
                   QString::number(line.credit, 'f', 2);
    }
    out << parts.join(QStringLiteral(", "));
  }
  return out.join(QStringLiteral(" || "));
}

// One carry case; rows is the expected text of Build and vouchers that of Vouchers, in the exact
// format of the Describe overloads. Both are read as Latin-1, so they must stay plain ASCII.
struct Case {
  const char* what;
  std::vector<Balance> balances;  // in code order, as the chart lists them
  const char* rows;
  const char* vouchers;
};

// Side "1" is the debit side; a positive amount is a debit balance, which its row closes with a
// credit.
Balance Expense(const char* code, double amount) {
  return {QString::fromLatin1(code), QStringLiteral("费用"), QStringLiteral("1"), amount};
}
// A positive amount is a credit balance, closed with a debit. The side can be overridden to feed
// "0" or an empty one, and the rows are still expected to say "2".
Balance Revenue(const char* code, double amount, const char* jd = "2") {
  return {QString::fromLatin1(code), QStringLiteral("收入"), QString::fromLatin1(jd), amount};
}

// Items "party,department,clerk,project".
ItemSplit::ItemIds Items(const char* ids) {
  // Empty fields are kept by split, so position decides the dimension: ",01,," puts "01" at index
  // 1, the department.
  const QStringList parts = QString::fromLatin1(ids).split(QLatin1Char(','));
  ItemSplit::ItemIds items;
  // Fewer than four fields leave the remaining ids empty, and fields past the fourth are ignored.
  for (int d = 0; d < 4 && d < parts.size(); ++d) items[static_cast<size_t>(d)] = parts[d];
  return items;
}

// The balance split by items, one "party,department,clerk,project" per part.
Balance Split(Balance balance, const std::vector<std::pair<const char*, double>>& parts) {
  // The balance's own amount is not recomputed from the parts, so a case must give parts that add
  // up to it, as 10 + 90 - 30 does for 70.
  for (const auto& [ids, amount] : parts) balance.parts.push_back({Items(ids), amount});
  return balance;
}

// Debit-side accounts come first in descending code order, then the credit side ascending. The cut
// falls before the first credit-side account that finds a running sum other than zero, and there
// is at most one. With revenues of 1000, 500 and 20, 5101 starts from zero, 5102 finds 1000 and
// forces a balancing line, and 5301 joins 5102 against 520. Expenses of 100 and -100 leave zero,
// so the first revenue stays in their voucher. When no balance is left, a single empty row with
// the end mark remains and gives no lines.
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
      {"an expense kept by departments: a row per department, together where its one row stood",
       {Revenue("5101", 1000), Expense("550201", 300), Split(Expense("550204", 350), {{",01,,", 200}, {",02,,", 150}})},
       "550204<,01,,> 0.00/200.00 1 | 550204<,02,,> 0.00/150.00 1 | 550201 0.00/300.00 1 | 3131 650.00/0.00 1* | "
       "5101 1000.00/0.00 2 | 3131 0.00/1000.00 *",
       "550204<,01,,> 0.00/200.00, 550204<,02,,> 0.00/150.00, 550201 0.00/300.00, 3131 650.00/0.00 || "
       "5101 1000.00/0.00, 3131 0.00/1000.00"},
      {"a single revenue kept by projects stays one voucher",
       {Split(Revenue("5101", 1000), {{",,,P1", 600}, {",,,P2", 400}})},
       "5101<,,,P1> 600.00/0.00 2 | 5101<,,,P2> 400.00/0.00 2 | 3131 0.00/1000.00 *",
       "5101<,,,P1> 600.00/0.00, 5101<,,,P2> 400.00/0.00, 3131 0.00/1000.00"},
      {"revenues only: every row of the first one forms the voucher of its own",
       {Split(Revenue("5101", 1000), {{",,,P1", 600}, {",,,P2", 400}}), Revenue("5102", 500)},
       "5101<,,,P1> 600.00/0.00 2 | 5101<,,,P2> 400.00/0.00 2 | 3131 0.00/1000.00 1* | 5102 500.00/0.00 2 | "
       "3131 0.00/500.00 *",
       "5101<,,,P1> 600.00/0.00, 5101<,,,P2> 400.00/0.00, 3131 0.00/1000.00 || 5102 500.00/0.00, 3131 0.00/500.00"},
      {"a part without items, an item the other way, and an account whose items net to nothing",
       {Split(Expense("550204", 0), {{",01,,", 40}, {",02,,", -40}}),
        Split(Expense("550205", 70), {{",,,", 10}, {",01,,", 90}, {",02,,", -30}})},
       "550205 0.00/10.00 1 | 550205<,01,,> 0.00/90.00 1 | 550205<,02,,> 0.00/-30.00 1 | "
       "550204<,01,,> 0.00/40.00 1 | 550204<,02,,> 0.00/-40.00 1 | 3131 70.00/0.00 *",
       "550205 0.00/10.00, 550205<,01,,> 0.00/90.00, 550205<,02,,> 30.00/0.00, 550204<,01,,> 0.00/40.00, "
       "550204<,02,,> 40.00/0.00, 3131 70.00/0.00"},
      {"a side other than 1 is reckoned and walked as the credit side",
       {Revenue("5101", 10, "0"), Revenue("5102", 5, "")},
       "5101 10.00/0.00 2 | 3131 0.00/10.00 1* | 5102 5.00/0.00 2 | 3131 0.00/5.00 *",
       "5101 10.00/0.00, 3131 0.00/10.00 || 5102 5.00/0.00, 3131 0.00/5.00"},
  };
  for (const Case& c : cases) {
    // All cases run through the same assertions, so the trace is what names the failing one.
    SCOPED_TRACE(c.what);
    const std::vector<CarryWorkList::Row> rows = CarryWorkList::Build(c.balances);
    EXPECT_EQ(Describe(rows), QString::fromLatin1(c.rows));
    const std::vector<std::vector<CarryWorkList::Line>> vouchers = CarryWorkList::Vouchers(rows);
    EXPECT_EQ(Describe(vouchers), QString::fromLatin1(c.vouchers));

    const CarryWorkList::Totals totals = CarryWorkList::Sum(rows);
    // The totals are summed with the rows' signs, so a negative row still matches its negative
    // balancing row. Amount::Equal is needed because 0.1 + 0.2 is not exactly 0.3 in binary.
    EXPECT_TRUE(Amount::Equal(totals.debit, totals.credit)) << totals.debit << " " << totals.credit;
    for (const auto& lines : vouchers) {
      double debit = 0;
      double credit = 0;
      for (const CarryWorkList::Line& line : lines) {
        // Unlike rows, voucher lines may not be negative: a credit of -30 has to arrive as a debit
        // of 30.
        EXPECT_GE(line.debit, 0);
        EXPECT_GE(line.credit, 0);
        debit += line.debit;
        credit += line.credit;
      }
      // Changing the column must not upset the balance. In the case with items going the other
      // way, debits are 30 + 40 + 70 and credits 10 + 90 + 40, both 140.
      EXPECT_TRUE(Amount::Equal(debit, credit)) << "every voucher balances";
    }
  }
}

// An account's amount split by the items its lines and its items' openings name: every item's
// share comes out, and what no item holds stays on a part without items, so that the parts still
// add up to the account's amount.
TEST(ItemSplit, SplitsAnAmountByItemsAndKeepsTheRestWithoutItems) {
  struct SplitCase {
    const char* what;
    double total;
    std::vector<std::pair<const char*, double>> parts;
    const char* split;
  };
  // The part without items is the total less the sum of the parts, and may be negative: 100 - (100
  // + 200 + 150) gives -350. Ids equal but for letter case are merged, here under the spelling
  // that came first, so "b" 30 and "B" 20 give "b" 50. Parts are ordered id by id with an empty id
  // first, which puts the remainder at the front.
  const std::vector<SplitCase> cases = {
      {"the month's lines by department, nothing left", 350, {{",01,,", 200}, {",02,,", 150}},
       "<,01,,> 200.00 | <,02,,> 150.00"},
      {"the same item in another letter case is one item; parts in item order", 100,
       {{",b,,", 30}, {",A,,", 50}, {",B,,", 20}}, "<,A,,> 50.00 | <,b,,> 50.00"},
      {"what no item holds comes first, without items", 350, {{",01,,", 200}}, "<,,,> 150.00 | <,01,,> 200.00"},
      {"an item's opening left by an earlier month is taken out too", 100,
       {{",01,,", 100}, {",01,,", 200}, {",02,,", 150}}, "<,,,> -350.00 | <,01,,> 300.00 | <,02,,> 150.00"},
      {"two dimensions: lines name both, openings one each", 150, {{",01,,P1", 100}, {",01,,", 50}, {",,,P1", 50}},
       "<,,,> -50.00 | <,,,P1> 50.00 | <,01,,> 50.00 | <,01,,P1> 100.00"},
      {"parts of nothing at the cent and nothing left give no part", 0, {{",01,,", 0.004}, {",02,,", 0}}, ""},
      {"cents that do not add up in binary leave nothing over", 0.3, {{",01,,", 0.1}, {",02,,", 0.2}},
       "<,01,,> 0.10 | <,02,,> 0.20"},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<ItemSplit::Part> parts;
    for (const auto& [ids, amount] : c.parts) parts.push_back({Items(ids), amount});
    QStringList out;
    for (const ItemSplit::Part& part : ItemSplit::Split(c.total, parts)) {
      // All four ids are printed even when empty, so the remainder shows as "<,,,>" and cannot be
      // mistaken for a missing part.
      out << QLatin1Char('<') + QStringList(part.items.begin(), part.items.end()).join(QLatin1Char(',')) +
                 QStringLiteral("> ") + QString::number(part.amount, 'f', 2);
    }
    EXPECT_EQ(out.join(QStringLiteral(" | ")), QString::fromLatin1(c.split));
  }
}

TEST(ItemSplit, KeepsTheDimensionsTheAccountIsKeptBy) {
  // The space after "01" is deliberate: the result below is expected to hold the trimmed id.
  const ItemSplit::ItemIds ids = Items("K1,01 ,C1,P1");
  // Each character of the account's setting switches the dimension at the same position, "1"
  // keeping it: "0101" keeps department and project and empties party and clerk.
  EXPECT_EQ(ItemSplit::Carried(QStringLiteral("0101"), ids), Items(",01,,P1"));
  EXPECT_EQ(ItemSplit::Carried(QStringLiteral("10000"), ids), Items("K1,,,"));
  EXPECT_EQ(ItemSplit::Carried(QString(), ids), ItemSplit::ItemIds{});
  EXPECT_TRUE(ItemSplit::CarriesItems(QStringLiteral("0001")));
  // Only the first four positions count for items, so a "1" in the fifth carries none; "10000"
  // above likewise keeps the party alone.
  EXPECT_FALSE(ItemSplit::CarriesItems(QStringLiteral("00001")));
  EXPECT_FALSE(ItemSplit::CarriesItems(QString()));
}

TEST(CarryWorkList, BalanceIsTheClosingOnTheAccountsOwnSide) {
  struct BalanceCase {
    const char* jd;
    // Each pair is netted towards the account's own side before the two are added, so swapping
    // debit and credit within a pair flips that pair's sign.
    double qmDebit, qmCredit, debit, credit;
    double expected;
  };
  // The last two cases depend on rounding to the cent. In binary 0.1 + (0.2 - 0.3) leaves a tiny
  // residue that must become 0, and 2.675 is stored slightly below its decimal value, so naive
  // rounding would give 2.67.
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
    // This comparison allows only a few units in the last place, so a residue near 1e-17 would
    // still fail against an expected 0.
    EXPECT_DOUBLE_EQ(balance, c.expected) << c.jd << " " << c.expected;
  }
}

}  // namespace
