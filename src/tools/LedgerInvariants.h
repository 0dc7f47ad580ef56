#pragma once

#include <QString>
#include <QStringList>

#include "statements/StatementLayouts.h"

// Rules over the open year's file worked out apart from the program: each is plain SQL over the
// stored tables (the chart, the vouchers, the balance and item rows), sharing no function with the
// code that wrote them, so that a fault in that code cannot pass the rule by being made twice.
// Where a rule reads a report of the program (the trial balance, the profit statement), the
// report is what is under test and the expected figures are still worked out here. Each answers
// one line per fault, beginning with the rule's name and a colon; empty when it holds.
namespace LedgerInvariants {

// Every voucher line names an account of the chart that has no sub-account.
QStringList LinesOnLeaves();
// Per closed period and leaf, base, foreign and quantity alike: the opening is the closing of the
// period before (of the opening position for the first), the closing the opening plus the
// movement, and the movement the lines of the month.
QStringList PeriodsFollowOn();
// In the opening position and every closed period, base, foreign and quantity alike, each
// parent's opening, movement and closing are the sums of its leaves'.
QStringList ParentsSumLeaves();
// In the opening position and every closed period, per dimension (party, department, clerk,
// project), the items of a leaf kept by it add up to the leaf.
QStringList ItemsSumAccounts();
// The items' foreign openings are held on leaves of the chart, and per account and dimension they
// add up to the account's foreign opening.
QStringList ItemDollarsSumAccount();
// Every month of the year, the open ones included: the trial balance the program shows (every
// voucher, every account) is, account by account, the opening position plus the lines, worked out
// here, and no account of the chart is left out of it; and the leaves' closings, asset and cost
// against liability, equity and profit, balance.
QStringList IndependentTrialBalance();
// The general ledger from the books' first month and from the current month alone, through the
// current month: per account of the chart (every level), its opening, each month's totals, the
// year's totals up to it (what the opening position says moved before the start included) and the
// balance after it, all the opening position and the lines worked out here.
QStringList GeneralLedgerApart();
// Every month up to the current period: the profit statement's year to date is its month added
// to the year to date of the month before.
QStringList ProfitYearIsItsMonths();
// Every month up to the current period: each line of the profit statement, month and year to date,
// is what the year's vouchers (the carry-forward's left out) moved on the accounts the line shows,
// each on its normal side with its sub-accounts, what the opening position moved before the start
// added to the year; its totals added up as the statement adds them.
QStringList ProfitFromLines();
// Every month up to the current period, the open ones included: the balance sheet's 货币资金, at
// the year's opening and at the month's end, is the opening position of the cash and bank leaves
// and their lines through the month.
QStringList CashOnTheBalanceSheet();

// Every closed month whose profit and loss is carried forward: the balance sheet's 未分配利润 has
// grown from the year's opening by the profit statement's net profit of the year to date.
QStringList StatementsTie();

// Once a new year is opened from a year closed through December: its balance sheet's year opening,
// both sides line by line, is `yearBefore`, the year before's December sheet, at its closing.
QStringList SheetOpensAsTheYearBeforeClosed(const Statements::SheetFigures& yearBefore);

// After the exchange adjustment of `period` at the rates on file, whether it booked anything or
// found nothing to book: every foreign leaf revalued at the month's end has a base balance through
// the month that is its foreign balance at its currency's rate, and so has each of its parties
// whose foreign opening is known. A currency whose differences add up to nothing and that no
// voucher of the month names is left alone: its voucher, without a closing line, is not made.
QStringList RevaluedAtRate(int period);

// All of the above that look at the open year alone; with `rules` given only those of these
// names, never those `skipped`.
QStringList CheckOpenYear(const QStringList& rules = {}, const QStringList& skipped = {});

}  // namespace LedgerInvariants
