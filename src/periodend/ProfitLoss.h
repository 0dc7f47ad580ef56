#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "periodend/CarryWorkList.h"

// The profit-and-loss carry-forward (结转损益) of the open set's current period: the leaf
// profit-and-loss accounts' balances become machine vouchers "机制 结转损益", balanced on 3131,
// which replace the period's earlier ones in one transaction and may be posted at once.
namespace ModProfitLoss {

// The explanation every line gets unless the user writes another.
inline const QString kDefaultExplanation = QStringLiteral("结转本期损益");

// A leaf profit-and-loss account (ACC_Type 5 with no category-5 account below it).
struct ListedAccount {
  QString code;
  QString name;
  QString jd;
  QString itemFlags;  // ACC_FZHS: the dimensions it is kept by
};

// The leaf profit-and-loss accounts in code order; nothing when the chart could not be read.
std::optional<std::vector<ListedAccount>> LeafAccounts();

// The side as the list shows it: "借" for ACC_JD 1, "贷" for 2; any other mark as it is stored.
QString SideText(const QString& jd);

// Each leaf's balance for period `range`: its closing of range - 1 (the opening at the start) and
// the lines of month `range` of the fiscal year from the start date on, in vouchers of every
// state except the carry-forward's own, on its own side. A leaf kept by items has its balance
// split by the items it is kept by: each combination of items on the month's lines with its
// movement, each item's closing of range - 1 with that, and the rest without items, so that the
// carry-forward leaves no item with a balance. Nothing when a query failed.
std::optional<std::vector<CarryWorkList::Balance>> Balances(int range);

// Whether the carry-forward has left nothing in period `range`: the rows the month close works out
// for the period (PeriodRows::Compute, from the lines of every voucher, the carry-forward's own
// among them) close each leaf profit-and-loss account at nothing, and every item row of one. What
// the close would carry into the next month is what is left. Nothing when a query failed.
std::optional<bool> NothingLeft(int range);

// The voucher type the vouchers get: the last of the set's scheme in code order; -1 when the
// scheme has none or it could not be read.
qint16 VoucherType();

// Whether 3131 is in the chart with no account below it; nothing when the chart could not be read.
std::optional<bool> ProfitAccountUsable();

enum class Outcome {
  Saved,           // the vouchers replace the period's earlier ones
  NothingToCarry,  // no balance: nothing deleted or saved
  Refused,         // the year is closed, 3131 cannot take the balancing lines, an earlier
                   // voucher of the period is reversed, the user's role may not carry forward, or
                   // another copy closed or reopened a month since the run read the period
  Failed,          // a read or the save failed; the earlier vouchers are kept
};

struct Options {
  QString explanation = kDefaultExplanation;  // trimmed before use
  bool postAtOnce = true;
};

// The whole carry-forward with its messages. Posting at once follows only a successful save,
// takes only the vouchers just saved and is committed with them: the vouchers stand posted or
// not at all. A failed posting undoes the save as well.
Outcome Run(const Options& options);

}  // namespace ModProfitLoss
