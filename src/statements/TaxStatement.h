#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "statements/StatementLayouts.h"

class GridModel;

// The tax payable statement (主要税金应交明细表): per tax account the opening unpaid amount,
// the amount payable, the amount paid and the closing unpaid amount, for the month and the year.
namespace Statements {

// Balances of the tax accounts for one period: the closed rows, and for a period not closed yet
// the provisional rows of that period, read once.
class TaxBalances {
 public:
  // Nothing after a failed query (an error-log line says which).
  static std::optional<TaxBalances> Read(int period);

  int Period() const { return period_; }
  // Signed on the account's normal side; 0 for an account without a row.
  double GetMonthQC(const QString& code) const;
  double GetMonthBQ(const QString& code) const;
  double GetMonthBQYNJ(const QString& code) const;  // credit movement
  double GetMonthBQYIJ(const QString& code) const;  // debit movement
  // The year opening: QC of the opening position (start month - 1), or QM of period 0 for a
  // January start.
  double GetYearQC(const QString& code) const;
  // Over every row up to the period, the opening position included.
  double GetYearBQ(const QString& code) const;
  double GetYearBQYNJ(const QString& code) const;
  double GetYearBQYIJ(const QString& code) const;

  // One account's amounts as read.
  struct Row {
    QString Code;
    int Jd = 0;  // 0 when the account is not in the chart: signed as a credit account
    double MonthQCDebit = 0, MonthQCCredit = 0;
    double MonthBQDebit = 0, MonthBQCredit = 0;
    double YearQCDebit = 0, YearQCCredit = 0;
    double YearBQDebit = 0, YearBQCredit = 0;
  };

 private:
  int period_ = 0;
  std::vector<Row> rows_;  // in code order
  const Row* Find(const QString& code) const;
};

struct TaxStatement {
  int Period = 0;
  SheetFigures Figures;  // 37 x 4, closing lines included; columns 3, 4
};

std::optional<TaxStatement> ComputeTaxStatement(int period);

void SetupTaxGrid(GridModel& grid);
// Computes and fills; a failed load leaves the figures empty, drawing on, shows
// "主要税金应交明细表" + "程序发生内部错误！" and answers nothing.
std::optional<TaxStatement> LoadTaxStatement(int period, GridModel& grid);

// "会计期间：2009年4月" (the year of the start date).
QString TaxPeriodLabel(const QString& startYear, int period);
QString TaxPrintHeader(const QString& periodLabel, const QString& setName);
QStringList TaxExportHeader();

}  // namespace Statements
