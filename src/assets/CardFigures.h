#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

// The figures of an asset card: monthly straight-line depreciation over the life in months, every
// month but the last taking the rounded monthly amount and the last one what remains down to the
// residual value. Each figure is worked out from the rounded texts the card shows, as the user
// sees them, so what is stored adds up to the cent.
//
// An asset brought in from the old books carries their accumulated depreciation, typed on its
// card: that figure is the card's own, its net value is cost less it, and the months left of the
// life share what remains down to the residual (the monthly amount is what remains over the months
// left, the final month takes the rest). After n months of its life a card has depreciated
// n × the monthly amount + its offset (0 on the plain straight line), never more than cost less
// residual and never less than before; the life's last month takes what is left. The depreciation
// run and report work out the same figures in SQL (ModDepreciation::Sql).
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

// What the accumulated depreciation stands on.
enum class Basis {
  StraightLine,  // the months depreciated times the monthly amount, worked out from the category
  OwnFigure,     // the accumulated depreciation box at the months depreciated is the figure the
                 // user typed (now, or on a card being prepared that was stored with it); the rest
                 // follows from it
  Stored,        // a card on file that is no longer changed: its monthly amount and offset as stored,
                 // its accumulated depreciation what the runs have charged it where that is known
};

// Where the final-month amount stands: hidden, shown in the last month of the life, or shown as
// "0.00" once the asset is fully depreciated.
enum class FinalMonth { Hidden, Amount, Zero };

struct Card {
  std::array<QString, kBoxCount> text;  // what each box shows
  double lastMonthValue = 0;            // the final-month amount the card stores
  FinalMonth finalMonth = FinalMonth::Hidden;
  Basis basis = Basis::StraightLine;
  double offset = 0;    // the stored offset, read on the Stored basis only
  bool stands = false;  // the stored figure stands (Stands), read on the Stored basis only
  // What the depreciation runs have charged the card in all, in cents, read on the Stored basis
  // only: its accumulated depreciation at the months depreciated, whatever its schedule says.
  std::optional<qint64> booked;

  QString& operator[](Box box) { return text[static_cast<size_t>(box)]; }
  const QString& operator[](Box box) const { return text[static_cast<size_t>(box)]; }
};

// A new card's boxes: amounts "0.00", rates "0.0000", months "0".
Card NewCard();

// Amounts "#0.#0" and rates "#0.#000", halves away from zero, no thousands separators.
QString Money(double value);
QString Rate(double value);
// A box's trimmed text as a number, thousands separators allowed where they stand as ones; nothing
// for an empty text or one that is not a number.
std::optional<double> Number(const QString& text);

// The card after `changed` took its new text: every figure that follows from it worked out again,
// and from those the figures that follow from them. A figure whose inputs are empty, not numbers,
// or a life of 0 where it divides by the life keeps its text.
Card Recalculate(Card card, Box changed);
// Every figure worked out from the typed ones (a card as it opens).
Card RecalculateAll(Card card);
// A card on file opened to be changed, its accumulated depreciation box holding the stored figure:
// every figure worked out, on the figure as the card's own when the user typed it (it stays
// through every change of cost, life or in-date, whatever it is), else on the straight line, so
// that such a change moves it as on a new card.
Card OpenStored(Card card, bool typed);

// Whether the card's own figure stands for good: typed with no month of the life left after it
// (OwnFigure), or stored so (Stored). Nothing is left to share, and the life's last month, which
// came before the figure, takes nothing: the figure is the card's accumulated depreciation after
// any month.
bool Stands(const Card& card);

// The card's offset as it is to be stored: the accumulated depreciation beyond the months' worth
// (OwnFigure: the box less the months depreciated times the monthly amount; Stored: as stored;
// StraightLine: 0). 0 while a box it needs is empty or not a number.
double Offset(const Card& card);

// The accumulated depreciation after `months` months of the life, in cents: `months` × monthly +
// offset within 0 and cost less residual (or the offset, where that is more), and cost less
// residual from the life's last month on, unless the figure `stands` (Stands). A life of 0 is not
// known yet: no month is its last.
qint64 AccumulatedCents(qint64 cost, qint64 residual, qint64 monthly, qint64 offset, int life, int months,
                        bool stands = false);

// The card with the figures of its opening page (cost and accumulated depreciation at the start of
// the year, this year's additions and removals, at the opening) as they stood when the set started:
// `usedMonths` the months depreciated by then and, on the Stored basis, `booked` what the runs had
// charged it by then (in cents; none: its schedule). A set that starts in January had nothing
// added or removed earlier in its year; figures typed for the year a card was first entered belong
// to that year, and a later year shows none.
Card AtSetStart(const Card& card, int usedMonths, bool januaryStart, std::optional<qint64> booked = std::nullopt);

// Whether a card's year-start figures are where it stood at the set's start (AtSetStart) rather
// than its own: once the set has started, for a card on file. Before the start the opening page
// holds the card's own figures, which its save stores.
bool StandsAtSetStart(bool started, bool onFile);

// The card with its year-start figures as the books carry them, the one rule every reader of them
// asks: where StandsAtSetStart, the figures at `setStart` (the open year's start date) of an asset
// that entered the books on `inDate` with a life of `life` months; else the card as it is. In the
// second year a card opens at what it had depreciated by the end of the first, whatever its stored
// year-start columns still say of the first.
Card AtYearStart(const Card& card, bool started, bool onFile, const QDate& setStart, const QDate& inDate, int life);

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
