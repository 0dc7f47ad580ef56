/*
 * Collects what the status bar needs from the open set and the current user, and turns it into
 * panel texts; the two steps are separate, so the texts depend only on the facts passed in.
 */
#include "app/StatusBar.h"

#include "accountsets/AccountWrap.h"
#include "data/DateText.h"
#include "data/User.h"

namespace mduGraphic {

StatusTexts StatusBarTexts(const StatusFacts& facts) {
  StatusTexts texts;
  // Range 13, with every period closed, is shown as period 12.
  const int period = facts.currentRange > 12 ? 12 : facts.currentRange;
  if (!facts.setName) return texts;
  texts.wrap = QStringLiteral("当前账套名称：") + *facts.setName;

  int shownPeriod = period;
  // Until the set is started, the period shown is the month of its start date: 2024-03-01 gives 3,
  // whatever the current range.
  if (!facts.started) {
    const std::optional<QDate> start = DateText::ParseDate(facts.startDate);
    if (!start) return texts;
    shownPeriod = start->month();
  }
  texts.period = QStringLiteral("当前期间：") + ModAccountWrap::PeriodName(facts.year, shownPeriod);

  if (!facts.userName) return texts;
  texts.user = QStringLiteral("当前操作员：") + *facts.userName;
  return texts;
}

StatusFacts CurrentStatusFacts() {
  StatusFacts facts;
  const ClsWrap* wrap = ModCommon::CurrentWrap();
  if (wrap) {
    const ClsAccountWrap& set = ModAccountWrap::AccountWrap();
    facts.setName = wrap->Named;
    facts.year = wrap->Yeared;
    facts.currentRange = set.GetCurrentRange(false);
    facts.started = set.IsStartStatusTrue();
    if (!facts.started) facts.startDate = set.GetStartDate();
  }
  if (const ClsUser* user = ModCommon::CurrentUser()) facts.userName = user->UserName;
  return facts;
}

}  // namespace mduGraphic
