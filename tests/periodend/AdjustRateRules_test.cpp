// The exchange adjustment's arithmetic without a database: the table's rows and totals, the
// vouchers' lines and side rule, and the gain-and-loss code.

#include <gtest/gtest.h>

#include <QStringList>
#include <map>

#include "periodend/AdjustRateInput.h"
#include "periodend/AdjustRateReport.h"
#include "periodend/AdjustRateVouchers.h"
#include "report/GridModel.h"
#include "support/CaseNames.h"

namespace {

using ModAdjustRate::AdjustRateBalance;
using ModAdjustRate::AdjustRateRow;

AdjustRateRow AdjustRateRulesRow(const char* code, const char* currency, double cd, double cc, double da, double ca) {
  return AdjustRateRow{QString::fromLatin1(code), QString(), QString::fromLatin1(currency), cd, cc, da, ca};
}

// --- the table ------------------------------------------------------------------------------

struct ReportCase {
  const char* what;
  AdjustRateRow row;
  int side;
  double rateBefore, baseBefore, baseAfter, difference, signedDifference;
};

class AdjustReportLines : public ::testing::TestWithParam<ReportCase> {};

TEST_P(AdjustReportLines, NetsBothSidesAndSignsByTheAccountsSide) {
  const ReportCase& c = GetParam();
  const auto account = [&](const QString&) -> std::optional<AdjustRateReport::AccountFacts> {
    return AdjustRateReport::AccountFacts{true, c.side, QStringLiteral("银行存款 - 美元户")};
  };
  const AdjustRateReport::Table table =
      AdjustRateReport::Build({c.row}, account, [](const QString&) { return 6.9; });
  ASSERT_EQ(table.lines.size(), 1u) << c.what;
  const AdjustRateReport::Line& line = table.lines.front();
  EXPECT_DOUBLE_EQ(line.rateBefore, c.rateBefore) << c.what;
  EXPECT_DOUBLE_EQ(line.rateAfter, 6.9) << c.what;
  EXPECT_DOUBLE_EQ(line.baseBefore, c.baseBefore) << c.what;
  EXPECT_DOUBLE_EQ(line.baseAfter, c.baseAfter) << c.what;
  EXPECT_DOUBLE_EQ(line.difference, c.difference) << c.what;
  EXPECT_DOUBLE_EQ(table.totalBefore, c.baseBefore) << c.what;
  EXPECT_DOUBLE_EQ(table.totalAfter, c.baseAfter) << c.what;
  EXPECT_DOUBLE_EQ(table.totalDifference, c.signedDifference) << c.what;
  EXPECT_EQ(line.currencyDebit, c.row.currencyDebit) << c.what;
  EXPECT_EQ(line.currencyCredit, c.row.currencyCredit) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AdjustReportLines,
    ::testing::Values(ReportCase{"debit balance of a debit-side account",
                                 AdjustRateRulesRow("100201", "USD", 100, 0, 680, 0), 1, 6.8, 680, 690, 10, 10},
                      // A voucher that moved the account both ways: only the net counts (the debit side alone
                      // would give 100 USD at 6.90 against 690).
                      ReportCase{"both sides in one row", AdjustRateRulesRow("100201", "USD", 100, 40, 690, 272), 1,
                                 6.96666667, 418, 414, -4, -4},
                      ReportCase{"credit balance of a debit-side account",
                                 AdjustRateRulesRow("100201", "USD", 0, 10, 0, 68), 1, 6.8, -68, -69, -1, -1},
                      // A liability grown in base currency is a loss: its positive difference is taken from the total.
                      ReportCase{"credit-side account", AdjustRateRulesRow("212101", "USD", 0, 50, 0, 340), 2, 6.8, 340,
                                 345, 5, -5},
                      // Settled in foreign currency at another rate: the base residual is all there is to revalue.
                      ReportCase{"base residual without foreign amount",
                                 AdjustRateRulesRow("100201", "USD", 0, 0, 12.5, 0), 1, 0, 12.5, 0, -12.5, -12.5}),
    [](const auto& info) { return CaseNames::Readable(info.param.what, info.index); });

TEST(AdjustReport, SkipsParentsAndUnknownAccountsAndTotalsTheRest) {
  const std::map<QString, AdjustRateReport::AccountFacts> chart{
      {QStringLiteral("1002"), {false, 1, QStringLiteral("银行存款")}},
      {QStringLiteral("100201"), {true, 1, QStringLiteral("银行存款 - 美元户")}},
      {QStringLiteral("212101"), {true, 2, QStringLiteral("应付账款 - 美国客户")}}};
  const auto account = [&](const QString& code) -> std::optional<AdjustRateReport::AccountFacts> {
    const auto it = chart.find(code);
    if (it == chart.end()) return std::nullopt;
    return it->second;
  };
  const std::vector<AdjustRateRow> rows{
      AdjustRateRulesRow("1002", "USD", 100, 0, 680, 0), AdjustRateRulesRow("100201", "USD", 100, 0, 680, 0),
      AdjustRateRulesRow("100201", "USD", 20, 0, 137, 0), AdjustRateRulesRow("999999", "USD", 1, 0, 1, 0),
      AdjustRateRulesRow("212101", "USD", 0, 50, 0, 340)};
  const AdjustRateReport::Table table = AdjustRateReport::Build(rows, account, [](const QString&) { return 6.9; });
  ASSERT_EQ(table.lines.size(), 3u);
  EXPECT_EQ(table.lines[0].fullName, QStringLiteral("银行存款 - 美元户"));
  EXPECT_EQ(table.lines[2].accountCode, QStringLiteral("212101"));
  EXPECT_DOUBLE_EQ(table.totalBefore, 680 + 137 + 340);
  EXPECT_DOUBLE_EQ(table.totalAfter, 690 + 138 + 345);
  EXPECT_DOUBLE_EQ(table.totalDifference, 10 + 1 - 5);
}

// The current rate shows the four decimals rates are kept with; the rate the booked amounts imply
// shows what it takes to give them back (14,123.45 / 2,000 = 7.061725), never fewer than four.
TEST(AdjustReport, ShowsTheKeptRateToFourDecimalsAndTheImpliedOneToWhatItHas) {
  const struct {
    const char* what;
    double rate;
    const char* before;  // shown as the implied rate
    const char* after;   // shown as the current rate
  } cases[] = {
      {"a rate of one decimal", 7.1, "7.1000", "7.1000"},
      {"an implied rate of six decimals", 14123.45 / 2000, "7.061725", "7.0617"},
      {"a repeating implied rate, cut at eight", 20.9 / 3, "6.96666667", "6.9667"},
      {"a rate in the thousands, grouped", 1234.56785, "1,234.56785", "1,234.5679"},
      {"a small rate", 0.0654, "0.0654", "0.0654"},
      {"no rate", 0, "", ""},
      {"a rate that rounds away to nothing at four", 0.00004, "0.00004", ""},
  };
  for (const auto& c : cases) {
    AdjustRateReport::Table table;
    AdjustRateReport::Line line;
    line.accountCode = QStringLiteral("100201");
    line.rateBefore = c.rate;
    line.rateAfter = c.rate;
    table.lines.push_back(line);
    GridModel grid;
    AdjustRateReport::Fill(grid, table);
    EXPECT_EQ(grid.Text(1, 6), QString::fromLatin1(c.before)) << c.what;
    EXPECT_EQ(grid.Text(1, 7), QString::fromLatin1(c.after)) << c.what;
  }
}

// --- the vouchers ---------------------------------------------------------------------------

AdjustRateBalance Balance(const char* code, const char* currency, double currencyNet, double baseNet, double rate) {
  AdjustRateBalance balance;
  balance.row =
      AdjustRateRulesRow(code, currency, currencyNet > 0 ? currencyNet : 0, currencyNet < 0 ? -currencyNet : 0,
                         baseNet > 0 ? baseNet : 0, baseNet < 0 ? -baseNet : 0);
  balance.rate = rate;
  return balance;
}

// Each line as "account:debit/credit", the closing line last.
QStringList Lines(const AdjustRateVouchers::Voucher& voucher) {
  QStringList lines;
  for (const AdjustRateVouchers::Line& line : voucher.lines) {
    lines << line.accountCode + QLatin1Char(':') + QString::number(line.debit) + QLatin1Char('/') +
                 QString::number(line.credit);
  }
  return lines;
}

struct VoucherCase {
  const char* what;
  int lossSide;
  std::vector<AdjustRateBalance> balances;
  std::vector<QStringList> vouchers;
};

class AdjustVouchers : public ::testing::TestWithParam<VoucherCase> {};

TEST_P(AdjustVouchers, OneBalancedVoucherPerCurrencyClosedOnTheGainLossSide) {
  const VoucherCase& c = GetParam();
  const std::vector<AdjustRateVouchers::Voucher> made = AdjustRateVouchers::Build(
      c.balances, {QStringLiteral("5503"), c.lossSide, QStringLiteral("结转汇兑损益")},
      [](const QString& currency) -> QString { return currency + QStringLiteral("名"); },
      [](const QString& code) { return code.size() > 4; });
  ASSERT_EQ(made.size(), c.vouchers.size()) << c.what;
  for (size_t v = 0; v < made.size(); ++v) {
    EXPECT_EQ(Lines(made[v]), c.vouchers[v]) << c.what;
    double debit = 0;
    double credit = 0;
    for (const AdjustRateVouchers::Line& line : made[v].lines) {
      debit += line.debit;
      credit += line.credit;
    }
    EXPECT_NEAR(debit, credit, 1e-9) << c.what << ": voucher " << v << " balances";
    EXPECT_EQ(made[v].lines.back().explanation, QStringLiteral("结转汇兑损益"));
    EXPECT_EQ(made[v].lines.front().explanation, made[v].currency + QStringLiteral("名"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    SideRule, AdjustVouchers,
    ::testing::Values(
        // A loss on a debit-side account is an ordinary debit: nothing changes side.
        VoucherCase{"loss, debit-side account", 1,
                    {Balance("100201", "USD", 100, 690, 6.8), Balance("212101", "USD", -50, -345, 6.8)},
                    {QStringList{"100201:0/10", "212101:5/0", "5503:5/0"}}},
        // A gain on a debit-side account: a negative debit, and every line changes side negated.
        VoucherCase{"gain, debit-side account", 1,
                    {Balance("100201", "USD", 100, 680, 6.9), Balance("100202", "USD", 10, 70, 6.9)},
                    {QStringList{"100201:0/-10", "100202:-1/0", "5503:-9/0"}}},
        VoucherCase{"gain, credit-side account", 2, {Balance("100201", "USD", 100, 680, 6.9)},
                    {QStringList{"100201:10/0", "5503:0/10"}}},
        VoucherCase{"loss, credit-side account", 2, {Balance("100201", "USD", 100, 690, 6.8)},
                    {QStringList{"100201:-10/0", "5503:0/-10"}}},
        // The differences of HKD cancel out: no voucher for it, USD still gets its own; a parent
        // and an account already at the rate get no line.
        VoucherCase{"two currencies, one nets to zero", 2,
                    {Balance("100202", "HKD", 100, 83, 0.88), Balance("100203", "HKD", -100, -83, 0.88),
                     Balance("1002", "USD", 1, 1, 6.9), Balance("100201", "USD", 100, 690, 6.9),
                     Balance("100204", "USD", 100, 680, 6.9)},
                    {QStringList{"100204:10/0", "5503:0/10"}}},
        VoucherCase{"two currencies, two vouchers in currency order", 2,
                    {Balance("100202", "HKD", 100, 87, 0.88), Balance("100201", "USD", 100, 680, 6.9)},
                    {QStringList{"100202:1/0", "5503:0/1"}, QStringList{"100201:10/0", "5503:0/10"}}},
        // 1 x 6.825 - 6.82 is 0.00499999999999989 in binary: a half cent all the same, rounded
        // away from zero on either side.
        VoucherCase{"half cents", 2,
                    {Balance("100206", "EUR", -1, -6.82, 6.825), Balance("100201", "USD", 1, 6.82, 6.825)},
                    {QStringList{"100206:-0.01/0", "5503:0/-0.01"}, QStringList{"100201:0.01/0", "5503:0/0.01"}}}),
    [](const auto& info) { return CaseNames::Readable(info.param.what, info.index); });

// --- the gain-and-loss code -----------------------------------------------------------------

TEST(AdjustRateInput, GainLossCodesBeginWith5503Or1901) {
  const struct {
    const char* code;
    bool ok;
  } cases[] = {{"5503", true}, {"550301", true}, {"1901", true}, {"190102", true}, {"5502", false},
               {"55", false},  {"", false},      {"6603", false}, {"05503", false}, {"1901x", true}};
  for (const auto& c : cases) {
    EXPECT_EQ(AdjustRateInput::IsGainLossCode(QString::fromLatin1(c.code)), c.ok) << c.code;
  }
}

}  // namespace
