#pragma once

#include <QString>
#include <map>
#include <optional>
#include <vector>

// Whether the per-item opening balances of an account agree with the account: for every
// auxiliary dimension the account carries, the items' net year opening (QC), net movement before
// the start (BQ) and net balance at the start (QM) each equal the account's own opening row, at
// the cent; for an account kept in another currency than the first, the items' foreign openings
// also add up to the account's. An account whose items the user cannot type (the asset accounts,
// profit and loss) is held to its dimensions agreeing with each other only. Only opening-period
// rows count. The per-item window of one account and the end of initialisation ask the same rule.
namespace Opening {

// Net figures (debit − credit) of one account or of one dimension's items.
struct NetTotals {
  double qc = 0;
  double bq = 0;
  double qm = 0;
  bool operator==(const NetTotals&) const = default;
};

// Pure: the first of `dimensions` whose totals (missing: all 0) differ from the account's at the
// cent; nothing when all agree.
std::optional<int> FirstDisagreeingDimension(const NetTotals& account, const std::map<int, NetTotals>& items,
                                             const std::vector<int>& dimensions);

enum class CheckState {
  Balanced,
  Unbalanced,
  CannotCheck,  // the tables could not be read: that blocks as an imbalance does
};

struct ItemCheck {
  CheckState state = CheckState::Balanced;
  QString account;    // the account that disagrees
  int dimension = 0;      // its first disagreeing dimension
  bool currency = false;  // what disagrees is the items' foreign openings
  QString why;            // what could not be read
};

// One account at the opening period `period` (the per-item window's question), its items' rows
// read as OpeningItemRow reads them.
ItemCheck CheckAccountItems(const QString& accCode, int period);

// Every account that carries a dimension, in code order; stops at the first that disagrees.
ItemCheck CheckItemBalances(int period);

// The window's and the end of initialisation's question, for the open set: true only when every
// account agrees. When false, `unbalancedAccount` receives the account (empty when the check
// could not run, after a message saying why) and `inCurrency` whether its items' foreign openings
// are what disagrees.
bool checkBalance(QString* unbalancedAccount = nullptr, bool* inCurrency = nullptr);

// "科目<code>下设的核算项目数据不平衡!", or for the foreign openings
// "科目<code>下设的核算项目外币余额不平衡!".
QString UnbalancedText(const QString& account, bool currency);

}  // namespace Opening
