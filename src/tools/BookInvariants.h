#pragma once

#include <QString>
#include <QStringList>

// What must hold of the open year's books after anything a user does, each rule one function over
// the open set's file, read as it is stored. Each answers one line per fault found, beginning with
// the rule's name and a colon ("凭证平衡: 凭证12 借贷不平 ..."), empty when the rule holds; a check
// that cannot read the file says so as a fault of its own. Nothing here writes.
namespace BookInvariants {

// Every voucher's debits equal its credits to the cent, and none is without lines.
QStringList VouchersBalanced();
// Per voucher type and month the numbers run 1..n, none twice.
QStringList NumbersInOrder();
// The trial balance of every month of the year balances: openings, movements and closings each
// debit = credit to the cent.
QStringList TrialBalances();
// The closed months are a prefix of the year, hold only posted vouchers and no closing rows of an
// open month; in each closed month every account's and every item's rows are its opening plus the
// lines of the months up to it (movement and closing), and a parent's rows are its leaves' sums.
QStringList ClosedMonths();
// Per account kept by party: the current-account items of the year's vouchers add up to the
// account's lines (the exchange adjustment's and the transfers' left out: they never reach the
// item ledger), and in each closed month the parties' closing rows add up to the account's.
QStringList PartiesTie();
// Every group of current-account items (account, business number, items) holding a verified item
// nets to nothing over its verified items, and no verified item belongs to a voucher that is gone.
QStringList VerifiedGroups();
// Card by card: the depreciation report's figures of each closed month follow on from the month
// before (what was taken before plus the month's charge) and stay within cost less residual; the
// depreciation vouchers of a closed month credit the depreciation accounts with what the report
// charges in it; and the rules of AssetInvariants, worked out in plain SQL: no card's accumulated
// depreciation above its cost less residual, and a card disposed of in a closed month charged all
// of its schedule through its disposal month.
QStringList AssetCards();
// Once a closed month's profit and loss is carried forward, its balance sheet balances.
QStringList BalanceSheets();
// The file passes the engine's integrity check and its foreign-key check.
QStringList FileSound(const QString& path);
// The opening position of the year file `nextYearFile` (period 0) is the open year's closing of
// its last closed period (its opening while none is), account by account (base, foreign and
// quantity) and item by item, for the accounts both charts hold; an item under an account counts
// what the account and those below it hold of the item.
QStringList NextYearOpenings(const QString& nextYearFile);

// All of the above that look at the open year alone, and the file's soundness; with `rules`
// given, only those of these names (a fault's name before its colon); never those `skipped`.
QStringList CheckOpenYear(const QStringList& rules = {}, const QStringList& skipped = {});

// A digest of every row of every table of the open year file, order-free within a table: two
// states of the file with the same digest hold the same books.
QString ContentDigest();
// The same of any year file, opened on a connection of its own; "" when it cannot be read.
QString FileDigest(const QString& path);

}  // namespace BookInvariants
