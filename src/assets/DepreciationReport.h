#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class GridModel;

// 固定资产折旧明细表: for one closed period, every card that depreciated in it, with what the
// period's run charged it, what the runs had charged it before (from where it stood as the year
// began) and the net value at the period's end: what the ledger's accumulated depreciation holds,
// card by card. A month closed without its run lists its due cards with nothing charged.
namespace ModDepreciationReport {

struct Row {
  QString id;
  QString name;
  double cost = 0;        // 资产原值
  QString rate;           // 残值率, the stored text followed by "%"
  double residual = 0;    // 残值额
  int life = 0;           // 期限(月)
  QString inDate;         // 购入日期
  QString endDate;        // 折旧截止日期
  double charge = 0;      // 本月折旧额
  double takenBefore = 0; // 已计提折旧
  double net = 0;         // 期末净值
  QString catchUp;        // what the charge catches up (ModDepreciation::CatchUpNote), shown after the name
};

// The cards due in period `period` of the open year, or charged by its run (a card disposed on or
// after the period's first day still counts), by code. Nothing when the register cannot be read.
std::optional<std::vector<Row>> Rows(int year, int period);

// The periods the report offers: from the month of the set's start date up to the highest period
// of the balance table, ascending; empty when no period is closed. Nothing when unreadable.
std::optional<std::vector<int>> ClosedPeriods();

// The grid's ten columns, their widths and cell kinds.
void SetupGrid(GridModel& grid);
// The rows into the grid: even rows shaded, lines between the columns, every cell locked, zero
// amounts blank.
void FillGrid(const std::vector<Row>& rows, GridModel& grid);
// The column titles, 资产名称 to 期末净值.
QStringList HeaderTexts();
// The workbook's one header row: the ten titles as single cells ("1:资产名称,...,1:期末净值,").
QStringList ExportHeader();

}  // namespace ModDepreciationReport
