#pragma once

#include <QDate>
#include <optional>

#include "assets/CardFigures.h"
#include "assets/GLInfo.h"

// A card's year-start figures (cost and accumulated depreciation at the start of the year, this
// year's additions and removals, at the opening) as the books carry them in the open year. The
// card window's opening page, the opening sheet's asset list (and its export) and the card sums
// of the 1501 and 1502 rows all ask CardFigures::AtYearStart, over the card as worked out here from
// what it stores. Once the set has started, the stored year-start columns are what the card was
// last saved with: a card carried into a second year still holds the first year's.
namespace ModGLInfo {

// What of the open set a card's figures depend on.
struct SetFacts {
  bool started = false;
  QDate setStart;        // the open year's start date (today when it cannot be read)
  int currentRange = 1;  // the lowest open period, 12 once all are closed
  QDate periodStart;     // the first day of the current period once started, else the start date
};
SetFacts ReadSetFacts();

// Whether the depreciation runs have charged a card on file with its stored amounts: the set has
// started and the card entered the books in another period than the current one, or on no valid
// date. Such a card keeps what it was booked with.
bool ChargedByRuns(const SetFacts& set, const QDate& inDate);

// A card on file as its figures follow from what it stores, with `usedMonths` months depreciated:
// charged by the runs, on its stored monthly amount and offset (a figure that stands staying as
// it is); else on its stored accumulated depreciation where the user typed it, on the straight
// line where not.
CardFigures::Card FiguresOnFile(const ClsGLInfo& card, bool charged, int usedMonths);

// Where the accumulated depreciation of the figures comes from, as the card stores it: the user's
// figure or the program's by their basis; on the Stored basis (a card the runs charge, no longer
// changed) as it was stored, `stored`.
ClsGLInfo::Typed TypedOf(const CardFigures::Card& figures, ClsGLInfo::Typed stored);

// The card's figures (`figures`, worked out from what `card` stores, in-date `inDate`) with the
// year-start boxes as the books carry them: CardFigures::AtYearStart's, or, for a card disposed of
// in an earlier year, where its last month's charge left it. The card window and the sheet ask it.
CardFigures::Card YearStartFigures(const CardFigures::Card& figures, const ClsGLInfo& card, const SetFacts& set,
                                   const QDate& inDate);

// The card with its eight year-start figures as YearStartFigures gives them: as saved while
// the set has not started; once it has, where the card stood at the open year's start.
ClsGLInfo AtYearStart(const ClsGLInfo& card, const SetFacts& set);

// The day a card was disposed of; nothing while it is in use (or its date cannot be read).
std::optional<QDate> DisposedOn(const ClsGLInfo& card);
// Whether the card had left the books before `day`: disposed of on an earlier day.
bool OffTheBooksAt(const ClsGLInfo& card, const QDate& day);

// The cards given, each at the open year's start: copies, the cards themselves untouched. A card
// disposed of in an earlier year is in none of the year's books and is left out.
CardList AtYearStart(const CardList& cards, const SetFacts& set);

// Every card of the register (GetGLInfoColl's order) at the open year's start; nothing when the
// register cannot be read.
std::optional<CardList> CardsAtYearStart();

// A card holding sums over the cards given: with an asset prefix, the four cost amounts of the
// cards whose asset account begins with it (compared as written, letter case and all); else, with
// a depreciation prefix, the four accumulated depreciation amounts of the cards whose depreciation
// account begins with it. Both empty: zeros.
ClsGLInfo SumsOf(const CardList& cards, const QString& assetPrefix, const QString& depreciationPrefix);

}  // namespace ModGLInfo
