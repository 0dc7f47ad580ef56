// The six amount boxes of the line-detail dialog following each other while the user types:
// foreign amount times rate, the rate deriving the foreign amount back, quantity and price, and
// the refusal of figures past the size a line amount can hold.

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "LineDetailFixture.h"
#include "LineDetailSteps.h"
#include "vouchers/LineDetailNumbers.h"

namespace {

using namespace LineDetailSteps;

// The complete list of prompt texts is compared, so a table row naming this once expects exactly
// one refusal, and a row with {} expects silence.
const QString kTooLarge = QStringLiteral("输入金额太大!");

class LineDetailArithmetic : public LineDetailFixture {};

TEST_F(LineDetailArithmetic, TheBoxesFollowWhatIsTyped) {
  struct Case {
    const char* name;
    // Columns used here: 4 debit amount, 10 rate, 13 unit price. Without a cell in 10 the USD rate
    // of 6.8 from the set applies.
    std::vector<std::pair<int, const char*>> cells;  // besides the account code
    const char* account;
    std::vector<Step> steps;
    // A section that is switched off leaves its three boxes empty, which is why the 1002 rows end
    // in "|||" and the 1243 rows begin with it.
    const char* boxes;  // foreign | rate | base amount | quantity | price | amount
    QStringList messages;
  };
  // Typed sends one key at a time, so a refused last key leaves the result of the key before:
  // 99,999,999,999 x 6.8 has 12 integer digits, and the base amount stays at 9,999,999,999 x 6.8 =
  // 67,999,999,993.20. Likewise -1,500,000,000 leaves -150,000,000 x 6.8. Deriving back uses the
  // rounded base amount: 1 x 0.456 = 0.456 shows 0.46, and 0.46 / 0.456 gives 1.01. Rounding at
  // four decimals first matters for 0.01 x 0.4999 = 0.004999: it becomes 0.0050 and shows 0.01,
  // where rounding straight to two decimals would give 0.00.
  const Case cases[] = {
      {"foreign amount times the set's rate", {}, "1002", {Typed(Control::Currency, "100")},
       "100.00|6.8000|680.00|||", {}},
      {"with quantities the amount follows and the quantity comes from the price", {{13, "10"}}, "1405",
       {Typed(Control::Currency, "100")}, "100.00|6.8000|680.00|68.00|10.00|680.00", {}},
      {"a changed rate derives the foreign amount back from the rounded base amount", {{10, "6.8"}}, "1002",
       {Typed(Control::Currency, "33.33"), Typed(Control::Rate, "6.83")}, "33.33|6.8300|227.64|||", {}},
      {"below 1 the rounded base amount moves the foreign amount", {}, "1002",
       {Typed(Control::Currency, "1"), Typed(Control::Rate, "0.456")}, "1.01|0.4560|0.46|||", {}},
      {"a rate of 0 empties the base amount and keeps the foreign one", {}, "1002",
       {Typed(Control::Currency, "100"), Typed(Control::Rate, "0")}, "100.00|0.0000|0.00|||", {}},
      {"a typed base amount derives the foreign amount", {}, "1002", {Typed(Control::LocalCurrency, "340")},
       "50.00|6.8000|340.00|||", {}},
      {"a product is rounded once, at the fourth decimal", {{10, "0.4999"}}, "1002",
       {Typed(Control::Currency, "0.01")}, "0.01|0.4999|0.01|||", {}},
      {"a product of 12 integer digits is refused and the base amount stays", {}, "1002",
       {Typed(Control::Currency, "99999999999")}, "99,999,999,999.00|6.8000|67,999,999,993.20|||", {kTooLarge}},
      {"a negative product may have 10 integer digits", {}, "1002", {Typed(Control::Currency, "-1400000000")},
       "-1,400,000,000.00|6.8000|-9,520,000,000.00|||", {}},
      {"but not 11", {}, "1002", {Typed(Control::Currency, "-1500000000")},
       "-1,500,000,000.00|6.8000|-1,020,000,000.00|||", {kTooLarge}},
      {"a typed value too large itself is passed on to nothing, silently", {{10, "0.5"}}, "1002",
       {Typed(Control::Currency, "999999999999")}, "999,999,999,999.00|0.5000|49,999,999,999.50|||", {}},
      {"a quantity without a price gives the price from the amount", {{4, "100.00"}}, "1243",
       {Typed(Control::Quantity, "4")}, "|||4.00|25.00|100.00", {}},
      {"quantity and price give the amount; the typed quantity is not derived back", {{4, "50"}, {13, "10"}}, "1243",
       {Typed(Control::Quantity, "6"), Typed(Control::UnitPrice, "7.5")}, "|||6.00|7.50|45.00", {}},
      {"a typed amount gives the quantity from the price", {{13, "10"}}, "1243",
       {Typed(Control::QuantityAmount, "80")}, "|||8.00|10.00|80.00", {}},
      {"quantity times price of 12 integer digits is refused", {{13, "10"}}, "1243",
       {Typed(Control::Quantity, "99999999999")}, "|||99,999,999,999.00|10.00|99,999,999,990.00", {kTooLarge}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The grid outlives the case; a rate or price left over from the row before would change the
    // figures.
    grid.ClearText(Grid::CellRange::All());
    grid.SetText(1, LineDetail::Col::AccountCode, QString::fromLatin1(c.account));
    for (const auto& [col, text] : c.cells) grid.SetText(1, col, QString::fromUtf8(text));
    // Cleared before Open, so a message raised while opening would fail the case as well.
    prompter.Clear();
    State state;
    state.Open(target);
    for (const Step& step : c.steps) step(state);
    EXPECT_EQ(AmountBoxes(state), QString::fromUtf8(c.boxes));
    EXPECT_EQ(prompter.Texts(), c.messages);
  }
}

TEST_F(LineDetailArithmetic, TheRefusalIsAWarningOfItsOwn) {
  Line({{2, "1002"}});
  State state;
  state.Open(target);
  Enter(state, Control::Currency, QStringLiteral("99999999999"));
  // Exactly one: ten nines still fit, the eleventh key is refused, and leaving the box does not
  // ask again.
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].icon, Msg::Exclamation);
  EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("提示信息"));
}

