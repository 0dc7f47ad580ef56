#include "periodend/ItemCurrency.h"

#include <QDate>
#include <algorithm>
#include <iterator>
#include <set>
#include <tuple>
#include <utility>

#include "accountsets/AccountWrap.h"
#include "data/Amount.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "opening/OpeningPeriod.h"
#include "periodend/ItemSplit.h"

namespace ItemCurrency {
namespace {

// The foreign-currency leaf accounts kept by items (of TBL_Account aliased a); binds the base currency.
QString KeptAccounts() {
  return QStringLiteral("ifnull(a.ACC_BZ, '') NOT IN ('', ?) AND instr(substr(a.ACC_FZHS, 1, 4), '1') > 0 AND ") +
         QLatin1String(kIsLeaf);
}

// An item's id as its account keeps it, trimmed: empty for a dimension the account is not kept by.
QString CarriedId(const QString& flags, int dimension, const QString& id) {
  if (dimension < 1 || dimension > 4) return {};
  ItemSplit::ItemIds ids;
  ids[static_cast<size_t>(dimension - 1)] = id;
  return ItemSplit::Carried(flags, ids)[static_cast<size_t>(dimension - 1)];
}

// An item's key on its account: ids compare without regard to letter case, as the item tables do.
using Key = std::tuple<QString, int, QString>;
Key KeyOf(const QString& account, int dimension, const QString& id) {
  return {account, dimension, id.trimmed().toCaseFolded()};
}

double Net(double debit, double credit) { return Amount::Round(debit - credit); }

}  // namespace

std::optional<Year> OfOpenSet() {
  const ClsAccountWrap& set = ModAccountWrap::AccountWrap();
  const std::optional<int> year = set.ReadYear();
  const std::optional<QString> start = year ? set.ReadStartDate() : std::nullopt;
  const std::optional<QString> base = start ? set.ReadBWBCode() : std::nullopt;
  if (!base) return std::nullopt;
  const QString yearStart = QDate(*year, 1, 1).toString(QStringLiteral("yyyy-MM-dd"));
  return Year{*start > yearStart ? *start : yearStart, ::Opening::OpeningPeriodOf(*start, *year).value_or(0), *base};
}

void Infer(double accountCurrency, double accountBase, std::vector<Opening>& items) {
  double allBase = 0;
  double knownCurrency = 0;
  Opening* unknown = nullptr;
  for (Opening& item : items) {
    allBase = Amount::Round(allBase + item.base);
    if (item.currency) {
      knownCurrency = Amount::Round(knownCurrency + *item.currency);
    } else if (unknown) {
      // Two parties or more share what the others leave: no figure tells how, not even a base
      // balance of nothing (dollars settled at another rate leave none) or bases at one rate.
      return;
    } else {
      unknown = &item;
    }
  }
  if (!unknown || !Amount::Equal(allBase, Amount::Round(accountBase))) return;
  unknown->currency = Amount::Round(accountCurrency - knownCurrency);
}

std::optional<std::map<QString, AccountOpening>> ReadOpenings(DbConnection& db, const Year& year) {
  std::map<QString, AccountOpening> accounts;
  std::map<Key, Opening> items;
  // The item of a row read as (account, flags, dimension, id, amount), made when first met; nothing
  // for a dimension the account is not kept by. An older file may hold an item under two
  // spellings: its amounts add up.
  const auto itemOf = [&accounts, &items](const Recordset& rs, int r) -> Opening* {
    const QString code = rs.Value(r, 0).ToString();
    const int dimension = rs.Value(r, 2).ToInt();
    AccountOpening& account = accounts[code];
    account.flags = rs.Value(r, 1).ToString();
    const QString id = CarriedId(account.flags, dimension, rs.Value(r, 3).ToString());
    if (id.isEmpty()) return nullptr;
    return &items.try_emplace(KeyOf(code, dimension, id), Opening{dimension, id, 0, std::nullopt}).first->second;
  };

  const auto rows = Database::GetRecordsetOn(
      QStringLiteral("SELECT r.CSR_AccCode, a.ACC_FZHS, r.CSR_HSType, r.CSR_HSId,"
                     " r.CSR_DebitAmountQM - r.CSR_CreditAmountQM"
                     " FROM TBL_FZHSRest r JOIN TBL_Account a ON a.ACC_Code = r.CSR_AccCode"
                     " WHERE r.CSR_Range = ? AND ") +
          KeptAccounts() + QStringLiteral(" ORDER BY r.CSR_Serial"),
      db, {year.openingRange, year.baseCurrency});
  if (!rows) return std::nullopt;
  for (int r = 0; r < rows->RecordCount(); ++r) {
    if (Opening* item = itemOf(*rows, r)) item->base = Amount::Round(item->base + rows->Value(r, 4).ToDouble());
  }

  // Every year file the program opens has the table: the upgrade adds it before the file is read.
  const auto stored = Database::GetRecordsetOn(
      QStringLiteral("SELECT s.CSC_AccCode, a.ACC_FZHS, s.CSC_HSType, s.CSC_HSId,"
                     " s.CSC_CurrencyDebit - s.CSC_CurrencyCredit"
                     " FROM TBL_FZHSCurrency s JOIN TBL_Account a ON a.ACC_Code = s.CSC_AccCode WHERE ") +
          KeptAccounts(),
      db, {year.baseCurrency});
  if (!stored) return std::nullopt;
  for (int r = 0; r < stored->RecordCount(); ++r) {
    if (Opening* item = itemOf(*stored, r)) {
      item->currency = Amount::Round(item->currency.value_or(0) + stored->Value(r, 4).ToDouble());
    }
  }
  if (accounts.empty()) return accounts;

  const auto positions = Database::GetRecordsetOn(
      QStringLiteral("SELECT RST_AccId, RST_CurrencyDebitQM, RST_CurrencyCreditQM, RST_DebitAmountQM, RST_CreditAmountQM"
                     " FROM TBL_Rest WHERE RST_Range = ?"),
      db, {year.openingRange});
  if (!positions) return std::nullopt;
  for (int r = 0; r < positions->RecordCount(); ++r) {
    const auto found = accounts.find(positions->Value(r, 0).ToString());
    if (found == accounts.end()) continue;
    found->second.currency = Net(positions->Value(r, 1).ToDouble(), positions->Value(r, 2).ToDouble());
    found->second.base = Net(positions->Value(r, 3).ToDouble(), positions->Value(r, 4).ToDouble());
  }

  // Each dimension of an account adds up to the account on its own.
  std::map<std::pair<QString, int>, std::vector<Opening>> dimensions;
  for (auto& [key, item] : items) dimensions[{std::get<0>(key), item.dimension}].push_back(std::move(item));
  for (auto& [which, group] : dimensions) {
    AccountOpening& account = accounts[which.first];
    Infer(account.currency, account.base, group);
    std::move(group.begin(), group.end(), std::back_inserter(account.items));
  }
  return accounts;
}

std::optional<std::vector<ItemBalance>> YearEnd(DbConnection& db, const Year& year) {
  const auto openings = ReadOpenings(db, year);
  if (!openings) return std::nullopt;
  std::map<Key, ItemBalance> balances;
  std::set<Key> unknown;
  for (const auto& [code, account] : *openings) {
    for (const Opening& item : account.items) {
      const Key key = KeyOf(code, item.dimension, item.id);
      if (!item.currency) {
        unknown.insert(key);
        continue;
      }
      balances[key] = ItemBalance{code, item.dimension, item.id, *item.currency};
    }
  }

  const auto lines = Database::GetRecordsetOn(
      QStringLiteral("SELECT d.DTL_AccountCode, a.ACC_FZHS, d.DTL_CustomerID, d.DTL_DepartmentID, d.DTL_ClerkID,"
                     " d.DTL_ProjectID, total(d.DTL_CurrencyDebit) - total(d.DTL_CurrencyCredit)"
                     " FROM TBL_BillMaster m JOIN TBL_BillDetail d ON d.DTL_MasterId = m.VCH_MasterId"
                     " JOIN TBL_Account a ON a.ACC_Code = d.DTL_AccountCode"
                     // The few accounts first, then their lines by the account index: the year's lines are many.
                     " WHERE d.DTL_AccountCode IN (SELECT a.ACC_Code FROM TBL_Account a WHERE ") +
          KeptAccounts() +
          QStringLiteral(") AND m.VCH_EnterDate >= ?"
                         " GROUP BY d.DTL_AccountCode, d.DTL_CustomerID, d.DTL_DepartmentID, d.DTL_ClerkID,"
                         " d.DTL_ProjectID"),
      db, {year.baseCurrency, year.from});
  if (!lines) return std::nullopt;
  for (int r = 0; r < lines->RecordCount(); ++r) {
    const QString code = lines->Value(r, 0).ToString();
    ItemSplit::ItemIds named;
    for (size_t d = 0; d < named.size(); ++d) named[d] = lines->Value(r, 2 + static_cast<int>(d)).ToString();
    const ItemSplit::ItemIds carried = ItemSplit::Carried(lines->Value(r, 1).ToString(), named);
    for (int dimension = 1; dimension <= 4; ++dimension) {
      const QString& id = carried[static_cast<size_t>(dimension - 1)];
      if (id.isEmpty()) continue;
      const Key key = KeyOf(code, dimension, id);
      if (unknown.contains(key)) continue;
      ItemBalance& balance = balances.try_emplace(key, ItemBalance{code, dimension, id, 0}).first->second;
      balance.currency = Amount::Round(balance.currency + lines->Value(r, 6).ToDouble());
    }
  }

  // Every other item the year's item rows name holds no dollars: it opened with none and no line
  // named it. The closes give such items rows of nothing, which the new year carries; a row without
  // a foreign balance beside it would be taken for one not known.
  const auto named = Database::GetRecordsetOn(
      QStringLiteral("SELECT DISTINCT r.CSR_AccCode, a.ACC_FZHS, r.CSR_HSType, r.CSR_HSId"
                     " FROM TBL_FZHSRest r JOIN TBL_Account a ON a.ACC_Code = r.CSR_AccCode WHERE ") +
          KeptAccounts(),
      db, {year.baseCurrency});
  if (!named) return std::nullopt;
  for (int r = 0; r < named->RecordCount(); ++r) {
    const QString code = named->Value(r, 0).ToString();
    const int dimension = named->Value(r, 2).ToInt();
    const QString id = CarriedId(named->Value(r, 1).ToString(), dimension, named->Value(r, 3).ToString());
    if (id.isEmpty() || unknown.contains(KeyOf(code, dimension, id))) continue;
    balances.try_emplace(KeyOf(code, dimension, id), ItemBalance{code, dimension, id, 0});
  }

  std::vector<ItemBalance> result;
  result.reserve(balances.size());
  for (auto& [key, balance] : balances) result.push_back(std::move(balance));
  return result;
}

bool Store(DbConnection& db, const std::vector<ItemBalance>& balances) {
  std::vector<DbStatement> statements{QStringLiteral("DELETE FROM TBL_FZHSCurrency")};
  statements.reserve(balances.size() + 1);
  for (const ItemBalance& balance : balances) {
    const double net = Amount::Round(balance.currency);
    statements.emplace_back(
        QStringLiteral("INSERT INTO TBL_FZHSCurrency (CSC_AccCode, CSC_HSType, CSC_HSId, CSC_CurrencyDebit,"
                       " CSC_CurrencyCredit) VALUES (?, ?, ?, ?, ?)"),
        DbParams{balance.accountCode, balance.dimension, balance.id, net > 0 ? net : 0.0, net < 0 ? -net : 0.0});
  }
  // All of them or none: a half list would leave parties without their foreign balance.
  return Database::ExecuteBatchOn(statements, db);
}

}  // namespace ItemCurrency
