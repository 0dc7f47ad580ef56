// The card's figures: straight-line depreciation worked out from the rounded texts the card
// shows, the final month that takes up the rounding, and the dates that go with it.

#include <gtest/gtest.h>

#include "assets/CardFigures.h"
#include "support/CaseNames.h"

namespace {

using CardFigures::Box;
using CardFigures::Card;
using CardFigures::FinalMonth;

// A card typed as the user fills it: a category's rate and life, then the cost and used months.
Card Typed(const QString& cost, const QString& rate, const QString& life, const QString& used) {
  Card card = CardFigures::NewCard();
  card[Box::YJJCZL] = rate;
  card = CardFigures::Recalculate(card, Box::YJJCZL);
  card[Box::UseMonth] = life;
  card = CardFigures::Recalculate(card, Box::UseMonth);
  card[Box::UsedMonth] = used;
  card = CardFigures::Recalculate(card, Box::UsedMonth);
  card[Box::RZYZ] = cost;
  return CardFigures::Recalculate(card, Box::RZYZ);
}

struct WorkedCase {
  const char* what;
  const char* cost;
  const char* rate;
  const char* life;
  const char* used;
  const char* monthlyRate;
  const char* monthly;
  const char* residual;
  const char* finalText;
  double finalValue;
  FinalMonth finalShown;
  const char* accumulated;
  const char* net;
};

class WorkedFigures : public ::testing::TestWithParam<WorkedCase> {};

TEST_P(WorkedFigures, FollowTheRoundedBoxes) {
  const WorkedCase& c = GetParam();
  const Card card = Typed(QString::fromLatin1(c.cost), QString::fromLatin1(c.rate), QString::fromLatin1(c.life),
                          QString::fromLatin1(c.used));
  EXPECT_EQ(card[Box::MonthZJL], QString::fromLatin1(c.monthlyRate));
  EXPECT_EQ(card[Box::MonthZJE], QString::fromLatin1(c.monthly));
  EXPECT_EQ(card[Box::YJJCZ], QString::fromLatin1(c.residual));
  EXPECT_EQ(card[Box::LastMonthZJE], QString::fromLatin1(c.finalText));
  EXPECT_DOUBLE_EQ(card.lastMonthValue, c.finalValue);
  EXPECT_EQ(card.finalMonth, c.finalShown);
  EXPECT_EQ(card[Box::LJZJ], QString::fromLatin1(c.accumulated));
  EXPECT_EQ(card[Box::JZ], QString::fromLatin1(c.net));
  // Nothing added or removed this year: the year-start and opening figures follow the cost and
  // the accumulated depreciation.
  EXPECT_EQ(card[Box::GDZCAmountNC], card[Box::RZYZ]);
  EXPECT_EQ(card[Box::GDZCAmountQC], card[Box::RZYZ]);
  EXPECT_EQ(card[Box::LJZJAmountNC], card[Box::LJZJ]);
  EXPECT_EQ(card[Box::LJZJAmountQC], card[Box::LJZJ]);
}

INSTANTIATE_TEST_SUITE_P(
    Card, WorkedFigures,
    ::testing::Values(
        WorkedCase{"nothing depreciated", "1000.00", "5", "3", "0", "31.6667", "316.67", "50.00", "316.66", 316.66,
                   FinalMonth::Hidden, "0.00", "1000.00"},
        WorkedCase{"the last month next", "1000.00", "5", "3", "2", "31.6667", "316.67", "50.00", "316.66", 316.66,
                   FinalMonth::Amount, "633.34", "366.66"},
        // Fully depreciated: down to the residual value exactly, the box showing 0.00.
        WorkedCase{"fully depreciated", "1000.00", "5", "3", "3", "31.6667", "316.67", "50.00", "0.00", 316.66,
                   FinalMonth::Zero, "950.00", "50.00"},
        WorkedCase{"residual rate 100", "1000.00", "100", "3", "0", "0.0000", "0.00", "1000.00", "0.00", 0,
                   FinalMonth::Hidden, "0.00", "1000.00"},
        // Halves of a cent go away from zero: 0.95 / 60 × 1234.5 = 19.545833.. and 5 % of 1234.5.
        WorkedCase{"halves round up", "1234.50", "5", "60", "1", "1.5833", "19.55", "61.73", "19.32", 19.32,
                   FinalMonth::Hidden, "19.55", "1214.95"},
        // More months than the life: the depreciation stops at cost less residual, never below it.
        WorkedCase{"beyond the life", "1000.00", "0", "3", "4", "33.3333", "333.33", "0.00", "333.34", 333.34,
                   FinalMonth::Hidden, "1000.00", "0.00"}),
    [](const auto& info) { return CaseNames::Readable(info.param.what, info.index); });

TEST(CardFiguresChanges, ALifeOfZeroKeepsTheMonthlyFiguresAndTheRestFollowThem) {
  Card card = Typed(QStringLiteral("1000.00"), QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("1"));
  ASSERT_EQ(card[Box::MonthZJE], "316.67");
  card[Box::UseMonth] = QStringLiteral("0");
  card = CardFigures::Recalculate(card, Box::UseMonth);
  EXPECT_EQ(card[Box::MonthZJL], "31.6667");
  EXPECT_EQ(card[Box::MonthZJE], "316.67");
  EXPECT_EQ(card[Box::LastMonthZJE], "316.66");
  card[Box::UsedMonth] = QStringLiteral("2");
  card = CardFigures::Recalculate(card, Box::UsedMonth);
  EXPECT_EQ(card[Box::LJZJ], "633.34");
  EXPECT_EQ(card[Box::JZ], "366.66");
}

TEST(CardFiguresChanges, AnEmptyOrWrongBoxStopsOnlyTheFiguresThatUseIt) {
  Card card = Typed(QStringLiteral("1000.00"), QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("0"));
  card[Box::RZYZ] = QString();  // emptied while the user types
  card = CardFigures::Recalculate(card, Box::RZYZ);
  EXPECT_EQ(card[Box::MonthZJE], "316.67");
  EXPECT_EQ(card[Box::GDZCAmountQC], "1000.00");
  card[Box::RZYZ] = QStringLiteral("2000.00");
  card[Box::GDZCAmountAdd] = QStringLiteral("abc");
  card = CardFigures::Recalculate(card, Box::RZYZ);
  EXPECT_EQ(card[Box::MonthZJE], "633.33");
  EXPECT_EQ(card[Box::GDZCAmountQC], "2000.00");
  EXPECT_EQ(card[Box::GDZCAmountNC], "1000.00") << "the year-start cost waits for a number";
}

TEST(CardFiguresChanges, YearFiguresFollowWhatWasAddedAndRemoved) {
  Card card = Typed(QStringLiteral("1000.00"), QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("0"));
  card[Box::GDZCAmountAdd] = QStringLiteral("200.00");
  card = CardFigures::Recalculate(card, Box::GDZCAmountAdd);
  card[Box::GDZCAmountCut] = QStringLiteral("50.00");
  card = CardFigures::Recalculate(card, Box::GDZCAmountCut);
  EXPECT_EQ(card[Box::GDZCAmountNC], "850.00");
  EXPECT_EQ(card[Box::GDZCAmountQC], "1000.00");

  // A typed accumulated depreciation moves its year figures and the net value: it is the card's.
  card.basis = CardFigures::Basis::OwnFigure;
  card[Box::LJZJ] = QStringLiteral("100.00");
  card[Box::LJZJAmountAdd] = QStringLiteral("30.00");
  card = CardFigures::Recalculate(card, Box::LJZJAmountAdd);
  card = CardFigures::Recalculate(card, Box::LJZJ);
  EXPECT_EQ(card[Box::LJZJAmountNC], "70.00");
  EXPECT_EQ(card[Box::LJZJAmountQC], "100.00");
  EXPECT_EQ(card[Box::JZ], "900.00");
}

TEST(CardFiguresChanges, TheWholeCardWorkedOutAtOnceMatchesTheStepByStepOne) {
  Card stored = CardFigures::NewCard();
  stored[Box::RZYZ] = QStringLiteral("1000.00");
  stored[Box::YJJCZL] = QStringLiteral("5");
  stored[Box::UseMonth] = QStringLiteral("3");
  stored[Box::UsedMonth] = QStringLiteral("3");
  const Card all = CardFigures::RecalculateAll(stored);
  const Card typed = Typed(QStringLiteral("1000.00"), QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("3"));
  EXPECT_EQ(all.text, typed.text);
  EXPECT_DOUBLE_EQ(all.lastMonthValue, typed.lastMonthValue);
  EXPECT_EQ(all.finalMonth, FinalMonth::Zero);
}

TEST(CardFiguresText, AmountsAndRatesAreWrittenAsTheBoxesShowThem) {
  const struct {
    double value;
    const char* money;
    const char* rate;
  } cases[] = {{0, "0.00", "0.0000"},          {1234.5, "1234.50", "1234.5000"}, {2.675, "2.68", "2.6750"},
               {-0.005, "-0.01", "-0.0050"},   {-0.004, "0.00", "-0.0040"},      {0.00005, "0.00", "0.0001"},
               {99999999999.99, "99999999999.99", "99999999999.9900"}};
  for (const auto& c : cases) {
    EXPECT_EQ(CardFigures::Money(c.value), QString::fromLatin1(c.money)) << c.value;
    EXPECT_EQ(CardFigures::Rate(c.value), QString::fromLatin1(c.rate)) << c.value;
  }
  EXPECT_FALSE(CardFigures::Number(QStringLiteral("  ")));
  EXPECT_FALSE(CardFigures::Number(QStringLiteral(".")));
  EXPECT_EQ(CardFigures::Number(QStringLiteral(" .5 ")), 0.5);
}

TEST(CardFiguresDates, EndDateIsTheLastDayOfTheMonthLifeMonthsOn) {
  const struct {
    QDate in;
    const char* life;
    QDate end;
  } cases[] = {{QDate(2008, 3, 31), "60", QDate(2013, 3, 31)},
               {QDate(2008, 1, 31), "1", QDate(2008, 2, 29)},
               {QDate(2008, 3, 5), "0", QDate(2008, 3, 31)},
               {QDate(2008, 12, 1), " 14 ", QDate(2010, 2, 28)}};
  for (const auto& c : cases) {
    EXPECT_EQ(CardFigures::EndDate(c.in, QString::fromLatin1(c.life)), c.end) << c.life;
  }
  EXPECT_FALSE(CardFigures::EndDate(QDate(2008, 3, 31), QStringLiteral("x")));
  EXPECT_FALSE(CardFigures::EndDate(QDate(), QStringLiteral("12")));
}

TEST(CardFiguresDates, UsedMonthsCountWholeMonthsBeforeThePeriodUpToTheLife) {
  const struct {
    QDate periodStart;
    QDate in;
    int life;
    int used;
  } cases[] = {
      {QDate(2009, 4, 1), QDate(2009, 4, 30), 36, 0},   // entered this period
      {QDate(2009, 4, 1), QDate(2009, 3, 31), 36, 0},   // depreciation starts the month after
      {QDate(2009, 4, 1), QDate(2008, 12, 15), 36, 3},  // January to March
      {QDate(2009, 4, 1), QDate(2001, 1, 1), 36, 36},   // never beyond the life
      {QDate(2009, 4, 1), QDate(2008, 12, 15), 0, 3},   // a life not known yet caps nothing
      {QDate(2009, 1, 1), QDate(2009, 6, 1), 36, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(CardFigures::UsedMonths(c.periodStart, c.in, c.life), c.used) << c.in.toString().toStdString();
  }
}

}  // namespace

namespace {

// The asset: 316.67 a month from January 2025, the set started in November 2025 with
// 3,166.70 depreciated that year; its opening page in the current period, set against the
// set's start: in the first year (November) and in the second (started in January 2026).
TEST(CardFiguresAtSetStart, TheOpeningPageStandsAtTheSetsStart) {
  const struct {
    const char* what;
    int usedNow;
    int usedAtStart;
    bool januaryStart;
    QStringList expected;  // LJZJ now, then NC, Add, QC of depreciation
  } cases[] = {
      {"first year, November", 10, 10, false, {"3166.70", "0.00", "3166.70", "3166.70"}},
      {"first year, December", 11, 10, false, {"3483.37", "0.00", "3166.70", "3166.70"}},
      {"second year, January", 12, 12, true, {"3800.04", "3800.04", "0.00", "3800.04"}},
      {"second year, March", 14, 12, true, {"4433.38", "3800.04", "0.00", "3800.04"}},
  };
  for (const auto& c : cases) {
    Card card = Typed(QStringLiteral("19000.20"), QStringLiteral("0.0000"), QStringLiteral("60"), QString::number(c.usedNow));
    card[Box::LJZJAmountAdd] = QStringLiteral("3166.70");
    card = CardFigures::RecalculateAll(card);
    const Card shown = CardFigures::AtSetStart(card, c.usedAtStart, c.januaryStart);
    EXPECT_EQ((QStringList{shown[Box::LJZJ], shown[Box::LJZJAmountNC], shown[Box::LJZJAmountAdd], shown[Box::LJZJAmountQC]}),
              c.expected)
        << c.what;
  }
}

}  // namespace

namespace {

Card Recalculated(Card card, Box box, const QString& text) {
  card[box] = text;
  return CardFigures::Recalculate(card, box);
}

// The opening card of a set starting 2009-01-01: in-date 2008-01-20, 机器设备 (5 %, 120 months),
// cost 24,000.00, so 11 months depreciated at 190.00 = 2,090.00 on the straight line. The old
// books say 2,500.00. By hand: net value 24,000 - 2,500 = 21,500.00; left to charge down to the
// residual 1,200.00: 22,800 - 2,500 = 20,300.00 over the 109 months left, 186.2385.. = 186.24 a
// month; the last month 20,300 - 108 x 186.24 = 186.08; the offset 2,500 - 11 x 186.24 = 451.36,
// so that 119 x 186.24 + 451.36 + 186.08 = 22,800.00; the rate 20,300 / 109 / 24,000 = 0.7760 %.
TEST(CardFiguresOwnFigure, TheTypedAccumulatedDepreciationIsTheCards) {
  Card card = Typed(QStringLiteral("24000.00"), QStringLiteral("5.0000"), QStringLiteral("120"), QStringLiteral("11"));
  ASSERT_EQ(card[Box::MonthZJE], "190.00");
  ASSERT_EQ(card[Box::LJZJ], "2090.00");
  ASSERT_EQ(card[Box::JZ], "21910.00");
  card.basis = CardFigures::Basis::OwnFigure;
  card = Recalculated(card, Box::LJZJ, QStringLiteral("2500.00"));
  EXPECT_EQ(card[Box::LJZJ], "2500.00");
  EXPECT_EQ(card[Box::JZ], "21500.00");
  EXPECT_EQ(card[Box::MonthZJE], "186.24");
  EXPECT_EQ(card[Box::MonthZJL], "0.7760");
  EXPECT_EQ(card[Box::YJJCZ], "1200.00");
  EXPECT_DOUBLE_EQ(card.lastMonthValue, 186.08);
  EXPECT_EQ(card.finalMonth, FinalMonth::Hidden);
  EXPECT_DOUBLE_EQ(CardFigures::Offset(card), 451.36);
  EXPECT_EQ(card[Box::LJZJAmountQC], "2500.00");
  EXPECT_EQ(card[Box::LJZJAmountNC], "2500.00");

  // A change of cost, and of the months depreciated (the in-date), keeps the figure and shares
  // out what it leaves: 28,500 - 2,500 = 26,000 over 109 months = 238.53 (last 26,000 - 108 x
  // 238.53 = 238.76); over 110 months 236.36 (last 26,000 - 109 x 236.36 = 236.76).
  card = Recalculated(card, Box::RZYZ, QStringLiteral("30000.00"));
  EXPECT_EQ(card[Box::LJZJ], "2500.00");
  EXPECT_EQ(card[Box::JZ], "27500.00");
  EXPECT_EQ(card[Box::MonthZJE], "238.53");
  EXPECT_DOUBLE_EQ(card.lastMonthValue, 238.76);
  card = Recalculated(card, Box::UsedMonth, QStringLiteral("10"));
  EXPECT_EQ(card[Box::LJZJ], "2500.00");
  EXPECT_EQ(card[Box::MonthZJE], "236.36");
  EXPECT_DOUBLE_EQ(card.lastMonthValue, 236.76);
  EXPECT_DOUBLE_EQ(CardFigures::Offset(card), 136.40);  // 2,500 - 10 x 236.36
}

// The card of the test above on file, as a later period or the next year opens it: its stored
// monthly amount and offset bring it where the runs have brought 1502. By hand: 2,500 + 12 x
// 186.24 = 4,734.88 after 2009 (month 23), the next year's opening; 22,800.00 at the end of the
// life, the net value the residual, the last month 186.08.
TEST(CardFiguresOwnFigure, AStoredCardStandsWhereItsRunsBroughtIt) {
  Card card = CardFigures::NewCard();
  card.basis = CardFigures::Basis::Stored;
  card.offset = 451.36;
  card[Box::RZYZ] = QStringLiteral("24000.00");
  card[Box::YJJCZL] = QStringLiteral("5.0000");
  card[Box::UseMonth] = QStringLiteral("120");
  card[Box::MonthZJE] = QStringLiteral("186.24");
  const struct {
    const char* used;
    const char* accumulated;
    const char* net;
  } cases[] = {{"11", "2500.00", "21500.00"}, {"23", "4734.88", "19265.12"}, {"120", "22800.00", "1200.00"}};
  for (const auto& c : cases) {
    card[Box::UsedMonth] = QString::fromLatin1(c.used);
    const Card shown = CardFigures::RecalculateAll(card);
    EXPECT_EQ(shown[Box::MonthZJE], "186.24") << c.used;
    EXPECT_EQ(shown[Box::LJZJ], QString::fromLatin1(c.accumulated)) << c.used;
    EXPECT_EQ(shown[Box::JZ], QString::fromLatin1(c.net)) << c.used;
    EXPECT_DOUBLE_EQ(shown.lastMonthValue, 186.08) << c.used;
    EXPECT_DOUBLE_EQ(CardFigures::Offset(shown), 451.36) << c.used;
  }
  card[Box::UsedMonth] = QStringLiteral("25");
  const Card nextYear = CardFigures::AtSetStart(CardFigures::RecalculateAll(card), 23, true);
  EXPECT_EQ(nextYear[Box::LJZJAmountQC], "4734.88");
  EXPECT_EQ(nextYear[Box::LJZJAmountNC], "4734.88");
}

// A typed figure that is the straight line's own keeps the straight line's monthly amount; one
// above cost less residual charges nothing more; the stored card opened again is the card that
// was saved.
TEST(CardFiguresOwnFigure, EdgesOfTheOwnFigure) {
  Card card = Typed(QStringLiteral("24000.00"), QStringLiteral("5.0000"), QStringLiteral("120"), QStringLiteral("11"));
  card.basis = CardFigures::Basis::OwnFigure;
  card = Recalculated(card, Box::LJZJ, QStringLiteral("2090.00"));
  EXPECT_EQ(card[Box::MonthZJE], "190.00");
  EXPECT_DOUBLE_EQ(CardFigures::Offset(card), 0);
  EXPECT_EQ(CardFigures::OpenStored(card, true).text, card.text);
  EXPECT_EQ(CardFigures::OpenStored(card, false).basis, CardFigures::Basis::StraightLine);

  card = Recalculated(card, Box::LJZJ, QStringLiteral("23000.00"));
  EXPECT_EQ(card[Box::MonthZJE], "0.00");
  EXPECT_EQ(card[Box::JZ], "1000.00");
  EXPECT_DOUBLE_EQ(card.lastMonthValue, 0);
  EXPECT_DOUBLE_EQ(CardFigures::Offset(card), 23000);

  // Past its life at the start, a figure above cost less residual is the card's all the same.
  Card past = Typed(QStringLiteral("24000.00"), QStringLiteral("5.0000"), QStringLiteral("120"), QStringLiteral("120"));
  past.basis = CardFigures::Basis::OwnFigure;
  past = Recalculated(past, Box::LJZJ, QStringLiteral("23040.00"));
  EXPECT_EQ(past[Box::MonthZJE], "0.00");
  EXPECT_EQ(past[Box::JZ], "960.00");
  EXPECT_EQ(CardFigures::AccumulatedCents(2400000, 120000, 0, 2304000, 120, 120), 2304000);

  card = Recalculated(card, Box::LJZJ, QStringLiteral("2500.00"));
  const Card opened = CardFigures::OpenStored(card, true);
  EXPECT_EQ(opened.basis, CardFigures::Basis::OwnFigure);
  EXPECT_EQ(opened.text, card.text);
}

// A press past its life at the start: cost 10,000.00, 5 % (residual 500.00), 120 months, all 120
// used before the start, so the straight line says 9,500.00; the old books say 9,000.00. By hand:
// no month is left to charge the 500.00, so the figure stands: net value 1,000.00, nothing a
// month, nothing for the life's last month (it came before the figure), the offset 9,000.00. On
// file after the start it stays 9,000.00 at the 120 months of its life and beyond, and the next
// year opens with it. A figure that does not stand (typed with months left) still ends at cost
// less residual: 2,500.00 typed after 11 of 120 months of a 24,000.00 cost, 186.24 a month and the
// offset 451.36 of the typed lathe, end at 22,800.00.
TEST(CardFiguresOwnFigure, AFigureTypedPastTheLifeStands) {
  Card card = Typed(QStringLiteral("10000.00"), QStringLiteral("5.0000"), QStringLiteral("120"), QStringLiteral("120"));
  ASSERT_EQ(card[Box::LJZJ], "9500.00");
  card.basis = CardFigures::Basis::OwnFigure;
  card = Recalculated(card, Box::LJZJ, QStringLiteral("9000.00"));
  EXPECT_EQ(card[Box::LJZJ], "9000.00");
  EXPECT_EQ(card[Box::JZ], "1000.00");
  EXPECT_EQ(card[Box::MonthZJE], "0.00");
  EXPECT_DOUBLE_EQ(card.lastMonthValue, 0);
  EXPECT_DOUBLE_EQ(CardFigures::Offset(card), 9000);
  EXPECT_TRUE(CardFigures::Stands(card));
  EXPECT_EQ(CardFigures::OpenStored(card, true).text, card.text);

  Card stored = CardFigures::NewCard();
  stored.basis = CardFigures::Basis::Stored;
  stored.offset = 9000;
  stored.stands = true;
  stored[Box::RZYZ] = QStringLiteral("10000.00");
  stored[Box::YJJCZL] = QStringLiteral("5.0000");
  stored[Box::UseMonth] = QStringLiteral("120");
  for (const char* used : {"120", "121"}) {
    stored[Box::UsedMonth] = QString::fromLatin1(used);
    const Card shown = CardFigures::RecalculateAll(stored);
    EXPECT_EQ(shown[Box::LJZJ], "9000.00") << used;
    EXPECT_EQ(shown[Box::JZ], "1000.00") << used;
    const Card nextYear = CardFigures::AtSetStart(shown, 120, true);
    EXPECT_EQ(nextYear[Box::LJZJAmountNC], "9000.00") << used;
    EXPECT_EQ(nextYear[Box::LJZJAmountQC], "9000.00") << used;
  }
  EXPECT_EQ(CardFigures::AccumulatedCents(1000000, 50000, 0, 900000, 120, 120, true), 900000);
  EXPECT_EQ(CardFigures::AccumulatedCents(2400000, 120000, 18624, 45136, 120, 120, false), 2280000);
}

// The small asset: cost 50.00, 5 %, 120 months: 0.3958 a month shown as 0.40, residual 2.50, so
// 118 months take 47.20 and leave 0.30 above the residual. By hand: month 119 takes 0.30 and
// month 120 nothing; the card never shows less than its residual nor a negative last month.
TEST(CardFiguresSmallAsset, NoMonthTakesMoreThanIsLeftAboveTheResidual) {
  const struct {
    const char* used;
    const char* accumulated;
    const char* net;
    const char* finalText;
    FinalMonth shown;
  } cases[] = {{"118", "47.20", "2.80", "0.00", FinalMonth::Hidden},
               {"119", "47.50", "2.50", "0.00", FinalMonth::Amount},
               {"120", "47.50", "2.50", "0.00", FinalMonth::Zero}};
  for (const auto& c : cases) {
    const Card card = Typed(QStringLiteral("50.00"), QStringLiteral("5.0000"), QStringLiteral("120"), QString::fromLatin1(c.used));
    EXPECT_EQ(card[Box::MonthZJE], "0.40") << c.used;
    EXPECT_EQ(card[Box::LJZJ], QString::fromLatin1(c.accumulated)) << c.used;
    EXPECT_EQ(card[Box::JZ], QString::fromLatin1(c.net)) << c.used;
    EXPECT_EQ(card[Box::LastMonthZJE], QString::fromLatin1(c.finalText)) << c.used;
    EXPECT_DOUBLE_EQ(card.lastMonthValue, 0) << c.used;
    EXPECT_EQ(card.finalMonth, c.shown) << c.used;
  }
}

TEST(CardFiguresSmallAsset, AccumulatedAfterAnyMonthOfTheLife) {
  const struct {
    qint64 cost, residual, monthly, offset;
    int life, months;
    qint64 expected;
  } cases[] = {
      {5000, 250, 40, 0, 120, 118, 4720},          // the straight line
      {5000, 250, 40, 0, 120, 119, 4750},          // stops at cost less residual
      {5000, 250, 40, 0, 120, 200, 4750},          // and stays there
      {2400000, 120000, 18624, 45136, 120, 11, 250000},  // the typed 2,500.00 at the start
      {2400000, 120000, 18624, 45136, 120, 119, 2261392},
      {2400000, 120000, 18624, 45136, 120, 120, 2280000},  // the last month takes the rest
      {2400000, 120000, 0, 2300000, 120, 120, 2300000},    // a figure above it stays
      {100000, 5000, 31667, 0, 0, 5, 95000},       // a life not known: no last month, still capped
      {100000, 5000, 31667, -1000, 3, 0, 0},       // never below 0
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CardFigures::AccumulatedCents(c.cost, c.residual, c.monthly, c.offset, c.life, c.months), c.expected)
        << c.months;
  }
}

}  // namespace