TEST_F(LineDetailArithmetic, EnteringAZeroBoxEmptiesItAndLeavingShowsZeroAgain) {
  Line({{2, "1002"}});
  State state;
  state.Open(target);
  state.GotFocus(Control::Rate);
  // An empty text with the caret at 0 is the user deleting the whole rate. Leaving a blank box
  // later writes a zero with that box's decimals, two for the amount and four for the rate.
  state.Type(Control::Rate, QString(), 0);
  state.GotFocus(Control::Currency);
  EXPECT_EQ(state.Text(Control::Currency), QString());
  state.LostFocus(Control::Currency, Control::Other);
  state.LostFocus(Control::Rate, Control::Other);
  EXPECT_EQ(state.Text(Control::Currency), QStringLiteral("0.00"));
  EXPECT_EQ(state.Text(Control::Rate), QStringLiteral("0.0000"));
}

TEST_F(LineDetailArithmetic, TypingKeepsThousandsSeparatorsAndTheCaretFromTheEnd) {
  Line({{2, "1002"}});
  State state;
  state.Open(target);
  state.GotFocus(Control::Currency);
  // The caret stands at the end of the four characters; the inserted separator makes the text five
  // long, so the end is now 5.
  state.Type(Control::Currency, QStringLiteral("1234"), 4);
  EXPECT_EQ(state.Text(Control::Currency), QStringLiteral("1,234"));
  EXPECT_EQ(state.TakeCaret(Control::Currency), 5);
  // The caret two characters before the end stays two characters before the end.
  state.KeepCaret(Control::Currency, 3, 0);
  // A 5 typed at position 3 of "1,234" gives "1,2534" with the caret at 4, two before the end.
  // Regrouped to "12,534" the separator moves left, and counting from the end again gives 4.
  state.Type(Control::Currency, QStringLiteral("1,2534"), 4);
  EXPECT_EQ(state.Text(Control::Currency), QStringLiteral("12,534"));
  EXPECT_EQ(state.TakeCaret(Control::Currency), 4);
  // A caret position is handed out once; taking it again without new typing yields nothing.
  EXPECT_EQ(state.TakeCaret(Control::Currency), std::nullopt);
  // The third decimal is rounded, not cut off: .567 becomes .57.
  state.Type(Control::Currency, QStringLiteral("12,534.567"), 10);
  EXPECT_EQ(state.Text(Control::Currency), QStringLiteral("12,534.57"));
}

TEST(LineDetailNumbers, TooLargeCountsTheSignAsADigit) {
  struct Case {
    double value;
    int decimals;
    bool tooLarge;
  };
  // The limit is eleven places before the decimal point, and a minus sign takes one of them,
  // leaving ten digits. The value is judged after rounding to the given decimals: 99999999999.995
  // becomes 100000000000.00 at two decimals and is too large, while 99999999999.9999 still fits at
  // four.
  const Case cases[] = {
      {99999999999.99, 2, false}, {99999999999.995, 2, true}, {100000000000.0, 2, true},
      {-9999999999.99, 2, false}, {-10000000000.0, 2, true},  {-0.001, 2, false},
      {99999999999.9999, 4, false}, {99999999999.99995, 4, true},
  };
  for (const Case& c : cases) EXPECT_EQ(LineDetail::TooLarge(c.value, c.decimals), c.tooLarge) << c.value;
}

TEST(LineDetailNumbers, AProductOfBoxValuesIsRoundedHalfToEvenAtTheFourthDecimal) {
  using LineDetail::Fixed;
  // Dereferences the result of Times unchecked, so use it with factors whose product fits; the
  // overflowing pair at the end is tested without it.
  const auto product = [](const char* a, const char* b) {
    return Fixed::Of(QString::fromLatin1(a)).Times(Fixed::Of(QString::fromLatin1(b)))->ToDouble();
  };
  EXPECT_DOUBLE_EQ(product("0.01", "0.4999"), 0.005);
  EXPECT_DOUBLE_EQ(product("0.0001", "0.5"), 0.0);     // 0.00005: to the even 0.0000
  EXPECT_DOUBLE_EQ(product("0.0003", "0.5"), 0.0002);  // 0.00015: to the even 0.0002
  // Exact at four decimals, so nothing is rounded and the sign must simply survive.
  EXPECT_DOUBLE_EQ(product("-33.33", "6.83"), -227.6439);
  EXPECT_DOUBLE_EQ(product("1,000", "2"), 2000.0);
  // Text that is no number counts as 0 and still yields a product, unlike an overflow.
  EXPECT_DOUBLE_EQ(product("abc", "2"), 0.0);
  // About 1e22 does not fit, and Times reports that with an empty optional instead of a wrong
  // figure.
  EXPECT_FALSE(Fixed::Of(QStringLiteral("99999999999")).Times(Fixed::Of(QStringLiteral("99999999999"))).has_value());
}

}  // namespace
