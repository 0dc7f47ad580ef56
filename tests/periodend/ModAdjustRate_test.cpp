// The rate of an account's currency and a currency's name.

#include <gtest/gtest.h>

#include "data/Database.h"
#include "masterdata/ItemFixture.h"
#include "periodend/ModAdjustRate.h"

namespace {

// Checks two lookups against a single USD row in TBL_Rate: the rate reached through an account's
// currency code, and a currency's name. What is not found gives 0 or an empty string, with no
// message shown.
class AdjustRateLookupTest : public ItemFixture {};

TEST_F(AdjustRateLookupTest, TheRateOfAnAccountsCurrencyAndACurrencysName) {
  Exec(QStringLiteral("INSERT INTO TBL_Rate (Rat_Code, RAT_Type, RAT_Date, RAT_Rate) VALUES ('USD', '美元', "
                      "'2009-01-01', 6.8265)"));
  // The account holds 'usd' while the rate row holds 'USD', so the 6.8265 expected below also
  // needs the codes to match whatever their letter case.
  Exec(QStringLiteral("UPDATE TBL_Account SET ACC_BZ = 'usd', ACC_WBHS = 2 WHERE ACC_Code = '1002'"));
  Exec(QStringLiteral("UPDATE TBL_Account SET ACC_BZ = 'EUR' WHERE ACC_Code = '1001'"));

  EXPECT_DOUBLE_EQ(ModAdjustRate::GetAccountRate(QStringLiteral("1002")), 6.8265);
  EXPECT_EQ(ModAdjustRate::GetAccountRate(QStringLiteral("1001")), 0);  // no rate for its currency
  EXPECT_EQ(ModAdjustRate::GetAccountRate(QStringLiteral("9'9")), 0);   // no such account
  EXPECT_EQ(ModAdjustRate::GetCurrencyName(QStringLiteral("USD")), QStringLiteral("美元"));
  EXPECT_EQ(ModAdjustRate::GetCurrencyName(QStringLiteral("EUR")), QString());
  EXPECT_EQ(ModAdjustRate::GetCurrencyName(QStringLiteral("U'S")), QString());
  EXPECT_TRUE(prompter.Messages().empty());
}

}  // namespace
