#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "statements/StatementLayouts.h"

class GridModel;

// The profit statement (利润表): each income and expense account's own figure for the month and
// for the year to date, carry-forward vouchers (those with a line on 3131 or made by the
// carry-forward) left out. The
// carry-forward test and the month figures are shared with the analyses.
namespace Statements {

// The figure operations, signed on the account's normal side, the account with its sub-accounts.
// Nothing after a failed query (the internal-error message has been shown).
// RST_month: the period's balance movement; nothing also when the period has no balance row.
std::optional<double> RST_month(const QString& code, int period);
// The year to date through the period: balance movements minus carry-forward lines, plus the
// opening position's movement on the normal side (a null counting 0).
std::optional<double> RST_year(const QString& code, int period);
// The vouchers of the month without the carry-forward vouchers.
std::optional<double> BILL_month(const QString& code, int period);
std::optional<double> BILL_year(const QString& code, int period);

// Whether the debits and credits of all lines of the month on accounts 5... are equal to the
// cent; true for a month without such lines. Nothing after a failed query.
std::optional<bool> IsProfitLoss(int period);

// One account's month and year figures as the statement shows them. For an open period the
// month comes from the vouchers and the year is the closed months plus that month, whether the
// period has been carried forward yet or not.
struct AccountProfit {
  QString Code;
  std::optional<double> Month;  // nothing: a closed-balance month without a row
  double Year = 0;
};

// The figures of the given accounts for `period`, the month and year chosen as the statement
// chooses them (closed or carried forward: from the vouchers; open and not carried forward: the
// month from the vouchers, the year from the closed months plus it). Nothing after a failure.
std::optional<std::vector<AccountProfit>> ProfitFigures(const QStringList& codes, int period);

struct ProfitStatement {
  int Period = 0;
  SheetFigures Figures;  // 17 x 4, subtotals included; columns 3, 4
};

std::optional<ProfitStatement> ComputeProfitStatement(int period);

void SetupProfitGrid(GridModel& grid);
// Computes and fills; a failed load leaves the figures empty, drawing on, shows "利润表" +
// "程序发生内部错误！" and answers nothing.
std::optional<ProfitStatement> LoadProfitStatement(int period, GridModel& grid);

// "会计期间：2009年4期".
QString ProfitPeriodLabel(const QString& year, int period);
QString ProfitPrintHeader(const QString& periodLabel, const QString& setName);
QStringList ProfitExportHeader();

}  // namespace Statements
