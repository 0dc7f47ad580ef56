/*
 * Checks the text and caret rules of the amount and number boxes through plain functions, with no
 * widget involved. A change function takes a BoxState holding the text, the caret and the caret
 * tag, and gives back a BoxEdit with the new text and caret. The typing tests feed each result
 * into the next keystroke, so a wrong step spoils the steps after it. The later tests cover
 * pattern formats, the reading of numbers and the warning for text that is no number.
 */
#include <gtest/gtest.h>

#include "widgets/NumberBox.h"
#include "support/ScriptedPrompter.h"

namespace {

using ModCommon::BoxEdit;
using ModCommon::BoxState;

// Types one character at the caret the way a text box does, then runs the amount box's change
// handler with the tag the last key release left.
BoxEdit TypeInto(const BoxEdit& box, QChar c, int decimals = 2) {
  // The tag must be taken before the character goes in. It stands for the characters to the right
  // of the caret, and inserting at the caret leaves their number unchanged.
  const QString tag = ModCommon::KeepCaretTag(BoxState{box.text, box.caret, 0, {}});
  QString text = box.text;
  text.insert(box.caret, c);
  return ModCommon::FormatAmountChange(BoxState{text, box.caret + 1, 0, tag}, true, decimals);
}

// A point just typed has to survive the formatting, or no decimals could follow it. The last step
// makes "1,234.567" out of "1,234.56", which rounds to "1,234.57".
TEST(NumberBox, AmountBoxGroupsWhileTyping) {
  BoxEdit box;
  const struct {
    QChar key;
    const char* shown;
  } steps[] = {{'1', "1"},          {'2', "12"},         {'3', "123"},       {'4', "1,234"},
               {'.', "1,234."},     {'5', "1,234.5"},    {'6', "1,234.56"},  {'7', "1,234.57"}};
  for (const auto& step : steps) {
    box = TypeInto(box, step.key);
    EXPECT_EQ(box.text, QString::fromUtf8(step.shown));
    EXPECT_EQ(box.caret, box.text.size()) << "the caret stays at the end";
  }
}

// Read as a number, "-0" and "-0.0" are merely zero, so reformatting them by value would drop the
// sign and the digits begun. The last key makes "-0.035", which rounds to "-0.04".
TEST(NumberBox, ANegativeAmountBelowOneKeepsItsSignWhileTyped) {
  BoxEdit box;
  const struct {
    QChar key;
    const char* shown;
  } steps[] = {{'-', "-"}, {'0', "-0"}, {'.', "-0."}, {'0', "-0.0"}, {'3', "-0.03"}, {'5', "-0.04"}};
  for (const auto& step : steps) {
    box = TypeInto(box, step.key);
    EXPECT_EQ(box.text, QString::fromUtf8(step.shown)) << step.key.toLatin1();
    EXPECT_EQ(box.caret, box.text.size());
  }
  // A minus before the point alone, too.
  EXPECT_EQ(ModCommon::FormatAmountChange(BoxState{QStringLiteral("-."), 2, 0, {}}, true, 2).text, QStringLiteral("-0."));
}

TEST(NumberBox, CaretKeepsItsDistanceFromTheEnd) {
  // "1,234" with the caret after the "1": typing 9 gives 19,234 with the caret after the 9.
  const BoxEdit edit = ModCommon::FormatAmountChange(BoxState{QStringLiteral("19,234"), 2, 0, QStringLiteral("4")}, true, 2);
  EXPECT_EQ(edit.text, QStringLiteral("19,234"));
  EXPECT_EQ(edit.caret, 2);
  // The caret is the text length less the tag: 5 - 0 = 5. Without a tag it goes to the end, and 2
  // - 5 would be negative, so it stops at 0.
  EXPECT_EQ(ModCommon::RestoreCaret(QStringLiteral("1,234"), QStringLiteral("0")), 5);
  EXPECT_EQ(ModCommon::RestoreCaret(QStringLiteral("1,234"), QString()), 5);
  EXPECT_EQ(ModCommon::RestoreCaret(QStringLiteral("12"), QStringLiteral("5")), 0);
}

TEST(NumberBox, AmountBoxLeavesWhatItMustNotTouch) {
  // A lone minus is the start of a negative amount and an empty box is simply unfilled; neither
  // may turn into a zero.
  EXPECT_EQ(ModCommon::FormatAmountChange(BoxState{QStringLiteral("-"), 1, 0, {}}, true, 2).text, QStringLiteral("-"));
  EXPECT_EQ(ModCommon::FormatAmountChange(BoxState{QString(), 0, 0, {}}, true, 2).text, QString());
  // Not being typed in: only a leading comma goes.
  EXPECT_EQ(ModCommon::FormatAmountChange(BoxState{QStringLiteral(",1234"), 0, 0, {}}, false, 2).text, QStringLiteral("1234"));
  EXPECT_EQ(ModCommon::FormatAmountChange(BoxState{QStringLiteral("-1234.5"), 7, 0, {}}, true, 2).text,
            QStringLiteral("-1,234.5"));
  // The last argument sets the decimals kept: with four, 1.23456 becomes 1.2346.
  EXPECT_EQ(ModCommon::FormatAmountChange(BoxState{QStringLiteral("1.23456"), 7, 0, {}}, true, 4).text,
            QStringLiteral("1.2346"));
}

TEST(NumberBox, NumberBoxFormatsInItsPattern) {
  EXPECT_EQ(ModCommon::FormatNumberChange(BoxState{QStringLiteral("1234"), 4, 0, {}}, true, QStringLiteral("############")).text,
            QStringLiteral("1234"));
  EXPECT_EQ(ModCommon::FormatNumberChange(BoxState{QStringLiteral(",12"), 3, 0, {}}, false, QStringLiteral("0")).text,
            QStringLiteral("12"));
  const QString amount = QStringLiteral("##,###,###,##0.00");
  // FormatNumberBlank shows zero as an empty text, while FormatNumberBox turns an empty text into
  // "0.00".
  EXPECT_EQ(ModCommon::FormatNumberBlank(QStringLiteral("0.00"), amount), QString());
  EXPECT_EQ(ModCommon::FormatNumberBlank(QString(), amount), QString());
  EXPECT_EQ(ModCommon::FormatNumberBlank(QStringLiteral("1234.5"), amount), QStringLiteral("1,234.50"));
  EXPECT_EQ(ModCommon::FormatNumberBox(QString(), amount), QStringLiteral("0.00"));
  EXPECT_EQ(ModCommon::FormatNumberBox(QStringLiteral("1,234.5"), amount), QStringLiteral("1,234.50"));
}

TEST(NumberBox, ReadsNumbersAsTheBoxesHoldThem) {
  // Blank text passes as a number, but a sign or a point needs at least one digit with it.
  EXPECT_TRUE(ModCommon::IsNumberText(QString()));
  EXPECT_TRUE(ModCommon::IsNumberText(QStringLiteral("  ")));
  EXPECT_TRUE(ModCommon::IsNumberText(QStringLiteral("1,234.5")));
  EXPECT_TRUE(ModCommon::IsNumberText(QStringLiteral("-.5")));
  EXPECT_TRUE(ModCommon::IsNumberText(QStringLiteral("1e3")));
  EXPECT_FALSE(ModCommon::IsNumberText(QStringLiteral("12a")));
  EXPECT_FALSE(ModCommon::IsNumberText(QStringLiteral("-")));
  EXPECT_FALSE(ModCommon::IsNumberText(QStringLiteral(".")));
  // BoxValue rounds to four places.
  EXPECT_DOUBLE_EQ(*ModCommon::BoxValue(QStringLiteral("1.23456")), 1.2346);
  EXPECT_DOUBLE_EQ(ModCommon::LeadingNumber(QStringLiteral(" 0.00")), 0.0);
  // Reading stops at the first character that cannot belong to the number, so a unit behind it
  // does no harm.
  EXPECT_DOUBLE_EQ(ModCommon::LeadingNumber(QStringLiteral("0.01元")), 0.01);
  EXPECT_DOUBLE_EQ(ModCommon::LeadingNumber(QString()), 0.0);
}

TEST(NumberBox, LeavingABoxChecksItsText) {
  ScriptedPrompter prompter;
  EXPECT_TRUE(ModCommon::ValidateNumber(QStringLiteral("  ")));
  EXPECT_TRUE(ModCommon::ValidateNumber(QStringLiteral("1,234.5")));
  EXPECT_TRUE(prompter.Messages().empty());
  EXPECT_FALSE(ModCommon::ValidateNumber(QStringLiteral("12a")));
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].text, QStringLiteral("请输入数字!"));
  EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("提示信息"));
  EXPECT_EQ(prompter.Messages()[0].icon, Msg::Exclamation);
}

}  // namespace
