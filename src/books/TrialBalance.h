#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "books/BookQueries.h"
#include "books/BookRows.h"

class GridModel;

// The trial balance (试算平衡表): balance at the start date, movement from the start date to the
// end date and balance at the end date of every account down to a level.
namespace Books {

// The opening of one account at `start` on its normal side (negative: the other side): the
// closing of the last closed period before the start month (or the opening position) plus every
// voucher after that period up to the day before `start`, with the status filter (3 = all).
// Nothing when a row it sums cannot be read: no figure stands in for it.
std::optional<double> GetQCYE(const QDate& start, const QString& code, int jd, int status);

// The rows and totals; nothing after a failed query.
std::optional<SummaryBook> ComputeTrialBalance(const TrialBalanceQuery& query);

void SetupTrialBalanceGrid(GridModel& grid);

// Computes and fills the grid. A failed load shows "试算平衡表" + "程序发生内部错误！", leaves the
// grid empty with drawing on, and answers false.
bool LoadTrialBalance(const TrialBalanceQuery& query, GridModel& grid);

QString TrialBalancePrintHeader(const QString& periodCaption, const QString& setName);

}  // namespace Books
