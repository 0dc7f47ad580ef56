// The checks the main window's commands run before they open a window, on a year damaged while the
// program has it open: a balance table or a set's record that cannot be read is told once, and
// never answered as a year without a closed period, which lets a command through that a closed
// period forbids.

#include <gtest/gtest.h>

#include "accountsets/SetGuards.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "support/DamagedBooks.h"

namespace {

class DamagedSetGuards : public DamagedBooks {
 protected:
  void SetUp() override {
    DamagedBooks::SetUp();
    // January is closed: the true answer is "a period is closed".
    CloseThrough(1);
  }
};

TEST_F(DamagedSetGuards, AnUnreadBalanceTableOrSetRecordIsNeverAYearWithoutAClosedPeriod) {
  // Answered as the caller reads it: "yes" lets a window open that a closed period forbids, "no"
  // refuses it as if the data had said so.
  const auto answered = [](bool whenEmpty) {
    return [whenEmpty] {
      const auto none = ModSetGuards::NoClosedPeriodYet(whenEmpty);
      return none == true ? QStringLiteral("尚无结账期间") : none == false ? QStringLiteral("已有结账期间") : QString();
    };
  };
  // The largest period is read from the balances' index.
  const WalkRoad roads[] = {
      {"UX_Rest_AccRange", "the depreciation detail's guard", answered(true)},
      {"UX_Rest_AccRange", "the analyses' guard", answered(false)},
      {"TBL_AccountWrapInfo", "the depreciation detail's guard", answered(true)},
  };
  for (const WalkRoad& road : roads) {
    SCOPED_TRACE(std::string(road.object) + ", " + road.name);
    Damage(QString::fromUtf8(road.object));
    EXPECT_EQ(road.shown().toStdString(), "");
    ExpectToldOnce();
  }
}

// The opening balances' delete over a balance table it cannot read: the damage is told once, after
// its question, as its failure, and nothing is said deleted.
TEST_F(DamagedSetGuards, DeletingOpeningBalancesOfAnUnreadTableTellsTheDamageOnce) {
  for (const char* object : {"TBL_Rest", "UX_Rest_AccRange"}) {
    SCOPED_TRACE(object);
    Damage(QString::fromUtf8(object));
    prompter.Answer(Msg::Yes);
    EXPECT_FALSE(ModSetGuards::DeleteInitialBalances(false));
    ExpectToldOnce(1);
  }
}

}  // namespace
