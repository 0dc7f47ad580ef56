#include "opening/ItemBalanceCheck.h"

#include "data/Amount.h"
#include "data/DamagedSet.h"
#include "data/Database.h"
#include "data/HeldNotices.h"
#include "data/Recordset.h"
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

// The sums of `select` (its FROM and WHERE clause) per account and dimension of a table of item
// figures whose columns begin with `prefix`; `only` narrows them to one account.
std::optional<Recordset> PerAccountAndDimension(QString select, DbParams params, const QString& prefix,
                                                const QString& only) {
  if (!only.isNull()) {
    select += QStringLiteral(" AND ") + prefix + QStringLiteral("AccCode = ?");
    params.emplace_back(only);
  }
  select += QStringLiteral(" GROUP BY ") + prefix + QStringLiteral("AccCode, ") + prefix + QStringLiteral("HSType");
  return Database::GetRecordset(select, params);
}

// The item totals per account and dimension at the period; `only` narrows it to one account.
std::optional<std::map<QString, std::map<int, NetTotals>>> ReadItemTotals(int period, const QString& only) {
  const auto records = PerAccountAndDimension(QStringLiteral("SELECT CSR_AccCode, CSR_HSType, "
                                                             "total(CSR_DebitAmountQC) - total(CSR_CreditAmountQC), "
                                                             "total(CSR_DebitAmountBQ) - total(CSR_CreditAmountBQ), "
                                                             "total(CSR_DebitAmountQM) - total(CSR_CreditAmountQM) "
                                                             "FROM TBL_FZHSRest WHERE CSR_Range = ?"),
                                              {DbValue(period)}, QStringLiteral("CSR_"), only);
  if (!records) return std::nullopt;
  std::map<QString, std::map<int, NetTotals>> totals;
  for (int r = 0; r < records->RecordCount(); ++r) {
    // Nets in the debit columns: the opening rows' reading is the same for a sum as for each row.
    const auto net = [&records, r](int c) { return Pair{records->Value(r, c).ToDouble(), 0}; };
    const Figures read = OpeningItemRow({net(2), net(3), net(4)}, period);
    totals[records->Value(r, 0).ToString()][records->Value(r, 1).ToInt()] = NetOf(read);
  }
  return totals;
}

// The items' foreign openings per account and dimension (net, debit positive); `only` narrows it
// to one account.
std::optional<std::map<QString, std::map<int, double>>> ReadCurrencyTotals(const QString& only) {
  std::map<QString, std::map<int, double>> totals;
  // The table keeps the year's one opening: no period to choose.
  const auto records = PerAccountAndDimension(QStringLiteral("SELECT CSC_AccCode, CSC_HSType, "
                                                             "total(CSC_CurrencyDebit) - total(CSC_CurrencyCredit) "
                                                             "FROM TBL_FZHSCurrency WHERE CSC_HSType > 0"),
                                              {}, QStringLiteral("CSC_"), only);
  if (!records) return std::nullopt;
  for (int r = 0; r < records->RecordCount(); ++r) {
    totals[records->Value(r, 0).ToString()][records->Value(r, 1).ToInt()] = records->Value(r, 2).ToDouble();
  }
  return totals;
}

// Whether the user can type the account's items: never for the asset accounts (their figures come
// from the cards) or a profit-and-loss account.
bool ItemsCanBeTyped(const ChartAccount& account) { return !account.IsAssetAccount() && !account.IsProfitAndLoss(); }

// The first of the dimensions whose items' foreign openings do not add up to the account's.
std::optional<int> FirstDisagreeingCurrency(double account, const std::map<int, double>& items,
                                            const std::vector<int>& dimensions) {
  for (int dimension : dimensions) {
    const auto found = items.find(dimension);
    if (!Amount::Equal(found == items.end() ? 0 : found->second, account)) return dimension;
  }
  return std::nullopt;
}

ItemCheck Check(int period, const QString& only) {
  const auto chart = ReadChart();
  if (!chart) return CannotCheck(Database::LastError());
  const auto rows = ReadOpeningRows(period);
  if (!rows) return CannotCheck(Database::LastError());
  const auto items = ReadItemTotals(period, only);
  if (!items) return CannotCheck(Database::LastError());
  const auto currencies = ReadCurrencyTotals(only);
  if (!currencies) return CannotCheck(Database::LastError());
  const auto base = ReadBaseCurrency();
  if (!base) return CannotCheck(Database::LastError());
  const std::map<int, NetTotals> none;
  const std::map<int, double> noCurrency;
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
    const auto row = rows->find(account.code);
    if (ItemsCanBeTyped(account)) {
      if (row != rows->end()) reference = NetOf(row->second.amount);
    } else if (const auto first = sums.find(dimensions.front()); first != sums.end()) {
      reference = first->second;
    }
    ItemCheck check;
    check.state = CheckState::Unbalanced;
    check.account = account.code;
    if (const auto disagreeing = FirstDisagreeingDimension(reference, sums, dimensions)) {
      check.dimension = *disagreeing;
      return check;
    }
    // The items of an account kept in another currency hold its foreign opening too: each party's
    // dollars are what the exchange adjustment revalues.
    if (!ItemsCanBeTyped(account) || !IsOtherCurrency(account.currency, *base)) continue;
    const auto foundCurrency = currencies->find(account.code);
    const double accountCurrency = row == rows->end() ? 0 : NetOf(row->second.currency).qm;
    if (const auto disagreeing = FirstDisagreeingCurrency(
            accountCurrency, foundCurrency == currencies->end() ? noCurrency : foundCurrency->second, dimensions)) {
      check.dimension = *disagreeing;
      check.currency = true;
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

QString UnbalancedText(const QString& account, bool currency) {
  return QStringLiteral("科目") + account +
         (currency ? QStringLiteral("下设的核算项目外币余额不平衡!") : QStringLiteral("下设的核算项目数据不平衡!"));
}

bool checkBalance(QString* unbalancedAccount, bool* inCurrency) {
  if (unbalancedAccount) unbalancedAccount->clear();
  if (inCurrency) *inCurrency = false;
  const auto period = OpeningPeriod();
  const ItemCheck check = period ? CheckItemBalances(*period) : CannotCheck(QStringLiteral("账套启用日期无效。"));
  switch (check.state) {
    case CheckState::Balanced: return true;
    case CheckState::Unbalanced:
      if (unbalancedAccount) *unbalancedAccount = check.account;
      if (inCurrency) *inCurrency = check.currency;
      return false;
    case CheckState::CannotCheck:
      // The damaged year is told in its remedy's words, never as the engine's; whatever the
      // reason, the notice waits for a write under way (the end of initialisation checks inside one).
      if (!ModCommon::ToldDamage(QStringLiteral("Opening.checkBalance"))) ModCommon::NoticeAfterWrite(check.why);
      return false;
  }
  return false;
}

}  // namespace Opening
