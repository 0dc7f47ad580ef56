#include <gtest/gtest.h>

#include <QString>
#include <cmath>
#include <random>

#include "report/GridNumbers.h"

namespace {

// The grid keeps a number as the general form with fifteen significant digits; amounts take a
// shorter road to the same text, which must never differ from it.
QString General(double value) { return value == 0 ? QStringLiteral("0") : QString::number(value, 'g', 15); }

TEST(GridNumbersTest, CanonicalTextIsTheGeneralFormForEveryKindOfValue) {
  const double values[] = {0.01,  -0.01, 0.1,  0.05,   0.3,     2.675,  10,     100,  1e8,   -1e8,
                           1.5,   -7.2,  12.34, 0.001,  1e-5,    0.125,  1.005,  2.5e-7, 1e10, 1e12,
                           1e13,  -1e13, 9999999999999.99,      1234567890123.45,       99999999999.99,
                           1e15,  123456789012345.0,    0.1 + 0.2, 1234.5600000000002, -0.0,
                           std::nextafter(0.07, 1.0), std::nextafter(1e13, 0.0), 4503599627370495.5};
  for (const double v : values) EXPECT_EQ(GridNumbers::Canonical(v), General(v)) << v;
}

TEST(GridNumbersTest, CanonicalTextOfManyAmountsAndSumsIsTheGeneralForm) {
  std::mt19937_64 random(42);
  std::uniform_int_distribution<qint64> cents(-99999999999999, 99999999999999);
  std::uniform_real_distribution<double> any(-1e9, 1e9);
  double sum = 0;
  for (int i = 0; i < 200000; ++i) {
    const double amount = static_cast<double>(cents(random)) / 100;
    sum += amount / 1000;  // sums of amounts carry binary noise
    for (const double v : {amount, sum, any(random), amount / 1e9}) ASSERT_EQ(GridNumbers::Canonical(v), General(v)) << v;
  }
}

}  // namespace
