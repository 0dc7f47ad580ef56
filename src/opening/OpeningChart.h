#pragma once

#include <QString>
#include <optional>
#include <vector>

// The chart as the opening code reads it: once per fill or roll-up, in code order, with the
// chart's leaf rule applied in memory (ModAccount::LeafFlags).
namespace Opening {

struct ChartAccount {
  QString code;
  QString name;
  int level = 1;              // ACC_JC
  bool debitSide = true;      // ACC_JD = 1
  QString currency;           // ACC_BZ (a Rat_Code)
  QString itemFlags;          // ACC_FZHS, one '0'/'1' per auxiliary dimension
  bool quantity = false;      // ACC_Quantity = 1
  bool leaf = false;          // no other code begins with this one

  // Auxiliary dimensions flagged, numbered as TBL_FZHSRest.CSR_HSType numbers them (1..4).
  std::vector<int> Dimensions() const;
  bool HasItems() const { return !Dimensions().empty(); }
  // Profit and loss accounts (category 5) keep no balance at the start.
  bool IsProfitAndLoss() const { return code.startsWith(QLatin1Char('5')); }
  // Fixed-asset cost and depreciation: their figures come from the asset cards.
  bool IsAssetAccount() const;
};

// The whole chart, sorted by code, leaves marked; nothing when it could not be read.
std::optional<std::vector<ChartAccount>> ReadChart();
// The set's first currency (the first of TBL_Rate), "" without one; nothing when it could not be read.
std::optional<QString> ReadBaseCurrency();
// Whether an account's currency (ACC_BZ) is another than the set's first: its items then keep
// their foreign openings beside the base ones. An account without a currency is kept in the first.
bool IsOtherCurrency(const QString& currency, const QString& baseCurrency);

// The same from records already in memory (tests, benchmarks): sorts and marks the leaves.
std::vector<ChartAccount> MakeChart(std::vector<ChartAccount> accounts);

// Index of the account with the code, or -1.
int FindAccount(const std::vector<ChartAccount>& chart, const QString& code);

}  // namespace Opening
