// The adding machine without its window: key sequences and what the display, the count box, the
// tape and the handed-back figure show afterwards; the leading-zero rule, the eleven-digit limit
// and figures too large to hold.

#include <gtest/gtest.h>

#include "desk/Calculator.h"
#include "support/CaseNames.h"

namespace {

using Calculator::Machine;

// Keys as characters: digits, ".", "+", "-" (the minus button), "=", "c" (C), "a" (CE),
// "b" (Backspace). Returns the outcome of the last key that can fail.
Calculator::Outcome Press(Machine& machine, const char* keys) {
  Calculator::Outcome last = Calculator::Outcome::Done;
  for (const char* k = keys; *k; ++k) {
    switch (*k) {
      case '.': machine.Point(); break;
      case '+': last = machine.Plus(); break;
      case '-': last = machine.Minus(); break;
      case '=': last = machine.Equals(); break;
      case 'c': machine.ClearEntry(); break;
      case 'a': machine.ClearAll(); break;
      case 'b': machine.Backspace(); break;
      default: machine.Digit(*k - '0'); break;
    }
  }
  return last;
}

QString Amount(const Machine& machine) {
  const std::optional<Calculator::Result> result = machine.Returned();
  if (!result) return QStringLiteral("too large");
  const std::int64_t cents = result->cents;
  const std::int64_t magnitude = cents < 0 ? -cents : cents;
  return QStringLiteral("%1%2.%3 x%4")
      .arg(cents < 0 ? QStringLiteral("-") : QString())
      .arg(magnitude / 100)
      .arg(magnitude % 100, 2, 10, QLatin1Char('0'))
      .arg(result->entries);
}

struct KeyCase {
  const char* keys;
  const char* display;
  const char* sum;       // the running sum (SumText)
  const char* count;     // the count box
  const char* tape;      // lines joined by "|"
  const char* returned;  // the handed-back amount and "x" the entries it holds
};

class CalculatorKeys : public ::testing::TestWithParam<KeyCase> {};

// A case's name: its keys spelled out ("5+3=" gives "5Plus3Equals").
std::string KeysName(const ::testing::TestParamInfo<KeyCase>& info) {
  std::string spelled = *info.param.keys ? "" : "nothing";
  for (const char* k = info.param.keys; *k; ++k) {
    switch (*k) {
      case '.': spelled += " point "; break;
      case '+': spelled += " plus "; break;
      case '-': spelled += " minus "; break;
      case '=': spelled += " equals "; break;
      case 'c': spelled += " clear "; break;
      case 'a': spelled += " clear all "; break;
      case 'b': spelled += " back "; break;
      default: spelled += *k; break;
    }
  }
  return CaseNames::Readable(spelled, info.index);
}

TEST_P(CalculatorKeys, ShowAndHandBack) {
  const KeyCase& c = GetParam();
  Machine machine;
  Press(machine, c.keys);
  EXPECT_EQ(machine.Display(), QString::fromLatin1(c.display));
  EXPECT_EQ(machine.SumText(), QString::fromLatin1(c.sum));
  EXPECT_EQ(machine.CountText(), QString::fromLatin1(c.count));
  EXPECT_EQ(machine.Tape().join(QLatin1Char('|')), QString::fromLatin1(c.tape));
  EXPECT_EQ(Amount(machine), QString::fromLatin1(c.returned));
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, CalculatorKeys,
    ::testing::Values(
        // Nothing typed: nothing to count.
        KeyCase{"", "", "0", "", "", "0.00 x0"},
        KeyCase{"5", "5", "0", "", "", "5.00 x1"},
        // The entry still being typed is folded in for the hand-back.
        KeyCase{"5+3", "3", "5", "1", "5", "8.00 x2"},
        KeyCase{"5-3", "3", "5", "1", "5", "2.00 x2"},
        KeyCase{"5+", "5", "5", "1", "5", "5.00 x1"},
        KeyCase{"5+3+2=", "10", "10", "3", "5|3|2", "10.00 x3"},
        KeyCase{"5-3=", "2", "2", "2", "5|3", "2.00 x2"},
        KeyCase{"5-8=", "-3", "-3", "2", "5|8", "-3.00 x2"},
        // = folds the last number again; + then = folds the number typed before +.
        KeyCase{"5+3==", "11", "11", "3", "5|3|3", "11.00 x3"},
        KeyCase{"5+=", "10", "10", "2", "5|5", "10.00 x2"},
        // Without an operator = makes the number the sum, once.
        KeyCase{"5=", "5", "5", "1", "5", "5.00 x1"},
        KeyCase{"5==", "5", "5", "1", "5", "5.00 x1"},
        KeyCase{"5=+3=", "8", "8", "2", "5|3", "8.00 x2"},
        // Exact decimals.
        KeyCase{"0.1+0.2=", "0.3", "0.3", "2", "0.1|0.2", "0.30 x2"},
        KeyCase{".1+.2", "0.2", "0.1", "1", "0.1", "0.30 x2"},
        KeyCase{"0.7+0.1+0.2-1=", "0", "0", "4", "0.7|0.1|0.2|1", "0.00 x4"},
        // Half a cent rounds away from zero.
        KeyCase{"0.005", "0.005", "0", "", "", "0.01 x1"},
        KeyCase{"0-0.005=", "-0.005", "-0.005", "2", "0|0.005", "-0.01 x2"},
        // Leading zeros and points.
        KeyCase{"07", "7", "0", "", "", "7.00 x1"},
        KeyCase{"00", "0", "0", "", "", "0.00 x1"},
        KeyCase{"007", "7", "0", "", "", "7.00 x1"},
        KeyCase{".", "0.", "0", "", "", "0.00 x1"},
        KeyCase{"..5", "0.5", "0", "", "", "0.50 x1"},
        KeyCase{"1.5.2", "1.52", "0", "", "", "1.52 x1"},
        KeyCase{"0.05", "0.05", "0", "", "", "0.05 x1"},
        // After = a digit only shows: + finds no entry and the sum stays.
        KeyCase{"5+3=7", "7", "8", "2", "5|3", "8.00 x2"},
        KeyCase{"5+3=7+", "7", "8", "2", "5|3", "8.00 x2"},
        KeyCase{"5+3=7+1=", "9", "9", "3", "5|3|1", "9.00 x3"},
        KeyCase{"5+3=.", "8", "8", "2", "5|3", "8.00 x2"},
        // C takes the entry only; CE takes everything.
        KeyCase{"5+3c", "", "5", "1", "5", "5.00 x1"},
        KeyCase{"5+3+2c", "", "8", "2", "5|3", "8.00 x2"},
        KeyCase{"5+3c4=", "9", "9", "2", "5|4", "9.00 x2"},
        KeyCase{"5+3+2a", "", "0", "", "", "0.00 x0"},
        KeyCase{"5+3=a7+1=", "8", "8", "2", "7|1", "8.00 x2"},
        // Backspace edits the display, whatever it shows.
        KeyCase{"0.5b", "0", "0", "", "", "0.00 x1"},
        KeyCase{"5b", "", "0", "", "", "0.00 x0"},
        KeyCase{"5+3b", "", "5", "1", "5", "5.00 x1"},
        KeyCase{"12+3=b", "1", "15", "2", "12|3", "16.00 x3"},
        KeyCase{"12+3=b+", "16", "16", "3", "12|3|1", "16.00 x3"},
        KeyCase{"12+3=b2+", "27", "27", "3", "12|3|12", "27.00 x3"},
        KeyCase{"12=b+3=", "4", "4", "2", "1|3", "4.00 x2"},
        // Backspace never leaves a lone minus of a negative sum.
        KeyCase{"5-8=b", "", "-3", "2", "5|8", "-3.00 x2"},
        KeyCase{"5-18=b+", "-12", "-12", "3", "5|18|-1", "-12.00 x3"},
        // Eleven integer digits are the most handed back; the entry holds twelve.
        KeyCase{"99999999999.99", "99999999999.99", "0", "", "", "99999999999.99 x1"},
        KeyCase{"1234567890123", "123456789012", "0", "", "", "123456789012.00 x1"},
        KeyCase{"0.12345678", "0.123456", "0", "", "", "0.12 x1"}),
    KeysName);

TEST(CalculatorLimits, TheReturnLimitIsElevenIntegerDigitsEitherWay) {
  const struct {
    const char* text;
    bool exceeds;
  } cases[] = {{"", false},
               {"   ", false},
               {"0", false},
               {"99999999999.99", false},
               {"99,999,999,999.99", false},
               {"-99999999999.99", false},
               {"99999999999.994", false},
               {"99999999999.995", true},
               {"100000000000", true},
               {"100,000,000,000", true},
               {"-100000000000", true},
               {"123456789012345678901234567890", true},
               {"-", false}};
  for (const auto& c : cases) EXPECT_EQ(Calculator::ExceedsReturnLimit(QString::fromLatin1(c.text)), c.exceeds) << c.text;

  for (const char* keys : {"99999999999.99", "0-99999999999.99="}) {
    Machine machine;
    Press(machine, keys);
    ASSERT_TRUE(machine.Returned().has_value()) << keys;
    EXPECT_FALSE(machine.ReturnRefused()) << keys;
  }
  for (const char* keys : {"100000000000", "99999999999.99+0.01", "99999999999.995", "0-100000000000="}) {
    Machine machine;
    Press(machine, keys);
    ASSERT_TRUE(machine.Returned().has_value()) << keys;
    EXPECT_TRUE(machine.ReturnRefused()) << keys;
  }
}

TEST(CalculatorLimits, StripLeadingZeros) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"", ""},     {"0", "0"},   {"05", "5"},   {"00", "0"},     {"007", "7"},
               {"0.", "0."}, {"0.5", "0.5"}, {"100", "100"}, {"00.5", "0.5"}, {"5", "5"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Calculator::StripLeadingZeros(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
  }
}

