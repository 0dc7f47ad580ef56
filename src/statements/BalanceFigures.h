#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "periodend/PeriodRows.h"

// The balance rows one balance sheet reads, in memory: the chart's normal sides, the year-opening
// row and the period-end row of every account, each read in one query (or the period-end rows
// taken from provisional rows worked out in memory), and the balances of the parties of every
// account kept by party at both dates.
namespace Statements {

enum class BalanceTable;

class BalanceFigures {
 public:
  // Nothing after a failed query or an unreadable start date (nothing is shown). The parties are
  // read of the accounts kept by party at or below the codes `split` names, the ones whose leaves
  // are asked for by side; a leaf of any other code splits its own row. The parties' balances at
  // the period's end are the stored ones of a closed period (Rest), or for an open one (RestTemp)
  // worked out here. On RestTemp an account's parties count only where its row in the table is
  // the one they go with.
  static std::optional<BalanceFigures> Read(int period, BalanceTable table, const QStringList& split);
  // An open period's figures without the provisional table: the year opening as stored, with its
  // parties, and the period's end from `rows`, worked out in memory for the same codes. What
  // another copy writes into the provisional table meanwhile does not reach them.
  static std::optional<BalanceFigures> Provisional(const PeriodRows::PeriodSet& rows, const QStringList& split);

  // The balance on the normal side (the other side negative); a code not in the chart is signed
  // as a credit account; no row is 0.
  double OpeningSigned(const QString& code) const { return Signed(code, opening_.value(code)); }
  double ClosingSigned(const QString& code) const { return Signed(code, closing_.value(code)); }
  // One column of the row as stored: side 1 debit, any other side credit.
  double OpeningSide(const QString& code, int side) const { return Side(opening_.value(code), side); }
  double ClosingSide(const QString& code, int side) const { return Side(closing_.value(code), side); }
  // The debit balances (side 1) or credit balances (side 2) of the leaves below the code; a leaf
  // (or a code not in the chart) splits its own balance; 0 for any other side. A leaf kept by
  // party is its parties' ledger: each party's balance on its own side.
  double OpeningLeafSide(const QString& code, int side) const { return LeafSide(code, side, opening_, openingParties_); }
  double ClosingLeafSide(const QString& code, int side) const { return LeafSide(code, side, closing_, closingParties_); }
  // What the leaf profit-and-loss accounts hold at the period's end, credits less debits: the
  // profit (a loss below zero) not carried into 本年利润 yet; 0 once the carry-forward has run.
  double ProfitLossLeft() const;

 private:
  using Rows = QHash<QString, PeriodRows::Pair>;
  // The chart, the year-opening rows of `table` and the opening parties as stored.
  static std::optional<BalanceFigures> ReadOpening(const QString& table, const QStringList& split);
  double Signed(const QString& code, const PeriodRows::Pair& p) const;
  static double Side(const PeriodRows::Pair& p, int side) { return side == 1 ? p.Debit : p.Credit; }
  double LeafSide(const QString& code, int side, const Rows& rows, const Rows& parties) const;
  PeriodRows::Pair LeafBalances(const QString& leaf, const Rows& rows, const Rows& parties) const;

  QHash<QString, int> jd_;
  QStringList codes_;  // the chart, in code order
  QStringList profitLossLeaves_;
  Rows opening_;
  Rows closing_;
  // By account kept by party: its parties' debit balances and credit balances, each summed.
  Rows openingParties_;
  Rows closingParties_;
  int openingRange_ = 0;     // the period whose row holds the year opening,
  QString openingColumns_;   // in these two columns
  QSet<QString> partyKept_;  // the accounts whose parties are read
};

// The year's first month in these books, the month after the opening period (January for books
// carried over from an earlier year); nothing when the start date is empty or not a date.
std::optional<int> StartMonth();

}  // namespace Statements
