/*
 * Feeds key codes and box texts to the key filters directly, without a window. A filter lets a key
 * pass by leaving its code as it is and swallows it by making it 0; some return the result, while
 * the KeyPress ones change the key in place. The simple filters judge the key alone,
 * DecimalKeyPress also looks at the text, and NumberKeyPress weighs text, caret, selection and tag
 * against a limit of integer digits. The remaining tests cover checks on whole texts, among them
 * the count of integer digits.
 */
#include <gtest/gtest.h>

#include "widgets/KeyFilters.h"
#include "support/CaseNames.h"

namespace {

using ModCommon::BoxState;

// Runs each key through four filters and expects either the same code or 0 from each.
TEST(KeyFilters, SimpleFiltersKeepTheirKeys) {
  // key, KeyAlphaNum, KeyNoSymbol, digit, non-zero digit
  struct Case {
    int key;
    bool alphaNum, noSymbol, digit, nonZero;
  };
  // Backspace (8) passes all four, Enter (13) all but KeyAlphaNum. The blank, the plus sign and 中
  // pass KeyNoSymbol alone, and '0' is refused just by the non-zero filter.
  const Case cases[] = {
      {8, true, true, true, true},      {13, false, true, true, true},   {32, false, true, false, false},
      {'0', true, true, true, false},   {'9', true, true, true, true},   {'a', true, true, false, false},
      {'Z', true, true, false, false},  {'-', false, false, false, false}, {'+', false, true, false, false},
      {'*', false, false, false, false}, {'\'', false, false, false, false}, {',', false, false, false, false},
      {'.', false, false, false, false}, {'/', false, false, false, false}, {';', false, false, false, false},
      {'[', false, false, false, false}, {'\\', false, false, false, false}, {']', false, false, false, false},
      {'=', false, false, false, false}, {0x4E2D /* 中 */, false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(ModCommon::KeyAlphaNum(c.key), c.alphaNum ? c.key : 0);
    EXPECT_EQ(ModCommon::KeyNoSymbol(c.key), c.noSymbol ? c.key : 0);
    // The filter overwrites its argument, so it works on a copy and the case keeps the original
    // for comparison.
    int digit = c.key;
    ModCommon::DigitKeyPress(digit);
    EXPECT_EQ(digit, c.digit ? c.key : 0);
    int nonZero = c.key;
    ModCommon::NonZeroDigitKeyPress(nonZero);
    EXPECT_EQ(nonZero, c.nonZero ? c.key : 0);
  }
}

// A point passes while the text has none and is refused in 1.2; a minus is refused even in an
// empty box.
TEST(KeyFilters, DecimalKeyPressTakesOnePointAndNoMinus) {
  int key = '.';
  ModCommon::DecimalKeyPress(key, QStringLiteral("12"));
  EXPECT_EQ(key, '.');
  key = '.';
  ModCommon::DecimalKeyPress(key, QStringLiteral("1.2"));
  EXPECT_EQ(key, 0);
  key = '-';
  ModCommon::DecimalKeyPress(key, QString());
  EXPECT_EQ(key, 0);
  key = '7';
  ModCommon::DecimalKeyPress(key, QStringLiteral("1.2"));
  EXPECT_EQ(key, '7');
}

// One key pressed in a box: its text, the caret or start of the selection, the selected length and
// the key. `kept` is the expected result.
struct TypingCase {
  const char* what;
  QString text;
  int caret;
  int selLength;
  int key;
  bool kept;
  bool noMinus = false;
  QString tag = QString();
};

class NumberKeyPressCases : public ::testing::TestWithParam<TypingCase> {};

TEST_P(NumberKeyPressCases, KeepsOrSwallows) {
  const TypingCase& c = GetParam();
  int key = c.key;
  // The limit is eleven integer digits for every case.
  ModCommon::NumberKeyPress(key, BoxState{c.text, c.caret, c.selLength, c.tag}, 11, c.noMinus);
  EXPECT_EQ(key, c.kept ? c.key : 0) << c.what;
}

const QString kFull = QStringLiteral("12345678901");         // eleven integer digits
// The point is at index 11: caret 11 is right before it, caret 12 right after it.
const QString kFullDecimal = QStringLiteral("12345678901.5");  // and one decimal

// The cases turn on the digits left in the integer part after the key. Selecting 3 from index 9 of
// 12345678901.5 removes "01.", so nine digits, the typed 7 and one digit of tail make eleven and
// fit; tag 2 makes twelve, which is refused. Backspace at caret 12 would remove the point and join
// the 5 to eleven digits, so it is swallowed, but a trailing point has nothing to join. Between
// the zero and the point of 0.5, even Enter is swallowed.
INSTANTIATE_TEST_SUITE_P(
    ElevenIntegerDigits, NumberKeyPressCases,
    ::testing::Values(
        TypingCase{"a digit into a short number", QStringLiteral("123"), 3, 0, '4', true},
        TypingCase{"a decimal after a full integer part", kFullDecimal, 13, 0, '6', true},
        TypingCase{"a digit into a full integer part", kFullDecimal, 5, 0, '6', false},
        TypingCase{"a digit right before the point", kFullDecimal, 11, 0, '6', false},
        TypingCase{"a digit after a full number without point", kFull, 11, 0, '6', false},
        TypingCase{"the point after a full number", kFull, 11, 0, '.', true},
        TypingCase{"a second point", QStringLiteral("1.5"), 3, 0, '.', false},
        TypingCase{"a digit over a selection without point", kFull, 2, 3, '7', true},
        TypingCase{"a digit over a lone comma", QStringLiteral("12,345,678,901"), 2, 1, '7', false},
        TypingCase{"a digit over a selection starting with the point", kFullDecimal, 11, 2, '7', false},
        TypingCase{"a digit over a selection holding the point further in", kFullDecimal, 9, 3, '7', true,
                   false, QStringLiteral("1")},
        TypingCase{"the same with a long tail after the selection", kFullDecimal, 9, 3, '7', false, false,
                   QStringLiteral("2")},
        TypingCase{"no tag yet: the tail is counted", kFullDecimal, 9, 3, '7', true},
        TypingCase{"backspace right after the point of a full number", kFullDecimal, 12, 0, 8, false},
        TypingCase{"backspace after a trailing point", QStringLiteral("12345678901."), 12, 0, 8, true},
        TypingCase{"backspace elsewhere", kFullDecimal, 13, 0, 8, true},
        TypingCase{"backspace over a whole full number", kFull, 0, 11, 8, true},
        TypingCase{"minus at the start", QStringLiteral("12"), 0, 0, '-', true},
        TypingCase{"minus inside", QStringLiteral("12"), 1, 0, '-', false},
        TypingCase{"a second minus", QStringLiteral("-12"), 0, 0, '-', false},
        TypingCase{"minus over the selected sign", QStringLiteral("-12"), 0, 1, '-', true},
        TypingCase{"minus refused by the flag", QStringLiteral("12"), 0, 0, '-', false, true},
        TypingCase{"enter", QStringLiteral("12"), 2, 0, 13, true},
        TypingCase{"a letter", QStringLiteral("12"), 2, 0, 'a', false},
        TypingCase{"a digit between the zero and the point", QStringLiteral("0.5"), 1, 0, '7', false},
        TypingCase{"backspace between the zero and the point", QStringLiteral("0.5"), 1, 0, 8, false},
        TypingCase{"enter between the zero and the point", QStringLiteral("0.5"), 1, 0, 13, false},
        TypingCase{"a digit after 0.", QStringLiteral("0.5"), 3, 0, '7', true}),
    [](const auto& info) { return CaseNames::Readable(info.param.what, info.index); });

TEST(KeyFilters, IntegerPartCountsTheSignAndTheRounding) {
  EXPECT_TRUE(ModCommon::IsIntegerPartFull(QStringLiteral("12345678901"), 11));
  EXPECT_FALSE(ModCommon::IsIntegerPartFull(QStringLiteral("1234567890"), 11));
  // The sign takes a place: ten digits and a minus fill eleven.
  EXPECT_TRUE(ModCommon::IsIntegerPartFull(QStringLiteral("-1234567890"), 11));
  // Ten nines with these decimals round up to 10000000000, which has eleven digits.
  EXPECT_TRUE(ModCommon::IsIntegerPartFull(QStringLiteral("9999999999.99999"), 11));
  // A lone zero before the point does not fill even a limit of one.
  EXPECT_FALSE(ModCommon::IsIntegerPartFull(QStringLiteral("0.5"), 1));
  EXPECT_FALSE(ModCommon::IsIntegerPartFull(QStringLiteral("abc"), 1));
  // A group a typed comma keeps open counts its digits.
  EXPECT_TRUE(ModCommon::IsIntegerPartFull(QStringLiteral("999,999,999,99"), 11));
  // Two, three, three and one digits make nine. The text is twelve characters long, so counting
  // the commas would wrongly make it full.
  EXPECT_FALSE(ModCommon::IsIntegerPartFull(QStringLiteral("99,999,999,9"), 11));
}

// Chinese characters pass as half width; the full-width forms of letters, digits and the blank are
// what is refused.
TEST(KeyFilters, HalfWidthAndZeroTests) {
  EXPECT_TRUE(ModCommon::IsHalfWidth(QStringLiteral("abc 123 中文")));
  EXPECT_FALSE(ModCommon::IsHalfWidth(QStringLiteral("ａｂｃ")));
  EXPECT_FALSE(ModCommon::IsHalfWidth(QStringLiteral("１２")));
  EXPECT_FALSE(ModCommon::IsHalfWidth(QStringLiteral("a　b")));
  EXPECT_FALSE(ModCommon::HasNoZero(QStringLiteral("402")));
  EXPECT_TRUE(ModCommon::HasNoZero(QStringLiteral("422")));
  // An empty text holds no zero, so it passes.
  EXPECT_TRUE(ModCommon::HasNoZero(QString()));
}

}  // namespace
