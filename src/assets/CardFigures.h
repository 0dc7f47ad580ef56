#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <optional>

// The figures of an asset card: monthly straight-line depreciation over the life in months, every
// month but the last taking the rounded monthly amount and the last one what remains down to the
// residual value. Each figure is worked out from the rounded texts the card shows, as the user
// sees them, so what is stored adds up to the cent.
namespace CardFigures {

// The boxes of the card's figures.
enum class Box {
  RZYZ,           // cost (typed)
  LJZJ,           // accumulated depreciation (typed for a new card, else worked out)
  JZ,             // net value
  YJJCZL,         // residual rate in percent (from the category or the stored card)
  YJJCZ,          // residual value
  UseMonth,       // life in months
  UsedMonth,      // months depreciated
  MonthZJL,       // monthly rate in percent
  MonthZJE,       // monthly amount
  LastMonthZJE,   // final-month amount
  GDZCAmountNC,   // cost at the start of the year
  GDZCAmountAdd,  // cost added this year (typed)
  GDZCAmountCut,  // cost removed this year (typed)
  GDZCAmountQC,   // cost at the opening
  LJZJAmountNC,   // accumulated depreciation at the start of the year
  LJZJAmountAdd,  // (typed)
  LJZJAmountCut,  // (typed)
  LJZJAmountQC,   // accumulated depreciation at the opening
  Count
};
inline constexpr int kBoxCount = static_cast<int>(Box::Count);

// Where the final-month amount stands: hidden, shown in the last month of the life, or shown as
// "0.00" once the asset is fully depreciated.
enum class FinalMonth { Hidden, Amount, Zero };

struct Card {
  std::array<QString, kBoxCount> text;  // what each box shows
  double lastMonthValue = 0;            // the final-month amount the card stores
  FinalMonth finalMonth = FinalMonth::Hidden;

  QString& operator[](Box box) { return text[static_cast<size_t>(box)]; }
  const QString& operator[](Box box) const { return text[static_cast<size_t>(box)]; }
};

// A new card's boxes: amounts "0.00", rates "0.0000", months "0".
Card NewCard();

// Amounts "#0.#0" and rates "#0.#000", halves away from zero, no thousands separators.
QString Money(double value);
QString Rate(double value);
// A box's trimmed text as a number; nothing for an empty text or one that is not a number.
std::optional<double> Number(const QString& text);

// The card after `changed` took its new text: every figure that follows from it worked out again,
// and from those the figures that follow from them. A figure whose inputs are empty, not numbers,
// or a life of 0 where it divides by the life keeps its text.
Card Recalculate(Card card, Box changed);
// Every figure worked out from the typed ones (a card as it opens).
Card RecalculateAll(Card card);

// The card with the figures of its opening page (cost and accumulated depreciation at the start of
// the year, this year's additions and removals, at the opening) as they stood when the set started:
// `usedMonths` the months depreciated by then. A set that starts in January had nothing added or
// removed earlier in its year; figures typed for the year a card was first entered belong to that
// year, and a later year shows none.
Card AtSetStart(const Card& card, int usedMonths, bool januaryStart);

// The months depreciated before `periodStart` for an asset that entered the books on `inDate`:
// the calendar months between them less one, never below 0, and never more than a life given
// (a life of 0 is not known yet).
int UsedMonths(const QDate& periodStart, const QDate& inDate, int life);
// Months from the month of `from` to the month of `to` (the days do not count).
int MonthsBetween(const QDate& from, const QDate& to);
// The end of depreciation: the last day of the month `life` months after the in-date's month.
// Nothing when the life is not a number or the date is not valid.
std::optional<QDate> EndDate(const QDate& inDate, const QString& lifeText);

}  // namespace CardFigures
