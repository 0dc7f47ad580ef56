#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "books/BookQueries.h"
#include "books/BookRows.h"

class GridModel;

// The account balance table (科目余额表): opening of the first period, movement over the range and
// closing of the last period of every account down to a level, optionally of one currency.
namespace Books {

// The rows and totals; an open period's figures are worked out in memory, nothing is written.
// Nothing after a failed query.
std::optional<SummaryBook> ComputeBalanceTable(const BalanceTableQuery& query);

// Headers, widths and cell types of the window's grid.
void SetupBalanceTableGrid(GridModel& grid);

// Computes and fills the grid. A failed load shows "科目余额表" + "程序发生内部错误！", leaves the
// grid empty with drawing on, and answers false.
bool LoadBalanceTable(const BalanceTableQuery& query, GridModel& grid);

// The print header of the window (the export header is the summary books' own).
QString BalanceTablePrintHeader(const QString& periodCaption, const QString& setName);

}  // namespace Books
