/*
 * Reads the account chart and the set's first currency from the database and answers questions
 * about single accounts. Records become accounts, are sorted by code and get their leaf flags
 * before the chart is handed out; the search by code depends on that order. A failed read gives no
 * value, which keeps it apart from an empty chart.
 */
#include "opening/OpeningChart.h"

#include <algorithm>

#include "accounts/LeafRule.h"
#include "data/Database.h"

namespace Opening {

std::vector<int> ChartAccount::Dimensions() const {
  std::vector<int> dimensions;
  // Flags past the fourth are ignored, and a shorter text simply has fewer dimensions: "0101"
  // gives 2 and 4.
  for (int i = 0; i < itemFlags.size() && i < 4; ++i) {
    if (itemFlags.at(i) == QLatin1Char('1')) dimensions.push_back(i + 1);
  }
  return dimensions;
}

bool IsOtherCurrency(const QString& currency, const QString& baseCurrency) {
  const QString code = currency.trimmed();
  // Case and outer blanks do not make another currency: "usd " matches "USD".
  return !code.isEmpty() && code.compare(baseCurrency.trimmed(), Qt::CaseInsensitive) != 0;
}

bool ChartAccount::IsAssetAccount() const {
  return code.startsWith(QLatin1String("1501")) || code.startsWith(QLatin1String("1502"));
}

std::vector<ChartAccount> MakeChart(std::vector<ChartAccount> accounts) {
  std::sort(accounts.begin(), accounts.end(),
            [](const ChartAccount& a, const ChartAccount& b) { return a.code < b.code; });
  // Taken after the sort, so that codes, flags and accounts share one index.
  std::vector<QString> codes;
  codes.reserve(accounts.size());
  for (const ChartAccount& account : accounts) codes.push_back(account.code);
  const std::vector<bool> leaf = ModAccount::LeafFlags(codes);
  for (size_t i = 0; i < accounts.size(); ++i) accounts[i].leaf = leaf[i];
  return accounts;
}

std::optional<QString> ReadBaseCurrency() {
  const auto base = Database::GetValue(QStringLiteral("SELECT Rat_Code FROM TBL_Rate ORDER BY RAT_Serial LIMIT 1"));
  if (!base) return std::nullopt;
  return base->ToString();
}

std::optional<std::vector<ChartAccount>> ReadChart() {
  const auto records = Database::GetRecordset(QStringLiteral(
      "SELECT ACC_Code, ACC_Name, ACC_JC, ACC_JD, ACC_BZ, ACC_FZHS, ACC_Quantity FROM TBL_Account"));
  if (!records) return std::nullopt;
  std::vector<ChartAccount> accounts;
  accounts.reserve(size_t(records->RecordCount()));
  for (int r = 0; r < records->RecordCount(); ++r) {
    ChartAccount account;
    account.code = records->Value(r, 0).ToString();
    account.name = records->Value(r, 1).ToString();
    // A stored level below 1 is raised to 1.
    account.level = std::max(1, records->Value(r, 2).ToInt());
    account.debitSide = records->Value(r, 3).ToInt() == 1;
    account.currency = records->Value(r, 4).ToString();
    account.itemFlags = records->Value(r, 5).ToString();
    account.quantity = records->Value(r, 6).ToInt() == 1;
    accounts.push_back(std::move(account));
  }
  return MakeChart(std::move(accounts));
}

int FindAccount(const std::vector<ChartAccount>& chart, const QString& code) {
  const auto it = std::lower_bound(chart.cbegin(), chart.cend(), code,
                                   [](const ChartAccount& a, const QString& c) { return a.code < c; });
  // The search stops at the first code not below the one sought, so it may be another: 1002 sought
  // among 1001 and 1003 lands on 1003 and gives -1.
  if (it == chart.cend() || it->code != code) return -1;
  return int(it - chart.cbegin());
}

}  // namespace Opening
