/*
 * Pins down Visual Basic style formatting: numbers by patterns of # and 0, dates by patterns of
 * letters, and the choice between the two for a value given as text. Rounding depends on the way
 * in: a number pattern takes halves away from zero, so 2.5 prints as 3, while VbRound takes them
 * to the even neighbour and gives 2. Each number case runs as a test of its own; the other tables
 * are loops inside one test.
 */
#include "data/VbFormat.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <vector>

#include "support/CaseNames.h"

namespace {

using ModFormat::Format;
using ModFormat::FormatDate;
using ModFormat::FormatNumber;
using ModFormat::VbRound;

struct NumberCase {
  const char* pattern;
  double value;
  const char* expected;
};

// GoogleTest finds this through the argument's namespace and uses it to show a failing case
// readably.
void PrintTo(const NumberCase& c, std::ostream* os) {
  *os << '"' << c.pattern << "\" with " << c.value;
}

class VbFormatNumber : public ::testing::TestWithParam<NumberCase> {};

// Halves are judged on the decimal number as written: 2.675 is stored slightly below the half and
// still prints as 2.68. Rounding comes before grouping and sign, so 999.995 grows to 1,000.00, and
// -0.004 loses its minus because only zeros remain.
TEST_P(VbFormatNumber, Table) {
  const NumberCase& c = GetParam();
  EXPECT_EQ(FormatNumber(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected));
}

// A 0 forces a digit where # prints none: 0.5 gives .50 under ###.00, and zero under a lone #
// gives nothing. The point stays even when no decimals follow, as in "1." for 0.##, and a minus
// goes before any leading text, as in -￥1,234.50元.
INSTANTIATE_TEST_SUITE_P(
    Amounts, VbFormatNumber,
    ::testing::Values(
        NumberCase{"##,###,###,##0.00", 1234567.891, "1,234,567.89"},
        NumberCase{"##,###,###,##0.00", 0, "0.00"},
        NumberCase{"##,###,###,##0.00", -1234.5, "-1,234.50"},
        NumberCase{"##,###,###,##0.00", 999999999999.99, "999,999,999,999.99"},
        NumberCase{"##,###,###,##0.00", -999999999999.99, "-999,999,999,999.99"},
        NumberCase{"##,###,###,##0.00", 123.0, "123.00"},
        NumberCase{"##,###,###,##0.00", 1000, "1,000.00"},
        NumberCase{"##,###,###,##0.00", 999.995, "1,000.00"},
        NumberCase{"##,###,###,##0.00", -0.004, "0.00"},
        NumberCase{"###,###,###,###,###.00", 0.5, ".50"},
        NumberCase{"###,###,###,###,###.00", -0.5, "-.50"},
        NumberCase{"###,###,###,###,###.00", 0, ".00"},
        NumberCase{"###,###,###,###,###.00", 1234.5, "1,234.50"},
        NumberCase{"###,###,###,###,###.00", 123456789012.34, "123,456,789,012.34"},
        NumberCase{"0.00", 2.675, "2.68"}, NumberCase{"0.00", 1.005, "1.01"},
        NumberCase{"0.00", -2.675, "-2.68"}, NumberCase{"0.00", 0.1 + 0.2, "0.30"},
        NumberCase{"0.00", 1234567.891, "1234567.89"}, NumberCase{"0.00", -0.001, "0.00"},
        NumberCase{"0.0000", 1.23456, "1.2346"}, NumberCase{"0.0000", 0, "0.0000"},
        NumberCase{"0.0000", 0.00005, "0.0001"}, NumberCase{"########", 0, ""},
        NumberCase{"########", 12.6, "13"}, NumberCase{"########", 123456789, "123456789"},
        NumberCase{"########0", 0, "0"}, NumberCase{"########0", 0.4, "0"},
        // A "#" before a "0" after the point prints like "0"; trailing "#" drop their zeros.
        NumberCase{"#0.#0", 1.5, "1.50"}, NumberCase{"#0.#0", 0, "0.00"},
        NumberCase{"#0.#0", 12.345, "12.35"}, NumberCase{"0.##", 1.5, "1.5"},
        NumberCase{"0.##", 1.0, "1."}, NumberCase{"0.0#", 1.256, "1.26"},
        NumberCase{"0", -2.5, "-3"}, NumberCase{"0", 2.5, "3"}, NumberCase{"0", -0.4, "0"},
        NumberCase{"0", 0, "0"}, NumberCase{"#", 0, ""}, NumberCase{"#", 7.5, "8"},
        NumberCase{"000", 7, "007"}, NumberCase{"#,##0", 1234567, "1,234,567"},
        NumberCase{"#,##0", 123, "123"},
        // Text around the number is printed as it stands; escaped and quoted marks are text.
        NumberCase{"￥#,##0.00元", -1234.5, "-￥1,234.50元"}, NumberCase{"0.00\\%", 12.5, "12.50%"},
        NumberCase{"\"No.\"0", 5, "No.5"}, NumberCase{"", 1234.5, "1234.5"},
        NumberCase{"", 0.1 + 0.2, "0.3"}),
    [](const auto& info) {
      // An expected empty text would leave the name of the case without its result.
      const std::string shown = *info.param.expected ? info.param.expected : "nothing";
      // Several cases give the same text, such as 0.00, and test names must be unique, so the
      // index goes in as well.
      return CaseNames::Readable("case " + std::to_string(info.index) + " gives " + shown, info.index);
    });

struct DateCase {
  const char* pattern;
  const char* expected;
};

// The letters mm mean minutes after an hour, even with other text between as in "hh时mm分", and the
// month elsewhere; nn is minutes in either case. Month, day, hour, minute and second all differ in
// this moment, so a mix-up between them shows.
TEST(VbFormatDate, Table) {
  const QDateTime moment(QDate(2009, 3, 5), QTime(7, 8, 9));
  const std::vector<DateCase> cases = {
      {"yyyy-mm-dd", "2009-03-05"},
      {"YYYY-MM", "2009-03"},
      {"yyyymmdd", "20090305"},
      {"yyyymm", "200903"},
      {"yyyy-MM-dd", "2009-03-05"},
      {"yyyyMMdd hh:mm:ss", "20090305 07:08:09"},
      {"yyyy-m-d", "2009-3-5"},
      {"yy/mm/dd", "09/03/05"},
      {"h:nn:ss", "7:08:09"},
      {"HH:NN", "07:08"},
      {"hh时mm分", "07时08分"},
      {"yyyy年m月d日", "2009年3月5日"},
      {"\\d\\d dd", "dd 05"},
      {"mm \"mm\"", "03 mm"},
      {"", ""},
  };
  for (const DateCase& c : cases) {
    EXPECT_EQ(FormatDate(moment, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
        << c.pattern;
  }
  // Here mm stands for both in one pattern: 12 for the month, then 59 for the minutes.
  EXPECT_EQ(FormatDate(QDateTime(QDate(2009, 12, 31), QTime(23, 59, 0)),
                       QStringLiteral("yyyy-mm-dd hh:mm")),
            QStringLiteral("2009-12-31 23:59"));
}

// A value that reads as a date is formatted as one, otherwise as a number, with spaces around it
// ignored, and anything else comes back unchanged. So 2009-02-30, which is neither, keeps its
// text, and "inf" stays text although Qt's number parser would accept it.
TEST(VbFormatFormat, PicksDateNumberOrText) {
  struct Case {
    const char* value;
    const char* pattern;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"2009-03-31", "yyyy-mm", "2009-03"},
      {"2009/3/1", "yyyymmdd", "20090301"},
      {"2009-03-31 14:05:00", "yyyyMMdd hh:mm:ss", "20090331 14:05:00"},
      {"1234.5", "##,###,###,##0.00", "1,234.50"},
      {" -2.675 ", "0.00", "-2.68"},
      {"0", "###,###,###,###,###.00", ".00"},
      {"abc", "0.00", "abc"},
      {"", "0.00", ""},
      {"2009-02-30", "yyyy", "2009-02-30"},
      {"inf", "0.00", "inf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Format(QString::fromUtf8(c.value), QString::fromUtf8(c.pattern)),
              QString::fromUtf8(c.expected))
        << c.value << " with " << c.pattern;
  }
}

// Only an exact half goes to the even digit: 2.345 gives 2.34 and 2.355 gives 2.36, but 2.3451 is
// past the half and gives 2.35.
TEST(VbFormatRound, HalfToEven) {
  struct Case {
    double value;
    int digits;
    double expected;
  };
  const std::vector<Case> cases = {
      {2.5, 0, 2.0},    {3.5, 0, 4.0},    {-2.5, 0, -2.0},   {-3.5, 0, -4.0},
      {0.5, 0, 0.0},    {1.5, 0, 2.0},    {2.6, 0, 3.0},     {2.4, 0, 2.0},
      {2.345, 2, 2.34}, {2.355, 2, 2.36}, {2.3451, 2, 2.35}, {-2.345, 2, -2.34},
      {2.675, 2, 2.68}, {1.005, 2, 1.0},  {0.125, 2, 0.12},  {1234.5, 0, 1234.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VbRound(c.value, c.digits), c.expected) << c.value << " at " << c.digits;
  }
  // Negative zero compares equal to zero, so the table could not catch it; the sign bit shows that
  // -0.5 rounds to a zero without a minus.
  EXPECT_FALSE(std::signbit(VbRound(-0.5)));
}

}  // namespace