// A sum past what the machine holds is refused whole: the display, the tape and the count stay as
// they were before the key.
TEST(CalculatorLimits, AnOverflowingKeyChangesNothing) {
  Machine machine;
  for (int k = 0; k < 9; ++k) ASSERT_EQ(Press(machine, "999999999999+"), Calculator::Outcome::Done) << k;
  ASSERT_EQ(machine.SumText(), QStringLiteral("8999999999991"));
  const QStringList tape = machine.Tape();
  EXPECT_EQ(Press(machine, "999999999999"), Calculator::Outcome::Done);
  EXPECT_FALSE(machine.Returned().has_value());
  EXPECT_TRUE(machine.ReturnRefused());
  EXPECT_EQ(machine.Plus(), Calculator::Outcome::Overflow);
  EXPECT_EQ(machine.Display(), QStringLiteral("999999999999"));
  EXPECT_EQ(machine.Tape(), tape);
  EXPECT_EQ(machine.CountText(), QStringLiteral("9"));
  EXPECT_EQ(machine.Equals(), Calculator::Outcome::Overflow);
  EXPECT_EQ(machine.SumText(), QStringLiteral("8999999999991"));

  // Taken off instead, it fits.
  machine.ClearEntry();
  EXPECT_EQ(machine.Minus(), Calculator::Outcome::Done);
  EXPECT_EQ(machine.Pending(), Calculator::Op::Minus);
  EXPECT_EQ(Press(machine, "999999999999="), Calculator::Outcome::Done);
  EXPECT_EQ(machine.Display(), QStringLiteral("7999999999992"));
  EXPECT_EQ(machine.CountText(), QStringLiteral("10"));
}

TEST(CalculatorLimits, TheCountStopsAtWhatAVoucherHolds) {
  Machine machine;
  Press(machine, "1+");
  for (int k = 1; k < Calculator::kMaxEntries; ++k) ASSERT_EQ(Press(machine, "1+"), Calculator::Outcome::Done) << k;
  EXPECT_EQ(machine.Count(), Calculator::kMaxEntries);
  EXPECT_EQ(Press(machine, "1"), Calculator::Outcome::Done);
  EXPECT_FALSE(machine.Returned().has_value());
  EXPECT_EQ(machine.Plus(), Calculator::Outcome::Overflow);
  EXPECT_EQ(machine.Count(), Calculator::kMaxEntries);
  EXPECT_EQ(machine.SumText(), QStringLiteral("32767"));
  machine.ClearEntry();
  EXPECT_EQ(Amount(machine), QStringLiteral("32767.00 x32767"));
}

}  // namespace
