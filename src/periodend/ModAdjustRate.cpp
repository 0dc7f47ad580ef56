#include "periodend/ModAdjustRate.h"

#include "data/Database.h"

namespace ModAdjustRate {

double GetAccountRate(const QString& accCode) {
  const std::optional<DbValue> rate = Database::GetValue(
      QStringLiteral("SELECT a.RAT_Rate FROM TBL_Rate a, TBL_Account b WHERE a.Rat_Code = b.ACC_BZ "
                     "AND b.ACC_Code = ? ORDER BY a.RAT_Serial LIMIT 1"),
      {accCode});
  return rate ? rate->ToDouble() : 0;
}

QString GetCurrencyName(const QString& ratCode) {
  const std::optional<DbValue> name = Database::GetValue(
      QStringLiteral("SELECT RAT_Type FROM TBL_Rate WHERE Rat_Code = ? ORDER BY RAT_Serial LIMIT 1"), {ratCode});
  return name ? name->ToString() : QString();
}

}  // namespace ModAdjustRate
