#pragma once

#include <QDate>
#include <map>
#include <optional>

#include "assets/CardFigures.h"
#include "assets/Depreciation.h"
#include "assets/GLInfo.h"

// A card's year-start figures (cost and accumulated depreciation at the start of the year, this
// year's additions and removals, at the opening) as the books carry them in the open year. The
// card window's opening page, the opening sheet's asset list (and its export) and the card sums
// of the 1501 and 1502 rows all ask CardFigures::AtYearStart, over the card as worked out here from
// what it stores and what the depreciation runs have charged it. Once the set has started, the
// stored year-start columns are what the card was last saved with: a card carried into a second
// year still holds the first year's.
namespace ModGLInfo {

// What of the open set a card's figures depend on.
struct SetFacts {
  bool started = false;
  QDate setStart;        // the open year's start date (today when it cannot be read)
  int currentRange = 1;  // the lowest open period, 12 once all are closed
  int openRange = 1;     // the lowest open period, 13 once all are closed
  QDate periodStart;     // the first day of the current period once started, else the start date
};
SetFacts ReadSetFacts();
// The same for a caller that judges a write on them: nothing when whether the set has started or
// its periods could not be read (the failure has been shown), which tells nothing of either.
std::optional<SetFacts> ReadSetFactsChecked();

// Where the depreciation runs have brought every card of the open year, by code: before its
// current period (after its last, once the year is closed), and as the year began.
struct Bookings {
  std::map<QString, ModDepreciation::Booked> now;
  std::map<QString, ModDepreciation::Booked> atStart;
};
std::optional<Bookings> ReadBookings(const SetFacts& set);
// The card's entry of a map of ReadBookings; nothing where it has none.
std::optional<ModDepreciation::Booked> BookedOf(const std::map<QString, ModDepreciation::Booked>& booked,
                                                const QString& id);

// Whether the depreciation runs have charged a card on file with its stored amounts: the set has
// started and the card entered the books in another period than the current one, or on no valid
// date. Such a card keeps what it was booked with.
bool ChargedByRuns(const SetFacts& set, const QDate& inDate);

// A card on file as its figures follow from what it stores: charged by the runs, where they have
// brought it (`booked`: its months depreciated and accumulated depreciation), on its stored
// monthly amount and offset; else, with `usedMonths` months depreciated, on its stored accumulated
// depreciation where the user typed it, on the straight line where not.
CardFigures::Card FiguresOnFile(const ClsGLInfo& card, bool charged, int usedMonths,
                                const std::optional<ModDepreciation::Booked>& booked);
// The same, a card the runs charge taken where they have brought it before the open year's
// current period, as the card window shows it; nothing when that cannot be read.
std::optional<CardFigures::Card> FiguresOnFile(const ClsGLInfo& card, bool charged, int usedMonths);

// Where the accumulated depreciation of the figures comes from, as the card stores it: the user's
// figure or the program's by their basis; on the Stored basis (a card the runs charge, no longer
// changed) as it was stored, `stored`.
ClsGLInfo::Typed TypedOf(const CardFigures::Card& figures, ClsGLInfo::Typed stored);

// The figures of the card's boxes into `card`, to the cent, as a card is stored: every figure, or
// the eight year-start ones alone.
void TakeFigures(ClsGLInfo& card, const CardFigures::Card& figures);
void TakeYearStartFigures(ClsGLInfo& card, const CardFigures::Card& figures);

// The card's figures (`figures`, worked out from what `card` stores, in-date `inDate`) with the
// year-start boxes as the books carry them: CardFigures::AtYearStart's, at `atStart` (where the
// runs had brought the card as the year began, ReadBookings) for a card they charge. The card
// window and the sheet ask it.
CardFigures::Card YearStartFigures(const CardFigures::Card& figures, const ClsGLInfo& card, const SetFacts& set,
                                   const QDate& inDate, const std::optional<ModDepreciation::Booked>& atStart);

// The card with its eight year-start figures as YearStartFigures gives them: as saved while
// the set has not started; once it has, where the card stood at the open year's start.
ClsGLInfo AtYearStart(const ClsGLInfo& card, const SetFacts& set, const Bookings& bookings);
// The same, reading where the runs have brought the cards; nothing when that cannot be read.
std::optional<ClsGLInfo> AtYearStart(const ClsGLInfo& card, const SetFacts& set);

// The day a card was disposed of; nothing while it is in use (or its date cannot be read).
std::optional<QDate> DisposedOn(const ClsGLInfo& card);
// Whether the card had left the books before `day`: disposed of on an earlier day.
bool OffTheBooksAt(const ClsGLInfo& card, const QDate& day);

// The cards given, each at the open year's start: copies, the cards themselves untouched. A card
// disposed of in an earlier year is in none of the year's books and is left out. Nothing when where
// the runs have brought them cannot be read.
std::optional<CardList> AtYearStart(const CardList& cards, const SetFacts& set);

// Every card of the register (GetGLInfoColl's order) at the open year's start; nothing when the
// register cannot be read.
std::optional<CardList> CardsAtYearStart();

// A card holding sums over the cards given: with an asset prefix, the four cost amounts of the
// cards whose asset account begins with it (compared as written, letter case and all); else, with
// a depreciation prefix, the four accumulated depreciation amounts of the cards whose depreciation
// account begins with it. Both empty: zeros.
ClsGLInfo SumsOf(const CardList& cards, const QString& assetPrefix, const QString& depreciationPrefix);

}  // namespace ModGLInfo
