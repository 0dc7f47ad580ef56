#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "books/BookQueries.h"
#include "periodend/PeriodRows.h"

class GridModel;

// The general ledger (总分类账): per account the opening of the range and, for each period, the
// period's totals and the year's totals up to it, each with the balance after the period.
namespace Books {

struct LedgerPeriod {
  int Range = 0;
  PeriodRows::Pair Movement;    // 本期合计
  PeriodRows::Pair YearToDate;  // 本年累计
  double Balance = 0;           // after the period, debit minus credit
};

struct LedgerAccount {
  QString Code;
  QString Name;
  int Level = 1;
  double Opening = 0;  // at the start of the range, debit minus credit
  std::vector<LedgerPeriod> Periods;
};

struct GeneralLedgerBook {
  QString Year;
  int startMonth = 1;
  int EndMonth = 1;
  std::vector<LedgerAccount> Accounts;
};

// "借" above 1e-7, "贷" below -1e-7, otherwise "平".
QString BalanceDirection(double balance);

std::optional<GeneralLedgerBook> ComputeGeneralLedger(const GeneralLedgerQuery& query);

void SetupGeneralLedgerGrid(GridModel& grid);

// Rows: per account the opening row (shaded), then a "本期合计" and a "本年累计" row per period.
void FillGeneralLedger(const GeneralLedgerBook& book, GridModel& grid);

// Computes and fills the grid. A failed load shows "总分类账" + "程序发生内部错误！", leaves the grid
// empty with drawing on, and answers false.
bool LoadGeneralLedger(const GeneralLedgerQuery& query, GridModel& grid);

QStringList GeneralLedgerExportHeader();
QString GeneralLedgerPrintHeader(const QString& periodCaption, const QString& setName);

}  // namespace Books
