#pragma once

#include <QString>
#include <vector>

#include "periodend/ItemSplit.h"

// The carry-forward's work list: the period's balances of the leaf profit-and-loss accounts laid
// out as voucher lines, with balancing lines on the current-year profit account, and the vouchers
// cut from it. Pure: no database, no messages; every amount is to the cent.
namespace CarryWorkList {

// The current-year profit account every balancing line goes to.
inline const QString kProfitCode = QStringLiteral("3131");
inline const QString kProfitName = QStringLiteral("本年利润");

// One leaf account's balance for the period.
struct Balance {
  QString code;
  QString name;
  QString jd;     // the account's side: "1" debit-side, anything else credit-side
  double amount;  // signed, on the account's own side (see BalanceOf)
  // For an account kept by items, the balance of each combination of items, adding up to the
  // amount (ItemSplit::Split); empty: one line for the amount.
  std::vector<ItemSplit::Part> parts = {};
};

// The balance of an account from its previous closing (qmDebit, qmCredit) and the month's
// movement, on its own side and rounded to the cent: a debit-side account with a credit balance
// answers a negative amount.
double BalanceOf(const QString& jd, double qmDebit, double qmCredit, double debit, double credit);

// One row of the work list, one future voucher line.
struct Row {
  QString code;  // empty on a final balancing line that has nothing to balance
  QString name;
  double debit = 0;   // signed
  double credit = 0;  // signed
  // "1" for a debit-side account and for the balancing line between the two blocks, "2" for a
  // credit-side account, empty on the final balancing line.
  QString side;
  bool voucherEnd = false;  // the last line of a voucher
  ItemSplit::ItemIds items = {};
};

// The rows for the balances (given in ascending code order): a debit-side account's balance on
// the credit side and a credit-side account's on the debit side, accounts without a balance left
// out; debit-side accounts on top in descending code order, then credit-side ones in ascending
// code order. An account kept by items has one row per part, in the parts' order, each with its
// items. A balancing line on 3131 closes the debit-side block, and a final one closes the rest.
// Without debit-side balances and with two or more credit-side ones, the first credit-side
// account forms a voucher of its own, with all its rows.
std::vector<Row> Build(const std::vector<Balance>& balances);

struct Totals {
  double debit = 0;
  double credit = 0;
};
// The signed sums of the debit and credit columns, balancing lines included.
Totals Sum(const std::vector<Row>& rows);

// One voucher line: both amounts non-negative.
struct Line {
  QString code;
  double debit = 0;
  double credit = 0;
  ItemSplit::ItemIds items = {};
};

// The vouchers of the work list, in order. A negative amount moves to the other side as its
// absolute value; rows without an account or without an amount to the cent are dropped, and so is
// a voucher left without lines.
std::vector<std::vector<Line>> Vouchers(const std::vector<Row>& rows);

}  // namespace CarryWorkList
