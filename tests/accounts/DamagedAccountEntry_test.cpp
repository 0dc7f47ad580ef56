// The account dialog's list of the set's currencies, read from a year damaged while it is open:
// the damage is told once, never offered as a set without currencies.

#include <gtest/gtest.h>

#include "accounts/AccountEntry.h"
#include "support/DamagedBooks.h"

namespace {

class DamagedAccountEntry : public DamagedBooks {};

TEST_F(DamagedAccountEntry, TheCurrenciesTellTheDamageOnceAndOfferNone) {
  const auto currencies = [] {
    QStringList shown;
    for (const ModAccountEntry::Currency& currency : ModAccountEntry::Currencies()) shown << currency.code;
    return shown.join(QLatin1Char(','));
  };
  const WalkRoad roads[] = {
      {"TBL_Rate", "the account dialog's currencies", currencies},
  };
  for (const WalkRoad& road : roads) {
    SCOPED_TRACE(std::string(road.object) + ", " + road.name);
    Damage(QString::fromUtf8(road.object));
    EXPECT_EQ(road.shown().toStdString(), "");
    ExpectToldOnce();
  }
}

}  // namespace
