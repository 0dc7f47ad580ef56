/*
 * Works out the boxes of an asset card from one another, as a small network of rules over the
 * displayed texts. A change enters through Recalculate or RecalculateAll; Propagate queues the
 * changed boxes, Followers names the rules each one sets off, and a rule that moves its box queues
 * that box in turn. The rules read the texts back through Number, so each builds on the rounded
 * figure shown. The card's basis decides which rules leave their box alone, and must be set before
 * the network runs. Cards are taken and returned as copies, and the year-start functions run the
 * same network again for an earlier count of months.
 */
#include "assets/CardFigures.h"

#include <algorithm>
#include <deque>
#include <initializer_list>
#include <vector>

#include "data/Amount.h"
#include "data/FigureText.h"
#include "data/VbFormat.h"

namespace CardFigures {

namespace {

using Calc = std::optional<QString> (*)(const Card&);

std::optional<double> In(const Card& card, Box box) { return Number(card[box]); }

// The life where a figure divides by it: a number other than 0.
std::optional<double> Life(const Card& card) {
  const std::optional<double> life = In(card, Box::UseMonth);
  if (!life || *life == 0) return std::nullopt;
  return life;
}

// The ledger's own test of the last month: the two month texts read alike.
bool FullyUsed(const Card& card) { return card[Box::UsedMonth].trimmed() == card[Box::UseMonth].trimmed(); }

// A residual rate of 5 over 60 months gives 0.95 / 60 × 100, shown as 1.5833.
std::optional<QString> StraightMonthlyRate(const Card& card) {
  const auto rate = In(card, Box::YJJCZL);
  const auto life = Life(card);
  if (!rate || !life) return std::nullopt;
  return Rate((1 - *rate / 100) / *life * 100);
}

std::optional<QString> StraightMonthly(const Card& card) {
  const auto rate = In(card, Box::YJJCZL);
  const auto life = Life(card);
  const auto cost = In(card, Box::RZYZ);
  if (!rate || !life || !cost) return std::nullopt;
  // The unrounded quotient is used, not the monthly rate box: at a cost of 1000000 it gives
  // 15833.33, where the shown rate of 1.5833 percent would give 15833.00.
  return Money((1 - *rate / 100) / *life * *cost);
}

std::optional<QString> Residual(const Card& card) {
  const auto cost = In(card, Box::RZYZ);
  const auto rate = In(card, Box::YJJCZL);
  if (!cost || !rate) return std::nullopt;
  return Money(*rate / 100 * *cost);
}

// What the card's own figure leaves to the months after it: what remains down to the residual,
// in cents, and the months left (none left: nothing to share, over one month). Nothing on another
// basis, while a box it needs is not a number, or, with months left, when the figure is the months'
// worth at the straight-line amount: the months after it go on at that amount.
struct Remainder {
  qint64 cents;
  int months;
};
std::optional<Remainder> OwnRemainder(const Card& card) {
  if (card.basis != Basis::OwnFigure) return std::nullopt;
  const auto straight = StraightMonthly(card);
  const auto residual = Residual(card);
  const auto own = In(card, Box::LJZJ);
  const auto used = In(card, Box::UsedMonth);
  const auto life = Life(card);
  const auto cost = In(card, Box::RZYZ);
  if (!straight || !residual || !own || !used || !life || !cost) return std::nullopt;
  const int left = static_cast<int>(*life) - static_cast<int>(*used);
  // One month stands in as the divisor, so callers never divide by 0 and get a monthly amount of
  // 0.00.
  if (left <= 0) return Remainder{0, 1};
  const qint64 figure = Amount::Cents(*own);
  // Sharing out here would spread the rounding leftover over the remaining months. With cost
  // 10000.00, rate 5 and life 60, the amount is 158.33; after 59 months, 9341.47, sharing would
  // turn it into 158.53.
  if (figure == static_cast<qint64>(*used) * Amount::Cents(*Number(*straight))) return std::nullopt;
  // A figure already beyond cost less residual leaves 0 to share, not a negative amount.
  return Remainder{std::max<qint64>(0, Amount::Cents(*cost) - Amount::Cents(*Number(*residual)) - figure), left};
}

std::optional<QString> MonthlyRate(const Card& card) {
  // Returning nothing keeps the text in the box, so a stored card shows the monthly rate it was
  // saved with; Monthly does the same for the amount.
  if (card.basis == Basis::Stored) return std::nullopt;
  const auto cost = In(card, Box::RZYZ);
  // The rate is a share of the cost, so a cost of 0 falls through to the straight-line rate, which
  // does not divide by it.
  if (const auto rest = OwnRemainder(card); rest && cost && *cost != 0) {
    return Rate(Amount::FromCents(rest->cents) / rest->months / *cost * 100);
  }
  return StraightMonthlyRate(card);
}

std::optional<QString> Monthly(const Card& card) {
  if (card.basis == Basis::Stored) return std::nullopt;
  if (const auto rest = OwnRemainder(card)) return Money(Amount::FromCents(rest->cents) / rest->months);
  return StraightMonthly(card);
}

// The accumulated depreciation after `months` months, in cents, from the card's boxes.
std::optional<qint64> AccumulatedAfter(const Card& card, double months) {
  const auto cost = In(card, Box::RZYZ);
  const auto residual = In(card, Box::YJJCZ);
  const auto monthly = In(card, Box::MonthZJE);
  if (!cost || !residual || !monthly) return std::nullopt;
  // Offset answers 0 when either box is unreadable; without this test an own figure that is still
  // empty would be worked out as if it were a plain straight line.
  if (card.basis == Basis::OwnFigure && (!In(card, Box::LJZJ) || !In(card, Box::UsedMonth))) return std::nullopt;
  const int life = static_cast<int>(In(card, Box::UseMonth).value_or(0));
  return AccumulatedCents(Amount::Cents(*cost), Amount::Cents(*residual), Amount::Cents(*monthly),
                          Amount::Cents(Offset(card)), life, static_cast<int>(months), Stands(card));
}

// The card's own figure stands as it is, and so does what the runs have charged; otherwise the
// months depreciated give it.
std::optional<QString> Accumulated(const Card& card) {
  if (card.basis == Basis::OwnFigure) return std::nullopt;
  if (card.basis == Basis::Stored && card.booked) return Money(Amount::FromCents(*card.booked));
  const auto used = In(card, Box::UsedMonth);
  if (!used) return std::nullopt;
  const std::optional<qint64> cents = AccumulatedAfter(card, *used);
  if (!cents) return std::nullopt;
  return Money(Amount::FromCents(*cents));
}

std::optional<QString> Net(const Card& card) {
  const auto cost = In(card, Box::RZYZ);
  const auto accumulated = In(card, Box::LJZJ);
  if (!cost || !accumulated) return std::nullopt;
  return Money(*cost - *accumulated);
}

std::optional<QString> CostAtYearStart(const Card& card) {
  const auto cost = In(card, Box::RZYZ);
  const auto cut = In(card, Box::GDZCAmountCut);
  const auto add = In(card, Box::GDZCAmountAdd);
  if (!cost || !cut || !add) return std::nullopt;
  // The year's movements are undone: a cost of 12000.00 with 3000.00 added and 1000.00 removed
  // stood at 10000.00.
  return Money(*cost + *cut - *add);
}

std::optional<QString> CostAtOpening(const Card& card) {
  const auto cost = In(card, Box::RZYZ);
  if (!cost) return std::nullopt;
  return Money(*cost);
}

std::optional<QString> DepreciationAtYearStart(const Card& card) {
  const auto acc = In(card, Box::LJZJ);
  const auto cut = In(card, Box::LJZJAmountCut);
  const auto add = In(card, Box::LJZJAmountAdd);
  if (!acc || !cut || !add) return std::nullopt;
  return Money(*acc + *cut - *add);
}

std::optional<QString> DepreciationAtOpening(const Card& card) {
  const auto acc = In(card, Box::LJZJ);
  if (!acc) return std::nullopt;
  return Money(*acc);
}

// A rule works out one box from the card. A calculation that returns nothing leaves the box as it
// is and sets off nothing further.
struct Rule {
  Box writes;
  Calc calc;  // nullptr: the final month, which also moves the stored value and the box's place
};

constexpr Rule kMonthlyRate{Box::MonthZJL, &MonthlyRate};
constexpr Rule kMonthly{Box::MonthZJE, &Monthly};
constexpr Rule kResidual{Box::YJJCZ, &Residual};
constexpr Rule kFinal{Box::LastMonthZJE, nullptr};
constexpr Rule kAccumulated{Box::LJZJ, &Accumulated};
constexpr Rule kNet{Box::JZ, &Net};
constexpr Rule kCostNC{Box::GDZCAmountNC, &CostAtYearStart};
constexpr Rule kCostQC{Box::GDZCAmountQC, &CostAtOpening};
constexpr Rule kDepNC{Box::LJZJAmountNC, &DepreciationAtYearStart};
constexpr Rule kDepQC{Box::LJZJAmountQC, &DepreciationAtOpening};

// What each box's change works out again, in the ledger's order.
std::vector<Rule> Followers(Box box) {
  switch (box) {
    // The rules of a list run in order on the same card, so the monthly amount comes before the
    // figures built on it. The residual comes after the final month and the accumulated figure,
    // which first use the old one; once it moves, its own followers work both out again.
    case Box::RZYZ: return {kMonthlyRate, kMonthly, kFinal, kAccumulated, kNet, kResidual, kCostNC, kCostQC};
    case Box::YJJCZL: return {kMonthlyRate, kResidual, kMonthly};
    case Box::UseMonth: return {kMonthlyRate, kMonthly, kFinal, kAccumulated};
    // On the card's own figure, the months depreciated and the figure share out what remains.
    case Box::UsedMonth: return {kMonthlyRate, kMonthly, kAccumulated, kFinal, kNet};
    case Box::MonthZJE: return {kAccumulated, kFinal, kNet};
    case Box::YJJCZ: return {kFinal, kAccumulated};
    case Box::LastMonthZJE: return {kAccumulated, kNet};
    case Box::JZ: return {kResidual};
    case Box::LJZJ: return {kMonthlyRate, kMonthly, kFinal, kNet, kDepNC, kDepQC};
    case Box::GDZCAmountAdd:
    case Box::GDZCAmountCut: return {kCostNC};
    case Box::LJZJAmountAdd:
    case Box::LJZJAmountCut: return {kDepNC};
    default: return {};
  }
}

// The final month: the amount, the value the card stores, and where the box stands. True when
// any of the three moved.
bool RunFinalMonth(Card& card) {
  const auto cost = In(card, Box::RZYZ);
  const auto life = Life(card);
  const auto residual = In(card, Box::YJJCZ);
  if (!cost || !life || !residual) return false;
  // What the life's last month takes: what the depreciation grows by in it, never below 0.
  const std::optional<qint64> before = AccumulatedAfter(card, *life - 1);
  const std::optional<qint64> after = AccumulatedAfter(card, *life);
  if (!before || !after) return false;
  const Card prior = card;
  const qint64 left = std::max<qint64>(0, *after - *before);
  const QString amount = Money(Amount::FromCents(left));
  card[Box::LastMonthZJE] = amount;
  // The stored value is taken before the box may be set to zero below, so a fully depreciated card
  // still stores its real final amount.
  card.lastMonthValue = *Number(amount);
  const auto used = In(card, Box::UsedMonth);
  if (used && Amount::Equal(*life - *used, 1, 4)) {
    card.finalMonth = FinalMonth::Amount;
  } else if (FullyUsed(card)) {
    // FullyUsed compares texts, so "60" and "60.00" do not match and the box would be hidden
    // instead of showing zero.
    card[Box::LastMonthZJE] = Money(0);
    card.finalMonth = FinalMonth::Zero;
  } else {
    card.finalMonth = FinalMonth::Hidden;
  }
  return card[Box::LastMonthZJE] != prior[Box::LastMonthZJE] || card.lastMonthValue != prior.lastMonthValue ||
         card.finalMonth != prior.finalMonth;
}

Card Propagate(Card card, std::initializer_list<Box> changed, bool runFinal) {
  std::deque<Box> pending(changed);
  if (runFinal && RunFinalMonth(card)) pending.push_back(Box::LastMonthZJE);
  // Every figure settles after a few rounds; the bound only guards against a rule that would not.
  for (int steps = 0; !pending.empty() && steps < 200; ++steps) {
    const Box box = pending.front();
    pending.pop_front();
    for (const Rule& rule : Followers(box)) {
      bool moved = false;
      if (!rule.calc) {
        moved = RunFinalMonth(card);
      } else if (const std::optional<QString> text = rule.calc(card); text && *text != card[rule.writes]) {
        card[rule.writes] = *text;
        moved = true;
      }
      if (moved) pending.push_back(rule.writes);
    }
  }
  return card;
}

// December 2008 is 24108 and March 2009 is 24111, so a plain difference counts 3 months across the
// year end.
int MonthIndex(const QDate& date) { return date.year() * 12 + date.month(); }

}  // namespace

qint64 AccumulatedCents(qint64 cost, qint64 residual, qint64 monthly, qint64 offset, int life, int months,
                        bool stands) {
  // An own figure above cost less residual stays: no month takes anything back.
  const qint64 ceiling = std::max(cost - residual, offset);
  // From the last month on the total is the ceiling itself, not the product: 60 × 158.33 is
  // 9499.80, but the card ends at 9500.00.
  if (life > 0 && months >= life && !stands) return std::max<qint64>(ceiling, 0);
  // std::clamp needs an upper bound not below the lower one, so a residual above the cost gives a
  // range of 0 to 0. The months are widened before multiplying so that the product is formed in 64
  // bits.
  return std::clamp<qint64>(static_cast<qint64>(months) * monthly + offset, 0, std::max<qint64>(ceiling, 0));
}

double Offset(const Card& card) {
  switch (card.basis) {
    case Basis::StraightLine: return 0;
    case Basis::Stored: return Amount::Round(card.offset);
    case Basis::OwnFigure: break;
  }
  const auto own = In(card, Box::LJZJ);
  const auto used = In(card, Box::UsedMonth);
  const auto monthly = In(card, Box::MonthZJE);
  if (!own || !used || !monthly) return 0;
  // An own figure of 2400.00 after 10 months at 180.00 gives 600.00. Counting on from there, 60 ×
  // 180.00 + 600.00 is 11400.00, exactly a cost of 12000.00 less its residual of 600.00.
  return Amount::FromCents(Amount::Cents(*own) - static_cast<qint64>(*used) * Amount::Cents(*monthly));
}

Card NewCard() {
  Card card;
  for (QString& text : card.text) text = QStringLiteral("0.00");
  card[Box::YJJCZL] = card[Box::MonthZJL] = QStringLiteral("0.0000");
  card[Box::UseMonth] = card[Box::UsedMonth] = QStringLiteral("0");
  return card;
}

QString Money(double value) {
  const double rounded = Amount::Round(value, 2);
  // A tiny negative such as -0.001 rounds to a negative zero; putting plain 0.0 in its place keeps
  // the minus sign out of the text. Rate does the same.
  return ModFormat::FormatNumber(Amount::IsZero(rounded) ? 0.0 : rounded, QStringLiteral("#0.#0"));
}

QString Rate(double value) {
  const double rounded = Amount::Round(value, 4);
  return ModFormat::FormatNumber(Amount::IsZero(rounded) ? 0.0 : rounded, QStringLiteral("#0.#000"));
}

std::optional<double> Number(const QString& text) {
  const std::optional<QString> plain = FigureText::WithoutSeparators(text);
  if (!plain || plain->isEmpty()) return std::nullopt;
  bool ok = false;
  const double value = plain->toDouble(&ok);
  if (!ok) return std::nullopt;
  return value;
}

Card Recalculate(Card card, Box changed) { return Propagate(std::move(card), {changed}, false); }

Card RecalculateAll(Card card) {
  return Propagate(std::move(card),
                   {Box::YJJCZL, Box::UseMonth, Box::RZYZ, Box::UsedMonth, Box::LJZJ, Box::GDZCAmountAdd,
                    Box::LJZJAmountAdd},
                   true);
}

Card OpenStored(Card card, bool typed) {
  // The basis comes first because it decides whether the figure in the accumulated box is kept or
  // worked out anew.
  card.basis = typed ? Basis::OwnFigure : Basis::StraightLine;
  return RecalculateAll(std::move(card));
}

bool Stands(const Card& card) {
  switch (card.basis) {
    case Basis::StraightLine: return false;
    case Basis::Stored: return card.stands;
    case Basis::OwnFigure: break;
  }
  const auto used = In(card, Box::UsedMonth);
  const auto life = Life(card);
  // Reaching the last month is enough: 60 months used of a life of 60 stands, 59 does not. An
  // unknown life never does.
  return used && life && *life > 0 && *used >= *life;
}

int MonthsBetween(const QDate& from, const QDate& to) { return MonthIndex(to) - MonthIndex(from); }

Card AtSetStart(const Card& card, int usedMonths, bool januaryStart, std::optional<qint64> booked) {
  constexpr Box kYear[] = {Box::GDZCAmountAdd, Box::GDZCAmountCut, Box::LJZJAmountAdd, Box::LJZJAmountCut};
  Card start = card;
  // This replaces whatever charge the card carried, and must precede the recalculation: on the
  // Stored basis today's charges would otherwise appear as the figure at the start.
  start.booked = booked;
  start[Box::UsedMonth] = QString::number(usedMonths);
  if (januaryStart) {
    // With the year's movements at zero before the recalculation, the year-start figures come out
    // equal to the opening ones.
    for (const Box box : kYear) start[box] = Money(0);
  }
  start = RecalculateAll(start);
  // Only the opening page's boxes are taken over; the months depreciated, net value and monthly
  // amount of the returned card stay as they were passed in.
  Card shown = card;
  for (const Box box : {Box::GDZCAmountNC, Box::GDZCAmountAdd, Box::GDZCAmountCut, Box::GDZCAmountQC, Box::LJZJAmountNC,
                        Box::LJZJAmountAdd, Box::LJZJAmountCut, Box::LJZJAmountQC}) {
    shown[box] = start[box];
  }
  return shown;
}

bool StandsAtSetStart(bool started, bool onFile) { return started && onFile; }

Card AtYearStart(const Card& card, bool started, bool onFile, const QDate& setStart, const QDate& inDate, int life) {
  if (!StandsAtSetStart(started, onFile)) return card;
  // No charged amount is handed on, so a stored card's figure at the start comes from its
  // schedule.
  return AtSetStart(card, UsedMonths(setStart, inDate, life), setStart.month() == 1);
}

int UsedMonths(const QDate& periodStart, const QDate& inDate, int life) {
  // The month of entry itself is not depreciated: an asset entered on 2009-03-15 has 0 months used
  // at 2009-04-01 and 1 at 2009-05-01.
  const int used = std::max(0, MonthsBetween(inDate, periodStart) - 1);
  return life > 0 ? std::min(used, life) : used;
}

std::optional<QDate> EndDate(const QDate& inDate, const QString& lifeText) {
  const std::optional<double> life = Number(lifeText);
  // A life with a fraction, such as 12.5, has no last month and gives nothing.
  if (!life || !inDate.isValid() || *life != static_cast<int>(*life)) return std::nullopt;
  // Counting from the first of the month keeps the day of entry out of the result: 2009-03-15 with
  // 60 months leads to 2014-03-01, and so to 2014-03-31. That fits UsedMonths, where April 2009 is
  // the first month depreciated.
  const QDate first = QDate(inDate.year(), inDate.month(), 1).addMonths(static_cast<int>(*life));
  return QDate(first.year(), first.month(), first.daysInMonth());
}

}  // namespace CardFigures
