/*
 * Works out what a month's exchange adjustment starts from: each foreign-currency account's
 * opening and movement, its rate, and the share its auxiliary items hold. GetAdjustRateData joins
 * the three: it sums the rows of GetAdjustRateRows by account, looks up a rate per currency and
 * attaches the result of ItemPositions. The summing relies on the rows coming ordered by account
 * code. A failed read on the way gives nothing instead of a partial list. The code here only
 * reads; the two lookups at the end stand apart from that path.
 */
#include "periodend/ModAdjustRate.h"

#include <algorithm>
#include <map>
#include <set>

#include "accountsets/AccountWrap.h"
#include "data/Amount.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "masterdata/ModRate.h"
#include "periodend/ItemCurrency.h"
#include "vouchers/BillMonth.h"
#include "vouchers/BillStore.h"

namespace ModAdjustRate {
namespace {

// A net amount put on its side: debit when positive, credit when negative.
void Split(double net, double& debit, double& credit) {
  // A net of zero leaves both sides at zero; -50 gives debit 0 and credit 50.
  debit = net > 0 ? net : 0;
  credit = net < 0 ? -net : 0;
}

}  // namespace

// Rounding to six places first lifts a product such as 2.6749999999 back to 2.675, so the rounding
// to the cent sees the half cent and not the noise just below it.
double ToCent(double value) { return Amount::Round(Amount::Round(value, 6)); }

std::optional<std::vector<AdjustRateRow>> GetAdjustRateRows(int range) {
  // The base currency read as "" would revalue every account as foreign: nothing instead.
  const std::optional<ItemCurrency::Year> year = ItemCurrency::OfOpenSet();
  const std::optional<int> yearNumber = year ? ModAccountWrap::AccountWrap().ReadYear() : std::nullopt;
  if (!yearNumber) return std::nullopt;
  // The range serves as a calendar month here, so it must be 1 to 12 to make a valid date.
  const BillMonth month(QDate(*yearNumber, range, 1));
  const QString& baseCurrency = year->baseCurrency;
  // The opening position is netted: a foreign balance settled at another rate leaves a base
  // residual that must be revalued too, whatever side either amount stands on. The movement
  // counts from the set's start date, as the period rows do; vouchers of other months never count.
  const QString sql = QStringLiteral(
      "SELECT src, code, name, bz, cnet, bnet, cd, cc, da, ca FROM ("
      " SELECT 0 AS src, 0 AS vid, r.RST_AccId AS code, a.ACC_Name AS name, a.ACC_BZ AS bz,"
      "  r.RST_CurrencyDebitQM - r.RST_CurrencyCreditQM AS cnet, r.RST_DebitAmountQM - r.RST_CreditAmountQM AS bnet,"
      "  0 AS cd, 0 AS cc, 0 AS da, 0 AS ca"
      " FROM TBL_Rest r JOIN TBL_Account a ON a.ACC_Code = r.RST_AccId"
      " WHERE r.RST_Range = ? AND a.ACC_WBHS = 2 AND (a.ACC_BZ IS NULL OR a.ACC_BZ <> ?) AND ") +
      QLatin1String(ItemCurrency::kIsLeaf) +
      QStringLiteral(
          " UNION ALL"
          " SELECT 1, m.VCH_MasterId, d.DTL_AccountCode, a.ACC_Name, a.ACC_BZ, 0, 0,"
          "  total(d.DTL_CurrencyDebit), total(d.DTL_CurrencyCredit), total(d.DTL_DebitAmount), total(d.DTL_CreditAmount)"
          " FROM TBL_BillMaster m JOIN TBL_BillDetail d ON d.DTL_MasterId = m.VCH_MasterId"
          " JOIN TBL_Account a ON a.ACC_Code = d.DTL_AccountCode"
          " WHERE m.VCH_EnterDate >= ? AND m.VCH_EnterDate < ? AND m.VCH_EnterDate >= ?"
          "  AND a.ACC_WBHS = 2 AND (a.ACC_BZ IS NULL OR a.ACC_BZ <> ?) AND (m.VCH_Checked IS NULL OR m.VCH_Checked <> ?)"
          " GROUP BY m.VCH_MasterId, d.DTL_AccountCode"
          ") ORDER BY code, src, vid");
  // The values follow the order of the question marks. The opening is the balance of the period
  // before: range 3 reads the rows of 2, range 1 those of 0. Vouchers tagged as exchange
  // adjustments are left out of the month, so the figures stay the same whether or not the month
  // has been adjusted already. The order by code, then opening before vouchers, is what
  // GetAdjustRateData groups by.
  const std::optional<Recordset> rs =
      Database::GetRecordset(sql, {range - 1, baseCurrency, month.first, month.next, year->from,
                                   baseCurrency, ModBill::kExchangeAdjustTag});
  if (!rs) return std::nullopt;

  std::vector<AdjustRateRow> rows;
  rows.reserve(static_cast<size_t>(rs->RecordCount()));
  for (int r = 0; r < rs->RecordCount(); ++r) {
    AdjustRateRow row;
    row.accountCode = rs->Value(r, 1).ToString();
    row.accountName = rs->Value(r, 2).ToString();
    row.currency = rs->Value(r, 3).ToString();
    // Source 0 is an account's opening; the other rows are one voucher's totals on one account.
    if (rs->Value(r, 0).ToInt() == 0) {
      const double currencyNet = Amount::Round(rs->Value(r, 4).ToDouble());
      const double baseNet = Amount::Round(rs->Value(r, 5).ToDouble());
      // An opening position that nets to nothing on both amounts has nothing to revalue.
      if (currencyNet == 0 && baseNet == 0) continue;
      Split(currencyNet, row.currencyDebit, row.currencyCredit);
      Split(baseNet, row.debitAmount, row.creditAmount);
    } else {
      // The movement keeps its debit and credit totals apart, unlike the netted opening.
      row.currencyDebit = Amount::Round(rs->Value(r, 6).ToDouble());
      row.currencyCredit = Amount::Round(rs->Value(r, 7).ToDouble());
      row.debitAmount = Amount::Round(rs->Value(r, 8).ToDouble());
      row.creditAmount = Amount::Round(rs->Value(r, 9).ToDouble());
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// Gives the foreign and base position of each item at the end of the month, by account code: the
// year's opening plus the lines dated up to then. An account whose item openings cannot be told is
// marked unknown, so that its positions are not taken for complete.
std::optional<std::map<QString, AccountItems>> ItemPositions(int range) {
  const std::optional<ItemCurrency::Year> read = ItemCurrency::OfOpenSet();
  const std::optional<int> yearNumber = read ? ModAccountWrap::AccountWrap().ReadYear() : std::nullopt;
  if (!yearNumber) return std::nullopt;
  const ItemCurrency::Year& year = *read;
  const BillMonth month(QDate(*yearNumber, range, 1));
  const auto openings = ItemCurrency::ReadOpenings(Database::Connection(), year);
  if (!openings) return std::nullopt;

  std::map<QString, AccountItems> accounts;
  // Ids of a dimension the account is not kept by, or spelt in another case, fall together.
  std::map<QString, std::map<ItemSplit::ItemIds, ItemPosition>> merged;
  std::map<QString, std::set<ItemSplit::ItemIds>> unknown;
  std::set<QString> unsplit;
  for (const auto& [code, account] : *openings) {
    // Openings are kept per dimension, lines per combination of items: an account kept by two
    // dimensions whose items opened with balances cannot put the two together.
    if (account.flags.left(4).count(QLatin1Char('1')) > 1) {
      const bool opened = std::any_of(account.items.cbegin(), account.items.cend(), [](const ItemCurrency::Opening& item) {
        return !Amount::IsZero(item.base) || !Amount::IsZero(item.currency.value_or(0));
      });
      // Such an account gets no positions, and its lines are passed over below. Without opening
      // balances the combinations are built from the lines alone.
      if (opened) {
        accounts[code].unknown = true;
        unsplit.insert(code);
      }
      continue;
    }
    for (const ItemCurrency::Opening& item : account.items) {
      ItemSplit::ItemIds ids;
      ids[static_cast<size_t>(item.dimension - 1)] = item.id;
      // The item is remembered by its folded ids so that its lines are skipped as well: movement
      // without the opening would pass for the whole position. The account's other items still get
      // theirs.
      if (!item.currency) {
        unknown[code].insert(ItemSplit::Folded(ids));
        accounts[code].unknown = true;
        continue;
      }
      merged[code].try_emplace(ItemSplit::Folded(ids), ItemPosition{ids, *item.currency, item.base});
    }
  }

  // This counts from the start of the year, not from the month, since the item openings are the
  // year's. Adjustment vouchers of earlier months therefore count, being part of the base balance
  // by now, while the month's own do not: for range 3, those of January and February are in and
  // those of March are out.
  const std::optional<Recordset> rs = Database::GetRecordset(
      QStringLiteral(
          "SELECT d.DTL_AccountCode, a.ACC_FZHS, d.DTL_CustomerID, d.DTL_DepartmentID, d.DTL_ClerkID, d.DTL_ProjectID,"
          " total(d.DTL_CurrencyDebit) - total(d.DTL_CurrencyCredit), total(d.DTL_DebitAmount) - total(d.DTL_CreditAmount)"
          " FROM TBL_BillMaster m JOIN TBL_BillDetail d ON d.DTL_MasterId = m.VCH_MasterId"
          " JOIN TBL_Account a ON a.ACC_Code = d.DTL_AccountCode"
          // The few accounts first, then their lines by the account index: the year's lines are many.
          " WHERE d.DTL_AccountCode IN (SELECT ACC_Code FROM TBL_Account WHERE ACC_WBHS = 2"
          "   AND instr(substr(ACC_FZHS, 1, 4), '1') > 0)"
          "  AND m.VCH_EnterDate >= ? AND m.VCH_EnterDate < ? AND (a.ACC_BZ IS NULL OR a.ACC_BZ <> ?)"
          "  AND (m.VCH_Checked IS NULL OR m.VCH_Checked <> ? OR m.VCH_EnterDate < ?) AND ") +
          QLatin1String(ItemCurrency::kIsLeaf) +
          QStringLiteral(" GROUP BY d.DTL_AccountCode, d.DTL_CustomerID, d.DTL_DepartmentID, d.DTL_ClerkID, d.DTL_ProjectID"),
      {year.from, month.next, year.baseCurrency, ModBill::kExchangeAdjustTag, month.first});
  if (!rs) return std::nullopt;

  for (int r = 0; r < rs->RecordCount(); ++r) {
    const QString code = rs->Value(r, 0).ToString();
    if (unsplit.contains(code)) continue;
    ItemSplit::ItemIds ids;
    for (size_t d = 0; d < ids.size(); ++d) ids[d] = rs->Value(r, 2 + static_cast<int>(d)).ToString();
    ids = ItemSplit::Carried(rs->Value(r, 1).ToString(), ids);
    // A line naming no item that the account is kept by belongs to no position.
    if (ids == ItemSplit::ItemIds{}) continue;
    const ItemSplit::ItemIds key = ItemSplit::Folded(ids);
    if (const auto found = unknown.find(code); found != unknown.end() && found->second.contains(key)) continue;
    // An item without an opening starts from zero. One that opened with 100 foreign and 700 base,
    // moved by 20 and 142, stands at 120 and 842.
    ItemPosition& position = merged[code].try_emplace(key, ItemPosition{ids, 0, 0}).first->second;
    position.currency = Amount::Round(position.currency + rs->Value(r, 6).ToDouble());
    position.base = Amount::Round(position.base + rs->Value(r, 7).ToDouble());
  }
  for (const auto& [code, items] : merged) {
    for (const auto& [key, position] : items) accounts[code].positions.push_back(position);
  }
  return accounts;
}

std::optional<std::vector<AdjustRateBalance>> GetAdjustRateData(int range) {
  const std::optional<std::vector<AdjustRateRow>> rows = GetAdjustRateRows(range);
  const auto items = rows ? ItemPositions(range) : std::nullopt;
  if (!items) return std::nullopt;

  std::map<QString, double> rates;  // by currency code, each asked once
  std::vector<AdjustRateBalance> balances;
  for (const AdjustRateRow& row : *rows) {
    // Comparing with the last balance is enough because an account's rows are adjacent: rows for
    // 1002, 1002 and 1003 make two balances.
    if (balances.empty() || balances.back().row.accountCode != row.accountCode) {
      // Upper case makes "usd" and "USD" share one lookup.
      auto known = rates.find(row.currency.toUpper());
      if (known == rates.end()) {
        // The rate column holds no nulls: nothing here means the table could not be read.
        const std::optional<double> rate = ModRate::GetRateByCode(row.currency);
        if (!rate) return std::nullopt;
        known = rates.emplace(row.currency.toUpper(), *rate).first;
      }
      AdjustRateBalance balance;
      balance.row = row;
      // The row was copied for its code, name and currency. Its amounts are cleared because they
      // are added just below, and would otherwise count twice.
      balance.row.currencyDebit = balance.row.currencyCredit = balance.row.debitAmount = balance.row.creditAmount = 0;
      balance.rate = known->second;
      balances.push_back(std::move(balance));
    }
    AdjustRateRow& sum = balances.back().row;
    sum.currencyDebit = Amount::Round(sum.currencyDebit + row.currencyDebit);
    sum.currencyCredit = Amount::Round(sum.currencyCredit + row.currencyCredit);
    sum.debitAmount = Amount::Round(sum.debitAmount + row.debitAmount);
    sum.creditAmount = Amount::Round(sum.creditAmount + row.creditAmount);
  }
  // An account without a positive rate cannot be revalued. The negated test also drops a rate that
  // is not a number, which a test for zero or less would keep.
  std::erase_if(balances, [](const AdjustRateBalance& balance) { return !(balance.rate > 0); });
  for (AdjustRateBalance& balance : balances) {
    // An account not found here keeps its balance without item positions.
    if (const auto found = items->find(balance.row.accountCode); found != items->end()) {
      balance.items = found->second.positions;
      balance.itemsUnknown = found->second.unknown;
    }
  }
  // The stable sort keeps accounts of one currency in code order, as the rows came.
  std::stable_sort(balances.begin(), balances.end(), [](const AdjustRateBalance& a, const AdjustRateBalance& b) {
    return a.row.currency.compare(b.row.currency, Qt::CaseInsensitive) < 0;
  });
  return balances;
}

// Where several rates share the code, the lowest serial wins. The answer is 0 when the query gives
// nothing, which a caller cannot tell from a stored rate of 0.
double GetAccountRate(const QString& accCode) {
  const std::optional<DbValue> rate = Database::GetValue(
      QStringLiteral("SELECT a.RAT_Rate FROM TBL_Rate a, TBL_Account b WHERE a.Rat_Code = b.ACC_BZ "
                     "AND b.ACC_Code = ? ORDER BY a.RAT_Serial LIMIT 1"),
      {accCode});
  return rate ? rate->ToDouble() : 0;
}

// Picks the row by lowest serial, as GetAccountRate does; an empty name stands for a query that
// gave nothing.
QString GetCurrencyName(const QString& ratCode) {
  const std::optional<DbValue> name = Database::GetValue(
      QStringLiteral("SELECT RAT_Type FROM TBL_Rate WHERE Rat_Code = ? ORDER BY RAT_Serial LIMIT 1"), {ratCode});
  return name ? name->ToString() : QString();
}

}  // namespace ModAdjustRate
