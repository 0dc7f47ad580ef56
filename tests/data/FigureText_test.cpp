/*
 * Holds one rule for commas in typed figures and checks that every reader listed here follows it.
 * A single table of inputs drives both the test of the rule itself and the test of the readers, so
 * a row added to the table is tried on all of them. Two more tests cover text that is still being
 * typed and the refusal text for a pasted figure.
 */
#include "data/FigureText.h"

#include <gtest/gtest.h>

#include "widgets/NumberBox.h"
#include "assets/CardFigures.h"
#include "entry/SimpleEntry.h"
#include "masterdata/RateEntry.h"
#include "report/GridNumbers.h"

namespace {

struct CommaCase {
  const char* text;
  std::optional<double> value;  // nothing: refused
};

// Commas in every place a user puts them, with what each figure must read as.
const CommaCase kCommaCases[] = {
    {"1,234.5", 1234.5},      {"12,345,678", 12345678.0}, {"-1,234", -1234.0},  {" 999,999.25 ", 999999.25},
    {"1234.5", 1234.5},       {"1,5", std::nullopt},      {"12,34", std::nullopt}, {",5", std::nullopt},
    {"1,,2", std::nullopt},   {"1,234,5", std::nullopt},  {"1.5,0", std::nullopt}, {"1,2345", std::nullopt},
    {"1234,567", std::nullopt}, {"1,234.567,8", std::nullopt}, {"1,", std::nullopt}, {"-,123", std::nullopt},
};

TEST(FigureText, CommasStandOnlyAsThousandsSeparators) {
  for (const CommaCase& c : kCommaCases) {
    const std::optional<QString> plain = FigureText::WithoutSeparators(QString::fromUtf8(c.text));
    EXPECT_EQ(plain.has_value(), c.value.has_value()) << c.text;
    // A difference in presence is already reported above; reading either optional without a value
    // would be undefined.
    if (plain && c.value) {
      EXPECT_EQ(plain->toDouble(), *c.value) << c.text;
    }
  }
}

// Every reader of a typed figure answers the same, so no window takes "1,5" as 15.
TEST(FigureText, EveryFigureReaderRefusesWhatTheRuleRefuses) {
  for (const CommaCase& c : kCommaCases) {
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(ModCommon::BoxValue(text), c.value) << "box " << c.text;
    EXPECT_EQ(ModCommon::IsNumberText(text), c.value.has_value()) << "box check " << c.text;
    EXPECT_EQ(GridNumbers::Parse(text), c.value) << "cell " << c.text;
    EXPECT_EQ(SimpleEntry::ReadAmount(text), c.value) << "simple entry " << c.text;
    EXPECT_EQ(CardFigures::Number(text), c.value) << "card " << c.text;
    EXPECT_EQ(ModRateEntry::RateValue(text), c.value) << "rate " << c.text;
  }
}

// Unfinished text is judged more mildly than a finished figure: "1," is refused in the table above
// but allowed here, since "234" may follow. "1234," is hopeless because its first group already
// has four digits, and "1,23," because it closes a group after two.
TEST(FigureText, TypingFromTheLeftMayStillReachAGroupedFigure) {
  const struct {
    const char* text;
    bool can;
  } cases[] = {
      {"1,", true},    {"1,23", true},  {"12,345,", true}, {"-1,2", true},   {"1,234.5", true}, {"15", true},
      {",", false},    {",5", false},   {"1,,", false},   {"1,2345", false}, {"1234,", false},  {"1.5,", false},
      {"1,23,", false}, {"1,234.5,", false}, {"1,5.", false}, {"1,23.4", false},
  };
  for (const auto& c : cases) EXPECT_EQ(FigureText::CanStillGroup(QString::fromUtf8(c.text)), c.can) << c.text;
}

TEST(FigureText, PastedFigureWithAStrayCommaIsRefusedByName) {
  EXPECT_EQ(ModCommon::PastedFigureRefusal(QStringLiteral("1,5"), QStringLiteral("1,5"), -1e12, 1e12, 2),
            QStringLiteral("“1,5”中的逗号只能用作千位分隔符（如1,234.50），没有采用。"));
  // A properly grouped figure gives an empty text, which means there is no refusal.
  EXPECT_EQ(ModCommon::PastedFigureRefusal(QStringLiteral("1,234.5"), QStringLiteral("1,234.5"), -1e12, 1e12, 2),
            QString());
}

}  // namespace
