#include "data/Amount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <sstream>
#include <vector>

#include "support/CaseNames.h"

namespace {

// The result is compared exactly, with no tolerance, so expected has to be the very double its
// literal gives.
struct RoundCase {
  double value;
  int digits;
  double expected;
};

class AmountRound : public ::testing::TestWithParam<RoundCase> {};

TEST_P(AmountRound, HalfAwayFromZeroAsWritten) {
  const RoundCase& c = GetParam();
  EXPECT_EQ(Amount::Round(c.value, c.digits), c.expected) << c.value << " at " << c.digits;
}

INSTANTIATE_TEST_SUITE_P(
    Table, AmountRound,
    ::testing::Values(
        // Stored just below the half in binary; must round as written.
        RoundCase{2.675, 2, 2.68}, RoundCase{1.005, 2, 1.01}, RoundCase{-2.675, 2, -2.68},
        RoundCase{-0.005, 2, -0.01}, RoundCase{0.125, 2, 0.13}, RoundCase{1.0049, 2, 1.0},
        RoundCase{0.1 + 0.2, 2, 0.3}, RoundCase{2.5, 0, 3.0}, RoundCase{-2.5, 0, -3.0},
        RoundCase{0.5, 0, 1.0}, RoundCase{9.995, 2, 10.0}, RoundCase{-9.995, 2, -10.0},
        RoundCase{0.0, 2, 0.0}, RoundCase{123.4567, 4, 123.4567}, RoundCase{1.23456, 4, 1.2346},
        // Large amounts keep their cents, and half cents still round up.
        RoundCase{999999999999.99, 2, 999999999999.99}, RoundCase{12345678.675, 2, 12345678.68},
        RoundCase{1e-9, 2, 0.0}),
    [](const ::testing::TestParamInfo<RoundCase>& info) {
      // The default six digits would turn 12345678.675 into 1.23457e+07; fifteen show it as
      // written and still print 0.1 + 0.2 as 0.3. The sign becomes a word and the magnitude
      // follows it.
      std::ostringstream text;
      text << (info.param.value < 0 ? "minus " : "") << std::setprecision(15) << std::fabs(info.param.value) << " to "
           << info.param.digits;
      return CaseNames::Readable(text.str(), info.index);
    });

// -0.0 compares equal to 0.0, so only the sign bit can show a leftover minus.
TEST(AmountRoundSign, NegativeThatRoundsToZeroIsPlainZero) {
  EXPECT_FALSE(std::signbit(Amount::Round(-0.001)));
  EXPECT_FALSE(Amount::RoundDecimal(-0.004, 2).negative);
  EXPECT_TRUE(Amount::RoundDecimal(-0.005, 2).negative);
}

TEST(AmountRoundDecimal, DigitsForDisplay) {
  struct Case {
    double value;
    int digits;
    Amount::Tie tie;
    bool negative;
    const char* whole;
    const char* fraction;
  };
  // ToEven matters only on an exact written half: 2.345 goes to 2.34, but 2.3451 lies past the
  // half and goes to 2.35.
  const std::vector<Case> cases = {
      {1234567.891, 2, Amount::Tie::AwayFromZero, false, "1234567", "89"},
      {0.5, 2, Amount::Tie::AwayFromZero, false, "", "50"},
      {-0.5, 0, Amount::Tie::AwayFromZero, true, "1", ""},
      {-0.5, 0, Amount::Tie::ToEven, false, "", ""},
      {99.96, 1, Amount::Tie::AwayFromZero, false, "100", "0"},
      {0.000123, 5, Amount::Tie::AwayFromZero, false, "", "00012"},
      {1e20, 1, Amount::Tie::AwayFromZero, false, "100000000000000000000", "0"},
      {2.345, 2, Amount::Tie::ToEven, false, "2", "34"},
      {2.3451, 2, Amount::Tie::ToEven, false, "2", "35"},
  };
  for (const Case& c : cases) {
    const Amount::Decimal d = Amount::RoundDecimal(c.value, c.digits, c.tie);
    EXPECT_EQ(d.negative, c.negative) << c.value;
    EXPECT_EQ(d.whole, QString::fromLatin1(c.whole)) << c.value;
    EXPECT_EQ(d.fraction, QString::fromLatin1(c.fraction)) << c.value;
  }
}

// Two decimals count unless a third argument says otherwise: 1.2344 and 1.2341 are both 1.234 at
// three.
TEST(AmountEqual, ComparesToTheCent) {
  EXPECT_TRUE(Amount::Equal(0.1 + 0.2, 0.3));
  EXPECT_TRUE(Amount::Equal(100.004, 100.0));
  EXPECT_FALSE(Amount::Equal(100.005, 100.0));
  EXPECT_FALSE(Amount::Equal(0.01, 0.02));
  EXPECT_TRUE(Amount::Equal(1.2344, 1.2341, 3));
  EXPECT_FALSE(Amount::Equal(1.2344, 1.2345, 4));
}

TEST(AmountIsZero, ToleranceIsInclusive) {
  EXPECT_TRUE(Amount::IsZero(0.0));
  EXPECT_TRUE(Amount::IsZero(1e-7));
  EXPECT_TRUE(Amount::IsZero(-1e-7));
  EXPECT_TRUE(Amount::IsZero(0.1 + 0.2 - 0.3));
  EXPECT_FALSE(Amount::IsZero(2e-7));
  EXPECT_FALSE(Amount::IsZero(-0.01));
}

}  // namespace

// Most figures are rounded arithmetically for speed; the result must be the decimal road's to the
// last bit, over the range of amounts and quantities and close to the halves where the roads part.
TEST(AmountRoundRoads, TheFastRoadGivesTheDecimalRoadsDouble) {
  std::vector<double> values{0.0, -0.0, 1e-13, -1e-13, 0.004, -0.004, 0.0049999, 0.3, 0.1 + 0.2, 2.675, 1.005,
                             -1.005, 123.4549999, 99999999999.994, 99999999999.996, 1e11 + 0.123, -7.5e10 - 0.377,
                             1234567.891234, 0.0000005, -0.0000015, 33.333333333, 1e15 + 0.3};
  // A deterministic sweep of cents, thirds and sevenths at several magnitudes.
  for (int i = -3000; i <= 3000; ++i) {
    // The four series reach about 30, 1000, 529 thousand and 22.8 thousand million on either side
    // of zero.
    values.push_back(i / 100.0);
    values.push_back(i / 3.0);
    values.push_back(i * 1234.567 / 7.0);
    values.push_back(i * 98765432.1 / 13.0);
  }
  for (int digits = 0; digits <= 6; ++digits) {
    for (const double v : values) {
      const double expected = Amount::ToDouble(Amount::RoundDecimal(v, digits));
      const double got = Amount::Round(v, digits);
      // The equality check below takes -0.0 for 0.0, so the sign is compared by itself.
      ASSERT_EQ(std::signbit(got), std::signbit(expected)) << v << " at " << digits;
      ASSERT_EQ(got, expected) << std::setprecision(17) << v << " at " << digits;
    }
  }
}
