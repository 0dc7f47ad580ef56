#include "assets/CardYearStart.h"

#include "accountsets/AccountWrap.h"
#include "data/Amount.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "platform/Clock.h"

namespace ModGLInfo {

using CardFigures::Box;

namespace {

// The facts that follow from the start status: the start date, the periods, the current period's
// first day. False when one of them could not be read (the failure has been shown); what could
// not be read stands in as the screens have always shown it.
bool Complete(SetFacts& set) {
  const ClsAccountWrap& wrap = ModAccountWrap::AccountWrap();
  const std::optional<QString> start = wrap.ReadStartDate();
  const std::optional<int> currentRange = wrap.ReadCurrentRange(true);
  const std::optional<int> openRange = wrap.ReadCurrentRange(false);
  set.setStart = DateText::ParseDate(start.value_or(QString())).value_or(Platform::Today());
  set.currentRange = currentRange.value_or(0);
  set.openRange = openRange.value_or(0);
  set.periodStart = set.setStart;
  // Starts out holding 0, so a set not started, which reads no year, still passes the test at the
  // end: that test asks whether a value is there, not whether it is nonzero.
  std::optional<int> year = 0;
  if (set.started) {
    year = wrap.ReadYear();
    set.periodStart = QDate(year.value_or(0), set.currentRange, 1);
    // An unread year gives year 0, which QDate rejects, so the start date's year takes its place.
    if (!set.periodStart.isValid()) set.periodStart = QDate(set.setStart.year(), set.currentRange, 1);
  }
  return start && currentRange && openRange && year;
}

}  // namespace

SetFacts ReadSetFacts() {
  SetFacts set;
  set.started = ModAccountWrap::AccountWrap().IsStartStatusTrue();
  Complete(set);
  return set;
}

std::optional<SetFacts> ReadSetFactsChecked() {
  const std::optional<bool> started = ModAccountWrap::AccountWrap().ReadStartStatus();
  if (!started) return std::nullopt;
  SetFacts set;
  set.started = *started;
  if (!Complete(set)) return std::nullopt;
  return set;
}

std::optional<Bookings> ReadBookings(const SetFacts& set) {
  // openRange rather than currentRange, because it reaches 13 once all periods are closed, and
  // only "before 13" takes in the run of month 12. With period 5 open, the runs of months 1 to 4
  // count.
  auto now = ModDepreciation::BookedBefore(Database::Connection(), set.started ? set.openRange : 1);
  auto atStart = ModDepreciation::BookedBefore(Database::Connection(), 1);
  if (!now || !atStart) return std::nullopt;
  return Bookings{std::move(*now), std::move(*atStart)};
}

std::optional<ModDepreciation::Booked> BookedOf(const std::map<QString, ModDepreciation::Booked>& booked,
                                                const QString& id) {
  // Having no entry stays distinct from an entry of zero months: callers then fall back on another
  // count of months or another way to the year start.
  const auto found = booked.find(id);
  if (found == booked.end()) return std::nullopt;
  return found->second;
}

bool ChargedByRuns(const SetFacts& set, const QDate& inDate) {
  // With the current period starting on 2024-05-01, a card dated 2024-05-20 is not yet charged,
  // while one dated 2024-04-30 is. The validity test comes first so that no months are counted
  // from an invalid date.
  return set.started && (!inDate.isValid() || CardFigures::MonthsBetween(inDate, set.periodStart) != 0);
}

CardFigures::Card FiguresOnFile(const ClsGLInfo& card, bool charged, int usedMonths,
                                const std::optional<ModDepreciation::Booked>& booked) {
  CardFigures::Card figures = CardFigures::NewCard();
  figures[Box::YJJCZL] = card.YJJCZL;
  figures[Box::UseMonth] = QString::number(card.UseMonth);
  figures[Box::RZYZ] = CardFigures::Money(card.RZYZ);
  figures[Box::GDZCAmountAdd] = CardFigures::Money(card.GDZCAmountAdd);
  figures[Box::GDZCAmountCut] = CardFigures::Money(card.GDZCAmountCut);
  figures[Box::LJZJAmountAdd] = CardFigures::Money(card.LJZJAmountAdd);
  figures[Box::LJZJAmountCut] = CardFigures::Money(card.LJZJAmountCut);
  // The runs' own count of months wins over the calendar's, and a charged card without an entry
  // falls back on the count passed in.
  figures[Box::UsedMonth] = QString::number(charged && booked ? booked->months : usedMonths);
  if (!charged) {
    // Still being prepared: a figure the user typed is kept, the program's is worked out again.
    figures[Box::LJZJ] = CardFigures::Money(card.LJZJ);
    // Yes and Standing both count as typed here; No alone lets the straight line replace the
    // stored figure.
    return CardFigures::OpenStored(figures, card.LJZJTyped != ClsGLInfo::Typed::No);
  }
  // The runs have charged its stored amounts: the card stands where those have brought it.
  figures.basis = CardFigures::Basis::Stored;
  // The basis, offset and booked cents must be in place before RecalculateAll, which derives the
  // remaining boxes from them. The stored accumulated depreciation is not handed over on this
  // path.
  figures.offset = card.LJZJOffset;
  figures.stands = card.LJZJTyped == ClsGLInfo::Typed::Standing;
  if (booked) figures.booked = Amount::Cents(booked->amount);
  figures[Box::MonthZJE] = CardFigures::Money(card.MonthZJE);
  // A blank stored rate leaves the box as NewCard made it.
  if (!card.MonthZJL.trimmed().isEmpty()) figures[Box::MonthZJL] = card.MonthZJL.trimmed();
  return CardFigures::RecalculateAll(figures);
}

std::optional<CardFigures::Card> FiguresOnFile(const ClsGLInfo& card, bool charged, int usedMonths) {
  // A card not charged needs no bookings, so this path reads nothing from the database and cannot
  // fail.
  if (!charged) return FiguresOnFile(card, false, usedMonths, std::nullopt);
  const auto booked = ModDepreciation::BookedBefore(Database::Connection(), ReadSetFacts().openRange);
  if (!booked) return std::nullopt;
  return FiguresOnFile(card, true, usedMonths, BookedOf(*booked, card.GDZCId));
}

ClsGLInfo::Typed TypedOf(const CardFigures::Card& figures, ClsGLInfo::Typed stored) {
  switch (figures.basis) {
    case CardFigures::Basis::StraightLine: return ClsGLInfo::Typed::No;
    case CardFigures::Basis::Stored: return stored;
    // A figure of the user's own is settled below, by whether it stands.
    case CardFigures::Basis::OwnFigure: break;
  }
  return CardFigures::Stands(figures) ? ClsGLInfo::Typed::Standing : ClsGLInfo::Typed::Yes;
}

void TakeYearStartFigures(ClsGLInfo& card, const CardFigures::Card& figures) {
  // A box that holds no number is stored as 0.
  const auto money = [&figures](Box box) { return Amount::Round(CardFigures::Number(figures[box]).value_or(0)); };
  card.GDZCAmountNC = money(Box::GDZCAmountNC);
  card.GDZCAmountAdd = money(Box::GDZCAmountAdd);
  card.GDZCAmountCut = money(Box::GDZCAmountCut);
  card.GDZCAmountQC = money(Box::GDZCAmountQC);
  card.LJZJAmountNC = money(Box::LJZJAmountNC);
  card.LJZJAmountAdd = money(Box::LJZJAmountAdd);
  card.LJZJAmountCut = money(Box::LJZJAmountCut);
  card.LJZJAmountQC = money(Box::LJZJAmountQC);
}

void TakeFigures(ClsGLInfo& card, const CardFigures::Card& figures) {
  const auto money = [&figures](Box box) { return Amount::Round(CardFigures::Number(figures[box]).value_or(0)); };
  // The cast drops any fraction: 12.7 becomes 12.
  const auto whole = [&figures](Box box) { return static_cast<int>(CardFigures::Number(figures[box]).value_or(0)); };
  card.RZYZ = money(Box::RZYZ);
  card.LJZJ = money(Box::LJZJ);
  card.JZ = money(Box::JZ);
  card.YJJCZ = money(Box::YJJCZ);
  card.MonthZJE = money(Box::MonthZJE);
  card.YJJCZL = figures[Box::YJJCZL].trimmed();
  card.MonthZJL = figures[Box::MonthZJL].trimmed();
  card.UseMonth = whole(Box::UseMonth);
  card.UsedMonth = whole(Box::UsedMonth);
  card.LastMonthZJE = Amount::Round(figures.lastMonthValue);
  TakeYearStartFigures(card, figures);
  card.LJZJOffset = CardFigures::Offset(figures);
  // TypedOf gets the old flag before it is overwritten, since on the Stored basis that flag is the
  // answer.
  card.LJZJTyped = TypedOf(figures, card.LJZJTyped);
}

std::optional<QDate> DisposedOn(const ClsGLInfo& card) {
  // The flag decides, not the date: a cut date on a card not marked as disposed is ignored.
  if (card.IsClean != 1) return std::nullopt;
  return DateText::ParseDate(card.GDZCCutDate);
}

bool OffTheBooksAt(const ClsGLInfo& card, const QDate& day) {
  const std::optional<QDate> disposed = DisposedOn(card);
  // Strictly earlier: for 2024-01-01, a card disposed of on 2023-12-31 is off the books, one
  // disposed of on 2024-01-01 is still on them. An unreadable disposal date keeps the card on.
  return disposed && *disposed < day;
}

CardFigures::Card YearStartFigures(const CardFigures::Card& figures, const ClsGLInfo& card, const SetFacts& set,
                                   const QDate& inDate, const std::optional<ModDepreciation::Booked>& atStart) {
  const bool onFile = !card.GDZCId.isEmpty();
  // AtSetStart needs the months and amount booked as the year began, so a card without that entry
  // takes the general path, as does one that does not stand at the set's start.
  if (!CardFigures::StandsAtSetStart(set.started, onFile) || !atStart) {
    return CardFigures::AtYearStart(figures, set.started, onFile, set.setStart, inDate, card.UseMonth);
  }
  return CardFigures::AtSetStart(figures, atStart->months, set.setStart.month() == 1, Amount::Cents(atStart->amount));
}

ClsGLInfo AtYearStart(const ClsGLInfo& card, const SetFacts& set, const Bookings& bookings) {
  const bool onFile = !card.GDZCId.isEmpty();
  // Before the start the card's year-start figures are those it was saved with.
  if (!CardFigures::StandsAtSetStart(set.started, onFile)) return card;
  // A card without a valid in-date stands in the current period, as the card window dates it.
  const QDate in = DateText::ParseDate(card.GDZCInDate).value_or(set.periodStart.addMonths(1).addDays(-1));
  const CardFigures::Card figures =
      FiguresOnFile(card, ChargedByRuns(set, in), CardFigures::UsedMonths(set.periodStart, in, card.UseMonth),
                    BookedOf(bookings.now, card.GDZCId));
  const CardFigures::Card start = YearStartFigures(figures, card, set, in, BookedOf(bookings.atStart, card.GDZCId));
  ClsGLInfo atStart = card;
  // The year-start figures alone are replaced; every other field of the copy stays as saved.
  TakeYearStartFigures(atStart, start);
  return atStart;
}

std::optional<ClsGLInfo> AtYearStart(const ClsGLInfo& card, const SetFacts& set) {
  const std::optional<Bookings> bookings = ReadBookings(set);
  if (!bookings) return std::nullopt;
  return AtYearStart(card, set, *bookings);
}

std::optional<CardList> AtYearStart(const CardList& cards, const SetFacts& set) {
  // Read once for the whole list, so every card is measured against the same bookings.
  const std::optional<Bookings> bookings = ReadBookings(set);
  if (!bookings) return std::nullopt;
  // 1 January, not the set's start date: in a set started on 2024-06-01, a card disposed of on
  // 2024-03-10 still belongs to the year and is kept.
  const QDate yearStart(set.setStart.year(), 1, 1);
  CardList atStart;
  atStart.reserve(cards.size());
  for (const CardPtr& card : cards) {
    if (card && OffTheBooksAt(*card, yearStart)) continue;
    // Null entries are passed on as null, so users of the list must test for them, as SumsOf does.
    atStart.push_back(card ? std::make_shared<ClsGLInfo>(AtYearStart(*card, set, *bookings)) : card);
  }
  return atStart;
}

std::optional<CardList> CardsAtYearStart() {
  const std::optional<CardList> cards = GetGLInfoColl();
  if (!cards) return std::nullopt;
  return AtYearStart(*cards, ReadSetFacts());
}

ClsGLInfo SumsOf(const CardList& cards, const QString& assetPrefix, const QString& depreciationPrefix) {
  ClsGLInfo sums;
  const bool assets = !assetPrefix.isEmpty();
  // Every text starts with an empty prefix, so without this return two empty prefixes would add up
  // the depreciation of all cards.
  if (!assets && depreciationPrefix.isEmpty()) return sums;
  // A prefix compared as written, letter case and all.
  for (const CardPtr& card : cards) {
    if (!card) continue;
    // The asset prefix wins when both are given. "1501" takes in "150101" as well.
    if (assets ? !card->GDZCAccCode.startsWith(assetPrefix) : !card->LJZJAccCode.startsWith(depreciationPrefix)) {
      continue;
    }
    // Rounded after each addition, so binary remainders cannot pile up over a long list: 0.1 + 0.2
    // is brought back to 0.3.
    const auto add = [](double& to, double value) { to = Amount::Round(to + value); };
    if (assets) {
      add(sums.GDZCAmountNC, card->GDZCAmountNC);
      add(sums.GDZCAmountAdd, card->GDZCAmountAdd);
      add(sums.GDZCAmountCut, card->GDZCAmountCut);
      add(sums.GDZCAmountQC, card->GDZCAmountQC);
    } else {
      add(sums.LJZJAmountNC, card->LJZJAmountNC);
      add(sums.LJZJAmountAdd, card->LJZJAmountAdd);
      add(sums.LJZJAmountCut, card->LJZJAmountCut);
      add(sums.LJZJAmountQC, card->LJZJAmountQC);
    }
  }
  return sums;
}

}  // namespace ModGLInfo
