/*
 * Checks the status bar's texts for the set, the period and the user, which StatusBarTexts builds
 * from a StatusFacts. The plain tests fill the facts by hand; the fixture test opens a set and
 * logs a user on, then lets CurrentStatusFacts gather them.
 */
#include <gtest/gtest.h>

#include "app/StatusBar.h"
#include "support/AppTestFolder.h"

namespace {

using mduGraphic::StatusFacts;
using mduGraphic::StatusTexts;

TEST(StatusBarTexts, StartedSetShowsItsCurrentPeriod) {
  StatusFacts facts;
  facts.setName = QStringLiteral("星光");
  facts.year = 2009;
  facts.started = true;
  facts.currentRange = 3;
  facts.userName = QStringLiteral("主管");
  const StatusTexts texts = mduGraphic::StatusBarTexts(facts);
  EXPECT_EQ(texts.wrap, QStringLiteral("当前账套名称：星光"));
  EXPECT_EQ(texts.period, QStringLiteral("当前期间：2009年3期"));
  EXPECT_EQ(texts.user, QStringLiteral("当前操作员：主管"));
  // A current range of 13, one past the twelfth month, still shows as period 12.
  facts.currentRange = 13;
  EXPECT_EQ(mduGraphic::StatusBarTexts(facts).period, QStringLiteral("当前期间：2009年12期"));
}

TEST(StatusBarTexts, NotStartedSetShowsTheMonthOfItsStart) {
  StatusFacts facts;
  facts.setName = QStringLiteral("A");
  facts.year = 2009;
  // With started left unset, the period comes from this date: 2009-05-01 gives 5.
  facts.startDate = QStringLiteral("2009-05-01");
  facts.userName = QStringLiteral("u");
  EXPECT_EQ(mduGraphic::StatusBarTexts(facts).period, QStringLiteral("当前期间：2009年5期"));
}

TEST(StatusBarTexts, FillingStopsAtTheFirstPanelItCannotFill) {
  StatusFacts facts;
  // The user is known but the set name is not, so the user's text stays empty too.
  facts.userName = QStringLiteral("u");
  EXPECT_FALSE(mduGraphic::StatusBarTexts(facts).wrap);
  EXPECT_FALSE(mduGraphic::StatusBarTexts(facts).user);
  facts.setName = QStringLiteral("A");
  // Now the set's text fills, but a date that cannot be read stops the period and the user after
  // it.
  facts.startDate = QStringLiteral("not a date");
  const StatusTexts texts = mduGraphic::StatusBarTexts(facts);
  EXPECT_TRUE(texts.wrap);
  EXPECT_FALSE(texts.period);
  EXPECT_FALSE(texts.user);
}

class StatusBarOfOpenSet : public AppTestFolder {};

TEST_F(StatusBarOfOpenSet, ReadsTheOpenSetAndTheCurrentUser) {
  SetState state;
  // Closed through 4 makes 5 the current period.
  state.closedThrough = 4;
  OpenSet(QStringLiteral("星光"), 2009, state);
  LogOn(QStringLiteral("主管"));
  const StatusTexts texts = mduGraphic::StatusBarTexts(mduGraphic::CurrentStatusFacts());
  EXPECT_EQ(texts.wrap, QStringLiteral("当前账套名称：星光"));
  EXPECT_EQ(texts.period, QStringLiteral("当前期间：2009年5期"));
  EXPECT_EQ(texts.user, QStringLiteral("当前操作员：主管"));
}

}  // namespace
