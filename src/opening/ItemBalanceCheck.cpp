#include "opening/ItemBalanceCheck.h"

#include "data/Amount.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "opening/OpeningChart.h"
#include "opening/OpeningPeriod.h"
#include "opening/OpeningRows.h"

namespace Opening {
namespace {

NetTotals NetOf(const Figures& figures) {
  return {figures.qc.debit - figures.qc.credit, figures.bq.debit - figures.bq.credit,
          figures.qm.debit - figures.qm.credit};
}

ItemCheck CannotCheck(const QString& why) {
  ItemCheck check;
  check.state = CheckState::CannotCheck;
  check.why = why.isEmpty() ? QStringLiteral("数据库错误。") : why;
  return check;
}

// The item totals per account and dimension at the period; `only` narrows it to one account.
std::optional<std::map<QString, std::map<int, NetTotals>>> ReadItemTotals(int period, const QString& only) {
  QString sql = QStringLiteral(
      "SELECT CSR_AccCode, CSR_HSType, "
      "total(CSR_DebitAmountQC) - total(CSR_CreditAmountQC), "
      "total(CSR_DebitAmountBQ) - total(CSR_CreditAmountBQ), "
      "total(CSR_DebitAmountQM) - total(CSR_CreditAmountQM) "
      "FROM TBL_FZHSRest WHERE CSR_Range = ?");
  DbParams params{DbValue(period)};
  if (!only.isNull()) {
    sql += QStringLiteral(" AND CSR_AccCode = ?");
    params.emplace_back(only);
  }
  sql += QStringLiteral(" GROUP BY CSR_AccCode, CSR_HSType");
  const auto records = Database::GetRecordset(sql, params);
  if (!records) return std::nullopt;
  std::map<QString, std::map<int, NetTotals>> totals;
  for (int r = 0; r < records->RecordCount(); ++r) {
    totals[records->Value(r, 0).ToString()][records->Value(r, 1).ToInt()] = {
        records->Value(r, 2).ToDouble(), records->Value(r, 3).ToDouble(), records->Value(r, 4).ToDouble()};
  }
  return totals;
}

// Whether the user can type the account's items: the per-item window opens only from the first
// currency's sheet, and never for the asset accounts (their figures come from the cards) or a
// profit-and-loss account.
bool ItemsCanBeTyped(const ChartAccount& account, const QString& baseCurrency) {
  return account.currency.compare(baseCurrency, Qt::CaseInsensitive) == 0 && !account.IsAssetAccount() &&
         !account.IsProfitAndLoss();
}

ItemCheck Check(int period, const QString& only) {
  const auto chart = ReadChart();
  if (!chart) return CannotCheck(Database::LastError());
  const auto rows = ReadOpeningRows(period);
  if (!rows) return CannotCheck(Database::LastError());
  const auto items = ReadItemTotals(period, only);
  if (!items) return CannotCheck(Database::LastError());
  const auto base = ReadBaseCurrency();
  if (!base) return CannotCheck(Database::LastError());
  const std::map<int, NetTotals> none;
  for (const ChartAccount& account : *chart) {
    if (!only.isNull() && account.code != only) continue;
    if (!account.leaf) continue;
    const std::vector<int> dimensions = account.Dimensions();
    if (dimensions.empty()) continue;
    const auto found = items->find(account.code);
    const std::map<int, NetTotals>& sums = found == items->end() ? none : found->second;
    // Items the user cannot type could never be made to match the account's row: such an
    // account's dimensions are only compared with each other.
    NetTotals reference;
    if (ItemsCanBeTyped(account, *base)) {
      const auto row = rows->find(account.code);
      if (row != rows->end()) reference = NetOf(row->second.amount);
    } else if (const auto first = sums.find(dimensions.front()); first != sums.end()) {
      reference = first->second;
    }
    const auto disagreeing = FirstDisagreeingDimension(reference, sums, dimensions);
    if (disagreeing) {
      ItemCheck check;
      check.state = CheckState::Unbalanced;
      check.account = account.code;
      check.dimension = *disagreeing;
      return check;
    }
  }
  return {};
}

}  // namespace

std::optional<int> FirstDisagreeingDimension(const NetTotals& account, const std::map<int, NetTotals>& items,
                                             const std::vector<int>& dimensions) {
  for (int dimension : dimensions) {
    const auto found = items.find(dimension);
    const NetTotals sums = found == items.end() ? NetTotals{} : found->second;
    if (!Amount::Equal(sums.qc, account.qc) || !Amount::Equal(sums.bq, account.bq) ||
        !Amount::Equal(sums.qm, account.qm)) {
      return dimension;
    }
  }
  return std::nullopt;
}

ItemCheck CheckAccountItems(const QString& accCode, int period) { return Check(period, accCode); }

ItemCheck CheckItemBalances(int period) { return Check(period, QString()); }

bool checkBalance(QString* unbalancedAccount) {
  if (unbalancedAccount) unbalancedAccount->clear();
  const auto period = OpeningPeriod();
  const ItemCheck check = period ? CheckItemBalances(*period) : CannotCheck(QStringLiteral("账套启用日期无效。"));
  switch (check.state) {
    case CheckState::Balanced: return true;
    case CheckState::Unbalanced:
      if (unbalancedAccount) *unbalancedAccount = check.account;
      return false;
    case CheckState::CannotCheck:
      ModCommon::ShowMsg(check.why);
      return false;
  }
  return false;
}

}  // namespace Opening
