#include "periodend/CarryWorkList.h"

#include <cmath>

#include "data/Amount.h"

namespace CarryWorkList {
namespace {

bool IsDebitSide(const QString& jd) { return jd == QLatin1String("1"); }

// The balancing amounts of running sums: credit Rd - Rc when the debits weigh at least as much,
// else debit Rc - Rd.
void SetBalancing(Row& row, double runningDebit, double runningCredit) {
  const double c = Amount::Round(std::fabs(runningDebit) - std::fabs(runningCredit));
  if (c >= 0 || Amount::IsZero(c)) {
    row.debit = 0;
    row.credit = Amount::Round(runningDebit - runningCredit);
  } else {
    row.debit = Amount::Round(runningCredit - runningDebit);
    row.credit = 0;
  }
}

bool Weighs(double runningDebit, double runningCredit) {
  return !Amount::IsZero(Amount::Round(std::fabs(runningDebit) - std::fabs(runningCredit)));
}

}  // namespace

double BalanceOf(const QString& jd, double qmDebit, double qmCredit, double debit, double credit) {
  if (IsDebitSide(jd)) return Amount::Round((qmDebit - qmCredit) + (debit - credit));
  return Amount::Round((qmCredit - qmDebit) + (credit - debit));
}

std::vector<Row> Build(const std::vector<Balance>& balances) {
  std::vector<Row> rows;
  for (const Balance& balance : balances) {
    const std::vector<ItemSplit::Part> parts =
        balance.parts.empty() ? std::vector<ItemSplit::Part>{{{}, balance.amount}} : balance.parts;
    std::vector<Row> accountRows;
    for (const ItemSplit::Part& part : parts) {
      const double amount = Amount::Round(part.amount);
      if (Amount::IsZero(amount)) continue;
      Row row{balance.code, balance.name, 0, 0, QString(), false, part.items};
      if (IsDebitSide(balance.jd)) {
        row.credit = amount;
        row.side = QStringLiteral("1");
      } else {
        // Whatever else the side says, the account was reckoned credit-side, and the walk below
        // must see it as such.
        row.debit = amount;
        row.side = QStringLiteral("2");
      }
      accountRows.push_back(std::move(row));
    }
    // Each debit-side account goes on top, so that block reads in descending code order; an
    // account's own rows keep their order.
    rows.insert(IsDebitSide(balance.jd) ? rows.begin() : rows.end(), accountRows.begin(), accountRows.end());
  }

  // The walk ends on the first row without a side mark: a row past the accounts, which becomes
  // the final balancing line.
  rows.push_back(Row{});
  double runningDebit = 0;
  double runningCredit = 0;
  bool blockClosed = false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // An account's rows stay in one voucher: only its first row can open the next one.
    const bool firstOfAccount = i == 0 || rows[i - 1].code != rows[i].code;
    if (!blockClosed && firstOfAccount && rows[i].side == QLatin1String("2") && Weighs(runningDebit, runningCredit)) {
      Row line{kProfitCode, kProfitName, 0, 0, QStringLiteral("1"), true, {}};
      SetBalancing(line, runningDebit, runningCredit);
      rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(i), line);
      ++i;
      runningDebit = 0;
      runningCredit = 0;
      blockClosed = true;
    }
    runningDebit = Amount::Round(runningDebit + rows[i].debit);
    runningCredit = Amount::Round(runningCredit + rows[i].credit);
    if (rows[i].side.isEmpty()) {
      Row& last = rows[i];
      if (Weighs(runningDebit, runningCredit)) {
        last.code = kProfitCode;
        last.name = kProfitName;
      }
      SetBalancing(last, runningDebit, runningCredit);
      last.voucherEnd = true;
      break;
    }
  }
  return rows;
}

Totals Sum(const std::vector<Row>& rows) {
  Totals totals;
  for (const Row& row : rows) {
    totals.debit = Amount::Round(totals.debit + row.debit);
    totals.credit = Amount::Round(totals.credit + row.credit);
  }
  return totals;
}

std::vector<std::vector<Line>> Vouchers(const std::vector<Row>& rows) {
  std::vector<std::vector<Line>> vouchers;
  std::vector<Line> current;
  for (const Row& row : rows) {
    Line line{row.code, 0, 0, row.items};
    // A negative figure is a line on the other side.
    const double debit = Amount::Round(row.debit);
    const double credit = Amount::Round(row.credit);
    (debit >= 0 ? line.debit : line.credit) += std::fabs(debit);
    (credit >= 0 ? line.credit : line.debit) += std::fabs(credit);
    line.debit = Amount::Round(line.debit);
    line.credit = Amount::Round(line.credit);
    if (!line.code.isEmpty() && (!Amount::IsZero(line.debit) || !Amount::IsZero(line.credit))) {
      current.push_back(line);
    }
    if (row.voucherEnd) {
      if (!current.empty()) vouchers.push_back(std::move(current));
      current.clear();
    }
  }
  return vouchers;
}

}  // namespace CarryWorkList
