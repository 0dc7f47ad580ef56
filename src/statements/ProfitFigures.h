#pragma once

#include <QHash>
#include <QString>
#include <optional>

#include "periodend/PeriodRows.h"

// The income and expense figures of one period, read once: the period's balance movements and
// the year's up to it, the movements before the set's start, the month's voucher lines without
// carry-forward vouchers (those with a line on exactly 3131 or made by the carry-forward) and the
// carry-forward lines up to the period. Every figure is signed on its account's normal side; voucher figures take the
// account with its sub-accounts, balance figures the account's own row.
namespace Statements {

class ProfitSource {
 public:
  // Nothing after a failed query or an unreadable start date (an error-log line says which).
  static std::optional<ProfitSource> Read(int period);

  int Period() const { return period_; }
  bool Closed() const { return closed_; }
  // The month's lines on accounts 5... balance to the cent (true without such lines).
  bool IsProfitLoss() const { return profitLoss_; }

  // The period's balance movement; nothing without a balance row.
  std::optional<double> RstMonth(const QString& code) const;
  // Balance movements from the start through the period minus carry-forward lines through the
  // period, plus the opening position's movement on the normal side.
  double RstYear(const QString& code) const;
  // The month's voucher lines without carry-forward vouchers.
  double BillMonth(const QString& code) const;
  double BillYear(const QString& code) const { return RstYear(code); }

  // The month and year figures the statement shows. A closed period carried forward, or an open
  // one, takes its month from the vouchers; an open period not yet carried forward adds that
  // month to the year of the closed ones, so it shows the same before its carry-forward as after.
  // A closed period never carried forward keeps its balance movement.
  struct Figures {
    std::optional<double> Month;
    double Year = 0;
  };
  Figures Statement(const QString& code) const;

 private:
  double Sign(const QString& code, const PeriodRows::Pair& p) const;
  // RstYear without the month's carry-forward lines.
  double YearBefore(const QString& code) const;
  static PeriodRows::Pair RollUp(const QHash<QString, PeriodRows::Pair>& lines, const QString& code);

  int period_ = 0;
  bool closed_ = false;
  bool profitLoss_ = true;
  QHash<QString, int> jd_;
  QHash<QString, PeriodRows::Pair> restAtPeriod_;  // the account's own row
  QHash<QString, PeriodRows::Pair> restThrough_;   // rows up to the period, opening position included
  QHash<QString, PeriodRows::Pair> opening_;       // the opening position's movement
  QHash<QString, PeriodRows::Pair> monthLines_;    // by line account
  QHash<QString, PeriodRows::Pair> carryBefore_;   // carry-forward lines before the month, by account
  QHash<QString, PeriodRows::Pair> carryMonth_;    // carry-forward lines of the month, by account
};

}  // namespace Statements
