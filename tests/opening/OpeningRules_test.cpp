// The opening rules that need no database: the side rule, the identity, conversion, the leaf
// rule, the opening period, the verdict, the per-item comparison and the roll-up.

#include <gtest/gtest.h>

#include "accounts/LeafRule.h"
#include "opening/ItemBalanceCheck.h"
#include "opening/OpeningEdits.h"
#include "opening/OpeningPeriod.h"
#include "opening/OpeningRollUp.h"
#include "opening/OpeningTrialBalance.h"

namespace {

using namespace Opening;

TEST(OpeningRules, SideRulePlacesBalancesByDirectionAndMovementsAsTheyAre) {
  struct Case {
    bool debitSide;
    double yearOpening, debitMove, creditMove, opening;
    Figures expected;
  } cases[] = {
      {true, 430, 100, 30, 500, {{430, 0}, {100, 30}, {500, 0}}},
      {false, 1000, 0, 0, 1000, {{0, 1000}, {0, 0}, {0, 1000}}},
      {true, -50, 0, 0, -50, {{-50, 0}, {0, 0}, {-50, 0}}},  // kept as typed until the roll-up
      {false, 0, 7, 7, 0, {{0, 0}, {7, 7}, {0, 0}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlaceBySide(c.debitSide, c.yearOpening, c.debitMove, c.creditMove, c.opening), c.expected);
  }
}

TEST(OpeningRules, OpeningIdentityAndConversionRoundToTheCent) {
  EXPECT_DOUBLE_EQ(YearOpening(true, 500, 100, 30), 430);
  EXPECT_DOUBLE_EQ(YearOpening(false, 500, 100, 30), 570);
  EXPECT_DOUBLE_EQ(YearOpening(true, 0.1, 0.2, 0), -0.1);
  EXPECT_DOUBLE_EQ(ToBaseCurrency(10, 6.8), 68);
  EXPECT_DOUBLE_EQ(ToBaseCurrency(1.005, 1), 1.01);
  EXPECT_DOUBLE_EQ(ToBaseCurrency(333.33, 0.0725), 24.17);
}

TEST(OpeningRules, LeafFlagsFollowTheChartsPrefixRule) {
  const std::vector<QString> codes{"1002", "100201", "10020101", "100202", "1003", "217101", "21710101", "21710102"};
  const std::vector<bool> expected{false, false, true, true, true, false, true, true};
  EXPECT_EQ(ModAccount::LeafFlags(codes), expected);
}

TEST(OpeningRules, OpeningPeriodIsTheMonthBeforeTheStart) {
  EXPECT_EQ(PeriodOfStartDate("2009-01-01"), 0);
  EXPECT_EQ(PeriodOfStartDate("2009-04-01"), 3);
  EXPECT_EQ(PeriodOfStartDate("2009-12-15"), 11);
  EXPECT_EQ(PeriodOfStartDate(""), std::nullopt);
  EXPECT_EQ(PeriodOfStartDate("2009-13-01"), std::nullopt);
  // A year file whose set started in an earlier year carries that year's closing into period 0:
  // the item currencies of the new year and the exchange adjustment read the same period as the
  // opening windows.
  EXPECT_EQ(OpeningPeriodOf("2009-04-01", 2009), 3);
  EXPECT_EQ(OpeningPeriodOf("2008-04-01", 2009), 0);
  EXPECT_EQ(OpeningPeriodOf("2008-13-01", 2009), std::nullopt);
}

TEST(OpeningRules, VerdictComparesYearOpeningAndStartAtTheCent) {
  struct Case {
    double qcD, qcC, bqD, bqC, qmD, qmC;
    bool balanced;
  } cases[] = {
      {100.004, 100.001, 0, 0, 50, 50, true},   // equal once rounded
      {100.006, 100.00, 0, 0, 50, 50, false},   // a cent apart
      {0.1 + 0.2, 0.3, 0, 0, 0, 0, true},       // binary noise
      {100, 100, 5, 0, 50, 49.99, false},       // the start does not balance
      {100, 100, 5, 0, 50, 50, true},           // movements take no part
  };
  for (const Case& c : cases) {
    const TrialBalance balance = MakeTrialBalance({{"1001", "", c.qcD, 0, c.bqD, 0, c.qmD, 0},
                                                   {"2121", "", 0, c.qcC, 0, c.bqC, 0, c.qmC}});
    EXPECT_EQ(balance.balanced, c.balanced) << c.qcD << " " << c.qmC;
  }
  EXPECT_TRUE(MakeTrialBalance({}).balanced);
  EXPECT_EQ(VerdictText(false), QStringLiteral("试算表不平衡！"));
}

TEST(OpeningRules, EveryFlaggedDimensionMustEqualTheAccountAtTheCent) {
  const NetTotals account{1000, 20, 1020};
  struct Case {
    std::map<int, NetTotals> items;
    std::vector<int> dimensions;
    std::optional<int> expected;
  } cases[] = {
      {{{1, {1000, 20, 1020}}}, {1}, std::nullopt},
      {{{1, {1000.001, 20, 1020.004}}}, {1}, std::nullopt},  // below the cent
      {{{1, {999.99, 20, 1020}}}, {1}, 1},
      {{{1, {1000, 20, 1020}}, {2, {1000, 19, 1020}}}, {1, 2}, 2},  // movement alone differs
      {{{1, {1000, 20, 1020}}}, {1, 3}, 3},                         // a dimension with no items
      {{{1, {1000, 20, 1020}}, {4, {0, 0, 5}}}, {1}, std::nullopt}, // an unflagged dimension is not asked
  };
  for (const Case& c : cases) EXPECT_EQ(FirstDisagreeingDimension(account, c.items, c.dimensions), c.expected);
}

OpeningRow Row(const QString& code, Figures amount, Figures currency = {}, Figures quantity = {}) {
  return {code, amount, currency, quantity};
}

TEST(OpeningRules, RollUpNetsBalancesSumsMovementsAndKeepsMixedCurrenciesApart) {
  const std::vector<ChartAccount> chart = MakeChart({
      {"1002", "", 1, true, "RMB", "0000", false},
      {"100201", "", 2, true, "RMB", "0000", false},
      {"100202", "", 2, true, "USD", "0000", false},
      {"100203", "", 2, true, "JPY", "0000", false},
      {"1243", "", 1, true, "RMB", "0000", true},
      {"124301", "", 2, true, "RMB", "0000", true},
      {"124302", "", 2, false, "RMB", "0000", true},
      {"2121", "", 1, false, "RMB", "0000", false},
      {"212101", "", 2, false, "RMB", "0000", false},
      {"212102", "", 2, true, "RMB", "0000", false},
      {"3101", "", 1, false, "RMB", "0000", false},
  });
  std::map<QString, OpeningRow> rows;
  const auto add = [&](OpeningRow row) { rows.emplace(row.accId, std::move(row)); };
  add(Row("1002", {{999, 0}, {0, 0}, {999, 0}}));  // stale parent figures
  add(Row("100201", {{300, 0}, {40, 0}, {300, 0}}));
  add(Row("100202", {{0, 0}, {60, 0}, {-50, 0}}, {{0, 0}, {10, 0}, {-7, 0}}));  // against its side
  add(Row("100203", {{70, 0}, {0, 0}, {70, 0}}, {{1000, 0}, {0, 0}, {1000, 0}}));
  add(Row("1243", {}, {}, {{0, 0}, {0, 0}, {0, 0}}));
  add(Row("124301", {}, {}, {{5, 0}, {3, 0}, {10, 0}}));
  add(Row("124302", {}, {}, {{0, 4}, {2, 0}, {0, 4}}));
  add(Row("2121", {}));
  add(Row("212101", {{0, 200}, {0, 0}, {0, 200}}));
  add(Row("212102", {{0, 0}, {0, 0}, {0.1 + 0.2, 0}}));
  add(Row("3101", {{0, 80}, {0, 0}, {0, 80}}));  // no row beneath: a leaf row of itself
  add(Row("9999", {{1, 0}, {0, 0}, {1, 0}}));    // an account no longer in the chart
  add(Row("212109", {{0, 0}, {0, 0}, {500, 0}}));  // gone too: neither rolled nor counted

  const std::map<QString, OpeningRow> rolled = RollUp(rows, chart, "RMB");
  struct Expect {
    QString code;
    Figures amount, currency, quantity;
  } expected[] = {
      {"1002", {{370, 0}, {100, 0}, {320, 0}}, {}, {}},  // currencies USD and JPY are not added
      {"100201", {{300, 0}, {40, 0}, {300, 0}}, {}, {}},
      {"100202", {{0, 0}, {60, 0}, {0, 50}}, {{0, 0}, {10, 0}, {0, 7}}, {}},
      {"100203", {{70, 0}, {0, 0}, {70, 0}}, {{1000, 0}, {0, 0}, {1000, 0}}, {}},
      {"1243", {}, {}, {{1, 0}, {5, 0}, {6, 0}}},  // movements are plain sums
      {"124302", {}, {}, {{0, 4}, {2, 0}, {0, 4}}},
      {"2121", {{0, 200}, {0, 0}, {0, 199.7}}, {}, {}},
      {"3101", {{0, 80}, {0, 0}, {0, 80}}, {}, {}},
  };
  for (const Expect& e : expected) {
    ASSERT_TRUE(rolled.count(e.code)) << e.code.toStdString();
    const OpeningRow& row = rolled.at(e.code);
    EXPECT_EQ(row.amount, e.amount) << e.code.toStdString();
    EXPECT_EQ(row.currency, e.currency) << e.code.toStdString();
    EXPECT_EQ(row.quantity, e.quantity) << e.code.toStdString();
  }
  EXPECT_FALSE(rolled.count("9999"));
  EXPECT_FALSE(rolled.count("212109"));
}

// Leafness is the chart's: a stored row beneath a leaf whose account is gone (a deleted
// sub-account) neither turns the leaf into a parent nor adds to it.
TEST(OpeningRules, RowsOfGoneAccountsBeneathALeafLeaveItsFiguresAlone) {
  const std::vector<ChartAccount> chart = MakeChart({{"1002", "", 1, true, "RMB", "0000", false},
                                                     {"100202", "", 2, true, "USD", "0000", false}});
  const Figures own{{34000, 0}, {0, 0}, {34000, 0}};
  const Figures dollars{{5000, 0}, {0, 0}, {5000, 0}};
  for (const Figures& gone : {Figures{}, Figures{{7, 0}, {1, 0}, {8, 0}}}) {
    std::map<QString, OpeningRow> rows;
    rows.emplace("100202", Row("100202", own, dollars));
    rows.emplace("10020201", Row("10020201", gone));
    const std::map<QString, OpeningRow> rolled = RollUp(rows, chart, "RMB");
    for (const char* code : {"100202", "1002"}) {
      ASSERT_TRUE(rolled.count(code)) << code;
      EXPECT_EQ(rolled.at(code).amount, own) << code;
      EXPECT_EQ(rolled.at(code).currency, dollars) << code;
    }
    EXPECT_FALSE(rolled.count("10020201"));
  }
}

TEST(OpeningRules, AParentOfOneForeignCurrencyAddsItsLeaves) {
  const std::vector<ChartAccount> chart = MakeChart({{"1002", "", 1, true, "RMB", "0000", false},
                                                     {"100201", "", 2, true, "RMB", "0000", false},
                                                     {"100202", "", 2, true, "USD", "0000", false},
                                                     {"100203", "", 2, true, "USD", "0000", false}});
  std::map<QString, OpeningRow> rows;
  rows.emplace("100202", Row("100202", {{68, 0}, {0, 0}, {68, 0}}, {{10, 0}, {0, 0}, {10, 0}}));
  rows.emplace("100203", Row("100203", {{136, 0}, {0, 0}, {136, 0}}, {{20, 0}, {0, 0}, {20, 0}}));
  rows.emplace("1002", Row("1002", {}));
  const Figures expected{{30, 0}, {0, 0}, {30, 0}};
  EXPECT_EQ(RollUp(rows, chart, "RMB").at("1002").currency, expected);
}

}  // namespace
